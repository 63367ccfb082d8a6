// Lookup: by name and path, by tag, by component type; what each search sees.
#include <gtest/gtest.h>

#include <stdexcept>

#include "scene_fixture.hpp"

using namespace engine;
using namespace scenetest;

namespace {

class Marker : public Component {};
class Other : public Component {};

class LookupTest : public SceneTest {
 protected:
  // Root - Child - Leaf; Root - Sleeping (inactive) - Deep; Holder - Root (a second "Root", not a root object).
  void SetUp() override {
    world.createEmptyScene();
    // The creation order matters to the tests: this Root comes before the one under Holder, and
    // Leaf comes before Deep, which decides the first match in searches.
    root = &object("Root");
    child = &object("Child", root);
    leaf = &object("Leaf", child);
    sleeping = &object("Sleeping", root);
    deep = &object("Deep", sleeping);
    // Only Sleeping's own flag is cleared. Deep keeps its flag set and is inactive just because of
    // its parent, which lets the tests tell the two cases apart.
    sleeping->setActive(false);
    holder = &object("Holder");
    nestedRoot = &object("Root", holder);
  }
  SceneObject& object(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject& o = world.createObject(name);
    // A new object starts as a root object. Without a parent argument it stays one, which the
    // queries with a leading '/' rely on.
    if (parent) o.transform().setParent(&parent->transform());
    return o;
  }
  SceneObject *root = nullptr, *child = nullptr, *leaf = nullptr, *sleeping = nullptr, *deep = nullptr,
              *holder = nullptr, *nestedRoot = nullptr;
};

TEST_F(LookupTest, FindByNameOrPathReturnsTheFirstActiveMatch) {
  struct Case {
    const char* query;
    SceneObject* expected;
  };
  // The expected pointers are fixture members filled in by SetUp, so the table has to be built
  // inside the test.
  const Case cases[] = {
      {"Root", root},         // first in creation order
      {"Leaf", leaf},         // any depth
      {"Root/Child", child},  // a path
      {"Root/Child/Leaf", leaf},
      {"/Root/Child", child},  // a leading '/' starts at a root object
      {"Holder/Root", nestedRoot},
      {"Sleeping", nullptr},  // inactive
      {"Deep", nullptr},      // active itself, but under an inactive parent
      {"Root/Sleeping", nullptr},
      {"Root/Sleeping/Deep", nullptr},
      {"/Child", nullptr},  // not a root
      {"Root/Missing", nullptr},
      {"Nobody", nullptr},
  };
  for (const Case& c : cases) {
    // Adds the query to a failure message, since every row fails at the same line.
    SCOPED_TRACE(c.query);
    EXPECT_EQ(world.find(c.query), c.expected);
  }
}

TEST_F(LookupTest, LeadingSlashSkipsObjectsOfThatNameThatAreNotRoots) {
  // With the first match renamed, the plain name falls through to the Root under Holder. "/Root"
  // doesn't, because that one has a parent.
  root->setName("Renamed");
  EXPECT_EQ(world.find("Root"), nestedRoot);
  EXPECT_EQ(world.find("/Root"), nullptr);
  EXPECT_EQ(world.find("/Holder/Root"), nestedRoot);
}

TEST_F(LookupTest, TransformFindWalksChildrenIncludingInactiveOnes) {
  // The path starts at the children, so it leaves out Root's own name. Unlike World::find, this
  // search also goes through the inactive Sleeping.
  EXPECT_EQ(root->transform().find("Sleeping/Deep"), &deep->transform());
  EXPECT_EQ(root->transform().find("Child/Leaf"), &leaf->transform());
  EXPECT_EQ(root->transform().find("Leaf"), nullptr);  // direct children only
  EXPECT_EQ(root->transform().find("Child/Nope"), nullptr);
}

TEST_F(LookupTest, TagSearchesSeeActiveObjectsOnly) {
  child->setTag("Prey");
  leaf->setTag("Prey");
  // Tagged as well, but under the inactive Sleeping, so both tag searches must leave it out.
  deep->setTag("Prey");
  EXPECT_EQ(world.findWithTag("Prey"), child);
  EXPECT_EQ(world.findAllWithTag("Prey"), (std::vector<SceneObject*>{child, leaf}));
  EXPECT_EQ(world.findWithTag("Hunter"), nullptr);
  EXPECT_TRUE(world.findAllWithTag("Hunter").empty());
  EXPECT_TRUE(child->compareTag("Prey"));
  EXPECT_EQ(root->tag(), "Untagged");
}

TEST_F(LookupTest, AnEmptyTagThrows) {
  // An empty tag counts as a misuse and throws, while a tag that nobody carries just gives null or
  // an empty list.
  EXPECT_THROW(world.findWithTag(""), std::invalid_argument);
  EXPECT_THROW(world.findAllWithTag(""), std::invalid_argument);
}

TEST_F(LookupTest, FindObjectOfTypeSeesActiveObjectsUnlessInactiveOnesAreAsked) {
  // Deep is inactive through its parent, so this marker is found only when the search is told to
  // include inactive objects.
  Marker& inactive = deep->addComponent<Marker>();
  EXPECT_EQ(world.findObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(world.findObjectOfType<Marker>(true), &inactive);
  Marker& active = leaf->addComponent<Marker>();
  EXPECT_EQ(world.findObjectOfType<Marker>(), &active);
  // Creation order of the objects: Leaf was created before Deep.
  EXPECT_EQ(world.findObjectOfType<Marker>(true), &active);
  EXPECT_EQ(world.findObjectsOfType<Marker>(), (std::vector<Marker*>{&active}));
  EXPECT_EQ(world.findObjectsOfType<Marker>(true), (std::vector<Marker*>{&active, &inactive}));
  // Markers exist on two objects by now, so a null result shows that the search tells component
  // types apart.
  EXPECT_EQ(world.findObjectOfType<Other>(true), nullptr);
}

TEST_F(LookupTest, TemplatesAreNeverFound) {
  SceneObject& human = world.createObjectInScene(world.templateScene(), "Human");
  human.setTag("Prey");
  human.addComponent<Other>();
  SceneObject& arm = world.createObjectInScene(world.templateScene(), "Arm");
  // Makes "Human/Arm" a real path, so the failed search below is due to the template scene and not
  // to a missing link.
  arm.transform().setParent(&human.transform());
  EXPECT_EQ(world.find("Human"), nullptr);
  EXPECT_EQ(world.find("Human/Arm"), nullptr);
  EXPECT_EQ(world.findWithTag("Prey"), nullptr);
  EXPECT_TRUE(world.findAllWithTag("Prey").empty());
  // Asking for inactive objects doesn't bring templates into view either: they are left out
  // because of their scene, not because of their active state.
  EXPECT_EQ(world.findObjectOfType<Other>(true), nullptr);
  EXPECT_TRUE(world.findObjectsOfType<Other>(true).empty());
  EXPECT_EQ(arm.scene(), &world.templateScene());
  // Nobody called setActive(false) on it; being in the template scene is enough to make it
  // inactive.
  EXPECT_FALSE(human.activeInHierarchy());
}

TEST_F(LookupTest, ComponentSearchesInChildrenAndParents) {
  Marker& onLeaf = leaf->addComponent<Marker>();
  Marker& onDeep = deep->addComponent<Marker>();
  EXPECT_EQ(root->getComponentInChildren<Marker>(), &onLeaf);
  // The object the search starts from is inactive itself, so without the flag even its own branch
  // yields nothing.
  EXPECT_EQ(sleeping->getComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(sleeping->getComponentInChildren<Marker>(true), &onDeep);
  EXPECT_EQ(root->getComponentsInChildren<Marker>(true), (std::vector<Marker*>{&onLeaf, &onDeep}));
  // The search upwards begins with the object itself, so Leaf finds its own marker.
  EXPECT_EQ(leaf->getComponentInParent<Marker>(), &onLeaf);
  Marker& onRoot = root->addComponent<Marker>();
  // Child has no marker of its own, so the search goes on to its parent. The one on Leaf, below
  // it, is not considered.
  EXPECT_EQ(child->getComponentInParent<Marker>(), &onRoot);
}

}  // namespace

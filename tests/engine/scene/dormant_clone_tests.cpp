// Dormant objects in clones: an inactive template object marked dormantInClones is made only when first needed,
// in place (references to it stay valid), with the same parts, fields and hooks an eager clone would have had.
#include <gtest/gtest.h>

#include "engine/scene/reflect.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using namespace scenetest;
using Strings = std::vector<std::string>;

namespace {

// Refers to objects of its own template: what a clone must remap.
class Kit : public Recorder {
 public:
  Ref<SceneObject> hat;
  Ref<SceneObject> bag;
  Ref<Transform> inside;  // set only by the border cases
  // In the shared template this points at the marked object itself (Hat to Hat, Strap to Bag),
  // while the border test points it at Body, outside the marked object.
  Ref<SceneObject> owner;
};

// Registers the label inherited from Recorder along with the four references, since the tests read
// all of them back from clones. The fixture constructor runs this for every test against the one
// global registry, so the same type is registered repeatedly within a process.
void registerKit() {
  registerType<Kit>(TypeRegistry::global(), "Tests.Kit", [](auto& t) {
    t.field("label", &Recorder::label);
    t.field("hat", &Kit::hat);
    t.field("bag", &Kit::bag);
    t.field("inside", &Kit::inside);
    t.field("owner", &Kit::owner);
  });
}

class DormantCloneTest : public SceneTest {
 protected:
  DormantCloneTest() {
    registerKit();
    world.createEmptyScene();
  }

  // A null parent leaves the object a root of the template scene. Callers add components
  // afterwards, so an object created inactive is already inactive when its Kit arrives.
  SceneObject& templateObject(const std::string& name, SceneObject* parent, bool active = true, bool dormant = false) {
    SceneObject& o = world.createObjectInScene(world.templateScene(), name, true);
    if (parent) o.transform().setParent(&parent->transform(), false);
    o.setActive(active);
    o.setDormantInClones(dormant);
    return o;
  }

  // T [Kit: hat -> Hat, bag -> Bag]
  //   Body [Kit]
  //   Bag  (dormant) [Kit "bag"]  / Strap [Kit "strap", owner -> Bag]
  //   Hat  (dormant) [Kit "hat", owner -> Hat]
  //   Wand (dormant) [Kit "wand"]
  SceneObject& buildTemplate() {
    // Creation order is sibling order, and the tests rely on it: Body 0, Bag 1, Hat 2, Wand 3. Bag
    // must precede Hat, because activating Hat is expected to make Bag as well.
    SceneObject& t = templateObject("T", nullptr);
    Kit& kit = t.addComponent<Kit>();
    templateObject("Body", &t).addComponent<Kit>();
    SceneObject& bag = templateObject("Bag", &t, false, true);
    bag.addComponent<Kit>().label = "bag";
    // Strap is active and unmarked itself; it stays unmade in a clone only because it lies beneath
    // Bag.
    SceneObject& strap = templateObject("Strap", &bag);
    Kit& strapKit = strap.addComponent<Kit>();
    strapKit.label = "strap";
    strapKit.owner = &bag;
    SceneObject& hat = templateObject("Hat", &t, false, true);
    Kit& hatKit = hat.addComponent<Kit>();
    hatKit.label = "hat";
    hatKit.owner = &hat;
    templateObject("Wand", &t, false, true).addComponent<Kit>().label = "wand";
    // These references target the marked objects themselves, which does not force them to be made
    // with the clone. A reference to something inside one would.
    kit.hat = &hat;
    kit.bag = &bag;
    return t;
  }
};

TEST_F(DormantCloneTest, AnInactiveMarkedObjectIsMadeInPlaceOnlyWhenActivatedOrLookedUp) {
  SceneObject& original = buildTemplate();
  // Counted after the template is built, so the differences below cover the clone's objects alone.
  const std::size_t before = world.objectCount();
  SceneObject& clone = world.instantiate(original);
  Kit& kit = *clone.getComponent<Kit>();

  EXPECT_EQ(world.objectCount() - before, 2u) << "the root and Body only";
  EXPECT_EQ(clone.transform().childCount(), 4);
  // Reading the reference yields a usable object without making it, as the dormant check below
  // shows.
  SceneObject* hat = kit.hat.get();
  ASSERT_NE(hat, nullptr);
  EXPECT_NE(hat, original.getComponent<Kit>()->hat.get()) << "the reference points into the clone";
  EXPECT_TRUE(hat->dormant());
  EXPECT_FALSE(hat->activeSelf());
  EXPECT_EQ(hat->name(), "Hat");

  // Drops what building and cloning wrote, leaving only the hooks caused by the activation.
  journal.clear();
  hat->setActive(true);
  EXPECT_FALSE(hat->dormant());
  // The earlier 2 plus Hat, Bag and Strap give 5; Wand comes after Hat in sibling order and is
  // still unmade.
  EXPECT_EQ(world.objectCount() - before, 5u) << "Hat made, and Bag (with Strap) before it: dormant ones stay last";
  EXPECT_EQ(kit.hat.get(), hat) << "made in place: the reference still holds";
  // Bag and Strap were made by the same call, yet they add no entries here because Bag is still
  // inactive.
  EXPECT_EQ(journal.only({".onCreate", ".onEnable"}), (Strings{"hat.onCreate", "hat.onEnable"}));
  Kit& hatKit = *hat->getComponent<Kit>();
  EXPECT_EQ(hatKit.owner.get(), hat) << "its own references remapped to itself";
  EXPECT_EQ(&hat->transform().parent()->sceneObject(), &clone);
  EXPECT_TRUE(hat->activeInHierarchy());

  // The elder sibling was made to keep the order, but stays inactive; its child refers into the clone.
  SceneObject* bag = kit.bag.get();
  ASSERT_NE(bag, nullptr);
  EXPECT_FALSE(bag->dormant());
  EXPECT_FALSE(bag->activeSelf());
  Transform* strap = bag->transform().find("Strap");
  ASSERT_NE(strap, nullptr);
  EXPECT_EQ(strap->sceneObject().getComponent<Kit>()->owner.get(), bag);
  EXPECT_EQ(clone.transform().child(3)->sceneObject().name(), "Wand") << "looking one up by index makes it";
  Strings names;
  for (Transform* child : clone.transform().children()) names.push_back(child->sceneObject().name());
  EXPECT_EQ(names, (Strings{"Body", "Bag", "Hat", "Wand"}));
}

TEST_F(DormantCloneTest, AReferenceAcrossTheBorderOtherThanToTheObjectItselfMakesItEagerly) {
  struct Case {
    const char* name;
    bool intoInterior;  // the root refers to a child of the marked object
    bool outOfIt;       // the marked object refers to the rest of the template
  };
  for (const Case c : {Case{"into", true, false}, Case{"out of", false, true}}) {
    SCOPED_TRACE(c.name);
    SceneObject& t = templateObject(std::string("T-") + c.name, nullptr);
    Kit& kit = t.addComponent<Kit>();
    SceneObject& body = templateObject("Body", &t);
    SceneObject& bag = templateObject("Bag", &t, false, true);
    SceneObject& strap = templateObject("Strap", &bag);
    Kit& bagKit = bag.addComponent<Kit>();
    if (c.intoInterior) kit.inside = &strap.transform();
    if (c.outOfIt) bagKit.owner = &body;

    SceneObject& clone = world.instantiate(t);
    // The list of made children is read instead of child(1), because an index lookup would itself
    // make Bag and hide a failure. Body and Bag give size 2; a dormant Bag would leave 1, hence
    // null and a failed assertion.
    Transform* clonedBag = clone.transform().madeChildren().size() == 2 ? clone.transform().madeChildren()[1] : nullptr;
    ASSERT_NE(clonedBag, nullptr) << "made with the clone";
    if (c.intoInterior) {
      ASSERT_NE(clone.getComponent<Kit>()->inside.get(), nullptr);
      EXPECT_EQ(clone.getComponent<Kit>()->inside->parent(), clonedBag);
    }
    if (c.outOfIt) {
      EXPECT_EQ(clonedBag->sceneObject().getComponent<Kit>()->owner.get(), &clone.transform().child(0)->sceneObject());
    }
  }
}

TEST_F(DormantCloneTest, DestroyingTheCloneOrADormantObjectLeavesNoLiveReference) {
  SceneObject& original = buildTemplate();
  SceneObject& clone = world.instantiate(original);
  Kit& kit = *clone.getComponent<Kit>();
  // Copies of the references, because kit lives on the clone's root and is gone once the clone is
  // destroyed, while these can still be asked whether their target is alive.
  const Ref<SceneObject> hat = kit.hat;
  const Ref<SceneObject> bag = kit.bag;

  // Bag is destroyed while still dormant; the frame that follows carries out the deferred destroy,
  // and the child count drops from 4 to 3.
  world.destroy(bag.get());
  runFrames(1);
  EXPECT_FALSE(bag.alive());
  EXPECT_EQ(clone.transform().childCount(), 3);
  ASSERT_TRUE(hat.alive());
  EXPECT_TRUE(hat->dormant());
  // With Bag gone Hat moves from index 2 to 1, and this lookup makes it at the address the
  // reference already held.
  EXPECT_EQ(clone.transform().child(1)->sceneObject().name(), "Hat");
  EXPECT_EQ(&clone.transform().child(1)->sceneObject(), hat.get());

  // Taken after the lookup made Hat, so Hat counts among the 3 objects that go with the clone.
  const std::size_t before = world.objectCount();
  world.destroy(&clone);
  runFrames(1);
  EXPECT_FALSE(hat.alive());
  EXPECT_EQ(before - world.objectCount(), 3u) << "the root, Body and Hat; Wand was never made";
}

TEST_F(DormantCloneTest, ACloneOfACloneKeepsItsDormantObjectsAndALiveOriginalLeavesNone) {
  SceneObject& original = buildTemplate();
  SceneObject& first = world.instantiate(original);
  // Makes Hat together with Bag and Strap in the first clone, leaving Wand as its only dormant
  // child.
  first.getComponent<Kit>()->hat->setActive(true);
  SceneObject& second = world.instantiate(first);
  Kit& kit = *second.getComponent<Kit>();
  ASSERT_NE(kit.hat.get(), nullptr);
  EXPECT_FALSE(kit.hat->dormant()) << "made in the original, so made in the copy";
  EXPECT_TRUE(kit.hat->activeSelf());
  EXPECT_EQ(&kit.hat->transform().parent()->sceneObject(), &second);
  ASSERT_EQ(second.transform().dormantChildCount(), 1u);
  // The second clone's Wand has the template's own Wand as its source, not the unmade one in the
  // first clone.
  EXPECT_EQ(second.transform().dormantSources().front(), &original.transform().find("Wand")->sceneObject());
  EXPECT_EQ(second.transform().child(3)->sceneObject().getComponent<Kit>()->label, "wand");
  EXPECT_TRUE(first.transform().find("Wand") != nullptr);

  // A live original is copied whole: its marked objects are not dormant in its clones.
  SceneObject& live = world.createObject("Live");
  // Pocket is inactive and marked just as Bag is; the difference is that its parent lives in the
  // running scene instead of the template scene.
  SceneObject& pocket = world.createObject("Pocket");
  pocket.transform().setParent(&live.transform());
  pocket.setActive(false);
  pocket.setDormantInClones(true);
  SceneObject& copy = world.instantiate(live);
  EXPECT_EQ(copy.transform().dormantChildCount(), 0u);
  EXPECT_EQ(copy.transform().madeChildren().size(), 1u);
}

}  // namespace

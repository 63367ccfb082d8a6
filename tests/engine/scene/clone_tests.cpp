// Clone (instantiate): the copied hierarchy, copied fields, remapped references, hooks and the pose overloads.
#include <gtest/gtest.h>

#include "engine/math/quaternion.hpp"
#include "engine/scene/reflect.hpp"
#include "scene_fixture.hpp"

using namespace engine;
using namespace scenetest;
using Strings = std::vector<std::string>;

namespace {

// Test component with plain values and each form of reference a clone has to deal with: to an
// object, a transform, another component and a list of transforms. Its hooks are journalled
// through Recorder under the object's name, as in "Child.onCreate".
class Body : public Recorder {
 public:
  float speed = 1.0f;
  std::string title;
  int unregistered = 0;  // not a registered field: a clone keeps the default
  Ref<SceneObject> object;
  Ref<Transform> anchor;
  Ref<Body> partner;
  std::vector<Ref<Transform>> points;
};

// A recorder that runs early, with its label registered so that clones keep it.
class Early : public OrderedRecorder<-50> {};

// Clones a template from its onCreate (a spawner nesting one clone inside another).
class NestedCloner : public Component {
 public:
  Ref<SceneObject> prototype;
  // Not registered, so a clone starts with it empty; a set value after cloning proves that the
  // clone's own onCreate ran.
  Ref<SceneObject> made;
  void onCreate() override {
    // Runs while the outer instantiate call is still in progress, so the two calls nest. With no
    // prototype set, nothing is made.
    if (prototype) made = &world().instantiate(*prototype);
  }
};

// Fields left out here are not carried over to a clone. The CloneTest constructor calls this for
// each test, so within one process the same types are registered with the global registry
// repeatedly, and registerType has to accept that.
void registerTestTypes() {
  registerType<Body>(TypeRegistry::global(), "Tests.Body", [](auto& t) {
    t.field("speed", &Body::speed);
    t.field("title", &Body::title);
    t.field("object", &Body::object);
    t.field("anchor", &Body::anchor);
    t.field("partner", &Body::partner);
    t.field("points", &Body::points);
  });
  registerType<Early>(TypeRegistry::global(), "Tests.Early", [](auto& t) { t.field("label", &Recorder::label); });
  registerType<NestedCloner>(TypeRegistry::global(), "Tests.NestedCloner",
                             [](auto& t) { t.field("prototype", &NestedCloner::prototype); });
}

::testing::AssertionResult near(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}
::testing::AssertionResult near(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value. For unit quaternions the dot is the
  // cosine of half the angle between them, so the limit 1 - 1e-5 lets through a difference of
  // about 0.5 degrees.
  if (std::fabs(quaternion::dot(a, b)) > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ: dot " << quaternion::dot(a, b);
}

class CloneTest : public SceneTest {
 protected:
  // Done in the constructor so that the types are known before SetUp or a test body spawns or
  // clones anything.
  CloneTest() { registerTestTypes(); }

  // Root(Body) - Child(Body) - Grand(Body); Root - Off (inactive); Outside(Body) elsewhere.
  void buildHierarchy() {
    world.createEmptyScene();
    root = &spawn<Body>("Root");
    root->sceneObject().setTag("Enemy");
    root->sceneObject().setLayer(7);
    child = &spawn<Body>("Child");
    child->transform().setParent(&root->transform());
    grand = &spawn<Body>("Grand");
    grand->transform().setParent(&child->transform());
    SceneObject& off = world.createObject("Off");
    // Switched off before its Body is added, so that component joins an object that is already
    // inactive.
    off.setActive(false);
    off.transform().setParent(&root->transform());
    off.addComponent<Body>();
    outside = &spawn<Body>("Outside");
  }

  // Non-owning pointers to components living in the world; null until buildHierarchy runs, so a
  // test calls that first.
  Body* root = nullptr;
  Body* child = nullptr;
  Body* grand = nullptr;
  Body* outside = nullptr;
};

TEST_F(CloneTest, CloneCopiesTheWholeHierarchyNamesRegisteredFieldsAndFlags) {
  buildHierarchy();
  root->speed = 7.5f;
  root->title = "boss";
  // Differs from the default 0, so that a 0 in the clone shows the value was not copied.
  root->unregistered = 42;
  grand->speed = 3.0f;
  // The enabled flag is not among the registered fields, so the clone has to carry it over
  // separately.
  grand->setEnabled(false);
  SceneObject& clone = world.instantiate(root->sceneObject());
  EXPECT_EQ(clone.name(), "Root(Clone)");
  // Its components carry the new name too, as a component's name is its object's.
  EXPECT_EQ(clone.transform().name(), "Root(Clone)");
  EXPECT_EQ(clone.getComponent<Body>()->name(), "Root(Clone)");
  // Only the clone's root gets the "(Clone)" suffix. Descendants keep their names, which is why
  // the path "Child/Grand" also works inside the clone.
  EXPECT_EQ(clone.transform().child(0)->name(), "Child");
  EXPECT_EQ(clone.tag(), "Enemy");
  EXPECT_EQ(clone.layer(), 7);
  ASSERT_EQ(clone.transform().childCount(), 2);
  EXPECT_EQ(clone.transform().child(0)->sceneObject().name(), "Child");
  EXPECT_EQ(clone.transform().child(1)->sceneObject().name(), "Off");
  EXPECT_FALSE(clone.transform().child(1)->sceneObject().activeSelf());
  Transform* cloneGrand = clone.transform().find("Child/Grand");
  ASSERT_NE(cloneGrand, nullptr);

  Body* cloneRoot = clone.getComponent<Body>();
  ASSERT_NE(cloneRoot, nullptr);
  EXPECT_NE(cloneRoot, root);
  EXPECT_EQ(cloneRoot->speed, 7.5f);
  EXPECT_EQ(cloneRoot->title, "boss");
  EXPECT_EQ(cloneRoot->unregistered, 0);
  Body* cloneGrandBody = cloneGrand->sceneObject().getComponent<Body>();
  EXPECT_EQ(cloneGrandBody->speed, 3.0f);
  EXPECT_FALSE(cloneGrandBody->enabled());
  // The original is untouched.
  EXPECT_EQ(root->sceneObject().name(), "Root");
  // Still Child and Off: the clone was not hung under the original.
  EXPECT_EQ(root->transform().childCount(), 2);
}

// A reference to something inside the cloned hierarchy must lead to its copy, while one to
// something outside must keep its target. Root refers down to Grand and Child refers up to Root,
// so the remapping has to work whichever of the two is copied first.
TEST_F(CloneTest, ReferencesInsideTheHierarchyAreRemappedAndOutsideOnesKept) {
  buildHierarchy();
  root->object = &child->sceneObject();  // inside
  root->anchor = &outside->transform();  // outside
  root->partner = grand;                 // inside, a component
  // Mixes inside and outside targets in one list, so each element has to be decided on its own and
  // the order kept.
  root->points = {&root->transform(), &outside->transform(), &grand->transform()};
  child->object = &root->sceneObject();  // inside: the root itself
  child->anchor = &child->transform();   // inside: its own transform
  child->partner = outside;              // outside, a component
  SceneObject& doomed = world.createObject("Doomed");
  grand->object = &doomed;
  world.destroyNow(&doomed);  // destroyed before the clone

  SceneObject& clone = world.instantiate(root->sceneObject());
  Body* r = clone.getComponent<Body>();
  Body* c = clone.transform().find("Child")->sceneObject().getComponent<Body>();
  Body* g = clone.transform().find("Child/Grand")->sceneObject().getComponent<Body>();

  EXPECT_EQ(r->object.get(), &c->sceneObject());
  EXPECT_EQ(r->anchor.get(), &outside->transform());
  EXPECT_EQ(r->partner.get(), g);
  ASSERT_EQ(r->points.size(), 3u);
  EXPECT_EQ(r->points[0].get(), &clone.transform());
  EXPECT_EQ(r->points[1].get(), &outside->transform());
  EXPECT_EQ(r->points[2].get(), &g->transform());
  EXPECT_EQ(c->object.get(), &clone);
  EXPECT_EQ(c->anchor.get(), &c->transform());
  EXPECT_EQ(c->partner.get(), outside);
  // A destroyed target compares equal to null, just like a reference never set; only wasAssigned
  // tells them apart, and the clone must keep that difference.
  EXPECT_TRUE(g->object == nullptr);
  EXPECT_TRUE(g->object.wasAssigned());  // still "destroyed", not "never set"
  EXPECT_FALSE(g->partner.wasAssigned());
  // The originals still point at the originals.
  EXPECT_EQ(root->object.get(), &child->sceneObject());
  EXPECT_EQ(child->object.get(), &root->sceneObject());
}

TEST_F(CloneTest, ActiveCloneGetsCreationHooksInsideTheCallInPriorityOrderAndOnStartLater) {
  buildHierarchy();
  // Early sits on the deepest object and is added after its Body, so it can come first in the
  // journal only through its priority of -50.
  grand->sceneObject().addComponent<Early>().label = "Early";
  // Lets the originals have their onStart now, so that the onStart entries checked after the next
  // frame come from the clone alone.
  runFrames(1);
  journal.clear();
  world.instantiate(root->sceneObject());
  // Compared before another frame runs, which proves the hooks fired inside instantiate. Each
  // component gets onCreate and onEnable as a pair before the next one's turn, and the inactive
  // Off does not appear.
  EXPECT_EQ(journal.entries(),
            (Strings{"Early.onCreate", "Early.onEnable", "Root(Clone).onCreate", "Root(Clone).onEnable",
                     "Child.onCreate", "Child.onEnable", "Grand.onCreate", "Grand.onEnable"}));
  runFrames(1);
  EXPECT_EQ(journal.only({".onStart"}),
            (Strings{"Early.onStart", "Root(Clone).onStart", "Child.onStart", "Grand.onStart"}));
}

TEST_F(CloneTest, InactiveOriginalGivesAnInactiveCloneWithoutHooksUntilActivated) {
  buildHierarchy();
  root->sceneObject().setActive(false);
  // Drops what building and deactivating the originals recorded, leaving the journal to the clone.
  journal.clear();
  SceneObject& clone = world.instantiate(root->sceneObject());
  EXPECT_FALSE(clone.activeSelf());
  EXPECT_FALSE(clone.activeInHierarchy());
  EXPECT_TRUE(journal.entries().empty());
  runFrames(1);
  // (The original hierarchy is inactive too, so these entries could only come from the clone.)
  EXPECT_TRUE(
      journal.only({"Root(Clone).onCreate", "Child.onCreate", "Root(Clone).onUpdate", "Child.onUpdate"}).empty());
  clone.setActive(true);
  // Activating the root wakes its descendants too, except Off, whose own flag is still false.
  EXPECT_EQ(journal.only({".onCreate"}), (Strings{"Root(Clone).onCreate", "Child.onCreate", "Grand.onCreate"}));
}

TEST_F(CloneTest, InactiveChildOfAnActiveOriginalStaysSilentInTheClone) {
  buildHierarchy();
  journal.clear();
  SceneObject& clone = world.instantiate(root->sceneObject());
  EXPECT_EQ(journal.count("Off.onCreate"), 0);
  clone.transform().find("Off")->sceneObject().setActive(true);
  // The original Off has the same name but stays inactive, so this single entry belongs to the
  // clone.
  EXPECT_EQ(journal.count("Off.onCreate"), 1);
}

TEST_F(CloneTest, CloningAComponentReturnsTheMatchingComponentOfTheClone) {
  buildHierarchy();
  // Passing a component clones the object it sits on. Grand thereby becomes the root of its own
  // clone, so it gets the suffix and, with no parent given, loses its link to Child.
  Body& cloned = world.instantiate(*grand);
  EXPECT_NE(&cloned, grand);
  EXPECT_EQ(cloned.sceneObject().name(), "Grand(Clone)");
  EXPECT_EQ(cloned.transform().parent(), nullptr);
}

// The inner clone made in onCreate must not disturb how the outer call finds the component it
// returns.
TEST_F(CloneTest, CloningAComponentWhoseCloneClonesInOnCreateStillReturnsItsOwnMatch) {
  world.createEmptyScene();
  SceneObject& prototype = world.createObjectInScene(world.templateScene(), "Prototype");
  prototype.addComponent<Body>();
  SceneObject& spawnerTemplate = world.createObjectInScene(world.templateScene(), "Spawner");
  NestedCloner& original = spawnerTemplate.addComponent<NestedCloner>();
  original.prototype = &prototype;
  NestedCloner& clone = world.instantiate(original, Vec3(1, 2, 3), identityQuat());
  EXPECT_NE(&clone, &original);
  EXPECT_EQ(clone.sceneObject().name(), "Spawner(Clone)");
  ASSERT_TRUE(clone.made);
  EXPECT_EQ(clone.made->name(), "Prototype(Clone)");
  // Clones once more through the overload without a pose, to check that the earlier nested call
  // left nothing behind.
  NestedCloner& again = world.instantiate(original);
  EXPECT_EQ(again.sceneObject().name(), "Spawner(Clone)");
  EXPECT_NE(&again, &clone);
}

TEST_F(CloneTest, CloningATemplateMakesALiveObjectWhileTheTemplateStaysHidden) {
  world.createEmptyScene();
  SceneObject& human = world.createObjectInScene(world.templateScene(), "Human");
  human.addComponent<Body>();
  // Adding a component in the template scene fires no hooks, unlike in the active scene.
  EXPECT_TRUE(journal.entries().empty());
  SceneObject& clone = world.instantiate(human);
  EXPECT_EQ(journal.only({".onCreate", ".onEnable"}), (Strings{"Human(Clone).onCreate", "Human(Clone).onEnable"}));
  EXPECT_EQ(world.find("Human(Clone)"), &clone);
  EXPECT_EQ(world.find("Human"), nullptr);
  // The clone goes to the active scene, not to the scene of its original.
  EXPECT_EQ(clone.scene(), world.activeScene());
}

class ClonePose : public CloneTest {
 protected:
  // Original: a child at local (1, 0, 0), local rotation E(0, 0, 30), local scale 2, under a parent at (0, 5, 0)
  // turned E(0, 90, 0). A second parent for the clone at (10, 0, 0) turned E(90, 0, 0) with scale 3.
  void SetUp() override {
    world.createEmptyScene();
    SceneObject& oldParent = world.createObject("OldParent");
    oldParent.transform().setPosition(Vec3(0, 5, 0));
    oldParent.transform().setRotation(quaternion::fromEuler(0, 90, 0));
    original = &world.createObject("Original");
    original->transform().setParent(&oldParent.transform(), false);
    original->transform().setLocalPosition(Vec3(1, 0, 0));
    original->transform().setLocalRotation(quaternion::fromEuler(0, 0, 30));
    original->transform().setLocalScale(Vec3(2));
    newParent = &world.createObject("NewParent").transform();
    newParent->setPosition(Vec3(10, 0, 0));
    newParent->setRotation(quaternion::fromEuler(90, 0, 0));
    newParent->setLocalScale(Vec3(3));
  }
  SceneObject* original = nullptr;
  Transform* newParent = nullptr;
};

TEST_F(ClonePose, CloneWithoutParentKeepsTheOriginalsWorldPositionAndRotation) {
  SceneObject& clone = world.instantiate(*original);
  EXPECT_EQ(clone.transform().parent(), nullptr);
  EXPECT_TRUE(near(clone.transform().position(), original->transform().position()));
  // The parent's quarter turn about y takes the local (1, 0, 0) to (0, 0, -1), and its position
  // adds (0, 5, 0).
  EXPECT_TRUE(near(clone.transform().position(), Vec3(0, 5, -1)));
  EXPECT_TRUE(near(clone.transform().rotation(), original->transform().rotation()));
  EXPECT_TRUE(near(clone.transform().localScale(), Vec3(2)));
}

TEST_F(ClonePose, CloneUnderAParentTakesTheOriginalsLocalValuesUnlessAskedToKeepTheWorldPose) {
  SceneObject& local = world.instantiate(*original, newParent);
  EXPECT_EQ(local.transform().parent(), newParent);
  EXPECT_EQ(newParent->child(newParent->childCount() - 1), &local.transform());
  EXPECT_TRUE(near(local.transform().localPosition(), Vec3(1, 0, 0)));
  EXPECT_TRUE(near(local.transform().localRotation(), quaternion::fromEuler(0, 0, 30)));
  EXPECT_TRUE(near(local.transform().position(), newParent->transformPoint(Vec3(1, 0, 0))));
  // The parent's scale 3 makes (1, 0, 0) into (3, 0, 0), its turn about x leaves that unchanged,
  // and its position adds 10.
  EXPECT_TRUE(near(local.transform().position(), Vec3(13, 0, 0)));
  EXPECT_TRUE(near(local.transform().localScale(), Vec3(2)));
  EXPECT_TRUE(near(local.transform().lossyScale(), Vec3(6)));  // local scale copied: the parent's scale applies

  // With true, the world pose wins and the local values are worked out from the new parent instead
  // of being copied.
  SceneObject& kept = world.instantiate(*original, newParent, true);
  EXPECT_EQ(kept.transform().parent(), newParent);
  EXPECT_TRUE(near(kept.transform().position(), original->transform().position()));
  EXPECT_TRUE(near(kept.transform().rotation(), original->transform().rotation()));
}

TEST_F(ClonePose, ClonePositionAndRotationAreWorldValuesWithOrWithoutAParent) {
  const Vec3 position(4, -2, 8);
  const Quat rotation = quaternion::fromEuler(10, 20, 30);
  SceneObject& free = world.instantiate(*original, position, rotation);
  EXPECT_EQ(free.transform().parent(), nullptr);
  EXPECT_TRUE(near(free.transform().position(), position));
  EXPECT_TRUE(near(free.transform().rotation(), rotation));

  SceneObject& held = world.instantiate(*original, position, rotation, newParent);
  EXPECT_EQ(held.transform().parent(), newParent);
  EXPECT_TRUE(near(held.transform().position(), position));
  EXPECT_TRUE(near(held.transform().rotation(), rotation));
  // Relative to the parent the point is (-6, -2, 8); undoing the turn gives (-6, 8, 2) and undoing
  // the scale about (-2, 2.67, 0.67). The given position is thus converted, not stored as the
  // local one.
  EXPECT_TRUE(near(held.transform().localPosition(), newParent->inverseTransformPoint(position)));
}

}  // namespace

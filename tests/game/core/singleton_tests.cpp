// The three singleton bases: lookup, registration, duplicates, weak slots, messages and the quitting guard.
#include <gtest/gtest.h>

#include "engine/data/data_asset.hpp"
#include "engine/scene/reflect.hpp"
#include "game/core/GameConfig.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Singleton.hpp"
#include "game/progression/ScoreManager.hpp"
#include "spine_fixture.hpp"

namespace {

// Stands in for an ordinary singleton that registers through the base hooks. Its counter shows how
// often the awake event reached this particular instance.
class Probe : public Singleton<Probe> {
 public:
  // The flag is static and outlives a test's world. Left set by the quitting test, it would make
  // later reads that find no instance return null instead of creating one.
  static void clearQuitting() { applicationIsQuitting = false; }
  int awakeEvents = 0;

 protected:
  void OnAwakeEvent() override { ++awakeEvents; }
};

// Gives the duplicate's object a second component, so the test covers an object that holds more
// than the singleton.
class Marker : public engine::Component {};

// Registers without going through the base hook, so reads take the scene-search path.
class QuietProbe : public Singleton<QuietProbe> {
 public:
  void onCreate() override {}
};

void registerTestTypes() {
  engine::registerType<Probe>(engine::TypeRegistry::global(), "Probe",
                              [](auto& t) { Probe::describeSingletonFields(t); });
  engine::registerType<QuietProbe>(engine::TypeRegistry::global(), "QuietProbe",
                                   [](auto& t) { QuietProbe::describeSingletonFields(t); });
}

using spinetest::SpineTest;

class SingletonLookup : public SpineTest {
 protected:
  SingletonLookup() { registerTestTypes(); }
  // Runs before the base fixture destroys its world, and after every test, whether or not that
  // test announced quitting.
  ~SingletonLookup() override { Probe::clearQuitting(); }
};

TEST_F(SingletonLookup, ReadingWithNoInstanceCreatesOneNamedObjectAndLogsOnce) {
  const std::size_t before = world.objectCount();
  Probe* first = Probe::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->sceneObject().name(), "[Singleton] Probe");
  EXPECT_EQ(world.objectCount(), before + 1);
  EXPECT_EQ(first->awakeEvents, 1);

  // Repeated reads return the registered instance, so neither the object count nor the log grows
  // after the first read.
  EXPECT_EQ(Probe::Instance(), first);
  EXPECT_EQ(Probe::Instance(), first);
  EXPECT_EQ(world.objectCount(), before + 1);
  EXPECT_EQ(logs.count("[Singleton] An instance of 'Probe' was created: [Singleton] Probe (SceneObject)"), 1);
  EXPECT_EQ(logs.messages().size(), 1u);
}

TEST_F(SingletonLookup, IsInstanceNullNeitherSearchesNorCreates) {
  auto& object = inactiveObject("Holder");
  object.addComponent<QuietProbe>();
  object.setActive(true);
  const std::size_t before = world.objectCount();
  // The component is alive but was never registered, so a true result proves that no search took
  // place. The later Instance() call does search, and it fills the slot with what it finds.
  EXPECT_TRUE(QuietProbe::IsInstanceNull());
  EXPECT_EQ(world.objectCount(), before);
  EXPECT_TRUE(logs.messages().empty());
  QuietProbe::Instance();
  EXPECT_FALSE(QuietProbe::IsInstanceNull());
}

TEST_F(SingletonLookup, AnInactiveInstanceIsNotFoundAndAnotherIsCreated) {
  auto& hidden = inactiveObject("Hidden");
  // On an inactive object the creation hook has not run, so nothing is registered, and the scene
  // search passes over it too.
  Probe& inactive = hidden.addComponent<Probe>();
  Probe* read = Probe::Instance();
  EXPECT_NE(read, &inactive);
  EXPECT_EQ(read->sceneObject().name(), "[Singleton] Probe");
}

TEST_F(SingletonLookup, FoundMessageIsWrittenOnlyWhenTheFoundInstanceEnablesIt) {
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled);
    // Each pass needs its own world: the previous Holder dies with the old one, which empties the
    // weak slot and forces a new search. The log is cleared so that each count starts from zero.
    engine::World fresh;
    fresh.createEmptyScene();
    logs.clear();
    auto& object = fresh.createObject("Holder");
    object.addComponent<QuietProbe>().setIsSingletonLogsEnabled(enabled);
    EXPECT_EQ(QuietProbe::Instance()->sceneObject().name(), "Holder");
    EXPECT_EQ(logs.count("[Singleton] Found instance of 'QuietProbe': Holder"), enabled ? 1 : 0);
    EXPECT_EQ(logs.countContaining("was created"), 0);
  }
}

TEST_F(SingletonLookup, ALaterDuplicateDestroysItsWholeSceneObject) {
  auto& first = world.createObject("First");
  Probe& kept = first.addComponent<Probe>();
  auto& second = world.createObject("Second");
  second.addComponent<Marker>();
  Probe& duplicate = second.addComponent<Probe>();
  auto& child = world.createObject("Child");
  child.transform().setParent(&second.transform());
  // These references can still be asked whether their objects live after the frame has destroyed
  // them, which the plain C++ references could not.
  engine::Ref<engine::SceneObject> secondRef(second), childRef(child);

  runFrames(1);
  EXPECT_FALSE(secondRef.alive());
  EXPECT_FALSE(childRef.alive());
  EXPECT_EQ(Probe::Instance(), &kept);
  // The duplicate's arrival must not fire the awake event of the kept instance a second time.
  EXPECT_EQ(kept.awakeEvents, 1);
  (void)duplicate;
}

TEST_F(SingletonLookup, AnEarlierObjectCreatedAfterTheRegistrationIsTheDuplicate) {
  // A comes first in the scene but is activated only after B registered.
  auto& a = inactiveObject("A");
  a.addComponent<Probe>();
  auto& b = world.createObject("B");
  Probe& winner = b.addComponent<Probe>();
  engine::Ref<engine::SceneObject> aRef(a);
  // Registration happens on activation, so A arrives second although it was created first, and it
  // is A that gets destroyed.
  a.setActive(true);
  runFrames(1);
  EXPECT_FALSE(aRef.alive());
  EXPECT_EQ(Probe::Instance(), &winner);
}

TEST_F(SingletonLookup, ADestroyedInstanceReadsAsAbsentAndIsCreatedAgain) {
  Probe* first = Probe::Instance();
  world.destroy(&first->sceneObject());
  // Destruction is completed by the frame, so the slot is checked after it.
  runFrames(1);
  EXPECT_TRUE(Probe::IsInstanceNull());
  Probe* second = Probe::Instance();
  ASSERT_NE(second, nullptr);
  // A new instance may reuse the old address, so the two creation messages, and not a comparison
  // of pointers, prove that a second one was made.
  EXPECT_EQ(logs.countContaining("[Singleton] An instance of 'Probe' was created"), 2);
}

TEST_F(SingletonLookup, DontDestroyLoadMovesTheInstanceToTheRootAndKeepsItAcrossLoads) {
  // Scene 0 adds nothing and reports success, so whatever is left after the load was carried over
  // from before.
  world.setBuildScenes(
      {engine::SceneSource{"Empty", [](engine::World&, engine::Scene&, std::string&) { return true; }}});
  auto& parent = world.createObject("Parent");
  auto& holder = inactiveObject("Holder");
  holder.transform().setParent(&parent.transform());
  Probe& probe = holder.addComponent<Probe>();
  // Must be set before activation, because the creation hook reads it there to detach the holder
  // from its parent and mark it as kept.
  probe.DontDestroyLoad = true;
  holder.setActive(true);
  EXPECT_EQ(holder.transform().parent(), nullptr);
  EXPECT_TRUE(holder.keptAlive());

  engine::Ref<engine::SceneObject> parentRef(parent);
  world.loadScene(0);
  runFrames(1);
  // The old parent's death proves that the load really replaced the scene, so the probe survived
  // by being kept.
  EXPECT_FALSE(parentRef.alive());
  EXPECT_EQ(Probe::Instance(), &probe);
}

TEST_F(SingletonLookup, OnceQuittingAReadThatFindsNothingWarnsAndReturnsNull) {
  Probe* first = Probe::Instance();  // subscribes to the quit notice
  world.destroy(&first->sceneObject());
  runFrames(1);
  // The subscription made by the first instance still works after that instance is gone, so the
  // flag is set and the next read creates nothing.
  engine::Application::notifyQuitting();
  const std::size_t before = world.objectCount();
  EXPECT_EQ(Probe::Instance(), nullptr);
  EXPECT_EQ(world.objectCount(), before);
  EXPECT_EQ(logs.count("[Singleton] IsQuitting Instance 'Probe' is null, returning."), 1);
}

TEST_F(SingletonLookup, ScoreManagerNeverRegistersAndIsFoundByTheFirstRead) {
  auto& a = world.createObject("A");
  ScoreManager& first = a.addComponent<ScoreManager>();
  auto& b = world.createObject("B");
  b.addComponent<ScoreManager>();
  engine::Ref<engine::SceneObject> bRef(b);
  // With nothing registered, the second ScoreManager is not treated as a duplicate either, and
  // both objects survive the frame. The first read then searches and returns the one on A.
  EXPECT_TRUE(ScoreManager::IsInstanceNull());
  runFrames(1);
  EXPECT_TRUE(bRef.alive());
  EXPECT_EQ(ScoreManager::Instance(), &first);
}

using MonoSingletonSlot = SpineTest;

TEST_F(MonoSingletonSlot, ReadBeforeRegistrationLogsTheTypeNameAndReturnsNull) {
  // Unlike Probe, this kind of singleton is not created on demand: a read with an empty slot logs
  // an error and gives null.
  EXPECT_EQ(GameManager::Instance(), nullptr);
  EXPECT_EQ(logs.count("GameManager is NULL"), 1);
  EXPECT_EQ(logs.countAt(engine::log::Level::Error), 1);
}

TEST_F(MonoSingletonSlot, TheMostRecentCreationWinsAndADestroyedOneReadsAbsent) {
  auto& a = world.createObject("A");
  a.addComponent<GameManager>();
  auto& b = world.createObject("B");
  GameManager& latest = b.addComponent<GameManager>();
  EXPECT_EQ(GameManager::Instance(), &latest);
  world.destroy(&b);
  runFrames(1);
  // The slot does not fall back to the older GameManager on A, although this test never destroys
  // it. The single message comes from this read, since the successful one before logs nothing.
  EXPECT_EQ(GameManager::Instance(), nullptr);
  EXPECT_EQ(logs.count("GameManager is NULL"), 1);
}

class DataAssetSingleton : public SpineTest {
 protected:
  DataAssetSingleton() { registerTestTypes(); }
  // Loaded assets are held globally and not by the test's world, so they have to be unloaded here
  // or they would reach the next test.
  ~DataAssetSingleton() override { engine::Assets::unloadAll(); }
};

TEST_F(DataAssetSingleton, TwoLoadedAssetsGiveTheFirstAndOneError) {
  engine::Assets::unloadAll();
  GameConfig& first = engine::Assets::create<GameConfig>("ConfigA");
  engine::Assets::create<GameConfig>("ConfigB");
  EXPECT_EQ(GameConfig::Instance(), &first);
  // The second read returns the same asset without repeating the error about duplicates, so the
  // count stays at one after two reads.
  EXPECT_EQ(GameConfig::Instance(), &first);
  EXPECT_EQ(logs.count("[SingletonDataAsset] You have more than 1 object of type - GameConfig. Choosing first."), 1);
}

TEST_F(DataAssetSingleton, NoAssetAnywhereGivesNullAndAnErrorOnEveryRead) {
  engine::Assets::unloadAll();
  EXPECT_EQ(GameConfig::Instance(), nullptr);
  // A failed search leaves nothing stored, so this read searches and reports again, which gives
  // two errors for two reads.
  EXPECT_EQ(GameConfig::Instance(), nullptr);
  EXPECT_EQ(logs.count("[SingletonDataAsset] Something is wrong. Can't find the object - GameConfig. Make sure it's on "
                       "the Resources folder."),
            2);
}

}  // namespace

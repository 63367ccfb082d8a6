// PoolManager and Pool: hand-out order, growth, the first-spawn rule, prebaking, refusals, destroyed objects,
// and pools stored in scene files.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <nlohmann/json.hpp>

#include "engine/data/data_asset.hpp"
#include "engine/math/random.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/transform.hpp"
#include "game/pooling/AbstactPoolManager.hpp"
#include "game/pooling/LevelSetter.hpp"
#include "game/pooling/PoolingCodecs.hpp"
#include "pool_fixture.hpp"

namespace {

using Pools = pooltest::PoolTest;
using pooltest::kOtherKind;

// With no pool yet, the first spawn installs one holding a single clone, not the three the
// definition asks for, and returns null. The caller gets an object from the next call on.
TEST_F(Pools, TheFirstSpawnOfAKindWithoutAPoolReturnsNothingAndLeavesOneInactiveObject) {
  PoolManager& manager = makeManager();
  EXPECT_EQ(manager.SpawnObject(ePoolItem::Item), nullptr);
  ASSERT_EQ(manager.AllPools.size(), 1u);
  const Pool& pool = manager.AllPools.at(ePoolItem::Item);
  ASSERT_EQ(pool.ObjectsInPool.size(), 1u);
  engine::SceneObject* only = objectsOf(pool)[0];
  EXPECT_FALSE(only->activeSelf());
  EXPECT_EQ(only->name(), "Coin(Clone)");
  // A clone sits two levels below the holder: the holder has one root per kind, named after the
  // template, and the clones hang under that root.
  EXPECT_EQ(only->transform().parent()->sceneObject().name(), "Coin Pool");
  EXPECT_EQ(only->transform().parent()->parent(), manager.Holder());

  // The second call hands out the clone the first call left behind instead of making another.
  engine::SceneObject* second = manager.SpawnObject(ePoolItem::Item);
  EXPECT_EQ(second, only);
  EXPECT_TRUE(second->activeSelf());
}

// Free objects are picked by their position in the pool, and a spawn with none free adds exactly
// one object: three prebaked, then four, then five.
TEST_F(Pools, ObjectsAreHandedOutOldestFreeFirstAndThePoolGrowsByOneWhenAllAreInUse) {
  PoolManager& manager = makeManager(3);
  manager.Prebake();
  const std::vector<engine::SceneObject*> made = objectsOf(manager.AllPools.at(ePoolItem::Item));
  ASSERT_EQ(made.size(), 3u);
  for (engine::SceneObject* object : made) EXPECT_FALSE(object->activeSelf());

  std::vector<engine::SceneObject*> handed;
  for (int i = 0; i < 3; ++i) handed.push_back(manager.SpawnObject(ePoolItem::Item));
  EXPECT_EQ(handed, made);
  engine::SceneObject* fourth = manager.SpawnObject(ePoolItem::Item);
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(std::count(made.begin(), made.end(), fourth), 0);
  EXPECT_TRUE(fourth->activeSelf());
  EXPECT_EQ(manager.AllPools.at(ePoolItem::Item).CountInUse(), 4u);
  engine::SceneObject* fifth = manager.SpawnObject(ePoolItem::Item);
  EXPECT_NE(fifth, fourth);
  EXPECT_EQ(manager.AllPools.at(ePoolItem::Item).ObjectsInPool.size(), 5u);

  // Object 2 goes back before object 0, yet object 0 is handed out first. Position decides, not
  // the time of return, and the size stays at 5 because both spawns reuse objects.
  manager.BackToPool(made[2], ePoolItem::Item);
  manager.BackToPool(made[0], ePoolItem::Item);
  EXPECT_FALSE(made[0]->activeSelf());
  EXPECT_EQ(manager.SpawnObject(ePoolItem::Item), made[0]);
  EXPECT_EQ(manager.SpawnObject(ePoolItem::Item), made[2]);
  EXPECT_EQ(manager.AllPools.at(ePoolItem::Item).ObjectsInPool.size(), 5u);
}

// A model of two parallel lists, the objects in pool order and their in-use flags, predicts every
// hand-out. It has to be updated in step with the pool on both spawns and returns, or later
// predictions mean nothing.
TEST_F(Pools, HandOutsFollowTheOldestFreeRuleThroughAnyMixOfSpawnsAndReturns) {
  // A seeded mix checked against the rule itself (walk from the start, take the first free), so the pool's
  // memory of where the first free object may be can never skip one.
  PoolManager& manager = makeManager(8);
  manager.Prebake();
  // The fixed seed makes a failing step number repeatable.
  engine::random::seed(7);
  std::vector<engine::SceneObject*> order = objectsOf(manager.AllPools.at(ePoolItem::Item));
  std::vector<bool> inUse(order.size(), false);
  for (int step = 0; step < 400; ++step) {
    // Values 0 to 54 spawn and 55 to 99 give back. Spawns are the likelier case, so the mix also
    // tends to reach the point where all objects are in use and the pool has to grow.
    const bool spawn = engine::random::range(0, 100) < 55;
    if (spawn) {
      auto firstFree = std::find(inUse.begin(), inUse.end(), false);
      engine::SceneObject* got = manager.SpawnObject(ePoolItem::Item);
      // With nothing free the pool must grow, and the model can't predict the new object, so it
      // records whatever came back. A wrong or null object here shows up in the final comparison
      // with the pool's own list.
      if (firstFree == inUse.end()) {
        order.push_back(got);
        inUse.push_back(true);
      } else {
        // The fatal check stops at the first mismatch, since the model and the pool disagree from
        // then on and later steps would only add noise.
        ASSERT_EQ(got, order[static_cast<std::size_t>(firstFree - inUse.begin())]) << "step " << step;
        *firstFree = true;
      }
    } else {
      std::vector<std::size_t> used;
      for (std::size_t i = 0; i < inUse.size(); ++i)
        if (inUse[i]) used.push_back(i);
      // A return is skipped when nothing is out; range(0, 0) would have no index to give.
      if (used.empty()) continue;
      const std::size_t pick = used[static_cast<std::size_t>(engine::random::range(0, static_cast<int>(used.size())))];
      manager.BackToPool(order[pick], ePoolItem::Item);
      inUse[pick] = false;
    }
  }
  // Besides the hand-outs, the pool must still list the same objects in the same order: growth
  // appends, and returns move nothing.
  EXPECT_EQ(objectsOf(manager.AllPools.at(ePoolItem::Item)), order);
}

// The kind passed to BackToPool selects the pool that is searched. A coin given back as the other
// kind is switched off but stays marked as in use in its own pool, so that pool can't hand it out
// again.
TEST_F(Pools, GivingBackToAnotherKindsPoolDeactivatesButFreesNothing) {
  PoolManager& manager = makeManager(1);
  manager.PoolItems()[kOtherKind] = PoolDefinition{gem, 1};
  manager.Prebake();
  engine::SceneObject* coinObject = manager.SpawnObject(ePoolItem::Item);
  manager.BackToPool(coinObject, kOtherKind);
  EXPECT_FALSE(coinObject->activeSelf());
  EXPECT_EQ(manager.AllPools.at(ePoolItem::Item).CountInUse(), 1u);
  EXPECT_EQ(manager.AllPools.at(kOtherKind).CountInUse(), 0u);

  // A kind without a pool leaves the item as it is.
  engine::SceneObject* again = manager.SpawnObject(kOtherKind);
  // The pool is erased through Instance() but the return goes through manager, so this also relies
  // on both being the same object.
  PoolManager::Instance()->AllPools.erase(kOtherKind);
  manager.BackToPool(again, kOtherKind);
  EXPECT_TRUE(again->activeSelf());
}

// Prebaking starts over: the second call replaces the holder and all pools under it instead of
// adding to them, so pointers to pooled objects taken before it are no longer valid.
TEST_F(Pools, PrebakingTwiceLeavesOneHolderWithOneRootPerKind) {
  PoolManager& manager = makeManager(2);
  manager.PoolItems()[kOtherKind] = PoolDefinition{gem, 3};
  manager.Prebake();
  // A Ref turns false once its object is destroyed, so it can be tested after the second prebake,
  // where a raw pointer would dangle.
  const engine::Ref<engine::SceneObject> firstCoin(objectsOf(manager.AllPools.at(ePoolItem::Item))[0]);
  manager.Prebake();
  EXPECT_FALSE(firstCoin);  // the old holder went with every object under it
  const auto children = manager.transform().children();
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0]->sceneObject().name(), "PoolHolder");
  std::vector<std::string> roots;
  for (engine::Transform* root : manager.Holder()->children()) roots.push_back(root->sceneObject().name());
  // The order of the roots matters for the two checks below: child 0 holds the 2 coins and child 1
  // the 3 gems.
  EXPECT_EQ(roots, (std::vector<std::string>{"Coin Pool", "Gem Pool"}));
  EXPECT_EQ(manager.Holder()->children()[0]->children().size(), 2u);
  EXPECT_EQ(manager.Holder()->children()[1]->children().size(), 3u);
}

// Three refusals: a kind with no definition, a kind that already has a pool, and a missing
// template. None of them may leave a half-made entry or change an existing pool.
TEST_F(Pools, UnknownKindsAndSecondInstallationsAreRefusedWithAnError) {
  PoolManager& manager = makeManager(2);
  EXPECT_EQ(manager.SpawnObject(kOtherKind), nullptr);
  EXPECT_TRUE(logs.contains("No pool definition for the kind 1"));
  EXPECT_TRUE(manager.AllPools.empty());

  manager.Prebake();
  logs.clear();
  // The refused call asks for 5 objects; the pool keeps its 2 and the holder gains no second root.
  EXPECT_FALSE(manager.PoolInstaller(coin, 5, ePoolItem::Item));
  EXPECT_TRUE(logs.contains("already has a pool"));
  EXPECT_EQ(manager.AllPools.at(ePoolItem::Item).ObjectsInPool.size(), 2u);
  EXPECT_EQ(manager.Holder()->children().size(), 1u);

  // Without a template there is nothing to clone: the message, and no entry without an object.
  logs.clear();
  // A missing template still counts as an installation, so the call returns true. The message
  // comes once for each requested object, here 2 times, and the pool stays empty.
  EXPECT_TRUE(manager.PoolInstaller(engine::Ref<engine::SceneObject>(), 2, kOtherKind));
  EXPECT_EQ(logs.count("You should reference the Prefab from the Asset Menu and not from the Scene hierarchy!"), 2);
  EXPECT_TRUE(manager.AllPools.at(kOtherKind).ObjectsInPool.empty());
}

// Objects can be destroyed behind the pool's back, so a spawn has to discard dead entries before
// it looks for a free one.
TEST_F(Pools, ADestroyedPooledObjectIsDroppedAndNeverHandedOut) {
  PoolManager& manager = makeManager(2);
  manager.Prebake();
  const std::vector<engine::SceneObject*> made = objectsOf(manager.AllPools.at(ePoolItem::Item));
  engine::Ref<engine::SceneObject> doomed(made[0]);
  world.destroyNow(made[0]);
  ASSERT_FALSE(doomed);
  // The dead entry came first in the order, so the pool has to pass over it to reach made[1].
  EXPECT_EQ(manager.SpawnObject(ePoolItem::Item), made[1]);
  engine::SceneObject* grown = manager.SpawnObject(ePoolItem::Item);
  ASSERT_NE(grown, nullptr);
  EXPECT_TRUE(grown->alive());
  // Two entries started, one was dropped and one was added by growth, which gives 2 again.
  EXPECT_EQ(manager.AllPools.at(ePoolItem::Item).ObjectsInPool.size(), 2u);
  EXPECT_FALSE(manager.AllPools.at(ePoolItem::Item).ObjectsInPool.contains(doomed));
}

TEST_F(Pools, AManagerMarkedDontDestroySurvivesSceneLoads) {
  engine::SceneObject& object = inactiveObject("Pools");
  PoolManager& manager = object.addComponent<PoolManager>();
  // TypeLoad is set while the object is still inactive, because activation is when the manager
  // acts on it.
  manager.TypeLoad = PoolManager::SceneType::DontDestroy;
  object.setActive(true);
  EXPECT_TRUE(object.keptAlive());
}

// Writes references as the scene files do, by the object's path (or id when it has one).
class ScenePaths : public engine::SaveContext {
 public:
  // The map goes from an object to its id in the scene file; the test supplies the ids it used in
  // its own JSON.
  explicit ScenePaths(std::map<const engine::Object*, std::string> ids) : ids_(std::move(ids)) {}
  nlohmann::json referenceTo(const engine::Object* target) override {
    if (auto it = ids_.find(target); it != ids_.end()) return {{"object", "#" + it->second}};
    // Ids are registered for scene objects, but a field may point at a Transform, so a transform
    // is swapped for its owner and looked up again.
    if (const auto* transform = dynamic_cast<const engine::Transform*>(target)) target = &transform->sceneObject();
    if (auto it = ids_.find(target); it != ids_.end()) return {{"object", "#" + it->second}};
    // A target without an id is written as JSON null, which makes the comparison with the authored
    // data fail visibly.
    return nullptr;
  }

 private:
  std::map<const engine::Object*, std::string> ids_;
};

// A round trip: the pool is read from scene JSON, written back and compared, then used, then
// cloned along with its manager.
TEST_F(Pools, APrebakedPoolIsReadFromASceneFileAndWrittenBackTheSame) {
  const nlohmann::json allPools = nlohmann::json::parse(R"({"keyData": ["Item"], "valueData": [{"ObjectsInPool": {
      "keyData": [{"object": "#c0"}, {"object": "#c1"}],
      "valueData": [{"ItemObject": {"object": "#c0"}, "Free": true}, {"ItemObject": {"object": "#c1"}, "Free": true}]}}]})");
  // The raw string needs the json delimiter because the name Coin(Clone) followed by a quote would
  // end a plain raw string early.
  nlohmann::json scene = nlohmann::json::parse(R"json({"objects": [{"name": "Pools",
      "components": [{"type": "PoolManager", "fields": {
          "PoolItems": {"keyData": ["Item"], "valueData": [{"Prefab": {"template": "Coin"}, "Quantity": 2}]},
          "m_Holder": {"object": "#holder"}}}],
      "children": [{"name": "PoolHolder", "id": "holder", "children": [
          {"name": "Coin Pool", "children": [{"name": "Coin(Clone)", "id": "c0", "active": false},
                                             {"name": "Coin(Clone)", "id": "c1", "active": false}]}]}]}]})json");
  // The pool data is kept apart and inserted here so that the very same JSON value can be compared
  // with what is written back.
  scene["objects"][0]["components"][0]["fields"]["AllPools"] = allPools;
  std::string error;
  ASSERT_TRUE(engine::loadSceneText(world, *world.activeScene(), scene.dump(), "pools.json", error)) << error;
  PoolManager* manager = world.findObjectOfType<PoolManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->Holder(), nullptr);
  EXPECT_EQ(manager->Holder()->sceneObject().name(), "PoolHolder");
  const std::vector<engine::SceneObject*> authored = objectsOf(manager->AllPools.at(ePoolItem::Item));
  ASSERT_EQ(authored.size(), 2u);

  ScenePaths paths({{authored[0], "c0"}, {authored[1], "c1"}, {&manager->Holder()->sceneObject(), "holder"}});
  EXPECT_EQ(engine::FieldCodec<PoolDict>::write(manager->AllPools, &paths), allPools);

  // The pool from the file has no factory: once both are out, the manager's fallback clones under the holder.
  EXPECT_EQ(manager->SpawnObject(ePoolItem::Item), authored[0]);
  EXPECT_EQ(manager->SpawnObject(ePoolItem::Item), authored[1]);
  engine::SceneObject* third = manager->SpawnObject(ePoolItem::Item);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->transform().parent(), manager->Holder());
  EXPECT_TRUE(third->activeSelf());

  // Cloning the manager remaps the pool to the clone's own objects.
  engine::SceneObject& copy = world.instantiate(manager->sceneObject());
  const PoolManager* cloned = copy.getComponent<PoolManager>();
  const std::vector<engine::SceneObject*> clonedObjects = objectsOf(cloned->AllPools.at(ePoolItem::Item));
  // Three objects: the two authored ones and the third made by the fallback.
  ASSERT_EQ(clonedObjects.size(), 3u);
  EXPECT_NE(clonedObjects[0], authored[0]);
  // Going up from the cloned coin to the cloned holder shows that the pool's references and the
  // holder reference were remapped together.
  EXPECT_EQ(clonedObjects[0]->transform().parent()->parent(), cloned->Holder());
}

// AllPools is static for each type argument of the pool manager, so a separate tag for each test
// keeps their pools apart.
struct ListPoolTag {};
struct FactoryPoolTag {};
struct SceneChangeTag {};

// A pool built from a list has nothing to grow with: once both objects are out it returns null
// until one is given back.
TEST_F(Pools, AListPoolWithoutAFactoryNeverHandsAnObjectOutTwice) {
  using Manager = ManagerPooling::AbstactPoolManager<ListPoolTag>;
  engine::SceneObject& a = world.createObject("A");
  engine::SceneObject& b = world.createObject("B");
  ASSERT_TRUE(Manager::PoolInstaller(ePoolItem::Item, {&a, &b}));
  EXPECT_FALSE(Manager::PoolInstaller(ePoolItem::Item, {&a}));
  EXPECT_TRUE(logs.contains("already has a pool"));
  const ListPoolTag unused;
  EXPECT_EQ(Manager::GetFromPool(ePoolItem::Item, unused, {}), &a);
  EXPECT_EQ(Manager::GetFromPool(ePoolItem::Item, unused, {}), &b);
  logs.clear();
  // The kind already has a pool, so the factory passed here isn't used; the result is null with
  // one warning.
  EXPECT_EQ(Manager::GetFromPool(ePoolItem::Item, unused, [&] { return &world.createObject("ignored"); }), nullptr);
  EXPECT_EQ(logs.countAt(engine::log::Level::Warning), 1);
  Manager::BackToPool(ePoolItem::Item, &b);
  EXPECT_TRUE(b.activeSelf());  // freed, not deactivated
  EXPECT_EQ(Manager::GetFromPool(ePoolItem::Item, unused, {}), &b);
  // The static pools outlive the test's world, so they are emptied by hand before the objects they
  // refer to are gone.
  Manager::AllPools.clear();
}

TEST_F(Pools, TheStaticPoolMakesAPoolOfOneForANewKindAndLeavesActivationToTheCaller) {
  using Manager = ManagerPooling::AbstactPoolManager<FactoryPoolTag>;
  int made = 0;
  // The pool keeps this factory beyond the call, and it captures made and the fixture by
  // reference, so it must not run after the test returns.
  const auto factory = [&]() -> engine::SceneObject* {
    ++made;
    engine::SceneObject& object = world.createObject("Made" + std::to_string(made));
    object.setActive(false);
    return &object;
  };
  // A kind without a pool gets one object and hands it out at once, unlike PoolManager, whose
  // first spawn returns null. The object stays inactive as the factory left it.
  engine::SceneObject* first = Manager::GetFromPool(ePoolItem::Item, FactoryPoolTag{}, factory);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "Made1");
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(made, 1);
  engine::SceneObject* second = Manager::GetFromPool(ePoolItem::Item, FactoryPoolTag{}, {});
  EXPECT_EQ(second->name(), "Made2");  // the pool's own factory
  Manager::AllPools.clear();
}

TEST_F(Pools, TheStaticPoolDropsObjectsDestroyedWithTheirScene) {
  using Manager = ManagerPooling::AbstactPoolManager<SceneChangeTag>;
  engine::SceneObject& a = world.createObject("A");
  engine::SceneObject& b = world.createObject("B");
  Manager::PoolInstaller(ePoolItem::Item, {&a, &b});
  world.destroyNow(&a);
  // Object a comes first in the list but is dead, so the pool drops it, leaving one entry, and
  // returns b.
  EXPECT_EQ(Manager::GetFromPool(ePoolItem::Item, SceneChangeTag{}, {}), &b);
  EXPECT_EQ(Manager::AllPools.at(ePoolItem::Item).ObjectsInPool.size(), 1u);
  Manager::AllPools.clear();
}

}  // namespace

namespace {

TEST_F(Pools, TheLevelSetterIsFoundByTypeAndListsItsBlocksInTheOrderGiven) {
  LevelSetter& setter = engine::Assets::create<LevelSetter>("Blocks");
  setter.BlockReferences[eBlocks::End] = coin;
  setter.BlockReferences[eBlocks::Normal] = gem;
  setter.BlockReferences[eBlocks::Hill] = coin;
  EXPECT_EQ(LevelSetter::Instance(), &setter);
  // Without a save context references can't be written usefully, so only the keys are compared.
  const nlohmann::json written = engine::FieldCodec<BlockReferences>::write(setter.BlockReferences, nullptr);
  EXPECT_EQ(written["keyData"], nlohmann::json::parse(R"(["End", "Normal", "Hill"])"));
  // Created assets live outside the test's world; unloading them keeps this setter from turning up
  // in a later test.
  engine::Assets::unloadAll();
}

}  // namespace

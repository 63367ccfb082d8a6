// The creature as a scene file authors it: every component loads by name with its fields and references, and the
// loaded creature walks, follows with the camera and lays out its legs.
#include <gtest/gtest.h>

#include <string>

#include "creature_fixture.hpp"
#include "engine/data/content.hpp"
#include "game/creature/CameraFollow.hpp"
#include "game/creature/LegsManager.hpp"

namespace {

using creaturetest::CreatureTest;
using engine::Vec3;

const char* kAnchor = R"({"object": {"name": "LegAnchor"}})";

// One leg as the scene authors it; the `%` is replaced by the leg's number.
std::string legText(int i) {
  std::string text = R"(
    { "name": "Leg%", "tag": "Leg", "position": [%, 0, 0],
      "components": [
        { "type": "LineRenderer" },
        { "type": "CharacterLegsScript", "fields": {
            "lineRend": { "object": "Legs/Leg%" }, "targetDir": { "object": "Foot%" },
            "wiggleDir": { "object": "Foot%" }, "groundPos": { "object": "CharacterBody/Root" },
            "playerBody": { "object": "CharacterBody" }, "posToFollowPrefab": { "template": "LegAnchor" },
            "lenght": 12, "targetDist": 0.2, "smoothSpeed": 0.03, "trailSpeed": 80,
            "wiggleSpeed": 3, "wiggleMagnitude": 10, "minRandom": 1.0, "maxRandom": 1.5 } } ],
      "children": [ { "name": "Hip", "children": [ { "name": "Marker", "tag": "LegPos" } ] } ] })";
  // Each pass searches from the start and swaps one `%`; it ends because the digits put in never
  // contain another. For i = 1 this gives Leg1 at x = 1 with Foot1 as its target.
  for (auto at = text.find('%'); at != std::string::npos; at = text.find('%')) text.replace(at, 1, std::to_string(i));
  return text;
}

std::string sceneText() {
  std::string legs, feet;
  for (int i = 0; i < 4; ++i) {
    legs += (i ? "," : "") + legText(i);
    // Each foot brings its own leading comma because the feet follow the LegsManager object, while
    // the legs open their list, so the first leg has none.
    feet += R"(, { "name": "Foot)" + std::to_string(i) + R"(" })";
  }
  // Anchors must stay the body's first child, since the step anchors are parented there. The
  // camera and the legs name objects further down the text, so their references can resolve only
  // once those objects exist.
  return R"({ "objects": [
    { "name": "Main Camera", "position": [0, 20, -15], "rotation": [50, 0, 0],
      "components": [ { "type": "CameraFollow", "fields": { "target": { "object": "CharacterBody" } } } ] },
    { "name": "CharacterBody", "tag": "CharacterBody",
      "components": [ { "type": "PlayerController", "fields": { "speed": 4 } }, { "type": "PlayerAttack" } ],
      "children": [ { "name": "Anchors" }, { "name": "Root" } ] },
    { "name": "Legs", "children": [ )" +
         legs + R"( ] },
    { "name": "LegsManager", "components": [ { "type": "LegsManager", "fields": {
        "activatedLegsNumber": 2, "desiredArea": 20 } } ] } )" +
         feet + "] }";
}

class AuthoredCreature : public CreatureTest {
 protected:
  AuthoredCreature() {
    std::string error;
    // The legs' posToFollowPrefab names this template, so it is loaded before the scene that uses
    // it. ASSERT cannot be used in a constructor, hence EXPECT.
    EXPECT_NE(engine::loadTemplateText(world, "LegAnchor", kAnchor, error), nullptr) << error;
    world.setBuildScenes({engine::SceneSource{"Creature", [](engine::World& w, engine::Scene& s, std::string& e) {
                                                return engine::loadSceneText(w, s, sceneText(), "creature.json", e);
                                              }}});
  }
  template <class T>
  T& component(const char* path) {
    // The path must name a loaded object that carries a T, because the result is a reference made
    // by dereferencing both pointers.
    engine::SceneObject* object = world.find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->getComponent<T>();
  }
};

TEST_F(AuthoredCreature, TheCreatureLoadsFromASceneFileAndPlays) {
  ASSERT_TRUE(world.loadSceneNow(0)) << world.lastSceneError();
  // Called after the load, so the manager is created later than the body and updates after it; the
  // walk length checked below depends on that order.
  InputManager::Instance();
  runFrames(1);

  auto& leg = component<CharacterLegsScript>("Legs/Leg1");
  EXPECT_EQ(leg.lenght, 12);
  EXPECT_EQ(leg.lineRend->positionCount(), 12);
  EXPECT_FLOAT_EQ(leg.trailSpeed, 80.0f);
  ASSERT_TRUE(leg.posToFollow);
  EXPECT_EQ(leg.posToFollow->transform().parent(),
            world.find("CharacterBody/Anchors") ? &world.find("CharacterBody/Anchors")->transform() : nullptr);
  EXPECT_EQ(component<PlayerAttack>("CharacterBody").allLegs.size(), 4u);
  // activatedLegsNumber is 2, so legs 0 and 1 are active and leg 2 is not, while the attack's and
  // the manager's lists still hold all four.
  EXPECT_TRUE(component<CharacterLegsScript>("Legs/Leg0").isActive);
  EXPECT_TRUE(leg.isActive);
  EXPECT_FALSE(component<CharacterLegsScript>("Legs/Leg2").isActive);
  EXPECT_EQ(component<LegsManager>("LegsManager").allLegsObj.size(), 4u);

  pointer.press({500, 500});
  runFrames(1);
  pointer.dragTo({500, 600}, 1);
  // Half a second at 1/64 s a frame. The first frame walks nothing, so the body covers 4 * 31 / 64
  // = 1.9375 units along +z.
  runFrames(32);
  auto& player = component<PlayerController>("CharacterBody");
  EXPECT_TRUE(player.isStarted);
  // The input manager came after the body here, so the body reads each frame's drag one frame late: 31 frames.
  EXPECT_NEAR(world.find("CharacterBody")->transform().position().z, 4.0f * 31 * frameTime(), 1e-4f);
  auto& camera = component<CameraFollow>("Main Camera");
  EXPECT_EQ(camera.offset, Vec3(0, 20, -15));
  EXPECT_NEAR(glm::length(camera.transform().position() -
                          (world.find("CharacterBody")->transform().position() + camera.offset)),
              0.0f, 1e-5f);
  // An exact match needs the line to be laid out after the body has walked in the same frame; laid
  // out earlier, its end would trail by 4 / 64 = 0.0625 units.
  EXPECT_EQ(leg.lineRend->positions.back(), world.find("CharacterBody/Root")->transform().position());
}

}  // namespace

// BuildingFade: a building between the town camera and the creature is drawn see-through, and only while it is.
#include <gtest/gtest.h>

#include "creature_fixture.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/render/gl/shader.hpp"
#include "game/creature/BuildingFade.hpp"

namespace {

using creaturetest::CreatureTest;
using engine::SceneObject;
using engine::Vec3;
using engine::render::ShaderKind;

class Fading : public CreatureTest {
 protected:
  Fading() {
    camera = &root("Main Camera", Vec3(0.0f, 22.0f, -12.0f));
    creature = &root("Creature", Vec3(0.0f));
    // The sight line falls 22 over 12 of depth. A box 4 deep and 6 high centred here has its back
    // face at z -3, where the line is 22 * 3 / 12 = 5.5 high, just under the top. A small move of
    // the camera or building can therefore clear it.
    front = &building(Vec3(0.0f, 3.0f, -5.0f));  // between the camera and the creature
    behind = &building(Vec3(0.0f, 3.0f, 10.0f));
    SceneObject& director = root("BuildingFade", Vec3(0.0f));
    fade = &director.addComponent<BuildingFade>();
    fade->viewer = &camera->transform();
    fade->target = &creature->transform();
    // The first test reads the fade result without running a frame of its own, so one has to pass
    // here, after viewer and target are set.
    runFrames(1);
  }

  SceneObject& root(const char* name, const Vec3& at) {
    SceneObject& o = world.createObjectInScene(*world.activeScene(), name, true);
    o.transform().setPosition(at);
    return o;
  }
  SceneObject& building(const Vec3& at) {
    SceneObject& o = root("Building", at);
    auto& walls = o.addComponent<engine::MeshRenderer>();
    walls.shape = {"box", Vec3(6.0f, 6.0f, 4.0f)};
    walls.color = engine::Color{0.8f, 0.5f, 0.4f, 1.0f};
    SceneObject& roof = world.createObjectInScene(*world.activeScene(), "Roof", true);
    roof.transform().setParent(&o.transform());
    roof.addComponent<engine::MeshRenderer>().shape = {"box", Vec3(6.4f, 0.3f, 4.4f)};
    return o;
  }
  static ShaderKind shaderOf(SceneObject& o) {
    return o.getComponent<engine::MeshRenderer>()->material().shader().kind();
  }
  static ShaderKind roofShaderOf(SceneObject& o) { return shaderOf(o.transform().child(0)->sceneObject()); }
  // The share of pixels left out, 0 when drawn whole.
  static float seeThroughOf(SceneObject& o) {
    return o.getComponent<engine::MeshRenderer>()->material().getFloat("_SeeThrough").value_or(0.0f);
  }
  static float roofSeeThroughOf(SceneObject& o) { return seeThroughOf(o.transform().child(0)->sceneObject()); }

  SceneObject* camera = nullptr;
  SceneObject* creature = nullptr;
  SceneObject* front = nullptr;
  SceneObject* behind = nullptr;
  BuildingFade* fade = nullptr;
};

TEST_F(Fading, OnlyTheBuildingInFrontTurnsSeeThroughWithItsRoofAndComesBackWhenTheCreatureMovesOn) {
  EXPECT_EQ(fade->fadedCount(), 1);
  // Still lit, in its own colour, with only some of its pixels drawn: not a washed-out grey box.
  EXPECT_EQ(shaderOf(*front), ShaderKind::Lit);
  EXPECT_EQ(roofShaderOf(*front), ShaderKind::Lit);
  EXPECT_NEAR(seeThroughOf(*front), 0.7f, 1e-6f);
  EXPECT_NEAR(roofSeeThroughOf(*front), 0.7f, 1e-6f);
  const engine::Color faded = front->getComponent<engine::MeshRenderer>()->material().color();
  EXPECT_FLOAT_EQ(faded.a, 1.0f);
  EXPECT_FLOAT_EQ(faded.r, 0.8f);
  EXPECT_EQ(seeThroughOf(*behind), 0.0f) << "only what stands in front";
  // And only a window onto the creature's body, the rest of the building drawn whole; the window follows it.
  const auto windowOf = [](SceneObject& o) {
    return o.getComponent<engine::MeshRenderer>()->material().getColor("_SeeThroughAround").value_or(engine::Color{});
  };
  EXPECT_FLOAT_EQ(windowOf(*front).a, fade->windowRadius);
  EXPECT_FLOAT_EQ(windowOf(*front).g, 1.0f) << "about the body, a metre up";
  creature->transform().setPosition(Vec3(1.0f, 0.0f, 0.0f));
  runFrames(1);
  EXPECT_FLOAT_EQ(windowOf(*front).r, 1.0f);
  EXPECT_FLOAT_EQ(windowOf(front->transform().child(0)->sceneObject()).r, 1.0f) << "the roof's too";

  // Walked (and followed) 30 m to the side: nothing stands in between any more.
  creature->transform().setPosition(Vec3(30.0f, 0.0f, 0.0f));
  camera->transform().setPosition(Vec3(30.0f, 22.0f, -12.0f));
  runFrames(1);
  EXPECT_EQ(fade->fadedCount(), 0);
  EXPECT_EQ(seeThroughOf(*front), 0.0f);
  EXPECT_EQ(roofSeeThroughOf(*front), 0.0f);
  const engine::Color own = front->getComponent<engine::MeshRenderer>()->material().color();
  EXPECT_FLOAT_EQ(own.a, 1.0f);
  EXPECT_FLOAT_EQ(own.r, 0.8f);
}

TEST_F(Fading, ALaterLevelsBiggerCreatureGetsAWiderWindow) {
  // Level 5 shows the creature 1.2 times its first size (CreatureGrowth); the window grows with it, or the body's
  // edges and the legs' roots would sit behind the wall.
  engine::Preferences::setInt("Lvl", 5);
  fade->setEnabled(false);
  SceneObject& director = root("BuildingFade", Vec3(0.0f));
  auto& later = director.addComponent<BuildingFade>();
  later.viewer = &camera->transform();
  later.target = &creature->transform();
  runFrames(1);
  ASSERT_EQ(later.fadedCount(), 1);
  const engine::Color window =
      front->getComponent<engine::MeshRenderer>()->material().getColor("_SeeThroughAround").value_or(engine::Color{});
  EXPECT_NEAR(window.a, later.windowRadius * 1.2f, 1e-5f);
}

TEST_F(Fading, ALegReachingBehindABuildingIsEnoughToFadeIt) {
  // The body itself is clear of the building to its south-west, but the ring at the feet's reach is not.
  creature->transform().setPosition(Vec3(4.6f, 0.0f, -1.2f));
  camera->transform().setPosition(Vec3(4.6f, 22.0f, -13.2f));
  fade->footReach = 0.0f;
  runFrames(1);
  EXPECT_EQ(fade->fadedCount(), 0) << "the lines to the body pass beside the building";
  fade->footReach = 1.8f;
  runFrames(1);
  EXPECT_EQ(fade->fadedCount(), 1);
  EXPECT_GT(seeThroughOf(*front), 0.0f);
}

}  // namespace

// The magnet, gravity and light tools, driven through the real frame loop (the gravity modifier on the real
// physics simulation).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/log/log.hpp"
#include "engine/physics/components/colliders.hpp"
#include "engine/physics/components/constant_force.hpp"
#include "engine/physics/components/physics_service.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/world.hpp"
#include "game/vorlan/utilities/GravityModifier.hpp"
#include "game/vorlan/utilities/LightParameter.hpp"
#include "game/vorlan/utilities/Magnet.hpp"
#include "support/registered_types.hpp"

using engine::SceneObject;
using engine::Vec3;
using VorlanLibrary::Tools::Lights::LightParameter;
using VorlanLibrary::Tools::Physics::GravityModifier;
using VorlanLibrary::Tools::Physics::Magnet;

namespace {

// Runs the magnet, gravity and light tools inside a real engine world and compares what they do
// with values worked out by hand. ToolsTest owns the world and a log capture, and its frames
// method advances time by ticking; the gravity and light fixtures build on it with helpers that
// set up a ball or a lamp. A test places its objects, sets the tool's fields, ticks a known number
// of frames and then reads positions, velocities, light values or logged messages. The expected
// numbers depend on exact frame lengths, so changing a frame time or a frame count means working
// them out again.
constexpr float kFrame = 1.0f / 60.0f;

// The world's first tick lasts firstFrameTime whatever length is passed to tick. Setting it to
// kFrame makes that frame as long as the default ones, so the traced values hold from the start.
engine::WorldSettings steady() {
  engine::WorldSettings settings;
  settings.firstFrameTime = kFrame;
  return settings;
}

class ToolsTest : public ::testing::Test {
 protected:
  ToolsTest() {
    tests::registerAllTypes();
    engine::log::setConsoleEnabled(false);
    world.createEmptyScene("Tools");
  }
  void frames(int count, float frameTime = kFrame) {
    for (int i = 0; i < count; ++i) world.tick(frameTime);
  }
  SceneObject& object(const std::string& name, const Vec3& position, int layer = 0) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(position);
    o.setLayer(layer);
    return o;
  }
  // The magnet sits at the origin on layer 3, outside the 1 << 8 mask the tests pass, so an item's
  // distance from it is simply the length of the item's position.
  Magnet& magnet(int mask, bool enabled = true) {
    Magnet& m = object("Magnet", Vec3(0.0f), 3).addComponent<Magnet>();
    m.setLayerMask(mask);
    m.setEnableMagnet(enabled);
    return m;
  }

  // Declared before the log capture, so the world is built first and destroyed last.
  engine::World world{steady()};
  engine::log::LogCapture log;
};

// --- Magnet --------------------------------------------------------------------------------------------------

TEST_F(ToolsTest, MagnetPullsEachItemByFrameTimeTimesItsGrowingSpeed) {
  SceneObject& coin = object("Coin", Vec3(4.0f, 0.0f, 0.0f), 8);
  Magnet& m = magnet(1 << 8);
  struct Row {
    float x;      // after the frame
    float speed;  // after the frame
  };
  // f = 1/60 x speed: 0.05, then 0.051667, then 0.053333 of the remaining way.
  const Row rows[] = {{3.8f, 3.1f}, {3.603667f, 3.2f}, {3.411471f, 3.3f}, {3.223833f, 3.4f}};
  for (const Row& row : rows) {
    frames(1);
    ASSERT_EQ(m.items().size(), 1u);
    EXPECT_NEAR(coin.transform().position().x, row.x, 1e-4f);
    EXPECT_NEAR(m.items()[0].speed, row.speed, 1e-5f);
  }
}

TEST_F(ToolsTest, MagnetEdgesPullAtTheDestroyDistanceAndNotAtThePullDistance) {
  SceneObject& atPullEdge = object("AtPullEdge", Vec3(5.0f, 0.0f, 0.0f), 8);
  SceneObject& atDestroyEdge = object("AtDestroyEdge", Vec3(0.0f, 0.0f, 0.1f), 8);
  SceneObject& elsewhere = object("OtherLayer", Vec3(1.0f, 0.0f, 0.0f), 9);
  Magnet& m = magnet(1 << 8);
  frames(1);
  // Both limits are exclusive: an item at exactly 5 is not pulled yet, and one at exactly 0.1 is
  // not destroyed yet.
  EXPECT_EQ(atPullEdge.transform().position(), Vec3(5.0f, 0.0f, 0.0f));
  EXPECT_LT(atDestroyEdge.transform().position().z, 0.1f) << "pulled, not destroyed";
  EXPECT_TRUE(atDestroyEdge.alive());
  EXPECT_EQ(elsewhere.transform().position(), Vec3(1.0f, 0.0f, 0.0f)) << "not on the mask";
  // The item at the pull edge is listed although it did not move, so the list follows the layer
  // mask and not the distance.
  EXPECT_EQ(m.items().size(), 2u);
}

TEST_F(ToolsTest, MagnetLandsAnItemWhoseFractionReachesOneAndDestroysItOnTheNextFrame) {
  // Raises the cap on frame length so that the half-second ticks below are not shortened.
  engine::Time::setMaximumFrameTime(1.0f);
  SceneObject& coin = object("Coin", Vec3(0.0f, 3.0f, 0.0f), 8);
  // The plain reference dangles once the coin is destroyed; the Ref turns false instead and can
  // still be tested.
  const engine::Ref<SceneObject> coinRef(&coin);
  Magnet& m = magnet(1 << 8);
  frames(1);        // the first frame lasts the world's first frame time: 5 % of the way
  frames(1, 0.5f);  // f = 0.5 x 3.1, cut to 1
  ASSERT_TRUE(coin.alive());
  EXPECT_NEAR(glm::length(coin.transform().position()), 0.0f, 1e-5f);
  // The coin now starts the frame at distance 0, inside the destroy distance, so it is removed and
  // leaves the item list too.
  frames(1, 0.5f);
  EXPECT_FALSE(coinRef);
  EXPECT_TRUE(m.items().empty());
}

TEST_F(ToolsTest, MagnetWithEveryLayerLeavesItselfItsParentsAndChildrenAlone) {
  // Parent, magnet and child share one position, well inside the destroy distance. If the magnet
  // took any of them as an item, it would soon be destroyed.
  SceneObject& holder = object("Holder", Vec3(0.0f, 0.5f, 0.0f));
  SceneObject& self = object("Magnet", Vec3(0.0f, 0.5f, 0.0f));
  self.transform().setParent(&holder.transform());
  SceneObject& child = object("Glow", Vec3(0.0f, 0.5f, 0.0f));
  child.transform().setParent(&self.transform());
  const engine::Ref<SceneObject> coin(&object("Coin", Vec3(2.0f, 0.5f, 0.0f)));
  Magnet& m = self.addComponent<Magnet>();  // default mask: every layer
  EXPECT_EQ(m.layerMask(), -1);
  m.setEnableMagnet(true);
  const engine::Ref<SceneObject> holderRef(&holder), selfRef(&self), childRef(&child);
  // The coin starts 2 units away and needs about forty frames to come within 0.1, so 200 leave
  // ample room.
  frames(200);
  ASSERT_TRUE(holderRef && selfRef && childRef) << "the magnet pulled in and destroyed its own hierarchy";
  EXPECT_EQ(holder.transform().position(), Vec3(0.0f, 0.5f, 0.0f));
  EXPECT_FALSE(coin) << "the unrelated object arrived";
  EXPECT_TRUE(m.items().empty());
}

TEST_F(ToolsTest, MagnetDropsItemsDestroyedElsewhereAndPausesWithSpeedsKept) {
  SceneObject& gone = object("Gone", Vec3(1.0f, 0.0f, 0.0f), 8);
  SceneObject& kept = object("Kept", Vec3(0.0f, 0.0f, 4.0f), 8);
  Magnet& m = magnet(1 << 8);
  frames(1);
  ASSERT_EQ(m.items().size(), 2u);
  world.destroyNow(&gone);
  frames(1);
  ASSERT_EQ(m.items().size(), 1u);
  EXPECT_EQ(m.items()[0].sceneObject.get(), &kept);

  // Switching off must freeze the item and keep its gathered speed, so the pull can go on from
  // there when the magnet is switched on again.
  m.setEnableMagnet(false);
  const Vec3 paused = kept.transform().position();
  const float speed = m.items()[0].speed;
  frames(10);
  EXPECT_EQ(kept.transform().position(), paused);
  EXPECT_EQ(m.items()[0].speed, speed);
  m.setEnableMagnet(true);
  frames(1);
  EXPECT_LT(kept.transform().position().z, paused.z);
}

// --- GravityModifier ---------------------------------------------------------------------------------------

class GravityTest : public ToolsTest {
 protected:
  // Builds a ball at height 10 with nothing below it, so only gravity and the constant force act
  // on it. Callers space the x values 3 apart to keep the spheres from touching. Passing false for
  // withForce leaves the ConstantForce out, which the modifier then has to supply.
  engine::Rigidbody& ball(const std::string& name, float x, float mass, bool floating, bool withForce = true) {
    SceneObject& o = object(name, Vec3(x, 10.0f, 0.0f));
    o.addComponent<engine::SphereCollider>();
    engine::Rigidbody& body = o.addComponent<engine::Rigidbody>();
    body.mass = mass;
    if (withForce) o.addComponent<engine::ConstantForce>();
    o.addComponent<GravityModifier>().isFloating = floating;
    return body;
  }
  // The added 0.5 rounds to the nearest whole frame, so a quotient just under 50 still gives 50
  // ticks for one second.
  void seconds(float s) { frames(static_cast<int>(s / 0.02f + 0.5f), 0.02f); }
  engine::PhysicsService& physics = world.service<engine::PhysicsService>();
};

TEST_F(GravityTest, FloatingBalancesGravityForMassOneOnlyAndAFactorPushesUp) {
  engine::Rigidbody& floating = ball("Floating", 0.0f, 1.0f, true);
  engine::Rigidbody& heavy = ball("Heavy", 3.0f, 2.0f, true);
  engine::Rigidbody& falling = ball("Falling", 6.0f, 1.0f, false);
  SceneObject& lifted = ball("Lifted", 9.0f, 1.0f, false).sceneObject();
  // With floating off, the authored factor is used as the upward force: 19.62 - 9.81 leaves 9.81
  // upwards for mass 1.
  lifted.getComponent<GravityModifier>()->gravityFactor = 19.62f;
  seconds(1.0f);
  // Nothing in the test sets this factor; with floating on, the modifier fills it in itself. It
  // takes no account of mass, which is why the ball of mass 2 still sinks.
  EXPECT_NEAR(floating.sceneObject().getComponent<GravityModifier>()->gravityFactor, 9.81f, 1e-5f);
  EXPECT_NEAR(floating.transform().position().y, 10.0f, 1e-3f);
  EXPECT_NEAR(floating.velocity().y, 0.0f, 1e-3f);
  // Mass 2: the force balances half its weight, so it sinks at g / 2.
  EXPECT_LT(falling.velocity().y, -9.0f);
  EXPECT_NEAR(heavy.velocity().y, falling.velocity().y / 2.0f, 0.02f);
  // Twice the weight upwards: it rises as fast as the free ball falls.
  EXPECT_NEAR(lifted.getComponent<engine::Rigidbody>()->velocity().y, -falling.velocity().y, 0.02f);
}

TEST_F(GravityTest, AMissingConstantForceIsAddedWithAWarning) {
  engine::Rigidbody& body = ball("Bare", 0.0f, 1.0f, true, false);
  seconds(0.5f);
  EXPECT_TRUE(log.contains("needs a ConstantForce: one was added"));
  ASSERT_NE(body.sceneObject().getComponent<engine::ConstantForce>(), nullptr);
  // Half a second of free fall would give nearly 5 downwards, so a speed near zero shows that the
  // added force really acts.
  EXPECT_NEAR(body.velocity().y, 0.0f, 1e-2f);
}

// --- LightParameter ----------------------------------------------------------------------------------------

class LightTest : public ToolsTest {
 protected:
  // The lamp is created inactive so that a test can fill in the lists and flags before the
  // component starts; start then activates it. The light member points at the newest lamp's light
  // and is valid only while that lamp lives.
  LightParameter& lamp(const engine::Color& authored) {
    SceneObject& o = world.createObjectInScene(*world.activeScene(), "Lamp", false);
    light = &o.addComponent<engine::Light>();
    light->color = authored;
    return o.addComponent<LightParameter>();
  }
  void start(LightParameter& parameter) { parameter.sceneObject().setActive(true); }
  engine::Light* light = nullptr;
};

::testing::AssertionResult sameColor(const engine::Color& a, const engine::Color& b) {
  // Sums the differences of all four channels, so several small errors count together. A NaN
  // channel fails as well, because the comparison below is then false.
  const float gap = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a);
  if (gap < 1e-4f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.r << " " << a.g << " " << a.b << " " << a.a << " vs " << b.r << " " << b.g
                                       << " " << b.b << " " << b.a;
}

TEST_F(LightTest, SelectedFirstBlendsFromTheAuthoredColourToTheListedOneAndBack) {
  const engine::Color red = engine::Color::red();
  const engine::Color blue = engine::Color::blue();
  LightParameter& parameter = lamp(red);
  parameter.selectedIsFirst = true;
  parameter.modifyColor = true;
  parameter.colors = {blue};
  parameter.timeColor = 0.25f;  // 15 frames of 1/60 s
  start(parameter);
  frames(1);
  EXPECT_TRUE(sameColor(light->color, red)) << "a transition starts at A";
  frames(7);  // countdown 0.25 - 7/60 = 0.1333: k = 0.5333
  // With k = 0.1333 / 0.25 = 0.5333, the light shows 0.5333 of red and 0.4667 of blue.
  EXPECT_TRUE(sameColor(light->color, blue + (red - blue) * ((0.25f - 7.0f / 60.0f) / 0.25f)));
  frames(8);  // countdown at 0 (or just below): the light shows B, then moves on
  EXPECT_TRUE(sameColor(light->color, blue));
  frames(2);  // moved on (A = blue, B = red), and the new transition starts at its A
  EXPECT_EQ(parameter.colorIndex, 0) << "wrapped back to the first entry";
  EXPECT_TRUE(sameColor(light->color, blue));
  frames(1);
  // One frame into the return, k = (0.25 - 0.016667) / 0.25 = 0.9333, so the light is still mostly
  // blue.
  EXPECT_TRUE(sameColor(light->color, red + (blue - red) * ((0.25f - kFrame) / 0.25f)))
      << "on the way back from blue to red";
}

TEST_F(LightTest, ShortListsSwitchTheirChannelOffWithTheirMessageAndTheOthersRun) {
  struct Case {
    bool selectedIsFirst;
    int channel;  // 0 colour, 1 intensity, 2 range
    int entries;
    const char* message;
  };
  // A channel needs two values to blend between. With selectedIsFirst the light's own value counts
  // as one, so an empty colour list gives the message for a single colour and not the one for
  // none.
  const Case cases[] = {
      {false, 0, 1, "Lampe (Lamp) : Une seule couleur est sélectionnée"},
      {false, 0, 0, "Lampe (Lamp) : Aucune couleur sélectionnée"},
      {true, 0, 0, "Lampe (Lamp) : Une seule couleur est sélectionnée"},
      {false, 1, 1, "Lampe (Lamp) : Une seule intensité est sélectionnée"},
      {false, 1, 0, "Lampe (Lamp) : Aucune intensité sélectionnée"},
      {false, 2, 1, "Lampe (Lamp) : Une seule range est sélectionnée"},
      {false, 2, 0, "Lampe (Lamp) : Aucune range sélectionnée"},
  };
  for (const Case& c : cases) {
    // Messages are counted per row, so those of earlier rows must go first.
    log.clear();
    LightParameter& parameter = lamp(engine::Color::green());
    parameter.selectedIsFirst = c.selectedIsFirst;
    const std::size_t n = static_cast<std::size_t>(c.entries);
    parameter.modifyColor = true;
    // Channels not under test get two equal entries. Blending between equal values gives the same
    // value at any moment, so the checks below need no timing.
    parameter.colors.assign(c.channel == 0 ? n : 2, engine::Color::red());
    parameter.modifyIntensity = true;
    parameter.intensities.assign(c.channel == 1 ? n : 2, 3.0f);
    parameter.modifyRange = true;
    parameter.ranges.assign(c.channel == 2 ? n : 2, 7.0f);
    start(parameter);
    frames(3);
    // Three frames have passed, so a count of one also shows that the message is not repeated
    // every frame.
    EXPECT_EQ(log.count(c.message), 1) << c.message;
    EXPECT_EQ(log.countAt(engine::log::Level::Error), 1) << c.message;
    const bool flags[] = {parameter.modifyColor, parameter.modifyIntensity, parameter.modifyRange};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(flags[i], i != c.channel) << c.message;
    if (c.channel == 0 && !c.selectedIsFirst) {
      // A colour channel that was switched off leaves the authored green untouched.
      EXPECT_TRUE(sameColor(light->color, engine::Color::green()));
    }
    if (c.selectedIsFirst) {
      world.destroyNow(&parameter.sceneObject());
      continue;  // the light's own values lead the other lists: they blend
    }
    if (c.channel != 0) {
      EXPECT_TRUE(sameColor(light->color, engine::Color::red()));
    }
    if (c.channel != 1) {
      EXPECT_NEAR(light->intensity, 3.0f, 1e-5f);
    }
    if (c.channel != 2) {
      EXPECT_NEAR(light->range, 7.0f, 1e-5f);
    }
    world.destroyNow(&parameter.sceneObject());
  }
}

TEST_F(LightTest, ATransitionTimeOfZeroShowsTheTargetValue) {
  LightParameter& parameter = lamp(engine::Color::white());
  parameter.modifyIntensity = true;
  parameter.intensities = {1.0f, 2.0f, 4.0f};
  // Dividing the countdown by this time would be 0 / 0, which is NaN; the isfinite check below
  // catches that.
  parameter.timeIntensity = 0.0f;
  start(parameter);
  // Every frame moves on by one entry and shows its end: 2, then 4, then 1, ...
  const float shown[] = {2.0f, 4.0f, 1.0f, 2.0f};
  for (float expected : shown) {
    frames(1);
    ASSERT_TRUE(std::isfinite(light->intensity));
    EXPECT_EQ(light->intensity, expected);
  }
}

}  // namespace

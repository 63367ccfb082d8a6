// The demo scenes of the build list load from their files, run without errors, and show what they are for.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/data/content.hpp"
#include "engine/input/current_input.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/components/physics_service.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/physics/components/wheel_collider.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/render/gl/font.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_renderer.hpp"
#include "game/core/BuildList.hpp"
#include "game/prototypes/CarController.hpp"
#include "game/prototypes/MagnetDemo.hpp"
#include "game/vorlan/utilities/Magnet.hpp"
#include "support/registered_types.hpp"

namespace {

// Loads the scenes as the game does, through the build list and their files, and runs them with
// fixed ticks of 0.02 s. No Input is installed by the fixture, so a test that needs a key brings
// its own. The log capture is declared last and records from then on.
class DemoScene : public ::testing::Test {
 protected:
  DemoScene() {
    engine::log::setConsoleEnabled(false);
    tests::registerAllTypes();
    engine::ui::UiEventSystem::ensure(world).setScreen(540, 960);  // as the host sets it
    std::vector<engine::SceneSource> sources;
    for (const game::BuildScene& scene : game::buildList())
      sources.push_back(engine::sceneFromFile(scene.name, scene.file));
    // The sources are added in the order of buildList(), so an index from findBuildScene() names
    // the same scene in the world.
    world.setBuildScenes(std::move(sources));
  }
  void open(const std::string& name) {
    // A failed ASSERT leaves only this helper, not the calling test. The scene's name or the
    // world's last error goes into the message to tell which step failed.
    const auto index = game::findBuildScene(name);
    ASSERT_TRUE(index) << name;
    ASSERT_TRUE(world.loadSceneNow(*index)) << world.lastSceneError();
  }
  void seconds(float s) {
    // Counts whole ticks and drops a remainder: 1.5 s are 75 ticks.
    for (int i = 0; i < static_cast<int>(s / 0.02f); ++i) world.tick(0.02);
  }
  engine::SceneObject& find(const std::string& path) {
    engine::SceneObject* o = world.find(path);
    // Throwing ends the test with the missing path in the message, where returning a reference
    // through a null pointer would be undefined.
    if (!o) throw std::runtime_error("no " + path);
    return *o;
  }

  engine::World world;
  engine::PhysicsService& physics = world.service<engine::PhysicsService>();
  engine::log::LogCapture log;
};

TEST_F(DemoScene, EveryDemoLoadsAndRunsWithoutErrors) {
  for (const char* name : {"CarDemo", "RunnerDemo", "PathDemo", "MagnetDemo", "GravityDemo", "LightDemo"}) {
    // Cleared before the scene opens, so that messages from loading count too and those of the
    // previous demo do not.
    log.clear();
    open(name);
    seconds(1.0f);
    EXPECT_EQ(log.countAt(engine::log::Level::Error), 0) << name;
    EXPECT_EQ(log.countAt(engine::log::Level::Warning), 0) << name;
    // The counts above say only that something was logged; this adds the text of each message to
    // the failure.
    for (const auto& m : log.messages()) {
      if (m.level != engine::log::Level::Info) ADD_FAILURE() << m.text;
    }
  }
}

TEST_F(DemoScene, TheCarStandsOnItsFourWheels) {
  open("CarDemo");
  // 75 ticks for the car to settle on its wheels before contact and speed are checked.
  seconds(1.5f);
  auto* car = find("Car").getComponent<CarController>();
  ASSERT_NE(car, nullptr);
  for (const engine::WheelCollider* w : find("Car").getComponentsInChildren<engine::WheelCollider>())
    EXPECT_TRUE(w->isGrounded());
  EXPECT_GT(find("Car").transform().position().y, 0.5f);
  EXPECT_LT(glm::length(car->getComponent<engine::Rigidbody>()->velocity()), 0.2f) << "at rest without input";
}

TEST_F(DemoScene, TheRunnerFollowsADragOnTheJoystick) {
  open("RunnerDemo");
  seconds(0.1f);
  // 540 x 960 pixels, canvas scale 0.5: the background's centre is at (270, 0.25 x 0.6 x 960) and its radius 75 px.
  auto& events = engine::ui::UiEventSystem::ensure(world);
  const engine::Vec2 centre(270.0f, 144.0f);
  events.processPointer({0, centre, engine::ui::PointerPhase::Down});
  // A drag of (30, 60) over the radius of 75 is a joystick input of (0.4, 0.8). In one second that
  // gives 0.8 * 6 = 4.8 forward and 0.4 * 5 = 2 to the right.
  events.processPointer({0, centre + engine::Vec2(30.0f, 60.0f), engine::ui::PointerPhase::Move});
  const engine::Vec3 start = find("Runner").transform().position();
  seconds(1.0f);
  const engine::Vec3 moved = find("Runner").transform().position() - start;
  EXPECT_NEAR(moved.z, 0.8f * 6.0f, 0.2f) << "forward along the road at joystickYSpeed";
  EXPECT_NEAR(moved.x, 0.4f * 5.0f, 0.2f) << "and to the right";
  events.processPointer({0, centre + engine::Vec2(30.0f, 60.0f), engine::ui::PointerPhase::Up});
  // Read before any further tick and compared exactly, so the runner has to stop with the release
  // and may not coast.
  const engine::Vec3 stopped = find("Runner").transform().position();
  seconds(0.5f);
  EXPECT_EQ(find("Runner").transform().position(), stopped);
}

// The magnet eats what it reaches in about a second, before a slow window has even opened: the scene plays rounds,
// the coins coming back a second after the last one within reach is gone, or at once on Space.
TEST_F(DemoScene, TheMagnetCollectsTheCoinsInItsReachAndTheyComeBack) {
  open("MagnetDemo");
  const auto coins = [&] {
    int n = 0;
    // Counts through Transform, which the scene's objects carry, and adds 1 for each object named
    // Coin.
    for (engine::Transform* t : world.findObjectsOfType<engine::Transform>()) n += t->sceneObject().name() == "Coin";
    return n;
  };
  // The same MagnetDemo is held across the rounds and its counter is read again after each, so it
  // has to outlive the coins and magnets it replaces.
  const auto& demo = *world.findObjectOfType<MagnetDemo>();
  seconds(0.1f);
  EXPECT_EQ(coins(), 60);
  seconds(1.5f);
  // The rings at 2, 3.5 and 5 m are within the 6 m reach; those at 6.5 and 8 m stay.
  EXPECT_EQ(coins(), 14 + 16);
  EXPECT_EQ(demo.rounds(), 1);
  auto* magnet = world.findObjectOfType<VorlanLibrary::Tools::Physics::Magnet>();
  ASSERT_NE(magnet, nullptr);
  EXPECT_TRUE(magnet->sceneObject().alive());

  // Waits for the next round at most 200 ticks, 4 s, so that a round that does not come fails the
  // check below instead of hanging the test.
  int frames = 0;
  while (demo.rounds() == 1 && frames++ < 200) world.tick(0.02);
  EXPECT_EQ(demo.rounds(), 2) << "the coins came back";
  // One more tick before counting, so that the old round's coins are gone and do not add to the
  // new 60.
  world.tick(0.02);
  EXPECT_EQ(coins(), 60) << "all of them, the last round's left-overs gone";
  seconds(1.5f);
  EXPECT_EQ(coins(), 30) << "and the new magnet pulls in its own";

  engine::Input input;
  const engine::Input* before = engine::CurrentInput::install(&input);
  // The input frame begins before the key goes down, so the press belongs to the one tick below.
  // The previous input is put back right after it, before the local Input goes out of scope.
  input.beginFrame(0.02f);
  input.onKeyDown(engine::Key::Space);
  world.tick(0.02);
  engine::CurrentInput::install(before);
  EXPECT_EQ(demo.rounds(), 3) << "Space brings them back at once";
  world.tick(0.02);
  EXPECT_EQ(coins(), 60);
}

// Every demo says what it shows and its keys in lines that fit a narrow phone, a wide one and landscape.
TEST_F(DemoScene, EveryDemoHasACaptionThatFitsTheScreen) {
  // Static, so the font is loaded once. Without a font there is no text width to measure, and the
  // test is skipped, not failed.
  static const std::optional<engine::render::Font> font = engine::render::Font::loadDefault(true);
  if (!font) GTEST_SKIP() << "no font on this machine";
  for (const char* name : {"CarDemo", "RunnerDemo", "PathDemo", "MagnetDemo", "GravityDemo", "LightDemo"}) {
    open(name);
    world.tick(0.02);
    for (const auto& [width, height] : {std::pair{440, 960}, std::pair{540, 960}, std::pair{960, 540}}) {
      engine::ui::UiEventSystem::ensure(world).setScreen(width, height);
      // A forced refresh lays the canvases out for the new screen size; without it the draw list
      // could still hold rectangles of the previous size.
      for (engine::ui::Canvas* canvas : engine::ui::Canvas::activeCanvases(world)) canvas->refresh(true);
      int lines = 0;
      const engine::ui::DrawList list = engine::ui::UiRenderer::buildDrawList(world);
      for (const engine::ui::TextRun& run : list.textRuns()) {
        ++lines;
        const engine::Vec2 size = font->measure(run.text, run.pixelSize);
        // Two conditions have to hold: the measured text fits its own rectangle, and the rectangle
        // lies within the screen. The margins of 1 and half a pixel absorb rounding.
        EXPECT_LE(size.x, run.rect.width + 1.0f) << name << " at " << width << "x" << height << ": " << run.text;
        EXPECT_GE(run.rect.x, -0.5f) << name;
        EXPECT_LE(run.rect.x + run.rect.width, static_cast<float>(width) + 0.5f) << name;
      }
      EXPECT_GE(lines, 2) << name << ": what it shows, and its keys";
    }
  }
}

TEST_F(DemoScene, TheFloatingBallHoversWhileTheOtherFalls) {
  open("GravityDemo");
  seconds(2.0f);
  // After 100 ticks the floating ball may be at most 1 cm off its height of 6, while the other
  // must have dropped below 0.7 in the same time.
  EXPECT_NEAR(find("Floating").transform().position().y, 6.0f, 0.01f);
  EXPECT_LT(find("Falling").transform().position().y, 0.7f);
}

TEST_F(DemoScene, TheLampCyclesItsColour) {
  open("LightDemo");
  seconds(0.1f);
  // Copied by value, so the first colour is kept while the lamp changes its own.
  const engine::Color first = find("Lamp").getComponent<engine::Light>()->color;
  seconds(1.5f);
  const engine::Color later = find("Lamp").getComponent<engine::Light>()->color;
  EXPECT_GT(later.g, first.g + 0.3f) << "red towards green";
}

}  // namespace

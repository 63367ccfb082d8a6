// The widget demo as its scene file authors it, opened by name through the game's build list.
#include <gtest/gtest.h>

#include "engine/data/content.hpp"
#include "game/core/BuildList.hpp"
#include "game/prototypes/ChestSelect.hpp"
#include "game/prototypes/CursorMove.hpp"
#include "game/prototypes/DragAndDrop.hpp"
#include "game/prototypes/MoveWithMouse.hpp"
#include "game/prototypes/PrefabsDemo.hpp"
#include "game/ui/UIButton.hpp"
#include "pointer_fixture.hpp"
#include "support/registered_types.hpp"

using namespace widgettest;

namespace {

// The constructor loads the scene and keeps the result in loaded, because a fatal ASSERT cannot be
// used in a constructor. Each test therefore asserts loaded first and prints the world's last
// scene error if it is false.
class WidgetDemoSceneTest : public ::testing::Test {
 protected:
  WidgetDemoSceneTest() {
    log::setConsoleEnabled(false);
    tests::registerAllTypes();
    input.setScreenSize(Vec2(540.0f, 960.0f));
    CurrentInput::install(&input);
    std::vector<SceneSource> sources;
    for (const game::BuildScene& scene : game::buildList()) sources.push_back(sceneFromFile(scene.name, scene.file));
    world.setBuildScenes(std::move(sources));
    events = &UiEventSystem::ensure(world);
    events->setScreen(540, 960);
    const std::optional<int> index = game::findBuildScene("WidgetDemo");
    EXPECT_TRUE(index.has_value()) << "the demo is in the build list by name";
    // An empty index short-circuits here, so it is not dereferenced and loaded stays false.
    loaded = index && world.loadSceneNow(*index);
  }
  // This body runs before the members are destroyed, so the installed pointer to input is cleared
  // while input still exists.
  ~WidgetDemoSceneTest() override {
    CurrentInput::install(nullptr);
    log::setConsoleEnabled(true);
  }
  // Input begins its frame before the world ticks. Pointer events are not sent from here; a test
  // passes them to events itself.
  void frame() {
    input.beginFrame(1.0f / 60.0f);
    world.tick(1.0 / 60.0);
  }
  // A path that is not found records a failure and gives the zero vector, so the test carries on
  // instead of dereferencing null.
  Vec2 screenCentre(const char* path) {
    SceneObject* object = world.find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->getComponent<RectTransform>()->worldRect().center() : Vec2(0.0f);
  }

  World world;
  Input input;
  UiEventSystem* events = nullptr;
  log::LogCapture logs;
  bool loaded = false;
};

TEST_F(WidgetDemoSceneTest, TheSceneWiresEveryWidgetAndHelper) {
  ASSERT_TRUE(loaded) << world.lastSceneError();
  frame();
  auto* demo = world.findObjectOfType<PrefabsDemo>();
  ASSERT_NE(demo, nullptr);
  ASSERT_TRUE(demo->progressBar && demo->progressCircle && demo->progressDots);
  EXPECT_TRUE(demo->progressBar->m_slider && demo->progressBar->m_iFillImage && demo->progressBar->m_txtUnits);
  EXPECT_TRUE(demo->progressCircle->m_iFillImage && demo->progressCircle->m_txtUnits);
  EXPECT_EQ(demo->progressDots->dotCount(), 5);
  auto* drag = world.findObjectOfType<DragAndDrop>();
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->dragTarget.get(), &drag->transform());
  auto* follower = world.findObjectOfType<MoveWithMouse>();
  ASSERT_NE(follower, nullptr);
  EXPECT_TRUE(follower->cameraRef);
  ASSERT_NE(world.findObjectOfType<CursorMove>(), nullptr);
  EXPECT_EQ(world.findObjectOfType<CursorMove>()->c.size(), 2u);
  // logs is a member, built before the constructor body runs, so these counts cover the scene load
  // as well as the first frame.
  EXPECT_EQ(logs.countAt(log::Level::Error), 0);
  EXPECT_EQ(logs.countAt(log::Level::Warning), 0);
}

TEST_F(WidgetDemoSceneTest, TheDemoBarReachesFullOnFrameOneThousandAndOne) {
  ASSERT_TRUE(loaded) << world.lastSceneError();
  auto* demo = world.findObjectOfType<PrefabsDemo>();
  ASSERT_NE(demo, nullptr);
  int completedAt = 0;
  int frames = 0;
  demo->progressBar->OnComplete.add(this, [&] { completedAt = frames; });
  // The cap of 1100 ends the loop if the bar never completes; completedAt then stays 0 and the
  // check below fails. Counting before the tick makes the listener record the first frame as 1.
  while (frames < 1100 && completedAt == 0) {
    ++frames;
    frame();
  }
  EXPECT_EQ(completedAt, 1001);
  EXPECT_EQ(demo->progressBar->fillValue(), 0.0f);
}

TEST_F(WidgetDemoSceneTest, ATapOpensTheChestAndADragMovesTheCard) {
  ASSERT_TRUE(loaded) << world.lastSceneError();
  frame();
  const Vec2 chest = screenCentre("Canvas/Chest");
  events->processPointer({0, chest, PointerPhase::Down});
  events->processPointer({0, chest, PointerPhase::Up});
  EXPECT_TRUE(world.find("Canvas/Chest/Open")->activeSelf());
  EXPECT_FALSE(world.find("Canvas/Chest")->getComponent<Image>()->enabled());

  const Vec2 card = screenCentre("Canvas/Card");
  // Grabbing off centre shows that the drag keeps the grab offset. With the pointer at (300, 560),
  // the card's centre must end at (290, 555), not under the pointer.
  const Vec2 grab = card + Vec2(10.0f, 5.0f);
  const Vec2 target(300.0f, 560.0f);
  // Input and the event system are fed separately, so each step gives both the same position. The
  // frame between press and move lets a tick see the press at the grab point first.
  input.onPointerDown(0, grab);
  events->processPointer({0, grab, PointerPhase::Down});
  frame();
  input.onPointerMove(0, target);
  events->processPointer({0, target, PointerPhase::Move});
  frame();
  const Vec2 moved = screenCentre("Canvas/Card");
  EXPECT_NEAR(moved.x, target.x - 10.0f, 1e-3f);
  EXPECT_NEAR(moved.y, target.y - 5.0f, 1e-3f);
}

}  // namespace

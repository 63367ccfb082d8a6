// CanvasHelper: fitting the "SafeArea" child to the screen's safe area, and the screen notices of the first helper.
#include <gtest/gtest.h>

#include <string>

#include "../core/spine_fixture.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/vorlan/utilities/CanvasHelper.hpp"

namespace {

using engine::Vec2;
using engine::ui::Rect;
using engine::ui::RectTransform;
using VorlanLibrary::Helpers::CanvasHelper;

// Drives CanvasHelper through the event system's screen: a test sets a screen size and safe area,
// spawns canvases, runs frames and then reads the anchors of the "SafeArea" children and the
// counts of notices. The helpers share static state (their list, the recorded screen and the two
// notice events), so the fixture resets it before and after a test. A screen change is noticed
// only when a frame runs, which is why setScreen() is followed by runFrames() before the anchors
// or counts are checked.
class SafeAreaFitting : public spinetest::SpineTest {
 protected:
  SafeAreaFitting() {
    // Comes first because the statics may still hold what an earlier test left; clearing after the
    // two add() calls would drop the counters.
    resetHelpers();
    events = &engine::ui::UiEventSystem::ensure(world);
    // The area runs from y = 60 to 60 + 1780 = 1840, which leaves 60 pixels below and 80 above.
    events->setScreen(1080, 1920, Rect{0.0f, 60.0f, 1080.0f, 1780.0f});  // a notch on top, a bar below
    CanvasHelper::onOrientationChange.add(this, [this] { ++orientationNotices; });
    CanvasHelper::onResolutionChange.add(this, [this] { ++resolutionNotices; });
  }
  // The listeners capture this fixture, so they must be gone before it is.
  ~SafeAreaFitting() override { resetHelpers(); }

  static void resetHelpers() {
    CanvasHelper::resetStatics();
    CanvasHelper::onOrientationChange.clear();
    CanvasHelper::onResolutionChange.clear();
  }

  // A canvas with a helper and, when asked, a "SafeArea" child whose offsets are zero (it covers its anchors).
  CanvasHelper& spawnCanvas(const std::string& name, bool withSafeArea = true) {
    auto& object = inactiveObject(name);
    object.addComponent<engine::ui::Canvas>();
    if (withSafeArea) {
      auto& child = world.createObject("SafeArea");
      child.transform().setParent(&object.transform(), false);
      RectTransform& area = engine::ui::ensureRectTransform(child);
      area.setSizeDelta(Vec2(0.0f));
    }
    CanvasHelper& helper = object.addComponent<CanvasHelper>();
    // Activated last, so the canvas and the "SafeArea" child are in place when the helper's hooks
    // first run.
    object.setActive(true);
    return helper;
  }

  engine::ui::UiEventSystem* events = nullptr;
  int orientationNotices = 0;
  int resolutionNotices = 0;
};

TEST_F(SafeAreaFitting, BeforeTheFirstFrameTheSafeAreaChildIsAnchoredToTheScreensSafeArea) {
  CanvasHelper& helper = spawnCanvas("Canvas");
  RectTransform* area = helper.safeAreaTransform();
  ASSERT_NE(area, nullptr);
  runFrames(1);
  EXPECT_FLOAT_EQ(area->anchorMin().x, 0.0f);
  // Anchors are fractions of the screen: 60 / 1920 = 0.03125 for the lower edge and (60 + 1780) /
  // 1920 = 0.9583 for the upper one.
  EXPECT_FLOAT_EQ(area->anchorMin().y, 60.0f / 1920.0f);
  EXPECT_FLOAT_EQ(area->anchorMax().x, 1.0f);
  EXPECT_FLOAT_EQ(area->anchorMax().y, 1840.0f / 1920.0f);
  const Rect onScreen = area->worldRect();
  EXPECT_NEAR(onScreen.y, 60.0f, 1e-3f);
  EXPECT_NEAR(onScreen.height, 1780.0f, 1e-3f);
  EXPECT_EQ(orientationNotices + resolutionNotices, 0) << "the screen at creation is the recorded one";
}

TEST_F(SafeAreaFitting, OnlyTheFirstHelperWatchesButASafeAreaChangeRefitsEveryHelper) {
  CanvasHelper& first = spawnCanvas("First");
  CanvasHelper& second = spawnCanvas("Second");
  CanvasHelper& plain = spawnCanvas("Plain", false);
  EXPECT_EQ(plain.safeAreaTransform(), nullptr);
  runFrames(1);

  // The height goes from 1780 to 1800, so the size differs from the recorded one. The second
  // helper does not watch, yet its child must follow too.
  events->setScreen(1080, 1920, Rect{0.0f, 0.0f, 1080.0f, 1800.0f});
  runFrames(1);
  for (CanvasHelper* helper : {&first, &second}) {
    EXPECT_FLOAT_EQ(helper->safeAreaTransform()->anchorMin().y, 0.0f) << helper->sceneObject().name();
    EXPECT_FLOAT_EQ(helper->safeAreaTransform()->anchorMax().y, 1800.0f / 1920.0f) << helper->sceneObject().name();
  }

  // A safe area that only moves keeps its size: the recorded size decides, so nothing is refitted.
  events->setScreen(1080, 1920, Rect{0.0f, 120.0f, 1080.0f, 1800.0f});
  runFrames(1);
  // A refit would have given 120 / 1920 = 0.0625 here.
  EXPECT_FLOAT_EQ(second.safeAreaTransform()->anchorMin().y, 0.0f);

  events->setScreen(1200, 1920);
  // Three frames for one change: a helper that did not record the new size would send a notice on
  // more than one of them.
  runFrames(3);
  EXPECT_EQ(resolutionNotices, 1) << "one notice per change, from the first helper alone";

  // The watch belongs to the first helper of the list, which it leaves only when destroyed.
  first.setEnabled(false);
  // Differs from the recorded 1200 x 1920, so a change is pending that nobody reports while the
  // first helper is disabled.
  events->setScreen(1080, 1920);
  runFrames(2);
  EXPECT_EQ(resolutionNotices, 1) << "a disabled first helper still holds the watch";
  world.destroyNow(&first.sceneObject());
  runFrames(1);
  EXPECT_EQ(resolutionNotices, 2) << "the next helper in the list takes over the watching";
}

TEST_F(SafeAreaFitting, TurningAPhoneIsAnOrientationChangeAndResizingADesktopWindowIsAResolutionChange) {
  struct Case {
    const char* platform;
    int orientation;
    int resolution;
  };
  const Case cases[] = {{"android", 1, 0}, {"ios", 1, 0}, {"desktop", 0, 1}};
  for (const Case& c : cases) {
    // Also drops the listeners the fixture's constructor added, so they are added again below.
    resetHelpers();
    orientationNotices = resolutionNotices = 0;
    CanvasHelper::onOrientationChange.add(this, [this] { ++orientationNotices; });
    CanvasHelper::onResolutionChange.add(this, [this] { ++resolutionNotices; });
    engine::Application::setPlatformOverride(c.platform);
    // Portrait is set before the helper is spawned, so that it becomes the recorded screen and
    // only the turn to 1920 x 1080 counts as a change.
    events->setScreen(1080, 1920);
    CanvasHelper& helper = spawnCanvas(std::string("Canvas-") + c.platform);
    runFrames(1);
    EXPECT_FALSE(CanvasHelper::isLandscape());

    events->setScreen(1920, 1080);
    runFrames(2);
    EXPECT_EQ(orientationNotices, c.orientation) << c.platform;
    EXPECT_EQ(resolutionNotices, c.resolution) << c.platform << ": the orientation change records the size too";
    EXPECT_TRUE(CanvasHelper::isLandscape()) << c.platform;
    world.destroyNow(&helper.sceneObject());
  }
}

TEST_F(SafeAreaFitting, SizeQueriesReadTheFirstHelperAndFallBackToTheCanvas) {
  EXPECT_EQ(CanvasHelper::GetCanvasSize(), Vec2(0.0f)) << "no helper yet";
  // The helper without a safe area is spawned first: the canvas size comes from it, while the
  // safe-area query has to pass over it to the second one.
  spawnCanvas("Plain", false);
  spawnCanvas("WithArea");
  runFrames(1);
  EXPECT_EQ(CanvasHelper::GetCanvasSize(), Vec2(1080.0f, 1920.0f));
  EXPECT_EQ(CanvasHelper::GetSafeAreaSize(), Vec2(1080.0f, 1780.0f)) << "the first helper that has a safe area";
  // Only "Plain" is left, so the safe-area size falls back to the full canvas, 1920 high instead
  // of 1780.
  world.destroyNow(world.find("WithArea"));
  EXPECT_EQ(CanvasHelper::GetSafeAreaSize(), Vec2(1080.0f, 1920.0f));
}

}  // namespace

#pragma once
// A headless world with an event system on a 1080 x 1920 screen and a pixel-sized canvas (canvas point (0, 0) at
// the screen's centre), and builders for the widgets' authored hierarchies. Objects are made inactive so their
// fields can be set before their hooks run; activate() runs them.
#include <gtest/gtest.h>

#include <string>

#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "support/registered_types.hpp"

namespace widgettest {

using namespace engine;
using namespace engine::ui;

inline constexpr int kScreenWidth = 1080;
inline constexpr int kScreenHeight = 1920;
inline constexpr double kFrame = 1.0 / 60.0;

class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() {
    tests::registerAllTypes();
    log::setConsoleEnabled(false);
    world.createEmptyScene("WidgetTest");
    events = &UiEventSystem::ensure(world);
    events->setScreen(kScreenWidth, kScreenHeight);
    canvas = &world.createObject("Canvas").addComponent<Canvas>();
  }
  ~WidgetTest() override { log::setConsoleEnabled(true); }

  // A UI element; inactive roots stay inactive until activate().
  SceneObject& element(const std::string& name, SceneObject* parent, Vec2 anchoredPosition = Vec2(0.0f),
                       Vec2 size = Vec2(100.0f), bool active = true) {
    SceneObject& object = world.createObjectInScene(*world.activeScene(), name, active);
    object.transform().setParent(parent ? &parent->transform() : &canvas->transform(), false);
    RectTransform& rect = ensureRectTransform(object);
    rect.setSizeDelta(size);
    rect.setAnchoredPosition(anchoredPosition);
    return object;
  }

  // The parts a progress bar or circle looks for: "FillBackground" (an image, one level down) and "Units" (a
  // label, two levels down, as breadth-first finding allows).
  SceneObject& progressObject(const std::string& name, bool withFill = true, bool withUnits = true) {
    SceneObject& root = element(name, nullptr, Vec2(0.0f), Vec2(400.0f, 40.0f), false);
    if (withFill) element("FillBackground", &root).addComponent<Image>();
    SceneObject& frame = element("Frame", &root);
    if (withUnits) element("Units", &frame).addComponent<Text>();
    return root;
  }

  static Vec2 screen(Vec2 canvasPoint) { return canvasPoint + Vec2(kScreenWidth, kScreenHeight) * 0.5f; }
  void down(Vec2 canvasPoint) { events->processPointer({0, screen(canvasPoint), PointerPhase::Down}); }
  void up(Vec2 canvasPoint) { events->processPointer({0, screen(canvasPoint), PointerPhase::Up}); }

  World world;
  log::LogCapture logs;
  UiEventSystem* events = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace widgettest

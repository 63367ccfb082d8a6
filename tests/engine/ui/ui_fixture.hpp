#pragma once
// Headless UI fixture: a fresh world with an empty scene and an event system on a 1080 x 1920 portrait screen,
// and helpers that build canvases and UI elements and send taps and drags.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/register_types.hpp"

namespace uitest {

using namespace engine;
using namespace engine::ui;

inline constexpr int kScreenWidth = 1080;
inline constexpr int kScreenHeight = 1920;

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    engine::ui::registerTypes(engine::TypeRegistry::global());
    world.createEmptyScene("UiTest");
    events = &UiEventSystem::ensure(world);
    events->setScreen(kScreenWidth, kScreenHeight);
  }

  // A root canvas at constant pixel size 1 (its space is screen pixels, origin at the screen's centre).
  Canvas& makeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
    SceneObject& object = world.createObject(name);
    Canvas& canvas = object.addComponent<Canvas>();
    canvas.setSortOrder(sortOrder);
    return canvas;
  }

  // A UI element under parent with centred anchors and pivot.
  RectTransform& makeRect(const std::string& name, Component& parent, Vec2 anchoredPosition = Vec2(0.0f),
                          Vec2 size = Vec2(100.0f)) {
    SceneObject& object = world.createObject(name);
    object.transform().setParent(&parent.transform(), false);
    RectTransform& rt = ensureRectTransform(object);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(anchoredPosition);
    return rt;
  }

  // A raycast-target image on a new element.
  Image& makeImage(const std::string& name, Component& parent, Vec2 anchoredPosition = Vec2(0.0f),
                   Vec2 size = Vec2(100.0f)) {
    return makeRect(name, parent, anchoredPosition, size).sceneObject().addComponent<Image>();
  }

  // Screen point of a canvas-space point on a constant-pixel-size canvas (canvas origin at the screen centre).
  static Vec2 screen(Vec2 canvasPoint) { return canvasPoint + Vec2(kScreenWidth, kScreenHeight) * 0.5f; }

  void down(Vec2 p, int id = 0) { events->processPointer({id, p, PointerPhase::Down}); }
  void move(Vec2 p, int id = 0) { events->processPointer({id, p, PointerPhase::Move}); }
  void up(Vec2 p, int id = 0) { events->processPointer({id, p, PointerPhase::Up}); }
  void tap(Vec2 p, int id = 0) {
    down(p, id);
    up(p, id);
  }

  World world;
  UiEventSystem* events = nullptr;
};

}  // namespace uitest

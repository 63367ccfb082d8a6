/*
 * Loads UI objects from scene text and checks that the authored fields, object references and
 * click listeners arrive as working components. Component types and action names have to be
 * registered before a load, because the text refers to them by name. The good scene is loaded
 * through the world's build scenes and then tapped, which takes a press from the event system
 * through the button to a method on the menu. The bad scene goes straight to the text loader to
 * check the error it returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/content.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/register_types.hpp"
#include "engine/ui/text.hpp"
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// Stands in for a game's own menu component; the counter shows how often the authored button
// reached it.
struct LevelMenu : Component {
  int restarts = 0;
  void restart() { ++restarts; }
};
// The type name lets the loader create the component from "LevelMenu", and the action name lets a
// listener's "method" find restart. Both tests call this, so it must bear being run twice in one
// process.
void registerTestTypes() {
  engine::registerType<LevelMenu>(engine::TypeRegistry::global(), "LevelMenu");
  UiActions::define("restart", &LevelMenu::restart);
}

// References are paths from the root object, and the joystick names children that come later in
// the text than itself. The fillAmount of 3 is out of range on purpose, to show that loading
// clamps it to 1.
const char* kScene = R"({
  "objects": [
    { "name": "Canvas", "components": [
        { "type": "Canvas", "fields": { "sortOrder": 3 } },
        { "type": "CanvasScaler", "fields": { "scaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960],
                                             "screenMatchMode": "Expand" } },
        { "type": "LevelMenu" } ],
      "children": [
        { "name": "Retry", "components": [
            { "type": "RectTransform", "fields": { "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                                   "anchoredPosition": [-10, 10], "sizeDelta": [120, 60] } },
            { "type": "Image", "fields": { "sprite": { "texture": "ui/button", "uv": [0, 0, 0.5, 1] },
                                           "color": [1, 0.5, 0, 1], "type": "Filled", "fillMethod": "Horizontal",
                                           "fillAmount": 3 } },
            { "type": "Button", "fields": { "onClick": { "calls": [
                { "target": { "component": "Canvas", "type": "LevelMenu" }, "method": "restart" } ] } } } ],
          "children": [
            { "name": "Label", "components": [
                { "type": "Text", "fields": { "text": "Retry", "fontSize": 24, "alignment": "MiddleCenter" } } ] } ] },
        { "name": "Stick", "components": [
            { "type": "Joystick", "fields": { "handleRange": 1.5, "axisOptions": "Horizontal",
                                              "background": { "object": "Canvas/Stick/Base" },
                                              "handle": { "object": "Canvas/Stick/Base/Knob" } } } ],
          "children": [ { "name": "Base", "components": [ { "type": "RectTransform" } ],
                          "children": [ { "name": "Knob", "components": [ { "type": "RectTransform" } ] } ] } ] } ] } ] })";

TEST_F(UiTest, UiObjectsLoadFromSceneFiles) {
  registerTestTypes();
  world.setBuildScenes({SceneSource{
      "Menu", [](World& w, Scene& s, std::string& e) { return loadSceneText(w, s, kScene, "menu.json", e); }}});
  ASSERT_TRUE(world.loadSceneNow(0)) << world.lastSceneError();
  // The fixture's events pointer has to stay valid across the load, as tap() sends its presses
  // through it.
  ASSERT_EQ(UiEventSystem::find(world), events) << "the event system outlives scene loads";

  SceneObject* canvasObject = world.find("Canvas");
  ASSERT_NE(canvasObject, nullptr);
  auto* canvas = canvasObject->getComponent<Canvas>();
  EXPECT_EQ(canvas->sortOrder(), 3);
  // Width and height both give a ratio of 2, so this value doesn't depend on the match mode.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);  // 1080 x 1920 against 540 x 960

  SceneObject* retry = world.find("Canvas/Retry");
  ASSERT_NE(retry, nullptr);
  auto* image = retry->getComponent<Image>();
  EXPECT_EQ(image->sprite().texture, "ui/button");
  EXPECT_EQ(image->type(), ImageType::Filled);
  EXPECT_EQ(image->fillMethod(), FillMethod::Horizontal);
  EXPECT_EQ(image->fillAmount(), 1.0f) << "the authored value obeys the setter's range";
  // In canvas units the anchor is the lower-right corner (540, 0). The offset puts the pivot at
  // (530, 10), so the rectangle spans x 410 to 530 and y 10 to 70. The scale factor of 2 turns
  // that into 820, 20, 240, 120 in pixels.
  EXPECT_EQ(retry->getComponent<RectTransform>()->worldRect(), (Rect{820.0f, 20.0f, 240.0f, 120.0f}));
  EXPECT_EQ(world.find("Canvas/Retry/Label")->getComponent<Text>()->alignment(), TextAnchor::MiddleCenter);

  // The authored click listener calls the menu.
  tap(Vec2(1000.0f, 60.0f));
  // The tapped point (1000, 60) lies inside the button's pixel rectangle, x 820 to 1060 and y 20
  // to 140. A count of exactly 1 also rules out the listener being attached twice.
  EXPECT_EQ(canvasObject->getComponent<LevelMenu>()->restarts, 1);

  auto* joystick = world.find("Canvas/Stick")->getComponent<Joystick>();
  EXPECT_EQ(joystick->handleRange(), 1.5f);
  EXPECT_EQ(joystick->axisOptions(), AxisOptions::Horizontal);
  EXPECT_EQ(joystick->background(), world.find("Canvas/Stick/Base")->getComponent<RectTransform>());
  EXPECT_NE(joystick->handle(), nullptr);
}

TEST_F(UiTest, BadUiFieldsAreRefusedWithTheirPlace) {
  registerTestTypes();
  Scene& scene = world.createEmptyScene("Bad");
  scene.live = false;
  std::string error;
  const char* bad = R"({ "objects": [ { "name": "Canvas", "components": [
      { "type": "Image", "fields": { "fillMethod": "Spiral" } } ] } ] })";
  // "Spiral" names no fill method, so the load must fail as a whole, and the message must give
  // both the file name passed in and the offending field.
  EXPECT_FALSE(loadSceneText(world, scene, bad, "bad.json", error));
  EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find("fillMethod"), std::string::npos) << error;
}

}  // namespace

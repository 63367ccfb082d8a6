#pragma once
// Registers the UI component types and records with the type registry so that scene files can name them
// ("RectTransform", "Canvas", "CanvasScaler", "Image", "Text", "Button", "Slider", "Joystick", "RectClip",
// "UiEventSystem"). Idempotent. Each type also registers itself when its code is linked in; call this where a
// program may load UI objects that its code never names.
namespace engine::ui {

void registerUiTypes();

}  // namespace engine::ui

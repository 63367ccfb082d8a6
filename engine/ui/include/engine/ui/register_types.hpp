#pragma once
// Registers the UI component types and records with the registry scene and data files are read through
// ("RectTransform", "Canvas", "CanvasScaler", "Image", "Text", "Button", "Slider", "Joystick", "RectClip",
// "UiEventSystem", and the records they hold). Idempotent; call it before loading files that name them.
namespace engine {
class TypeRegistry;
}  // namespace engine

namespace engine::ui {

void registerTypes(TypeRegistry& registry);

}  // namespace engine::ui

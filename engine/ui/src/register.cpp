/*
 * Makes the UI types known to a TypeRegistry under fixed text names, and gives the enums used in
 * their fields a table of value names. registerTypes() hands each type's static describe() to
 * registerType(), so the list of fields stays with the class and only the public name is chosen
 * here. The enum tables are specializations of a template in namespace engine, so they sit outside
 * namespace ui, and they must come before the registrations that may instantiate them.
 */
#include "engine/ui/register_types.hpp"

#include "engine/scene/reflect.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/rect_clip.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

// Enum values may be written by name in scene files.
template <>
struct EnumNames<ui::ScaleMode> {
  // The array length is written by hand and must grow with the enum. One entry too many does not
  // compile, but a length larger than the list compiles and leaves a trailing pair with a null
  // name. The strings are part of the scene file format, so renaming one breaks files that use it.
  static constexpr std::array<std::pair<ui::ScaleMode, const char*>, 2> names{
      {{ui::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
       {ui::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}}};
};
template <>
struct EnumNames<ui::ScreenMatchMode> {
  static constexpr std::array<std::pair<ui::ScreenMatchMode, const char*>, 3> names{
      {{ui::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
       {ui::ScreenMatchMode::Expand, "Expand"},
       {ui::ScreenMatchMode::Shrink, "Shrink"}}};
};
template <>
struct EnumNames<ui::ImageType> {
  static constexpr std::array<std::pair<ui::ImageType, const char*>, 2> names{
      {{ui::ImageType::Simple, "Simple"}, {ui::ImageType::Filled, "Filled"}}};
};
// Horizontal and Vertical also appear in the AxisOptions table. That causes no clash, because each
// enum type has its own specialization.
template <>
struct EnumNames<ui::FillMethod> {
  static constexpr std::array<std::pair<ui::FillMethod, const char*>, 5> names{
      {{ui::FillMethod::Horizontal, "Horizontal"},
       {ui::FillMethod::Vertical, "Vertical"},
       {ui::FillMethod::Radial90, "Radial90"},
       {ui::FillMethod::Radial180, "Radial180"},
       {ui::FillMethod::Radial360, "Radial360"}}};
};
// Each name gives the row first and then the column, three of each, which makes the nine entries.
template <>
struct EnumNames<ui::TextAnchor> {
  static constexpr std::array<std::pair<ui::TextAnchor, const char*>, 9> names{
      {{ui::TextAnchor::UpperLeft, "UpperLeft"},
       {ui::TextAnchor::UpperCenter, "UpperCenter"},
       {ui::TextAnchor::UpperRight, "UpperRight"},
       {ui::TextAnchor::MiddleLeft, "MiddleLeft"},
       {ui::TextAnchor::MiddleCenter, "MiddleCenter"},
       {ui::TextAnchor::MiddleRight, "MiddleRight"},
       {ui::TextAnchor::LowerLeft, "LowerLeft"},
       {ui::TextAnchor::LowerCenter, "LowerCenter"},
       {ui::TextAnchor::LowerRight, "LowerRight"}}};
};
template <>
struct EnumNames<ui::AxisOptions> {
  static constexpr std::array<std::pair<ui::AxisOptions, const char*>, 3> names{
      {{ui::AxisOptions::Both, "Both"},
       {ui::AxisOptions::Horizontal, "Horizontal"},
       {ui::AxisOptions::Vertical, "Vertical"}}};
};

namespace ui {

// The lambdas take auto& because registerType() chooses the type of the object that collects the
// fields. A new component needs its own line here, and any record it holds by value belongs in the
// first group.
void registerTypes(TypeRegistry& registry) {
  // Records first: the components' field tables use them when cloning.
  registerType<Sprite>(registry, "engine.ui.Sprite", [](auto& t) { Sprite::describe(t); });
  registerType<PersistentCall>(registry, "engine.ui.PersistentCall", [](auto& t) { PersistentCall::describe(t); });
  registerType<ClickEvent>(registry, "engine.ui.ClickEvent", [](auto& t) { ClickEvent::describe(t); });
  registerType<ValueEvent>(registry, "engine.ui.ValueEvent", [](auto& t) { ValueEvent::describe(t); });

  registerType<RectTransform>(registry, "engine.ui.RectTransform", [](auto& t) { RectTransform::describe(t); });
  registerType<Canvas>(registry, "engine.ui.Canvas", [](auto& t) { Canvas::describe(t); });
  registerType<CanvasScaler>(registry, "engine.ui.CanvasScaler", [](auto& t) { CanvasScaler::describe(t); });
  registerType<Image>(registry, "engine.ui.Image", [](auto& t) { Image::describe(t); });
  registerType<Text>(registry, "engine.ui.Text", [](auto& t) { Text::describe(t); });
  registerType<Button>(registry, "engine.ui.Button", [](auto& t) { Button::describe(t); });
  registerType<Slider>(registry, "engine.ui.Slider", [](auto& t) { Slider::describe(t); });
  registerType<Joystick>(registry, "engine.ui.Joystick", [](auto& t) { Joystick::describe(t); });
  registerType<RectClip>(registry, "engine.ui.RectClip", [](auto& t) { RectClip::describe(t); });
  // Registered without a describe function, so no fields are listed for it here.
  registerType<UiEventSystem>(registry, "engine.ui.UiEventSystem");
}

}  // namespace ui
}  // namespace engine

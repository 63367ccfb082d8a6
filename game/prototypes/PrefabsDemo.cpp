/*
 * Animates two fill widgets by a fixed amount per frame and steps a third by key presses. Each
 * reference is checked on its own, so a scene may leave out some of the widgets.
 */
#include "game/prototypes/PrefabsDemo.hpp"

#include "engine/input/current_input.hpp"
#include "engine/scene/reflect.hpp"
#include "game/type_registration.hpp"

namespace {
// A template, so the two widget types need only fillValue and setFillValue, not a shared base. The
// step ignores frame time: a higher frame rate fills faster.
template <class Widget>
void advance(Widget* widget) {
  if (!widget) return;
  widget->setFillValue(widget->fillValue() + PrefabsDemo::kStep);
  if (widget->fillValue() >= 1.0f) widget->setFillValue(0.0f);
}
}  // namespace

void PrefabsDemo::onUpdate() {
  advance(progressBar.get());
  advance(progressCircle.get());
  const engine::Input& input = engine::CurrentInput::get();
  if (ProgressDots* dots = progressDots.get()) {
    if (input.keyDown(engine::Key::Left)) dots->PreviousStep();
    if (input.keyDown(engine::Key::Right)) dots->NextStep();
  }
}

void game::detail::registerPrefabsDemoTypes(engine::TypeRegistry& registry) {
  engine::registerType<PrefabsDemo>(registry, "PrefabsDemo", [](auto& t) {
    t.field("progressBar", &PrefabsDemo::progressBar);
    t.field("progressCircle", &PrefabsDemo::progressCircle);
    t.field("progressDots", &PrefabsDemo::progressDots);
  });
}

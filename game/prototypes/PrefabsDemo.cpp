#include "game/prototypes/PrefabsDemo.hpp"

#include "engine/input/current_input.hpp"
#include "engine/scene/reflect.hpp"
#include "game/type_registration.hpp"

namespace {
void add(ProgressWidget* widget) {
  if (widget) widget->setFillValue(widget->fillValue() + PrefabsDemo::kStep);
}
void resetWhenFull(ProgressWidget* widget) {
  if (widget && widget->fillValue() >= 1.0f) widget->setFillValue(0.0f);
}
}  // namespace

void PrefabsDemo::onUpdate() {
  // Both widgets gain their step before either starts again, so on a reset frame the listeners hear the bar, the
  // circle, then the bar's and the circle's resets, in that order.
  add(progressBar.get());
  add(progressCircle.get());
  resetWhenFull(progressBar.get());
  resetWhenFull(progressCircle.get());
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

/*
 * Builds a row of dots from a template child and keeps the first m_iCurrentDot of them filled.
 * onStart finds the template and InitDots clones it, giving each clone a Dot component that
 * controls its own fill image. Stepping changes the counter and then redraws the whole row from
 * it, so the counter is the one source of what is filled. The steps and Reset work on m_listDots,
 * which is empty until onStart has run.
 */
#include "game/ui/ProgressDots.hpp"

#include <string>

#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/utilities/TransformDeepChildExtension.hpp"

void ProgressDots::Dot::Init() {
  sceneObject().setActive(true);
  engine::Transform* first = transform().childCount() > 0 ? transform().child(0) : nullptr;
  m_fillImage = first ? first->sceneObject().getComponent<engine::ui::Image>() : nullptr;
  if (!m_fillImage) engine::log::error("Dot '" + sceneObject().name() + "' has no image on its first child");
  DisableFillDot();
}

void ProgressDots::Dot::SetColor(const engine::Color& color) {
  if (engine::ui::Image* fill = m_fillImage.get()) fill->setColor(color);
}

void ProgressDots::Dot::EnableFillDot() {
  isEnable = true;
  showFill(true);
}

void ProgressDots::Dot::DisableFillDot() {
  isEnable = false;
  showFill(false);
}

// Switches the image's own object, not the dot's, so an emptied dot stays active with whatever
// else it shows.
void ProgressDots::Dot::showFill(bool shown) {
  if (engine::ui::Image* fill = m_fillImage.get()) fill->sceneObject().setActive(shown);
}

void ProgressDots::onStart() {
  engine::Transform* found = TransformDeepChildExtension::FindDeepChildBreadth(transform(), "DotInstanciate");
  m_goDotInstanciate = found ? &found->sceneObject() : nullptr;
  // The state is cleared before the template check, so without a template the list is empty and
  // dotCount() is 0.
  m_listDots.clear();
  m_iCurrentDot = 0;
  m_bIsCompleted = false;
  if (!m_goDotInstanciate) {
    engine::log::error("ProgressDots '" + sceneObject().name() + "' has no child named \"DotInstanciate\": no dots");
    return;
  }
  InitDots();
}

// Needs a template: m_goDotInstanciate is dereferenced unchecked, and onStart calls this only
// after finding one.
void ProgressDots::InitDots() {
  engine::SceneObject& dotTemplate = *m_goDotInstanciate;
  const auto* templateRect = dotTemplate.getComponent<engine::ui::RectTransform>();
  const engine::Vec2 centre = templateRect ? templateRect->anchoredPosition() : engine::Vec2(0.0f);
  for (int i = 0; i < numberDot; ++i) {
    engine::SceneObject& clone = world().instantiate(dotTemplate, &transform());
    clone.setName("dot_" + std::to_string(i));
    if (auto* rect = clone.getComponent<engine::ui::RectTransform>()) {
      // With 5 dots and a spacing of 60, the offsets are -120, -60, 0, 60 and 120; with 4 they are
      // -90, -30, 30 and 90.
      rect->setAnchoredPosition(centre +
                                (static_cast<float>(i) - static_cast<float>(numberDot - 1) * 0.5f) * dotSpacing);
    }
    Dot& dot = clone.addComponent<Dot>();
    dot.Init();
    dot.SetColor(dotColor);
    m_listDots.emplace_back(&dot);
  }
  // Destroyed only after the loop, since each clone is copied from it.
  world().destroy(&dotTemplate);
  m_goDotInstanciate = nullptr;
}

void ProgressDots::NextStep() {
  if (m_iCurrentDot < dotCount()) ++m_iCurrentDot;
  // On the last step OnComplete is raised before the last dot is drawn as filled, and OnUpdate
  // follows from UpdateDots. With no dots, 0 equals 0 and the first call completes at once.
  if (m_iCurrentDot == dotCount() && !m_bIsCompleted) {
    OnComplete.raise();
    m_bIsCompleted = true;
  }
  UpdateDots();
}

void ProgressDots::PreviousStep() {
  // m_bIsCompleted stays set, so stepping back from a full row and forward again does not report a
  // second completion.
  if (m_iCurrentDot > 0) --m_iCurrentDot;
  UpdateDots();
}

void ProgressDots::Reset() {
  m_iCurrentDot = 0;
  m_bIsCompleted = false;
  for (const engine::Ref<Dot>& dot : m_listDots) {
    if (dot) dot->DisableFillDot();
  }
}

void ProgressDots::UpdateDots() {
  // k counts from 1 to compare directly with the counter: at 2, k = 1 and 2 are filled, which are
  // list entries 0 and 1.
  for (int k = 1; k <= dotCount(); ++k) {
    Dot* dot = m_listDots[static_cast<std::size_t>(k - 1)].get();
    if (!dot) continue;
    if (k <= m_iCurrentDot) {
      dot->EnableFillDot();
    } else {
      dot->DisableFillDot();
    }
  }
  OnUpdate.raise();
}

void game::detail::registerProgressDotsTypes(engine::TypeRegistry& registry) {
  engine::registerType<ProgressDots::Dot>(registry, "Dot", [](auto& /*t*/) {});
  engine::registerType<ProgressDots>(registry, "ProgressDots", [](auto& t) {
    t.field("numberDot", &ProgressDots::numberDot);
    t.field("dotColor", &ProgressDots::dotColor);
    t.field("dotSpacing", &ProgressDots::dotSpacing);
  });
}

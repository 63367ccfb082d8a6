#include "game/boss/ResultReveal.hpp"

#include <array>
#include <cmath>

#include "engine/math/color.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/vorlan/tween/Easing.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"

using engine::SceneObject;
using engine::Transform;
using engine::Vec3;
using VorlanLibrary::Core::VorlanTools;
using VorlanLibrary::Core::EasingTools::Easing;

namespace {

constexpr std::array<engine::Color, 5> kConfettiColours{{{1.0f, 0.81f, 0.29f, 1.0f},
                                                         {0.49f, 0.78f, 1.0f, 1.0f},
                                                         {1.0f, 0.42f, 0.42f, 1.0f},
                                                         {0.61f, 0.35f, 0.82f, 1.0f},
                                                         {0.45f, 0.9f, 0.5f, 1.0f}}};

// A fixed spread in 0..1 for piece i: the burst looks scattered but never touches the shared generator.
float spread(int i, int salt) {
  const float x = std::sin(static_cast<float>(i * 12.9898 + salt * 78.233)) * 43758.5453f;
  return x - std::floor(x);
}

void burst(SceneObject& screen, float delay) {
  auto* rect = screen.getComponent<engine::ui::RectTransform>();
  if (!rect) return;
  const engine::ui::Rect area = rect->worldRect();
  const float unit = std::min(area.width, area.height);
  // From the title, which stands above the fight, so the pieces fly over the sky rather than over the fallen boss.
  Vec3 origin(area.x + area.width * 0.5f, area.y + area.height * 0.62f, 0.0f);
  if (Transform* title = screen.transform().find("Title")) {
    if (auto* titleRect = title->sceneObject().getComponent<engine::ui::RectTransform>()) {
      const engine::ui::Rect at = titleRect->worldRect();
      origin = Vec3(at.x + at.width * 0.5f, at.y + at.height * 0.5f, 0.0f);
    }
  }
  engine::World& world = screen.world();
  for (int i = 0; i < ResultReveal::kConfettiPieces; ++i) {
    SceneObject& piece = world.createObject("Confetti");
    // Beside the screen, not in it: the screen itself starts at scale 0.
    piece.transform().setParent(screen.transform().parent(), false);
    auto& pieceRect = piece.addComponent<engine::ui::RectTransform>();
    pieceRect.setAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
    pieceRect.setSizeDelta(engine::Vec2(18.0f + 10.0f * spread(i, 1), 30.0f + 12.0f * spread(i, 2)));
    auto& image = piece.addComponent<engine::ui::Image>();
    image.setRaycastTarget(false);
    image.setColor(kConfettiColours[static_cast<std::size_t>(i) % kConfettiColours.size()]);
    Transform& t = piece.transform();
    t.setPosition(origin);
    t.setLocalScale(Vec3(0.0f));
    // Out in a fan, mostly upwards, then falling past where it started.
    const float angle = 3.14159265f * (0.08f + 0.84f * spread(i, 3));
    const float reach = unit * (0.25f + 0.35f * spread(i, 4));
    const Vec3 out(std::cos(angle) * reach, std::sin(angle) * reach * 0.8f - unit * 0.25f * spread(i, 5), 0.0f);
    VorlanTools::Scale(t, Vec3(0.0f), Vec3(1.0f), 0.12f, delay, Easing::EaseOutQuad);
    VorlanTools::PositionAdd(t, out, ResultReveal::kConfettiLife, delay, std::nullopt, Easing::EaseOutCubic);
    VorlanTools::LocalEuler(t, Vec3(0.0f), Vec3(0.0f, 0.0f, 360.0f * (spread(i, 6) - 0.5f) * 3.0f),
                            ResultReveal::kConfettiLife, delay);
    VorlanTools::ScaleTo0(t, 0.35f, delay + ResultReveal::kConfettiLife - 0.35f);
    world.destroy(&piece, delay + ResultReveal::kConfettiLife + 0.05f);
  }
}

}  // namespace

namespace ResultReveal {

void Play(SceneObject& screen, float delay, bool confetti) {
  Transform& root = screen.transform();
  if (auto* backing = screen.getComponent<engine::ui::Image>()) {
    const engine::Color dim = backing->color();
    backing->setColor(engine::Color{dim.r, dim.g, dim.b, 0.0f});
    VorlanTools::ColorImageUI(root, engine::Color{dim.r, dim.g, dim.b, 0.0f}, dim, kDimTime, delay);
  }
  // The whole screen pops, not its children one by one: a child's own looping tween (a button's pulse) keeps its
  // own scale, taken when the screen was shown.
  if (confetti) burst(screen, delay + kPopTime * 0.5f);  // measured while the screen still has its size
  const Vec3 rest = root.localScale();
  root.setLocalScale(Vec3(0.0f));
  VorlanTools::Scale(root, Vec3(0.0f), rest, kPopTime, delay, Easing::EaseOutBack);
}

}  // namespace ResultReveal

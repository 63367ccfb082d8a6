#include "game/progression/UnlockScript.hpp"

#include <cmath>
#include <string>

#include "engine/log/log.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/tween/VorlanTools.hpp"

using VorlanLibrary::Core::VorlanTools;

namespace {

// The last level the panel has something to show for.
constexpr int kLastUnlockLevel = 5;

}  // namespace

std::string UnlockScript::percentText(float fill) {
  // Single precision, as the fill is; std::round takes halves away from zero.
  return std::to_string(static_cast<long>(std::round(fill * 100.0f))) + "%";
}

void UnlockScript::onCreate() {
  lvl = engine::Preferences::getInt(PreferenceKeys::Lvl, 0) - 1;
  if (lvl > kLastUnlockLevel) {
    // Hidden for good: nothing to show, so nothing is written either.
    sceneObject().setActive(false);
    return;
  }
  percentage->setText("0%");
  switch (lvl) {
    case 1: showSprite(0); break;
    case 2: showSprite(1); break;
    case 3:
      showSprite(1);
      percentage->setText("50%");
      imageColor->setFillAmount(0.5f);
      isFull = true;
      break;
    case 4: showSprite(2); break;
    case 5:
      showSprite(2);
      percentage->setText("50%");
      imageColor->setFillAmount(0.5f);
      isFull = true;
      break;
    default: break;
  }
}

void UnlockScript::onStart() { startRoutine(unlocking()); }

void UnlockScript::showSprite(std::size_t index) {
  if (index >= weaponsSprite.size()) {
    engine::log::error("UnlockScript on '" + sceneObject().name() + "': no weapon sprite " + std::to_string(index) +
                       " (" + std::to_string(weaponsSprite.size()) + " authored)");
    return;
  }
  imageBlack->setSprite(weaponsSprite[index]);
  imageColor->setSprite(weaponsSprite[index]);
}

engine::Routine UnlockScript::unlocking() {
  const float endValue = (isFull || lvl == 1) ? 1.0f : 0.5f;
  co_await engine::waitSeconds(0.5f);

  // The value tween runs on the library's host and may outlive this panel, so it holds the image weakly.
  const engine::Ref<engine::ui::Image> bar = imageColor;
  VorlanTools::Interp(
      [bar](float value) {
        if (engine::ui::Image* image = bar.get()) image->setFillAmount(value);
      },
      bar->fillAmount(), endValue, 1.0f);

  // Single precision on purpose: the float countdown gives 91 passes where exact decimals would give 90.
  float time = 1.0f;
  for (;;) {
    if (!(static_cast<double>(time) > 0.1)) co_return;
    time -= 0.01f;
    percentage->setText(percentText(imageColor->fillAmount()));
    co_await engine::waitSeconds(0.01f);
    if (imageColor->fillAmount() >= kUnlockedFill) {
      unlockedText->setActive(true);
      co_await engine::nextFrame();
    }
  }
}

void game::detail::registerUnlockScriptTypes(engine::TypeRegistry& registry) {
  engine::registerType<UnlockScript>(registry, "UnlockScript", [](auto& t) {
    t.field("weaponsSprite", &UnlockScript::weaponsSprite);
    t.field("imageBlack", &UnlockScript::imageBlack);
    t.field("imageColor", &UnlockScript::imageColor);
    t.field("percentage", &UnlockScript::percentage);
    t.field("unlockedText", &UnlockScript::unlockedText);
    t.field("isFull", &UnlockScript::isFull);
    t.field("lvl", &UnlockScript::lvl);
  });
}

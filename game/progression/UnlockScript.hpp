#pragma once
// UnlockScript: the panel that shows how far the next weapon is unlocked. Two copies of the weapon's picture, a
// dark one behind and a coloured one in front whose fill amount (0 to 1) is the progress, and a percentage label.
//
// Three weapons over the first five levels: the first takes one level, the second and third two levels each (50 %
// per level). Set up once, on creation, from `lvl` = stored "Lvl" - 1 (the level just won when the panel is made
// after a win; absent "Lvl" reads as 0):
//   lvl 1: weaponsSprite[0], fills from the authored fill to 1            notice shown
//   lvl 2: weaponsSprite[1], authored fill to 0.5
//   lvl 3: weaponsSprite[1], starts at "50%" and fill 0.5, fills to 1     notice shown   (isFull)
//   lvl 4: weaponsSprite[2], authored fill to 0.5
//   lvl 5: weaponsSprite[2], starts at "50%" and fill 0.5, fills to 1     notice shown   (isFull)
//   lvl 0 or less: sprites as authored, authored fill to 0.5;  lvl above 5: the panel hides itself.
// Both pictures get the same sprite; the label starts at "0%" unless the row says "50%".
//
// Animation, from the first frame: 0.5 s of game time, then the fill runs linearly over 1 s (a value tween of the
// tween library) while a loop relabels the progress: 91 passes (a single-precision countdown from 1 by 0.01 while
// above 0.1), each writing round(fill x 100) + "%" (halves away from zero) and then waiting 0.01 s, which lasts a
// whole frame at game frame rates. From the first pass that sees the fill at 0.9 or more, the unlocked notice is
// shown and the pass waits one frame more. So the labels outlast the fill and end on its final value.
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "engine/ui/sprite.hpp"

namespace engine {
class SceneObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class UnlockScript : public engine::Component {
 public:
  // ---- Authored ----
  // At least three: the weapons in unlock order.
  std::vector<engine::ui::Sprite> weaponsSprite;
  engine::Ref<engine::ui::Image> imageBlack;
  engine::Ref<engine::ui::Image> imageColor;
  engine::Ref<engine::ui::Text> percentage;
  // Authored hidden; shown when the coloured picture is nearly full.
  engine::Ref<engine::SceneObject> unlockedText;

  // ---- Set on creation ----
  // This showing completes the weapon (fills to 1).
  bool isFull = false;
  int lvl = 0;

  // The fill amount at which the weapon counts as unlocked for the notice.
  static constexpr float kUnlockedFill = 0.9f;

  void onCreate() override;
  void onStart() override;

  // The label for a fill amount in 0..1: "0%" to "100%".
  static std::string percentText(float fill);

 private:
  engine::Routine unlocking();
  void showSprite(std::size_t index);
};

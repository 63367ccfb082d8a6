#pragma once
// LevelLabel: writes the number of the level being played into a text label, through a format whose "{}" stands
// for the number ("LEVEL {}", "LEVEL {} COMPLETE!"). The format is English and is shown translated (catalogue.hpp).
//
// The number is the boss fight's `lvl` when the scene has a BossModeScript that has read its progress, else the
// stored "Lvl" (1 when absent). A won fight stores the next number before its result screen opens, so the fight's
// own value is the one that names the level just played. The label is rewritten whenever the object is enabled
// and before the first frame.
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine::ui {
class Text;
}

class LevelLabel : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> label;
  std::string format = "LEVEL {}";

  void onEnable() override;
  void onStart() override;

  // The level number shown now.
  int level() const;
  // The format with its first "{}" replaced by the number (the format unchanged when it has none).
  static std::string formatted(const std::string& format, int level);

 private:
  void refresh();
};

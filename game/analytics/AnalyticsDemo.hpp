#pragma once
// AnalyticsDemo: the template's test panel for the analytics facade. Its buttons call StartGame and FinishGame;
// it keeps its own level number under "level" (1 on first use, plus one per won demo level) and shows it.
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/text.hpp"

class AnalyticsDemo : public engine::Component {
 public:
  // The panel's buttons (authored; the code does not use them).
  engine::Ref<engine::SceneObject> StartButton;
  engine::Ref<engine::SceneObject> WinButton;
  engine::Ref<engine::SceneObject> FailButton;
  // Authored: the label that shows the level (nothing is shown while it is unset).
  engine::Ref<engine::ui::Text> LevelText;

  void onStart() override;

  // "Level " followed by the level number.
  void RefreshLevel();
  void StartGame();
  void FinishGame(bool win);

  int levelShown() const { return level; }

 private:
  int level = 0;
};

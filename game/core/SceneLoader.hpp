#pragma once
// SceneLoader: placed in the start-up scene (build index 0); keeps its scene object alive and, at its first
// frame, loads the game scene (build index 1) in place of the loaded scenes. Its object then lives on idle.
#include "engine/scene/component.hpp"

class SceneLoader : public engine::Component {
 public:
  static constexpr int kGameSceneBuildIndex = 1;

  void onCreate() override;
  void onStart() override;
};

#pragma once
// CoinFountain: the pooling demo. Coins come out of a nozzle at a steady rate, each one taken from PoolManager's
// pool, fly on a ballistic arc and go back to the pool when they land, so no coin is made or destroyed during play.
// The fountain's tuning (a FountainSettings asset) is saved, loaded and deleted through IOManager.
//
// Keys (and the on-screen buttons, for touch): 1 or S saves, 2 or Enter loads, 3 or D deletes the save;
// Up/Down change the rate, Left/Right the coins' colour, Space throws a burst of 25 coins. What happened is shown
// in the feedback line for a few seconds; the status line counts the pool's objects.
#include <string>
#include <vector>

#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/text.hpp"
#include "game/pooling/FountainSettings.hpp"
#include "game/pooling/ePoolItem.hpp"

class CoinFountain : public engine::Component {
 public:
  void onStart() override;
  void onUpdate() override;

  // The actions of the keys and buttons.
  void SaveSettings();
  void LoadSettings();
  void DeleteSave();
  void FasterRate();
  void SlowerRate();
  void NextLook();
  void PreviousLook();
  void Burst();

  // What the demo counts (tests and the status line).
  int spawned() const { return m_Spawned; }
  int recycled() const { return m_Recycled; }
  int inFlight() const { return static_cast<int>(m_Flying.size()); }

  // Authored.
  engine::Ref<FountainSettings> settings;
  ePoolItem kind = ePoolItem::Item;
  engine::Ref<engine::Transform> nozzle;
  float groundHeight = 0.0f;
  float gravity = 12.0f;
  std::string saveName = "FountainSettings";
  engine::Ref<engine::ui::Text> feedbackText;
  engine::Ref<engine::ui::Text> statusText;
  engine::Ref<engine::ui::Text> settingsText;

 private:
  struct Flying {
    engine::Ref<engine::SceneObject> coin;
    engine::Vec3 velocity{0.0f};
    float spin = 0.0f;  // degrees per second about the coin's own up axis
  };

  void SpawnOne();
  void Fly(float dt);
  void ApplyLook(engine::SceneObject& coin) const;
  void ChangeLook(int step);
  void Show(const std::string& message, bool good);
  void RefreshTexts();

  std::vector<Flying> m_Flying;
  float m_SpawnCredit = 0.0f;
  float m_FeedbackLeft = 0.0f;
  int m_Spawned = 0;
  int m_Recycled = 0;
};

#pragma once
// StorageManager: typed access to the template's persisted values. Every property reads or writes the
// preference store at the moment it is used (no cache), so every reader sees every write and nothing is lost
// with the manager's scene object. Booleans are stored as 1 or 0 and read true only for exactly 1; the two
// switches read true while their key is absent. Main thread only.
#include "engine/scene/event.hpp"
#include "game/core/Singleton.hpp"

// A change of the money value: the new amount.
using CoinsAmountChangedEvent = void(float i_CoinsAmount);

class StorageManager : public Singleton<StorageManager> {
 public:
  // After every write of PlayerMoney (even of an unchanged value). Static: survives scene loads.
  static inline engine::Event<float> OnMoneyAmountChanged;

  // "CurrentLevel", 0 when absent. Setting it also raises HighScoreLevel when that is lower.
  int CurrentLevel() const;
  void setCurrentLevel(int level);
  // "HighScoreLevel", 0 when absent. Set as given, even lower.
  int HighScoreLevel() const;
  void setHighScoreLevel(int level);
  // "PlayerMoney" (float), 0 when absent. Setting it raises OnMoneyAmountChanged with the value.
  float PlayerMoney() const;
  void setPlayerMoney(float amount);
  void MoneyAmountChanged(float i_Amount);
  // "_HapticsOn" and "_SoundOn".
  bool HapticsOn() const;
  void setHapticsOn(bool on);
  bool SoundOn() const;
  void setSoundOn(bool on);
};

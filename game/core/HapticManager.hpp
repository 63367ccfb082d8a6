#pragma once
// HapticManager: plays a haptic pattern by type through the platform's haptics service, while the player's
// haptics switch (StorageManager::HapticsOn, the stored "_HapticsOn") is on. The switch is read at every call.
// A value outside the seven types does nothing. Main thread only.
#include "game/core/HapticTypes.hpp"
#include "game/core/Singleton.hpp"

class HapticManager : public Singleton<HapticManager> {
 public:
  static void Haptic(HapticTypes i_Haptic);
};

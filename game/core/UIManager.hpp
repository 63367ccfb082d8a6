#pragma once
// UIManager: the template's UI hub; registered as a singleton ahead of default-order components, no behaviour
// yet.
#include "game/core/MonoSingleton.hpp"

class UIManager : public VorlanLibrary::Core::MonoSingleton<UIManager> {
 public:
  static constexpr int kHookOrder = -45;
};

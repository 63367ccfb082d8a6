#pragma once
// SingletonBase<T>: the component root of the scene singletons. Its on-creation hook does nothing; Singleton<T>
// replaces it with the registration step.
#include "engine/scene/component.hpp"

template <class T>
class SingletonBase : public engine::Component {
 public:
  void onCreate() override {}
};

#pragma once
// MonoSingleton<T>: the minimal singleton. The component registers itself when it is created (the most recent
// creation wins; there is no duplicate check) and then runs Init(). Instance() never searches and never creates:
// read before any registration, or after the instance was destroyed, it logs "<type name> is NULL" as an error
// and returns nullptr. The slot is a weak handle, so a destroyed instance reads as absent. Main thread only.
#include <string>

#include "engine/log/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/type_of.hpp"

namespace VorlanLibrary::Core {  // NOLINT(readability-identifier-naming)

template <class T>
class MonoSingleton : public engine::Component {
 public:
  static T* Instance() {
    if (!_instance.alive()) engine::log::error(engine::typeOf<T>().name + " is NULL");
    return _instance.get();
  }

  void onCreate() override {
    _instance = static_cast<T*>(this);
    Init();
  }

 protected:
  MonoSingleton() = default;
  // Start-up work of the concrete class, run by the on-creation hook.
  virtual void Init() {}

 private:
  static inline engine::Ref<T> _instance;  // NOLINT(readability-identifier-naming)
};

}  // namespace VorlanLibrary::Core

#pragma once
// Singleton<T>: a manager component that exists once and is reached from anywhere through T::Instance().
//
//   class StorageManager : public Singleton<StorageManager> { ... };
//   StorageManager::Instance()->PlayerMoney();
//
// Lookup rules (Instance()):
// - a live registered instance is returned as is, silently;
// - otherwise the live scenes are searched for an active T (creation order); a find is logged only when that
//   instance has IsSingletonLogsEnabled set;
// - otherwise a scene object "[Singleton] <type name>" is created with a T on it, and that is always logged.
//   Once the application is quitting nothing is created: a warning is logged and nullptr returned.
// Registration (on-creation hook): the first T to register wins; any later T destroys its whole scene object
// (deferred, like every destroy) and skips OnAwakeEvent. With DontDestroyLoad authored, the winner moves to the
// root and survives scene loads.
//
// The instance slot is a weak handle: once the instance is destroyed (with its scene, typically) the slot reads
// as empty and the next read searches again. Concrete classes put their creation work in OnAwakeEvent(), not in
// onCreate(), which would replace the registration (ScoreManager does exactly that on purpose).
// Main thread only.
#include <string>
#include <type_traits>

#include "engine/log/log.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/type_of.hpp"
#include "engine/scene/world.hpp"
#include "game/core/ISingelton.hpp"
#include "game/core/SingletonBase.hpp"

template <class T>
class Singleton : public SingletonBase<Singleton<T>>, public ISingelton {
 public:
  // The instance, found or created on demand; nullptr only while the application is quitting.
  static T* Instance() {
    if (T* registered = s_Instance.get()) return registered;
    engine::World& world = engine::World::require();
    T* found = world.findObjectOfType<T>();
    s_Instance = found;
    if (found) {
      if (found->IsSingletonLogsEnabled()) {
        engine::log::info("[Singleton] Found instance of '" + typeName() + "': " + found->sceneObject().name());
      }
      return found;
    }
    watchQuitNotice();
    if (applicationIsQuitting) {
      engine::log::warning("[Singleton] IsQuitting Instance '" + typeName() + "' is null, returning.");
      return nullptr;
    }
    engine::SceneObject& object = world.createObject();
    T& created = object.addComponent<T>();
    s_Instance = &created;
    object.setName("[Singleton] " + typeName());
    engine::log::info("[Singleton] An instance of '" + typeName() + "' was created: " + object.describe());
    return &created;
  }

  // True when no live instance is registered. Never searches or creates.
  static bool IsInstanceNull() { return !s_Instance.alive(); }

  bool IsSingletonLogsEnabled() const override { return m_IsSingletonLogsEnabled; }
  void setIsSingletonLogsEnabled(bool enabled) override { m_IsSingletonLogsEnabled = enabled; }

  // Registration; see the header comment.
  void onCreate() override {
    watchQuitNotice();
    if (!s_Instance.alive()) {
      s_Instance = this->template getComponent<T>();
    } else if (s_Instance.get() != static_cast<T*>(this)) {
      this->world().destroy(&this->sceneObject());
      return;
    }
    if (DontDestroyLoad) setDontDestroyOnLoad();
    OnAwakeEvent();
  }

  // Authored: keep the instance's scene object alive across scene loads.
  bool DontDestroyLoad = false;

  // Registers the authored fields of the base; call from the concrete type's registration.
  template <class Builder>
  static void describeSingletonFields(Builder& type) {
    type.field("DontDestroyLoad", &Singleton::DontDestroyLoad);
    type.field("m_IsSingletonLogsEnabled", &Singleton::m_IsSingletonLogsEnabled);
  }

 protected:
  Singleton() = default;

  // Creation work of the surviving instance (runs at the end of its registration).
  virtual void OnAwakeEvent() {}

  // Detaches the scene object to the root, keeping its world pose, and keeps it across scene loads.
  void setDontDestroyOnLoad() {
    DontDestroyLoad = true;
    if (this->transform().parent()) this->transform().setParent(nullptr, true);
    this->world().keepAlive(this->sceneObject());
  }

  // Set once the application has announced that it quits; from then on Instance() never creates.
  static inline bool applicationIsQuitting = false;

 private:
  static std::string typeName() { return engine::typeOf<T>().name; }

  // The quit notice is subscribed again on every slow path, because a host (or a test) may reset the
  // application's notices; the owner token keeps it to one subscription per class.
  static void watchQuitNotice() {
    engine::Event<>& notice = engine::Application::quitNotice();
    notice.removeAllOf(&applicationIsQuitting);
    notice.add(&applicationIsQuitting, [] { applicationIsQuitting = true; });
    if (engine::Application::isQuitting()) applicationIsQuitting = true;
  }

  static inline engine::Ref<T> s_Instance;
  bool m_IsSingletonLogsEnabled = false;
};

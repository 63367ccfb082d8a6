#include "game/vorlan/tween/CoroutineInstance.hpp"

#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/type_registration.hpp"

namespace VorlanLibrary::Core {

engine::Ref<CoroutineInstance> CoroutineInstance::_instance;

CoroutineInstance& CoroutineInstance::Instance() {
  engine::World& world = engine::World::require();
  // A host of an earlier world (tests make one per test) reads as absent once that world is gone; a host of
  // another live world is not ours either.
  if (CoroutineInstance* host = _instance.get(); host && &host->world() == &world) return *host;
  engine::SceneObject& object = world.createObject(kObjectName);
  // onCreate runs inside addComponent and stores the new host.
  CoroutineInstance& host = object.addComponent<CoroutineInstance>();
  host.hideInHierarchy = true;
  _instance = &host;
  return host;
}

void CoroutineInstance::StopOne(const engine::RoutineHandle& handle) {
  if (!handle.running()) return;
  Instance().stopRoutine(handle);
}

void CoroutineInstance::StopAll() { Instance().stopAllRoutines(); }

void CoroutineInstance::onCreate() { _instance = this; }

}  // namespace VorlanLibrary::Core

void game::detail::registerCoroutineInstanceTypes(engine::TypeRegistry& registry) {
  engine::registerType<VorlanLibrary::Core::CoroutineInstance>(registry, "VorlanLibrary.Core.CoroutineInstance");
}

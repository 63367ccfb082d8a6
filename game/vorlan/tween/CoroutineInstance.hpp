#pragma once
// The one hidden component that hosts the step routines of every running operation of the tween library.
//
// It lives on a scene object named "Coroutine Manager" in the active scene, made on demand by the first call that
// needs it, and dies with that scene: it is not kept across scene loads. Destroying it stops every operation
// running on it, without their callbacks; the next call makes a new one.
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core {  // NOLINT(readability-identifier-naming)

class CoroutineInstance : public engine::Component {
 public:
  static constexpr const char* kObjectName = "Coroutine Manager";

  // The host of the current world, created first if there is none (never made, or destroyed with its scene).
  static CoroutineInstance& Instance();
  // Stops one routine started on the host: the target keeps the last value written and no callback runs.
  // A finished routine or a null handle is left alone.
  static void StopOne(const engine::RoutineHandle& handle);
  // Stops every routine on the host, that is every running operation of the library.
  static void StopAll();

  // Keeps the host out of hierarchy listings (editors, debug dumps): it is the library's plumbing.
  bool hideInHierarchy = true;

  void onCreate() override;

 private:
  static engine::Ref<CoroutineInstance> _instance;  // NOLINT(readability-identifier-naming)
};

}  // namespace VorlanLibrary::Core

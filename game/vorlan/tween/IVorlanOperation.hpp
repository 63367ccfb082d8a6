#pragma once
// What every operation offers the facade: a step routine bound to the operation, ready to start on the host.
#include <memory>

#include "engine/scene/routine.hpp"

// The framework keeps its own namespace names, outside the engine naming rules.
namespace VorlanLibrary::Core {  // NOLINT(readability-identifier-naming)

// Operations are shared objects: the routine that Execute() returns holds the operation, and is its only owner
// once the facade has started it. So an operation must be made with std::make_shared before Execute() is called
// (Execute() on an operation that no shared_ptr holds throws std::bad_weak_ptr).
class IVorlanOperation : public std::enable_shared_from_this<IVorlanOperation> {
 public:
  virtual ~IVorlanOperation() = default;
  // A new step routine, not yet started: nothing runs until a component starts it. Each call makes a fresh one.
  virtual engine::Routine Execute() = 0;

 protected:
  IVorlanOperation() = default;
  IVorlanOperation(const IVorlanOperation&) = default;
  IVorlanOperation& operator=(const IVorlanOperation&) = default;
};

}  // namespace VorlanLibrary::Core

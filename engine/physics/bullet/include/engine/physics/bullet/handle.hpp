#pragma once
// Handles to what a physics world owns: bodies, characters, vehicles.
// A handle is a slot index plus the slot's generation. Generation 0 is never issued, so a value-initialised handle
// is "none"; destroying the target bumps the slot's generation, so an old handle is detected as stale instead of
// reaching whatever reuses the slot.
#include <cstdint>

namespace engine::physics {

template <typename Tag>
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  // True for any issued handle, stale or not; PhysicsWorld::isValid says whether it still refers to something.
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(const Handle&, const Handle&) = default;
};

struct BodyTag;
struct CharacterTag;
struct VehicleTag;
using BodyHandle = Handle<BodyTag>;
using CharacterHandle = Handle<CharacterTag>;
using VehicleHandle = Handle<VehicleTag>;

}  // namespace engine::physics

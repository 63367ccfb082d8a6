#pragma once
// Handles to what a physics world owns: bodies, characters, vehicles (engine/core/handle.hpp). A handle stays safe
// to keep after its target is destroyed: PhysicsWorld::isValid and every call taking it see it as stale.
#include "engine/core/handle.hpp"

namespace engine::physics {

struct BodyTag;
struct CharacterTag;
struct VehicleTag;
using BodyHandle = Handle<BodyTag>;
using CharacterHandle = Handle<CharacterTag>;
using VehicleHandle = Handle<VehicleTag>;

}  // namespace engine::physics

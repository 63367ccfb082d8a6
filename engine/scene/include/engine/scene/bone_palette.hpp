#pragma once
// Bones that are not scene objects: a component holding a small palette of bone poses (a rigid-part skinned mesh)
// implements this, and an animator above it writes the poses in place, with no transform per bone to mark dirty.
// A pose is local to the component's own transform, like the local pose of a child transform.
#include <span>
#include <string_view>

#include "engine/math/types.hpp"

namespace engine {

struct BonePose {
  Quat rotation = identityQuat();
  Vec3 position{0.0f};
};

class BonePalette {
 public:
  // The slot of a bone by name, or -1.
  virtual int boneIndex(std::string_view name) const = 0;
  // The pose clips are added to.
  virtual BonePose restPose(int index) const = 0;
  // The current poses, one per bone; valid until the palette's bones are changed.
  virtual std::span<BonePose> bonePoses() = 0;

 protected:
  ~BonePalette() = default;
};

}  // namespace engine

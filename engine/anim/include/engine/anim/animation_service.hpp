#pragma once
// AnimationService: the frame service that advances every active and enabled Animator once per frame, in the
// animation phase, with the frame's game time (so the time scale applies and a paused game holds its poses).
//
// One per World, owned by it (world.service<AnimationService>(), made on first use: a host makes it up front so
// that it animates after navigation). Animators join it while active and enabled, in that order, and leave it
// when disabled or destroyed.
#include <cstddef>
#include <vector>

#include "engine/scene/object.hpp"
#include "engine/scene/world.hpp"

namespace engine::anim {

class Animator;

class AnimationService : public FrameService {
 public:
  // The service of that world, or nullptr.
  static AnimationService* of(const World& world) { return world.findService<AnimationService>(); }

  void animate(float frameTime) override;
  std::size_t animatorCount() const { return animators_.size() - holes_; }

  // Animators call these from their enable and disable hooks. Both take constant time (amortised).
  void add(Animator& animator);
  void remove(Animator& animator);

 private:
  void compact();

  std::vector<Ref<Animator>> animators_;  // join order; removed ones leave a null hole until the next compaction
  // The same animators as plain pointers (null for a hole), which the walk reads: an animator leaves both lists
  // when it is disabled or destroyed (before its Ref reads as dead), so a pointer here is never stale.
  std::vector<Animator*> prefetch_;
  std::size_t holes_ = 0;
};

}  // namespace engine::anim

#include "engine/anim/animation_service.hpp"

#include "engine/anim/animator.hpp"

namespace engine::anim {

void AnimationService::animate(float frameTime) {
  compact();
  // Posing calls no hooks, so the list cannot change during the walk.
  for (const Ref<Animator>& animator : animators_) {
    if (Animator* a = animator.get()) a->update(frameTime);
  }
}

void AnimationService::add(Animator& animator) {
  if (animator.serviceSlot_ >= 0) return;
  animator.serviceSlot_ = static_cast<int>(animators_.size());
  animators_.emplace_back(&animator);
}

void AnimationService::remove(Animator& animator) {
  const int slot = animator.serviceSlot_;
  if (slot < 0) return;
  animator.serviceSlot_ = -1;
  // A hole now, closed by the next compaction: removing a whole crowd stays linear and the join order is kept.
  animators_[static_cast<std::size_t>(slot)] = nullptr;
  ++holes_;
  if (holes_ * 2 > animators_.size()) compact();
}

void AnimationService::compact() {
  if (holes_ == 0) return;
  std::size_t kept = 0;
  for (Ref<Animator>& ref : animators_) {
    Animator* a = ref.get();
    if (!a) continue;
    a->serviceSlot_ = static_cast<int>(kept);
    animators_[kept++] = std::move(ref);
  }
  animators_.resize(kept);
  holes_ = 0;
}

}  // namespace engine::anim

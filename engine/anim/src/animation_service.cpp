#include "engine/anim/animation_service.hpp"

#include "engine/anim/animator.hpp"

namespace engine::anim {

void AnimationService::animate(float frameTime) {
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
  // Order-preserving, so animators keep their join order: a few thousand pointers at most.
  animators_.erase(animators_.begin() + slot);
  for (std::size_t i = static_cast<std::size_t>(slot); i < animators_.size(); ++i) {
    if (Animator* a = animators_[i].get()) a->serviceSlot_ = static_cast<int>(i);
  }
}

}  // namespace engine::anim

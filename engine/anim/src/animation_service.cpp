#include "engine/anim/animation_service.hpp"

#include "engine/anim/animator.hpp"

namespace engine::anim {

namespace {
// A large crowd's animators and what they pose are scattered over the heap, and posing one is quick next to
// fetching it from memory: the walk asks for the animators a few places ahead, and for what each of them writes
// a little later, so the fetches overlap instead of following one another.
constexpr std::size_t kFetchAnimatorAhead = 8;
constexpr std::size_t kFetchTargetsAhead = 4;
// Below this many animators what they touch stays in the caches from frame to frame, and the hints only cost
// (a small level; a big crowd at about a thousand humans already gains from them).
constexpr std::size_t kFetchFromCount = 512;
}  // namespace

void AnimationService::animate(float frameTime) {
  compact();
  // Posing calls no hooks, so the list cannot change during the walk.
  const std::size_t count = animators_.size();
  const bool fetch = count >= kFetchFromCount;
  for (std::size_t i = 0; i < count; ++i) {
    if (fetch && i + kFetchAnimatorAhead < count) {
      if (const Animator* ahead = prefetch_[i + kFetchAnimatorAhead]) ahead->prefetchSelf();
    }
    if (fetch && i + kFetchTargetsAhead < count) {
      if (const Animator* ahead = prefetch_[i + kFetchTargetsAhead]) ahead->prefetchTargets();
    }
    // The plain pointer, not the Ref: it is null exactly when the Ref is (see remove()), and reading it spares each
    // animator a fetch of its liveness from elsewhere in memory.
    if (Animator* a = prefetch_[i]) a->update(frameTime);
  }
}

void AnimationService::add(Animator& animator) {
  if (animator.serviceSlot_ >= 0) return;
  animator.serviceSlot_ = static_cast<int>(animators_.size());
  animators_.emplace_back(&animator);
  prefetch_.push_back(&animator);
}

void AnimationService::remove(Animator& animator) {
  const int slot = animator.serviceSlot_;
  if (slot < 0) return;
  animator.serviceSlot_ = -1;
  // A hole now, closed by the next compaction: removing a whole crowd stays linear and the join order is kept.
  animators_[static_cast<std::size_t>(slot)] = nullptr;
  prefetch_[static_cast<std::size_t>(slot)] = nullptr;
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
    prefetch_[kept] = a;
    animators_[kept++] = std::move(ref);
  }
  animators_.resize(kept);
  prefetch_.resize(kept);
  holes_ = 0;
}

}  // namespace engine::anim

/*
 * Compiles an animator controller when its runtime form is first asked for, and keeps the result
 * to share with later callers.
 */
#include "engine/anim/controller.hpp"

#include "compiled_controller.hpp"

namespace engine::anim {

AnimatorController::AnimatorController() = default;
AnimatorController::~AnimatorController() = default;

std::shared_ptr<detail::CompiledController> AnimatorController::compiled() {
  if (!compiled_) compiled_ = detail::CompiledController::compile(*this, name());
  return compiled_;
}

}  // namespace engine::anim

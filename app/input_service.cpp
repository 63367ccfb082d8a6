#include "input_service.hpp"

namespace app {
namespace {
InputService*& slot() {
  static InputService* current = nullptr;
  return current;
}
}  // namespace

InputService::InputService() : previous_(slot()) {
  slot() = this;
  PointerSource::install(&pointer_);
}

InputService::~InputService() {
  PointerSource::install(previous_ ? &previous_->pointer_ : nullptr);
  slot() = previous_;
}

InputService* InputService::current() { return slot(); }

}  // namespace app

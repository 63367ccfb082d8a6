/*
 * Forwards the static calls to one shared state that holds the backend and the enabled flag. The
 * backend is never null, because install() puts a no-op one in place of null, so callers need no
 * check.
 */
#include "engine/haptics/haptics.hpp"

#include "engine/haptics/null_haptics.hpp"

namespace engine {

namespace {

struct State {
  std::unique_ptr<HapticsBackend> backend = std::make_unique<NullHapticsBackend>();
  bool enabled = true;
};

// Built on first use, whichever call comes first.
State& state() {
  static State s;
  return s;
}

}  // namespace

void Haptics::install(std::unique_ptr<HapticsBackend> backend) {
  state().backend = backend ? std::move(backend) : std::make_unique<NullHapticsBackend>();
}

void Haptics::play(HapticPattern pattern) {
  if (state().enabled) state().backend->play(pattern);
}

bool Haptics::isSupported() { return state().backend->isSupported(); }
void Haptics::setEnabled(bool enabled) { state().enabled = enabled; }
bool Haptics::enabled() { return state().enabled; }
HapticsBackend& Haptics::backend() { return *state().backend; }

}  // namespace engine

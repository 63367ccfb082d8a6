/*
 * Reports elapsed time from a start point that is captured once, and names the platform.
 */
#include "engine/platform/clock.hpp"

#include <chrono>

namespace engine::platform {

double platformTimeSeconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const char* platformName() { return "desktop"; }

}  // namespace engine::platform

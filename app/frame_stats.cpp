/*
 * Summarises the tick times gathered by FrameTimer and reads the process's peak memory from the
 * system.
 */
#include "frame_stats.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace app {

double peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string FrameTimer::summary() const {
  if (samples_.empty()) return "no frames";
  // Ten frames are dropped only when more than 20 were timed, so at least eleven remain for the
  // percentiles.
  const std::size_t skip = samples_.size() > 20 ? 10 : 0;
  std::vector<double> steady(samples_.begin() + static_cast<std::ptrdiff_t>(skip), samples_.end());
  std::sort(steady.begin(), steady.end());
  const auto at = [&](double q) {
    // The index is cut to a whole number, with no interpolation: for 100 steady frames, q = 0.95
    // gives 94.05 and so index 94.
    return steady[static_cast<std::size_t>(q * static_cast<double>(steady.size() - 1))];
  };
  const double max = *std::max_element(samples_.begin(), samples_.end());
  char line[256];
  std::snprintf(line, sizeof line, "frames %zu: median %.3f ms, p95 %.3f ms, max %.3f ms; peak RSS %.1f MB",
                samples_.size(), at(0.5), at(0.95), max, peakResidentMegabytes());
  return line;
}

}  // namespace app

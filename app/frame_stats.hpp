#pragma once
// Whole-frame timing for --bench: the cost of each World::tick (simulation, plus rendering when a renderer runs),
// summarised as median, 95th percentile and maximum, with the process's peak resident memory.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

class FrameTimer {
 public:
  void begin() { start_ = std::chrono::steady_clock::now(); }
  void end() {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    samples_.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
  }
  std::size_t count() const { return samples_.size(); }
  // "frames 3600: median 0.210 ms, p95 0.305 ms, max 1.920 ms; peak RSS 41.2 MB" (the first frames, which load the
  // scene, are left out of the percentiles but not of the maximum).
  std::string summary() const;

 private:
  std::chrono::steady_clock::time_point start_;
  std::vector<double> samples_;
};

// Peak resident set size of this process in megabytes.
double peakResidentMegabytes();

}  // namespace app

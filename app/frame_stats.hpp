#pragma once
// Whole-frame timing for --bench: the cost of each World::tick (simulation, plus rendering when a renderer runs),
// summarised as median, 95th percentile and maximum, with the process's peak resident memory.
//
// Memory is bounded whatever the run's length: the count and the maximum are exact, the percentiles come from a
// uniform sample of at most kReservoir frame times (reservoir sampling with a generator of its own, so timing never
// touches the game's random numbers). Up to kReservoir frames every frame is kept and the percentiles are exact.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

class FrameTimer {
 public:
  static constexpr std::size_t kReservoir = 8192;
  // The first frames load the scene: left out of the percentiles (not of the maximum) once the run is long enough.
  static constexpr std::size_t kWarmUp = 10;

  void begin() { start_ = std::chrono::steady_clock::now(); }
  void end() { add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count()); }
  // One frame's cost in milliseconds.
  void add(double milliseconds);
  std::uint64_t count() const { return count_; }
  // The p-quantile (0..1) of the kept frame times, ms; 0 without frames.
  double quantile(double q) const;
  double max() const { return max_; }
  // Frame times held for the percentiles: never more than kReservoir.
  std::size_t keptSamples() const { return kept_.size(); }
  // "frames 3600: median 0.210 ms, p95 0.305 ms, max 1.920 ms; peak RSS 41.2 MB".
  std::string summary() const;

 private:
  std::uint64_t nextRandom();

  std::chrono::steady_clock::time_point start_;
  std::uint64_t count_ = 0;
  double max_ = 0.0;
  std::array<double, kWarmUp> warmUp_{};  // the first frames, used when the run is too short to leave them out
  std::vector<double> kept_;              // at most kReservoir
  std::uint64_t seen_ = 0;                // frames offered to the reservoir
  std::uint64_t random_ = 0x9e3779b97f4a7c15ULL;
};

// Peak resident set size of this process in megabytes.
double peakResidentMegabytes();

}  // namespace app

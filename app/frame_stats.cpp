/*
 * Collects frame costs and turns them into one line of text. end() passes the time since begin()
 * to add(), which puts the first ten in warmUp_ and offers later ones to a reservoir of 8192.
 * summary() gets its percentiles from quantile(), which sorts a copy of the kept times.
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

std::uint64_t FrameTimer::nextRandom() {
  // xorshift64*: plenty for picking sample slots.
  random_ ^= random_ >> 12;
  random_ ^= random_ << 25;
  random_ ^= random_ >> 27;
  return random_ * 0x2545f4914f6cdd1dULL;
}

void FrameTimer::add(double milliseconds) {
  max_ = std::max(max_, milliseconds);
  if (count_ < kWarmUp) {
    warmUp_[count_++] = milliseconds;
    return;
  }
  ++count_;
  ++seen_;
  // Once full, the n-th frame offered takes over a slot with chance 8192/n, which keeps the sample
  // uniform.
  if (kept_.size() < kReservoir) {
    kept_.push_back(milliseconds);
  } else if (const std::uint64_t slot = nextRandom() % seen_; slot < kReservoir) {
    kept_[slot] = milliseconds;
  }
}

double FrameTimer::quantile(double q) const {
  std::vector<double> sample = kept_;
  // A short run keeps its loading frames rather than have (almost) nothing to report.
  if (count_ <= 2 * kWarmUp)
    sample.insert(sample.end(), warmUp_.begin(), warmUp_.begin() + std::min<std::uint64_t>(count_, kWarmUp));
  if (sample.empty()) return 0.0;
  std::sort(sample.begin(), sample.end());
  // The position is truncated, not interpolated: with 100 samples, q 0.95 gives 0.95 * 99 = 94.05,
  // so index 94.
  return sample[static_cast<std::size_t>(std::clamp(q, 0.0, 1.0) * static_cast<double>(sample.size() - 1))];
}

std::string FrameTimer::summary() const {
  if (count_ == 0) return "no frames";
  char line[256];
  std::snprintf(line, sizeof line, "frames %llu: median %.3f ms, p95 %.3f ms, max %.3f ms; peak RSS %.1f MB",
                static_cast<unsigned long long>(count_), quantile(0.5), quantile(0.95), max_, peakResidentMegabytes());
  return line;
}

}  // namespace app

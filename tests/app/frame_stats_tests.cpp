// --bench's frame timing: exact while short, a bounded sample when long, the loading frames left out.
#include <gtest/gtest.h>

#include "frame_stats.hpp"

namespace {

TEST(FrameTimer, AShortRunIsExactAndLeavesItsLoadingFramesOutOfThePercentilesButNotTheMaximum) {
  app::FrameTimer timer;
  timer.add(500.0);  // the scene load
  for (int i = 1; i < 100; ++i) timer.add(static_cast<double>(i));
  EXPECT_EQ(timer.count(), 100u);
  EXPECT_EQ(timer.max(), 500.0);
  // Frames 11..100 hold 10..99.
  EXPECT_EQ(timer.quantile(0.0), 10.0);
  EXPECT_EQ(timer.quantile(1.0), 99.0);
  EXPECT_EQ(timer.quantile(0.5), 54.0);
}

TEST(FrameTimer, AMillionFramesKeepABoundedSampleWhosePercentilesStayTrue) {
  app::FrameTimer timer;
  constexpr int kFrames = 1000000;
  // Every value 0..999 evenly, in a scrambled order.
  for (long long i = 0; i < kFrames; ++i) timer.add(static_cast<double>((i * 7919) % 1000));
  EXPECT_EQ(timer.count(), static_cast<std::uint64_t>(kFrames));
  EXPECT_EQ(timer.max(), 999.0);
  EXPECT_LE(timer.keptSamples(), app::FrameTimer::kReservoir);
  EXPECT_NEAR(timer.quantile(0.5), 500.0, 25.0);
  EXPECT_NEAR(timer.quantile(0.95), 950.0, 15.0);
}

}  // namespace

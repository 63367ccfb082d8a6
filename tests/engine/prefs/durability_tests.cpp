// A process killed in the middle of writing loses at most the transaction it was writing: the file reopens
// intact, with every flush the process had finished.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "prefs_test_support.hpp"

namespace engine {
namespace {

using prefs_test::numbered;
using prefs_test::RawDatabase;
using prefs_test::TempFolder;

float frameTime(std::int32_t frame) { return static_cast<float>(frame) * 0.25f; }

// The child: open the store, then each frame write several keys of every kind, flush, and report the frame number.
// It never returns to the test runner: it ends in _exit or is killed.
[[noreturn]] void runFrames(const std::filesystem::path& file, int reportFd) {
  auto store = PreferenceStore::open(file);
  if (!store->isPersistent()) _exit(2);
  char key[32];
  char label[32];
  for (std::int32_t frame = store->getInt("frame") + 1; frame < 1000000; ++frame) {
    std::snprintf(key, sizeof key, "k%d", frame);
    std::snprintf(label, sizeof label, "frame %d", frame);
    store->setInt(key, frame);
    store->setInt("frame", frame);
    store->setFloat("time", frameTime(frame));
    store->setString("label", label);
    if (!store->flush()) _exit(3);
    if (write(reportFd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(4);
  }
  _exit(0);
}

// Reads one frame number, waiting at most a few seconds. False at end of stream or on timeout.
bool readFrame(int fd, std::int32_t& frame) {
  pollfd ready{fd, POLLIN, 0};
  if (poll(&ready, 1, 10000) <= 0) return false;
  return read(fd, &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame);
}

TEST(Durability, EveryReportedFrameSurvivesASigkillDuringWrites) {
  TempFolder folder;
  const std::filesystem::path file = folder / "preferences.sqlite3";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(numbered("seed ", seed));
  std::mt19937 random(seed);
  constexpr int kRounds = 10;

  // All rounds share one file: each child continues where the killed one stopped.
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(numbered("round ", round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      runFrames(file, fds[1]);
    }
    close(fds[1]);

    const int framesBeforeKill = std::uniform_int_distribution<int>(20, 60)(random);
    std::int32_t lastReported = 0;
    for (int i = 0; i < framesBeforeKill; ++i) {
      if (!readFrame(fds[0], lastReported)) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(fds[0]);
        FAIL() << "the child stopped reporting after " << i << " frames";
      }
    }
    // Somewhere inside the next frame or two: while keys are set, inside the transaction, or at its commit.
    usleep(std::uniform_int_distribution<useconds_t>(0, 300)(random));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // Frames reported after our last read still count: the child said they were flushed.
    for (std::int32_t frame = 0; read(fds[0], &frame, sizeof frame) == sizeof frame;) lastReported = frame;
    close(fds[0]);

    {
      RawDatabase raw(file);
      ASSERT_EQ(raw.text("PRAGMA integrity_check"), "ok");
    }
    engine::log::LogCapture log;
    auto store = PreferenceStore::open(file);
    ASSERT_TRUE(store->isPersistent());
    EXPECT_TRUE(log.messages().empty()) << log.messages().front().text;

    const std::int32_t frame = store->getInt("frame");
    EXPECT_GE(frame, lastReported);
    EXPECT_LE(frame, lastReported + 1) << "at most the frame being written when killed";
    // The keys of one flush are all there or all missing.
    EXPECT_EQ(store->getFloat("time"), frameTime(frame));
    EXPECT_EQ(store->getString("label"), numbered("frame ", frame));
    EXPECT_FALSE(store->hasKey(numbered("k", frame + 1)));
    int missing = 0;
    for (std::int32_t j = 1; j <= frame; ++j) missing += store->getInt(numbered("k", j), -1) == j ? 0 : 1;
    EXPECT_EQ(missing, 0) << "of " << frame << " frames";
  }
}

}  // namespace
}  // namespace engine

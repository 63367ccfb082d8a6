/*
 * Runs a seeded, autoplayed level headless and compares its countdown before, during and after a
 * loss of focus. The autoplay driver has to start the level first, since the countdown is only
 * worth comparing once its timer runs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "autoplay.hpp"
#include "command_line.hpp"
#include "engine/scene/time.hpp"
#include "focus_pause.hpp"
#include "game/progression/Timer.hpp"
#include "session.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Keeps the order the driver needs: its input before the world's frame, its bookkeeping after. The
// world ticks even while focus is lost, so a still countdown comes from the pause and not from
// missing frames.
void tick(app::Session& session, app::AutoplayDriver& driver, int frames) {
  for (int i = 0; i < frames; ++i) {
    driver.beforeTick(session.world());
    session.world().tick(kFrame);
    driver.afterTick(session.world(), 1, false);
  }
}

}  // namespace

// Losing the window's focus stops the level's countdown (and everything else on game time) until focus returns.
TEST(FocusPause, LosingFocusStopsTheCountdownUntilFocusReturns) {
  const auto dataDir = std::filesystem::temp_directory_path() / ("tendrils-pause-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  const auto parsed = app::parseCommandLine(
      {"--headless", "--autoplay", "--scene", "Game", "--quiet", "--seed", "3", "--data-dir", dataDir.string()});
  ASSERT_EQ(parsed.error, "");
  {
    app::Session session(parsed.options, kFrame);
    ASSERT_TRUE(session.ok()) << session.error();
    app::AutoplayDriver driver(session.input(), 540, 960, 1);
    Timer* timer = nullptr;
    // The timer is looked up again after each frame and may be null at first; 600 frames at 1/60 s
    // are the ten seconds allowed.
    for (int i = 0; i < 600 && !(timer && timer->isStarted); ++i) {
      tick(session, driver, 1);
      timer = session.world().findObjectOfType<Timer>();
    }
    ASSERT_TRUE(timer && timer->isStarted) << "autoplay should start the level within ten seconds";
    tick(session, driver, 30);
    const int before = timer->timeNumb;

    app::FocusPause pause;
    pause.setFocused(false);
    tick(session, driver, 5 * 60);
    EXPECT_EQ(timer->timeNumb, before) << "five seconds without focus must not count down";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    pause.setFocused(true);
    tick(session, driver, 3 * 60);
    EXPECT_LT(timer->timeNumb, before) << "the countdown runs again once focus is back";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    session.shutdown();
  }
  // Runs after the inner block has destroyed the session, so the folder is no longer in use.
  std::filesystem::remove_all(dataDir);
}

// GameManager: the state setter, the three level calls with their fixed order, start-up, and SceneLoader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/application.hpp"
#include "game/analytics/AnalyticsServices.hpp"
#include "game/analytics/RecordingAnalyticsBackends.hpp"
#include "game/analytics/VorlanAnalytics.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/SceneLoader.hpp"
#include "spine_fixture.hpp"

namespace {

using VorlanLibrary::Core::AnalyticsServices;
using VorlanLibrary::Core::RecordingAnalytics;
using VorlanLibrary::Core::RecordingJournal;
using VorlanLibrary::Core::VorlanAnalytics;

// Records both the four GameManager events and the fake analytics services in one journal, so a
// test can read the order of events and reports from a single list. Each test spawns a manager,
// drives it, and then compares journal entries by position or by count.
class GameFlow : public spinetest::SpineTest {
 protected:
  GameFlow() {
    VorlanAnalytics::resetStatics();
    journal = RecordingAnalytics::installAll();
    // The listeners append to the same call list that the recording analytics write to; with
    // separate lists, the order between an event and a report could not be checked.
    GameManager::OnGameStateChange.add(this, [this] { journal->calls.push_back("stateChange"); });
    GameManager::OnLevelStarted.add(this, [this] { journal->calls.push_back("levelStarted"); });
    GameManager::OnLevelComplete.add(this, [this] { journal->calls.push_back("levelComplete"); });
    GameManager::OnLevelFailed.add(this, [this] { journal->calls.push_back("levelFailed"); });
  }
  ~GameFlow() override {
    AnalyticsServices::reset();
    VorlanAnalytics::resetStatics();
  }

  // The object stays inactive until initGameState is set, because activation starts the manager
  // and start-up reads that field.
  GameManager& spawnManager(GameStates initial = GameStates::Idle) {
    auto& object = inactiveObject("GameManager");
    GameManager& manager = object.addComponent<GameManager>();
    manager.initGameState = initial;
    object.setActive(true);
    return manager;
  }

  // Counts whole entries that are equal to the text, which suits the event names since they carry
  // no arguments.
  int count(const std::string& entry) const {
    int n = 0;
    for (const auto& c : journal->calls) n += c == entry ? 1 : 0;
    return n;
  }
  int countPrefix(const std::string& prefix) const {
    int n = 0;
    // rfind with start position 0 can match only at the beginning, so this is a starts-with test;
    // it lets a report be counted whatever arguments follow its name.
    for (const auto& c : journal->calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }

  // The listeners reach the journal through the captured fixture, so they write to whatever this
  // pointer holds when an event is raised.
  std::shared_ptr<RecordingJournal> journal;
};

TEST_F(GameFlow, SettingTheStateRaisesTheChangeEventOnlyOnARealChange) {
  GameManager& manager = spawnManager();
  struct Case {
    GameStates next;
    // A running total since the fixture was built, not the change caused by this one step.
    int changesAfter;
  };
  // The manager starts in Idle, so the first row sets the state it already has and must stay at 0.
  // The repeated Playing and Reward rows check the same rule later in the sequence, where the
  // total stays at 1 and at 3.
  const Case cases[] = {{GameStates::Idle, 0},   {GameStates::Playing, 1}, {GameStates::Playing, 1},
                        {GameStates::Paused, 2}, {GameStates::Reward, 3},  {GameStates::Reward, 3}};
  for (const Case& c : cases) {
    manager.setGameState(c.next);
    EXPECT_EQ(manager.GameState(), c.next);
    EXPECT_EQ(count("stateChange"), c.changesAfter);
  }
}

// Start-up goes through the same change rule as the setter: entering Idle raises nothing because
// the state is already Idle, while entering Playing raises one event. The second manager also
// takes over as Instance.
TEST_F(GameFlow, StartUpAsksForSixtyFramesAndEntersTheAuthoredState) {
  GameManager& idle = spawnManager();
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(idle.GameState(), GameStates::Idle);
  EXPECT_EQ(count("stateChange"), 0);

  GameManager& playing = spawnManager(GameStates::Playing);
  EXPECT_EQ(playing.GameState(), GameStates::Playing);
  EXPECT_EQ(count("stateChange"), 1);
  EXPECT_EQ(GameManager::Instance(), &playing);
}

// Only the first two entries and the last one are pinned for each call, so further analytics
// reports may sit between them without breaking the test. The journal is cleared between calls so
// that the positions count from each call's own start.
TEST_F(GameFlow, EachLevelCallRaisesTheStateEventThenReportsThenRaisesItsLevelEvent) {
  GameManager& manager = spawnManager();
  manager.StartLevel();
  EXPECT_EQ(journal->calls.front(), "stateChange");
  EXPECT_EQ(journal->calls[1], "game.progression Start 1");
  EXPECT_EQ(journal->calls.back(), "levelStarted");

  journal->calls.clear();
  manager.LevelCompleted();
  EXPECT_EQ(journal->calls.front(), "stateChange");
  EXPECT_EQ(journal->calls[1], "game.progression Complete 1 score=1");
  EXPECT_EQ(journal->calls.back(), "levelComplete");
  EXPECT_EQ(manager.GameState(), GameStates::GameComplete);
  EXPECT_EQ(logs.count("LevelComplete"), 1);

  journal->calls.clear();
  // The level number and score are 2 here although nothing set them: the completion above was
  // reported as level 1 and moved the progress on, so the failure belongs to level 2.
  manager.LevelFailed();
  EXPECT_EQ(journal->calls.front(), "stateChange");
  EXPECT_EQ(journal->calls[1], "game.progression Fail 2 score=2");
  EXPECT_EQ(journal->calls.back(), "levelFailed");
  EXPECT_EQ(manager.GameState(), GameStates::GameOver);
}

TEST_F(GameFlow, FailingTwiceChangesTheStateOnceButReportsAndRaisesTwice) {
  GameManager& manager = spawnManager(GameStates::Playing);
  // Drops the change event that start-up raised on entering Playing; otherwise the count below
  // would be 2.
  journal->calls.clear();
  manager.LevelFailed();
  manager.LevelFailed();
  // The first failure moves Playing to GameOver; the second finds GameOver already set, so only
  // the report and the level event repeat.
  EXPECT_EQ(count("stateChange"), 1);
  EXPECT_EQ(countPrefix("events.log level_finish"), 2);
  EXPECT_EQ(count("levelFailed"), 2);
}

// There is no guard that ends a level after its first result: a completion that follows a failure
// is a real state change and sends a second level_finish report.
TEST_F(GameFlow, CompletingAfterFailingMovesFromGameOverToGameCompleteAndReportsAgain) {
  GameManager& manager = spawnManager(GameStates::Playing);
  manager.LevelFailed();
  manager.LevelCompleted();
  EXPECT_EQ(manager.GameState(), GameStates::GameComplete);
  EXPECT_EQ(count("stateChange"), 3);  // start-up to Playing, then GameOver, then GameComplete
  EXPECT_EQ(countPrefix("events.log level_finish"), 2);
  EXPECT_EQ(count("levelFailed"), 1);
  EXPECT_EQ(count("levelComplete"), 1);
}

// The loader sits in build scene 0 and must bring up build scene 1 by itself. Its own scene is
// replaced on the way, so finding the object afterwards shows that it was kept alive.
TEST_F(GameFlow, SceneLoaderKeepsItselfAliveAndLoadsTheGameSceneAtItsFirstFrame) {
  world.setBuildScenes({
      engine::SceneSource{"Startup",
                          [](engine::World& w, engine::Scene& s, std::string&) {
                            w.createObjectInScene(s, "Loader").addComponent<SceneLoader>();
                            return true;
                          }},
      engine::SceneSource{"Game",
                          [](engine::World& w, engine::Scene& s, std::string&) {
                            w.createObjectInScene(s, "GameRoot");
                            return true;
                          }},
  });
  ASSERT_TRUE(world.loadSceneNow(0));
  // Loading the start scene alone must not pull in the game scene; that waits until frames run.
  EXPECT_EQ(world.find("GameRoot"), nullptr);
  runFrames(2);
  EXPECT_NE(world.find("GameRoot"), nullptr);
  engine::SceneObject* loader = world.find("Loader");
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->keptAlive());
  EXPECT_EQ(world.activeScene()->buildIndex, 1);
}

}  // namespace

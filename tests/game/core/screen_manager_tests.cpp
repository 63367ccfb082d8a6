// ScreenManager and HudManager: screens that follow the game state with real-time delays, and panels by id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/reflect.hpp"
#include "engine/scene/time.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/HudBase.hpp"
#include "game/core/HudManager.hpp"
#include "game/core/ScreenBase.hpp"
#include "game/core/ScreenManager.hpp"
#include "spine_fixture.hpp"

namespace {

// A panel that animates its own opening: HudManager must call the override.
class CountingPanel : public HudBase {
 public:
  // Counts the call before handing over to the base. The base call must stay, because the panel's
  // object is activated there and the Panels test checks both the count and the active flag.
  void OpenScreen() override {
    ++opened;
    HudBase::OpenScreen();
  }
  int opened = 0;
};

// Both fixtures call this in their constructors, before any test adds a CountingPanel. A fixture
// is built per test, so the same registration is repeated with the same name.
void registerTestTypes() { engine::registerType<CountingPanel>(engine::TypeRegistry::global(), "CountingPanel"); }

class Screens : public spinetest::SpineTest {
 protected:
  Screens() { registerTestTypes(); }
  // The initial state is written while the object is still inactive, because activating it runs
  // the creation hooks, and these have to find the field already set.
  GameManager& spawnGame(GameStates initial) {
    auto& object = inactiveObject("GameManager");
    GameManager& game = object.addComponent<GameManager>();
    game.initGameState = initial;
    object.setActive(true);
    return game;
  }

  // A screen root, shown in `state`; starts in the given activity.
  ScreenBase& screen(const std::string& name, GameStates state, bool active) {
    auto& object = inactiveObject(name);
    ScreenBase& s = object.addComponent<ScreenBase>();
    s.ScreenState = state;
    object.setActive(active);
    return s;
  }

  // A manager that controls `screens`, enabled after its fields are set (as a scene load does).
  ScreenManager& spawnManager(const std::vector<ScreenBase*>& screens, const ScreenDelay& delays = {}) {
    auto& object = inactiveObject("Screens");
    ScreenManager& manager = object.addComponent<ScreenManager>();
    for (ScreenBase* s : screens) manager.screens().emplace_back(s);
    manager.screenDelays() = delays;
    object.setActive(true);
    return manager;
  }

  // Reads the object's own active flag and not that of its parents, which is the flag a manager
  // switches when it opens or closes a screen.
  static bool shown(const ScreenBase& s) { return s.sceneObject().activeSelf(); }
  // Ticks in coarse steps until the given time has passed. The small margin absorbs rounding: ten
  // steps of 0.1 add up to slightly less than 1.0, so without it a run of 1.0 s would take an
  // eleventh tick.
  void runSeconds(double seconds, double step = 0.25) {
    for (double t = 0.0; t < seconds - 1e-9; t += step) world.tick(step);
  }
};

TEST_F(Screens, TheNewStatesScreensOpenAfterTheirRealTimeDelayEvenWhileTheGameIsFrozen) {
  GameManager& game = spawnGame(GameStates::Playing);
  ScreenBase& result = screen("Result", GameStates::GameComplete, false);
  ScreenBase& hud = screen("Hud", GameStates::Playing, false);
  ScreenDelay delays;
  // Playing gets no entry, so its screen opens with a delay of zero seconds, while Result has to
  // wait for 1.5 s.
  delays[GameStates::GameComplete] = 1.5f;
  spawnManager({&result, &hud}, delays);

  // The state at enabling is shown at once, but opening always waits for a routine, here of 0 seconds.
  EXPECT_FALSE(shown(hud)) << "a zero delay still opens in a later frame";
  runFrames(1);
  EXPECT_TRUE(shown(hud));
  EXPECT_FALSE(shown(result));

  engine::Time::setTimeScale(0.0f);
  // Game time is sampled after a whole frame at scale zero, so the final comparison covers nothing
  // but frozen frames.
  runFrames(1);
  const float frozenAt = engine::Time::gameTime();
  game.setGameState(GameStates::GameComplete);
  EXPECT_FALSE(shown(hud)) << "closing never waits";
  runSeconds(1.25);
  EXPECT_FALSE(shown(result)) << "1.25 s of real time is short of the delay";
  // Two more ticks of 0.25 s bring the total from 1.25 s to 1.75 s, past the delay of 1.5 s.
  runSeconds(0.5);
  EXPECT_TRUE(shown(result)) << "1.75 s of real time: open, although game time stood still";
  EXPECT_EQ(engine::Time::gameTime(), frozenAt);
  EXPECT_FALSE(shown(hud));
}

TEST_F(Screens, TheManagerFollowsTheStateOnlyWhileEnabledAndShowsTheStateWhenEnabledAgain) {
  GameManager& game = spawnGame(GameStates::Idle);
  ScreenBase& menu = screen("Menu", GameStates::Idle, false);
  // Starts open although the game is Idle, so enabling the manager has a wrong screen to close as
  // well as a right one to open.
  ScreenBase& hud = screen("Hud", GameStates::Playing, true);
  ScreenManager& manager = spawnManager({&menu, &hud});
  EXPECT_EQ(GameManager::OnGameStateChange.size(), 1u);
  EXPECT_FALSE(shown(hud));
  runFrames(1);
  EXPECT_TRUE(shown(menu));

  manager.setEnabled(false);
  EXPECT_TRUE(GameManager::OnGameStateChange.empty()) << "the static event must not keep a disabled manager";
  game.setGameState(GameStates::Playing);
  runFrames(2);
  EXPECT_TRUE(shown(menu)) << "a disabled manager ignores the change";
  EXPECT_FALSE(shown(hud));

  manager.setEnabled(true);
  EXPECT_EQ(GameManager::OnGameStateChange.size(), 1u) << "one subscription per enabling, not one more";
  // Enabling reads the current state again: the menu closes at once for the Playing state missed
  // while disabled, and the hud follows one frame later.
  EXPECT_FALSE(shown(menu));
  runFrames(1);
  EXPECT_TRUE(shown(hud));

  // Every change processes the whole list: the already open screen is opened again through a new routine.
  game.setGameState(GameStates::Paused);
  // Paused matches neither screen and starts no routine, so the single routine counted next comes
  // from the change to Playing.
  game.setGameState(GameStates::Playing);
  EXPECT_EQ(manager.runningRoutineCount(), 1u);
  runFrames(1);
  EXPECT_TRUE(shown(hud));
  EXPECT_EQ(manager.runningRoutineCount(), 0u);
}

// Timeline in seconds: the first opening is requested at 0 and due at 1.0, the second is requested
// at 0.5 and due at 1.5. The checks at 1.25 and 1.75 each fall after one due time, so the two
// openings are seen separately.
TEST_F(Screens, AnOpeningThatIsWaitingIsNeverCancelledByALaterChange) {
  GameManager& game = spawnGame(GameStates::Idle);
  ScreenBase& hud = screen("Hud", GameStates::Playing, false);
  ScreenDelay delays;
  delays[GameStates::Playing] = 1.0f;
  ScreenManager& manager = spawnManager({&hud}, delays);

  game.setGameState(GameStates::Playing);
  runSeconds(0.5);
  game.setGameState(GameStates::GameOver);  // closes the (still closed) hud; the pending opening stays
  game.setGameState(GameStates::Playing);   // a second opening, due 1 s from now
  EXPECT_EQ(manager.runningRoutineCount(), 2u);
  game.setGameState(GameStates::GameOver);
  runSeconds(0.75);
  EXPECT_TRUE(shown(hud)) << "the first opening's delay has passed, whatever the state is now";
  EXPECT_EQ(game.GameState(), GameStates::GameOver);

  // Closes the hud that the first opening showed, so that the next check can be satisfied by
  // nothing but the second opening.
  game.setGameState(GameStates::Idle);
  EXPECT_FALSE(shown(hud));
  runSeconds(0.5);
  EXPECT_TRUE(shown(hud)) << "the second opening lands too";
  EXPECT_EQ(manager.runningRoutineCount(), 0u);
}

TEST_F(Screens, OpeningRoutinesStopWithTheManagersObject) {
  GameManager& game = spawnGame(GameStates::Idle);
  ScreenBase& hud = screen("Hud", GameStates::Playing, false);
  ScreenDelay delays;
  delays[GameStates::Playing] = 0.5f;
  ScreenManager& manager = spawnManager({&hud}, delays);
  game.setGameState(GameStates::Playing);
  // Switches off the whole object while the opening is still pending. The run that follows is
  // twice the delay of 0.5 s, so a surviving routine would have opened the hud.
  manager.sceneObject().setActive(false);
  runSeconds(1.0);
  EXPECT_FALSE(shown(hud));
}

TEST_F(Screens, EmptyListsMissingScreensAndAMissingGameManagerChangeNothing) {
  ScreenBase& hud = screen("Hud", GameStates::Idle, false);
  ScreenManager& manager = spawnManager({&hud});
  // The total of one error together with the one matching message shows that the missing
  // GameManager is the sole error reported.
  EXPECT_EQ(logs.countAt(engine::log::Level::Error), 1) << "the enabling reports that there is no GameManager";
  EXPECT_EQ(logs.count("GameManager is NULL"), 1);
  runFrames(1);
  EXPECT_FALSE(shown(hud));
  // The manager reports Idle, which is also the hud's state, so the hud stays closed for want of a
  // GameManager and not because the states differ.
  EXPECT_EQ(manager.GameState(), GameStates::Idle);

  spawnGame(GameStates::Idle);
  // The manager's list keeps its entry for the destroyed screen. The first update therefore walks
  // over a dead entry and the second over an empty list, and neither may start a routine.
  world.destroyNow(&hud.sceneObject());
  manager.UpdateScreenStates();
  manager.screens().clear();
  manager.UpdateScreenStates();
  EXPECT_EQ(manager.runningRoutineCount(), 0u);
}

class Panels : public spinetest::SpineTest {
 protected:
  Panels() { registerTestTypes(); }
  // Defaults to a plain HudBase; a test names another type to check that calls reach its override.
  // The object stays inactive, so every panel starts closed.
  template <class Panel = HudBase>
  Panel& panel(const std::string& name, eScreens id) {
    auto& object = inactiveObject(name);
    Panel& p = object.addComponent<Panel>();
    p.Screen = id;
    return p;
  }
};

TEST_F(Panels, OpeningAndClosingAnIdReachesEveryPanelWithItAndNoOther) {
  HudBase& shop = panel("Shop", eScreens::Shop);
  CountingPanel& popup = panel<CountingPanel>("Popup", eScreens::Popup);
  HudBase& secondPopup = panel("SecondPopup", eScreens::Popup);
  // Shares the Popup id and is destroyed after it was listed, so opening that id has to skip a
  // dead entry and still reach the two live panels.
  HudBase& gone = panel("Gone", eScreens::Popup);
  HudManager& hud = world.createObject("Hud").addComponent<HudManager>();
  // The braced list needs one common element type, and popup is a CountingPanel, so its pointer
  // must be cast to HudBase for the loop to compile.
  for (HudBase* p : {static_cast<HudBase*>(&shop), static_cast<HudBase*>(&popup), &secondPopup, &gone}) {
    hud.screens().emplace_back(p);
  }
  world.destroyNow(&gone.sceneObject());

  hud.OpenScreen(eScreens::Popup);
  EXPECT_TRUE(popup.sceneObject().activeSelf());
  EXPECT_TRUE(secondPopup.sceneObject().activeSelf());
  EXPECT_FALSE(shop.sceneObject().activeSelf());
  EXPECT_EQ(popup.opened, 1) << "the panel's own OpenScreen runs";

  // Shop opens while both popups are still open, so closing the Popup id afterwards shows that it
  // leaves a panel with another id alone.
  hud.OpenScreen(eScreens::Shop);
  hud.CloseScreen(eScreens::Popup);
  EXPECT_TRUE(shop.sceneObject().activeSelf());
  EXPECT_FALSE(popup.sceneObject().activeSelf());
  EXPECT_FALSE(secondPopup.sceneObject().activeSelf());
}

}  // namespace

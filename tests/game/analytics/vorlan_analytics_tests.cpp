// VorlanAnalytics: the event streams of a level, the other events, and the start-up modes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../core/spine_fixture.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/application.hpp"
#include "engine/ui/text.hpp"
#include "game/analytics/AnalyticsDemo.hpp"
#include "game/analytics/AnalyticsServices.hpp"
#include "game/analytics/RecordingAnalyticsBackends.hpp"
#include "game/analytics/VorlanAnalytics.hpp"

namespace {

using engine::Preferences;
using VorlanLibrary::Core::AdAction;
using VorlanLibrary::Core::AdType;
using VorlanLibrary::Core::AnalyticsServices;
using VorlanLibrary::Core::RecordingAnalytics;
using VorlanLibrary::Core::RecordingJournal;
using VorlanLibrary::Core::TrackingAuthorization;
using VorlanLibrary::Core::VorlanAnalytics;
using Calls = std::vector<std::string>;

constexpr const char* kApiKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

// Recording backends replace the real services, and each recorded service call becomes one line of
// text in a shared journal. The tests can therefore compare both what is sent and the order across
// services.
class Analytics : public spinetest::SpineTest {
 protected:
  Analytics() {
    VorlanAnalytics::resetStatics();
    journal = RecordingAnalytics::installAll();
    // The Startup loader creates nothing and the Game loader creates "GameRoot", so finding that
    // object shows that the game scene is active.
    world.setBuildScenes({
        engine::SceneSource{"Startup", [](engine::World&, engine::Scene&, std::string&) { return true; }},
        engine::SceneSource{"Game",
                            [](engine::World& w, engine::Scene& s, std::string&) {
                              w.createObjectInScene(s, "GameRoot");
                              return true;
                            }},
    });
  }
  ~Analytics() override {
    AnalyticsServices::reset();
    VorlanAnalytics::resetStatics();
    unsetenv("TENDRILS_ATTRIBUTION_API_KEY");
    unsetenv("TENDRILS_SOCIAL_APP_ID");
    unsetenv("TENDRILS_SOCIAL_CLIENT_TOKEN");
  }

  struct Setup {
    bool loadScene = false;
    bool social = false;
    bool attribution = false;
    bool attributionEvents = false;
  };
  // The object stays inactive until the flags are set, so that start-up sees the final choice and
  // not the defaults.
  VorlanAnalytics& spawnFacade(Setup setup) {
    auto& object = inactiveObject("Analytics");
    VorlanAnalytics& facade = object.addComponent<VorlanAnalytics>();
    facade.loadScene = setup.loadScene;
    facade._useSocialService = setup.social;
    facade.useAttribution = setup.attribution;
    facade.useAttributionEvents = setup.attributionEvents;
    object.setActive(true);
    return facade;
  }

  std::shared_ptr<RecordingJournal> journal;
};

TEST_F(Analytics, AWonFirstLevelReportsLevelOneToEveryServiceWithTheWholeSecondsPlayed) {
  spawnFacade({});
  runFrames(1);
  journal->calls.clear();
  VorlanAnalytics::OnLevelStart();
  EXPECT_EQ(Preferences::getInt("level_progress"), 1);
  // The time is cut to whole seconds: 42.9 is reported as 42, where rounding would give 43.
  runFrames(429, 0.1);  // 42.9 s of game time
  VorlanAnalytics::OnLevelComplete(true);

  EXPECT_EQ(journal->calls, (Calls{
                                "game.progression Start 1",
                                "game.design level_start :1",
                                "events.log level_start level=1",
                                "events.send",
                                "game.progression Complete 1 score=1",
                                "game.design level_finished :1",
                                "events.log level_finish level=1 result=win time=42 progress=100%",
                                "events.send",
                            }));
  EXPECT_EQ(logs.count("Start! Level : 1"), 1);
  EXPECT_EQ(logs.count("Win! Level : 1"), 1);
  // The finish events above still carry level 1, so the number moves on after the reporting, both
  // in the preferences and in the static.
  EXPECT_EQ(Preferences::getInt("level_progress"), 2);
  EXPECT_EQ(VorlanAnalytics::level_progress, 2);
}

TEST_F(Analytics, ALostLevelKeepsTheLevelNumberSoTheNextStartReportsItAgain) {
  VorlanAnalytics::OnLevelStart();
  VorlanAnalytics::OnLevelComplete(false);
  VorlanAnalytics::OnLevelStart();
  // A loss differs from a win in the status, the result and progress=0%; the score and the
  // "level_finished" id are the same. No frame runs between the calls, so the time is 0.
  EXPECT_EQ(journal->calls, (Calls{
                                "game.progression Start 1",
                                "game.design level_start :1",
                                "events.log level_start level=1",
                                "events.send",
                                "game.progression Fail 1 score=1",
                                "game.design level_finished :1",
                                "events.log level_finish level=1 result=lose time=0 progress=0%",
                                "events.send",
                                "game.progression Start 1",
                                "game.design level_start :1",
                                "events.log level_start level=1",
                                "events.send",
                            }));
  EXPECT_EQ(logs.count("Fail! Level : 1"), 1);
  EXPECT_EQ(Preferences::getInt("level_progress"), 1);
}

TEST_F(Analytics, WithoutAFacadeTheTimeStaysZeroAndNothingGoesToAttribution) {
  VorlanAnalytics::OnLevelStart();
  runFrames(30, 0.1);
  VorlanAnalytics::OnLevelComplete(true);
  // Entries 0 to 3 belong to the start, so 6 is the finish log after the progression and design
  // lines. The 30 frames of 0.1 s make 3 s, yet time=0 is reported: counting the time takes a live
  // facade.
  EXPECT_EQ(journal->calls[6], "events.log level_finish level=1 result=win time=0 progress=100%");
  for (const std::string& call : journal->calls) EXPECT_EQ(call.rfind("attribution.", 0), std::string::npos) << call;
}

TEST_F(Analytics, AttributionConnectsWithTheConfiguredKeyAndGetsLevelEventsWithoutLeakingIt) {
  setenv("TENDRILS_ATTRIBUTION_API_KEY", kApiKey, 1);
  spawnFacade({.loadScene = true, .attribution = true, .attributionEvents = true});
  runFrames(1);
  EXPECT_EQ(journal->calls, (Calls{"game.initialize", "game.impressionRevenue", "attribution.instance ****2345",
                                   "attribution.connect"}));
  journal->calls.clear();
  VorlanAnalytics::OnLevelStart();
  VorlanAnalytics::OnLevelComplete(true);
  // The four usual calls of a level start fill indexes 0 to 3, so attribution is told after the
  // event buffer is sent.
  EXPECT_EQ(journal->calls[4], "attribution.track level_start 1");
  EXPECT_EQ(journal->calls.back(), "attribution.track level_finish 1");
  for (const auto& message : logs.messages()) EXPECT_EQ(message.text.find(kApiKey), std::string::npos);
  // Another frame runs before the scene is looked up. Finding "Analytics" afterwards shows that
  // the facade outlives the change of scene.
  runFrames(1);
  EXPECT_NE(world.find("GameRoot"), nullptr);  // Initialize loaded the game scene
  EXPECT_NE(world.find("Analytics"), nullptr);
}

TEST_F(Analytics, WithoutAKeyAttributionIsNotConnectedAndAWarningSaysSo) {
  spawnFacade({.loadScene = true, .attribution = true, .attributionEvents = true});
  runFrames(1);
  EXPECT_EQ(journal->calls, (Calls{"game.initialize", "game.impressionRevenue"}));
  EXPECT_TRUE(logs.contains("No attribution API key is configured"));
  VorlanAnalytics::OnLevelStart();
  // The events flag is on, but without a connection no "attribution.track" line follows the send.
  EXPECT_EQ(journal->calls.back(), "events.send");
}

TEST_F(Analytics, OnIosEveryTrackingAnswerContinuesTheStartUp) {
  for (auto outcome : {TrackingAuthorization::NotDetermined, TrackingAuthorization::Restricted,
                       TrackingAuthorization::Denied, TrackingAuthorization::Authorized}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    // Each answer gets a new world and a new journal, so the calls of one round are not mixed with
    // those of the next.
    engine::World fresh;
    fresh.createEmptyScene();
    engine::Application::setPlatformOverride("ios");
    journal = RecordingAnalytics::installAll();
    VorlanAnalytics& facade = fresh.createObject("Analytics").addComponent<VorlanAnalytics>();
    facade.loadScene = true;
    fresh.tick(spinetest::kFrame);
    EXPECT_EQ(journal->calls, (Calls{"game.trackingRequest"}));
    // No tick follows the answer, so the rest of the start-up has to run inside the callback,
    // whichever of the four answers it brings.
    journal->answerTracking(outcome);
    EXPECT_EQ(journal->calls, (Calls{"game.trackingRequest", "game.initialize", "game.impressionRevenue"}));
  }
}

TEST_F(Analytics, TheSocialServiceStartsWithTheConfiguredIdsThenReportsAnActivation) {
  setenv("TENDRILS_SOCIAL_APP_ID", "1234567890", 1);
  setenv("TENDRILS_SOCIAL_CLIENT_TOKEN", "token-abcdef", 1);
  spawnFacade({.loadScene = true, .social = true});
  runFrames(1);
  // The app id is recorded in full, while the client token is masked to its last four characters:
  // "token-abcdef" becomes "****cdef".
  EXPECT_EQ(journal->calls, (Calls{"game.initialize", "game.impressionRevenue",
                                   "social.initialize 1234567890 ****cdef en_US", "social.activate"}));
}

TEST_F(Analytics, AFailedSocialInitialisationIsLoggedAndActivatesNothing) {
  journal->socialInitSucceeds = false;
  spawnFacade({.loadScene = true, .social = true});
  runFrames(1);
  // The last call being the initialisation proves that no "social.activate" followed. Matching the
  // prefix is enough, as this test configures no ids.
  EXPECT_EQ(journal->calls.back().rfind("social.initialize", 0), 0u);
  EXPECT_EQ(logs.count("Failed to initialise the social service"), 1);
}

TEST_F(Analytics, InTheHoldBackModeTheGameSceneActivatesOnlyWhenInitializeIsCalled) {
  VorlanAnalytics& facade = spawnFacade({.loadScene = false});
  // Long enough for the short wait and the load to pass; without Initialize the game scene must
  // still be held back.
  runFrames(20);
  EXPECT_EQ(world.find("GameRoot"), nullptr);
  EXPECT_TRUE(journal->calls.empty());
  facade.Initialize();
  runFrames(2);
  EXPECT_NE(world.find("GameRoot"), nullptr);
  EXPECT_EQ(VorlanAnalytics::Instance(), &facade);
  // In this mode Initialize just releases the scene: the journal stays empty, without even
  // "game.initialize".
  EXPECT_TRUE(journal->calls.empty());
}

TEST_F(Analytics, InTheHoldBackModeAnInitializeDuringTheShortWaitIsKeptAndActivatesTheGameScene) {
  VorlanAnalytics& facade = spawnFacade({.loadScene = false});
  runFrames(1);  // the facade has started its wait; no load operation exists yet
  facade.Initialize();
  // The early call had no load to release, so the request must be remembered until one exists. If
  // it were lost, "GameRoot" would still be missing after these 20 frames.
  runFrames(20);
  EXPECT_NE(world.find("GameRoot"), nullptr);
}

TEST_F(Analytics, ResumingFromAPauseReconnectsAttribution) {
  setenv("TENDRILS_ATTRIBUTION_API_KEY", kApiKey, 1);
  spawnFacade({.loadScene = true, .attribution = true});
  runFrames(1);
  journal->calls.clear();
  // raise(true) is the pause and raise(false) the resume. Reconnecting belongs to the resume alone
  // and goes through both steps again, instance and connect.
  engine::Application::pauseNotice().raise(true);
  EXPECT_TRUE(journal->calls.empty());
  engine::Application::pauseNotice().raise(false);
  EXPECT_EQ(journal->calls, (Calls{"attribution.instance ****2345", "attribution.connect"}));
}

// The player cannot act on a missing key: it is an information line, said once however often the game resumes.
TEST_F(Analytics, AMissingKeyIsSaidOnceAsInformationAcrossResumes) {
  unsetenv("TENDRILS_ATTRIBUTION_API_KEY");
  spawnFacade({.loadScene = true, .attribution = true});
  runFrames(1);
  for (int i = 0; i < 3; ++i) {
    engine::Application::pauseNotice().raise(true);
    engine::Application::pauseNotice().raise(false);
  }
  // Start-up and three resumes give four occasions to connect without a key, yet the message may
  // appear just once.
  EXPECT_EQ(logs.countContaining("No attribution API key is configured"), 1);
  EXPECT_EQ(logs.countAt(engine::log::Level::Warning), 0);
}

TEST_F(Analytics, CustomEventsWithZeroUseTheirOwnNameAndOtherwiseTheCustomEventWithTheValueAdded) {
  // With zero the event is logged under its own name and its parameters are left out: "where=shop"
  // does not appear. With 3.5 the logged name becomes "custom_event" and the pair boost=3.5 is
  // added after the caller's parameters.
  VorlanAnalytics::CustomEvent("boost", {{"where", "shop"}}, 0.0f);
  VorlanAnalytics::CustomEvent("boost", {{"where", "shop"}}, 3.5f);
  EXPECT_EQ(journal->calls, (Calls{
                                "game.design boost value=0",
                                "events.log boost",
                                "events.send",
                                "game.design boost value=3.5",
                                "events.log custom_event where=shop boost=3.5",
                                "events.send",
                            }));
  // A non-zero value would add a "boost" parameter next to the one already given, and the
  // duplicate name is rejected with an exception.
  EXPECT_THROW(VorlanAnalytics::CustomEvent("boost", {{"boost", "1"}}, 1.0f), std::invalid_argument);
}

TEST_F(Analytics, TextValuedDesignEventsSendNumbersAsValuesAndOtherTextInTheId) {
  struct Case {
    const char* value;
    const char* design;
  };
  // Text that reads as a number becomes the value, other text is joined to the id with a colon,
  // and empty text leaves the bare id. In all three cases the event log gets just the name.
  for (const Case c :
       {Case{"abc", "game.design tap:abc"}, Case{"2.5", "game.design tap value=2.5"}, Case{"", "game.design tap"}}) {
    journal->calls.clear();
    VorlanAnalytics::CustomEvent("tap", std::string(c.value));
    EXPECT_EQ(journal->calls, (Calls{c.design, "events.log tap", "events.send"})) << c.value;
  }
}

TEST_F(Analytics, AdvertEventsFollowThePlacementRules) {
  struct Case {
    AdAction action;
    AdType type;
    bool custom;
    Calls expected;
  };
  const std::string params = " action=Show type=RewardedVideo adSdkName=net placement=end";
  // The custom flag chooses the route. Without it the event is "Ads_Show" and goes to the ad call;
  // with it the name takes a prefix from the type, and a design event with value 0 replaces the ad
  // call. Video, and a clicked rewarded video, log nothing with the flag on, though the buffer is
  // still sent.
  const Case cases[] = {
      {AdAction::Show,
       AdType::RewardedVideo,
       false,
       {"events.log Ads_Show" + params, "game.ad Show RewardedVideo net end", "events.send"}},
      {AdAction::Show,
       AdType::RewardedVideo,
       true,
       {"events.log Reward_Show" + params, "game.design Reward_Show value=0", "events.send"}},
      {AdAction::Show,
       AdType::Interstitial,
       true,
       {"events.log Interstitial_Show action=Show type=Interstitial adSdkName=net placement=end",
        "game.design Interstitial_Show value=0", "events.send"}},
      {AdAction::Show,
       AdType::Banner,
       true,
       {"events.log Banner_Show action=Show type=Banner adSdkName=net placement=end", "game.design Banner_Show value=0",
        "events.send"}},
      {AdAction::Show, AdType::Video, true, {"events.send"}},
      {AdAction::Clicked, AdType::RewardedVideo, true, {"events.send"}},
  };
  for (const Case& c : cases) {
    journal->calls.clear();
    VorlanAnalytics::AdsEvent(c.action, c.type, "net", "end", c.custom);
    EXPECT_EQ(journal->calls, c.expected);
  }
}

// The panel's level is stored under the "level" key, apart from the "level_progress" that
// VorlanAnalytics uses. A loss leaves the label at 1 and the win moves it to 2, even though
// StartGame is not called again in between.
TEST_F(Analytics, TheDemoPanelKeepsItsOwnLevelAndCountsOnlyWins) {
  AnalyticsDemo& demo = world.createObject("Demo").addComponent<AnalyticsDemo>();
  engine::ui::Text& text = world.createObject("LevelLabel").addComponent<engine::ui::Text>();
  demo.LevelText = &text;
  const auto label = [&text] { return text.text(); };
  runFrames(1);
  EXPECT_EQ(label(), "Level 1");
  EXPECT_EQ(Preferences::getInt("level"), 1);
  demo.StartGame();
  demo.FinishGame(false);
  EXPECT_EQ(label(), "Level 1");
  demo.FinishGame(true);
  EXPECT_EQ(label(), "Level 2");
  EXPECT_EQ(Preferences::getInt("level"), 2);
  EXPECT_EQ(journal->calls.front(), "game.progression Start 1");
}

}  // namespace

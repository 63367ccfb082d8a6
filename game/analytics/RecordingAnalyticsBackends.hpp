#pragma once
// Recording backends for tests: the four services write every call, in order, as one line of text into one
// shared journal, so a test compares whole event streams across services:
//
//   auto journal = RecordingAnalytics::installAll();
//   ... play ...
//   EXPECT_EQ(journal->calls, (std::vector<std::string>{"game.progression Start 1", ...}));
//
// Line forms:
//   game.initialize | game.progression <Status> <id>[ score=<n>] | game.design <id>[ value=<v>]
//   game.ad <Action> <Type> <network> <placement> | game.impressionRevenue | game.trackingRequest
//   events.log <name>[ <key>=<value>...] | events.send
//   social.initialize <appId> <masked token> <locale> | social.activate
//   attribution.instance <masked key> | attribution.connect | attribution.track <name>[ <value>]
// Values print in their shortest round-trip form (engine::number_text), so 2.5 prints as 2.5.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/analytics/AttributionService.hpp"
#include "game/analytics/EventReportingService.hpp"
#include "game/analytics/GameAnalyticsService.hpp"
#include "game/analytics/SocialService.hpp"

namespace VorlanLibrary::Core {

struct RecordingJournal {
  std::vector<std::string> calls;
  // The tracking request's answer: given at once when set, else held until answerTracking().
  std::optional<TrackingAuthorization> trackingAnswer;
  TrackingAuthorizationListener* pendingTrackingListener = nullptr;
  // Whether the social service's initialisation succeeds.
  bool socialInitSucceeds = true;
  bool socialInitialized = false;

  void answerTracking(TrackingAuthorization outcome);
};

class RecordingAnalytics {
 public:
  // Installs recording backends for all four services into AnalyticsServices; they share the returned journal.
  static std::shared_ptr<RecordingJournal> installAll();
};

}  // namespace VorlanLibrary::Core

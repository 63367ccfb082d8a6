#pragma once
// VorlanAnalytics: the one place through which the game reports to its four outside services (game analytics,
// event reporting, social, attribution; see AnalyticsServices.hpp). It starts them in a fixed order, can hold
// the game scene back while it does, counts the playing time of a level, and turns the level start and end
// into the events of every service.
//
// The level reporting is static and works without a facade in the scene: the playing time then stays 0 and
// the attribution service is never connected. The level number reported is persisted under "level_progress":
// 1 at the first start, plus one after each won level.
//
// Start-up (on creation, then before the first frame):
// - on creation: keep the scene object across loads; copy the authored attribution flags to the statics;
// - loadScene false: load the game scene (build index 1) in the background, held back, until something calls
//   Initialize(); no service is initialised in this mode;
// - loadScene true: on iOS ask for tracking authorisation first (every answer continues), else at once:
//   Initialize() = game analytics, impression revenue, social (if used), attribution (if used), then load the
//   game scene in place of the loaded ones.
// Secrets: the attribution API key and the social ids come from AnalyticsSettings (environment or the data
// folder's analytics.json); an authored social id is the fallback. Neither secret reaches the log in the clear.
// Main thread only; the services' callbacks arrive on it.
#include <memory>
#include <string>

#include "engine/scene/routine.hpp"
#include "engine/scene/world.hpp"
#include "game/analytics/AnalyticsTypes.hpp"
#include "game/analytics/AttributionService.hpp"
#include "game/analytics/GameAnalyticsService.hpp"
#include "game/core/MonoSingleton.hpp"

namespace VorlanLibrary::Core {

class VorlanAnalytics : public MonoSingleton<VorlanAnalytics>, public TrackingAuthorizationListener {
 public:
  static constexpr int kGameSceneBuildIndex = 1;

  // ---- Level reporting (static) ----
  // Restarts the playing time and reports "level_start" to every service.
  static void OnLevelStart();
  // Stops the playing time and reports "level_finish"; a win raises "level_progress" by one.
  static void OnLevelComplete(bool win);

  // ---- Other events, for callers outside the game loop ----
  // value exactly 0: the event under its own name without parameters; otherwise "custom_event" with the
  // caller's fields plus eventName = value (customFields must not hold eventName: std::invalid_argument).
  static void CustomEvent(const std::string& eventName, EventParameters customFields, float value);
  // A design event whose value is read from text (see NewDesignEvent), and the named event without parameters.
  static void CustomEvent(const std::string& eventName, const std::string& value);
  static void AdsEvent(AdAction action, AdType type, const std::string& adSdkName, const std::string& placement,
                       bool customPlacement);

  // ---- Start-up ----
  // See the header comment; with loadScene false it only lets the held-back game scene activate.
  void Initialize();
  // Completion of the social service's initialisation.
  static void InitCallback();
  void onTrackingAuthorization(TrackingAuthorization outcome) override;

  // ---- State ----
  static inline float timeSpend = 0.0f;  // seconds of game time since the last level start
  static inline bool countTime = false;
  static inline int level_progress = 0;  // NOLINT(readability-identifier-naming)
  static inline bool _useAttribution = false;
  static inline bool _useAttributionEvents = false;
  static inline std::shared_ptr<AttributionInstance> attributionInstance;

  // Authored.
  bool loadScene = false;
  bool _useSocialService = false;
  std::string _socialAppId;
  std::string _socialClientId;
  bool useAttribution = false;
  bool useAttributionEvents = false;

  // Back to start-up values (tests; a fresh process has them already).
  static void resetStatics();

  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

 protected:
  void Init() override;

 private:
  // Text that reads as a float is sent as the value; other text is appended to the id after ":".
  static void NewDesignEvent(const std::string& eventId, const std::string& eventValue);
  static void NewDesignEvent(const std::string& eventId, const EventParameters& customFields, float eventValue);
  static bool attributionEventsOn();
  void SocialInit();
  void AttributionConnect();
  bool saidAttributionKeyMissing_ = false;  // the missing key is said once per facade, not at every resume
  static void OnHideGame(bool isGameShown);
  void onPauseNotice(bool paused);
  engine::Routine LoadSceneAsyncProcess();

  std::shared_ptr<engine::SceneLoadOperation> _asyncOperation;
  // Initialize() may come before the background load exists (during the short wait): the request is kept and
  // applied as soon as the load operation is made.
  bool _activationRequested = false;
};

}  // namespace VorlanLibrary::Core

/*
 * Fans game events out to the analytics services and, as a scene component, starts those services.
 * Init() copies the authored switches; onStart() then leads either to initialising the services
 * and loading the game scene, or to a background load that waits for Initialize() to let it
 * activate. The report methods work on shared state: the level number lives in Preferences, the
 * level clock runs from OnLevelStart() to OnLevelComplete(), and attribution events go out only
 * once AttributionConnect() has set attributionInstance.
 */
#include "game/analytics/VorlanAnalytics.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/log/log.hpp"
#include "engine/math/number_text.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/time.hpp"
#include "game/analytics/AnalyticsServices.hpp"
#include "game/analytics/AnalyticsSettings.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/type_registration.hpp"

namespace VorlanLibrary::Core {
namespace {

std::string floatText(float value) { return engine::number_text::shortest(value); }

// Reads the whole text (surrounding blanks allowed) as a float, in the C number format this host uses.
std::optional<float> parseFloat(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  const auto last = text.find_last_not_of(" \t\r\n");
  text = text.substr(first, last - first + 1);
  // With the blanks cut, a leading plus is dropped too, so " +2.5 " is parsed as "2.5".
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return engine::number_text::parseFloat(text);
}

}  // namespace

void VorlanAnalytics::OnLevelStart() {
  timeSpend = 0.0f;
  countTime = true;
  level_progress = engine::Preferences::getInt(PreferenceKeys::LevelProgress, 0);
  // The key is tested, not the number: only a missing entry becomes level 1, while a stored 0 is
  // kept.
  if (!engine::Preferences::hasKey(PreferenceKeys::LevelProgress)) {
    level_progress = 1;
    engine::Preferences::setInt(PreferenceKeys::LevelProgress, 1);
  }
  const std::string level = std::to_string(level_progress);
  GameAnalyticsService& game = AnalyticsServices::gameAnalytics();
  game.progressionEvent(ProgressionStatus::Start, level, std::nullopt);
  // The blank before the colon is part of the id: level 3 gives "level_start :3". NewDesignEvent()
  // joins its parts without one.
  game.designEvent("level_start :" + level, std::nullopt);
  EventReportingService& events = AnalyticsServices::eventReporting();
  events.logEvent("level_start", {{"level", level}});
  events.sendBuffer();
  if (attributionEventsOn()) attributionInstance->trackEvent("level_start", level);
  engine::log::info("Start! Level : " + std::to_string(engine::Preferences::getInt(PreferenceKeys::LevelProgress, 0)));
}

void VorlanAnalytics::OnLevelComplete(bool win) {
  countTime = false;
  level_progress = engine::Preferences::getInt(PreferenceKeys::LevelProgress, 0);
  engine::log::info(std::string(win ? "Win! Level : " : "Fail! Level : ") + std::to_string(level_progress));
  const std::string level = std::to_string(level_progress);
  GameAnalyticsService& game = AnalyticsServices::gameAnalytics();
  game.progressionEvent(win ? ProgressionStatus::Complete : ProgressionStatus::Fail, level, level_progress);
  game.designEvent("level_finished :" + level, std::nullopt);
  EventReportingService& events = AnalyticsServices::eventReporting();
  // The clock was stopped above, and the cast drops the fraction: 12.9 seconds are sent as "12".
  events.logEvent("level_finish", {{"level", level},
                                   {"result", win ? "win" : "lose"},
                                   {"time", std::to_string(static_cast<int>(timeSpend))},
                                   {"progress", win ? "100%" : "0%"}});
  events.sendBuffer();
  if (attributionEventsOn()) attributionInstance->trackEvent("level_finish", level);
  // Raised only after the reports, so they name the level just played: winning level 3 reports 3
  // and stores 4. A loss stores nothing, so the next start reports 3 again.
  if (win) {
    level_progress += 1;
    engine::Preferences::setInt(PreferenceKeys::LevelProgress, level_progress);
  }
}

// The number decides what is sent besides the design event. CustomEvent("coins", {{"src",
// "shop"}}, 5) logs "custom_event" with src=shop and coins=5, and tracks "coins" with "5". With 0,
// the bare name is logged and tracked, without the fields.
void VorlanAnalytics::CustomEvent(const std::string& eventName, EventParameters customFields, float value) {
  NewDesignEvent(eventName, customFields, value);
  EventReportingService& events = AnalyticsServices::eventReporting();
  if (value == 0.0f) {
    events.logEvent(eventName);
    events.sendBuffer();
    if (attributionEventsOn()) attributionInstance->trackEvent(eventName);
    return;
  }
  // The vector would accept the same key twice, so a clash is looked for by hand. The exception
  // leaves after the design event has gone out but before anything is logged to event reporting.
  const bool present = std::any_of(customFields.begin(), customFields.end(),
                                   [&eventName](const auto& field) { return field.first == eventName; });
  if (present) throw std::invalid_argument("CustomEvent: the fields already hold the key '" + eventName + "'");
  customFields.emplace_back(eventName, floatText(value));
  events.logEvent("custom_event", customFields);
  events.sendBuffer();
  if (attributionEventsOn()) attributionInstance->trackEvent(eventName, floatText(value));
}

// The text reaches game analytics only; event reporting and attribution get the bare name.
void VorlanAnalytics::CustomEvent(const std::string& eventName, const std::string& value) {
  NewDesignEvent(eventName, value);
  EventReportingService& events = AnalyticsServices::eventReporting();
  events.logEvent(eventName);
  events.sendBuffer();
  if (attributionEventsOn()) attributionInstance->trackEvent(eventName);
}

// Picks one of three forms. For the id "item", an empty value sends "item" alone, "2.5" sends
// "item" with the number 2.5, and "gold" sends "item:gold" without a number.
void VorlanAnalytics::NewDesignEvent(const std::string& eventId, const std::string& eventValue) {
  std::string id = eventId;
  if (!eventValue.empty()) {
    if (const std::optional<float> value = parseFloat(eventValue)) {
      AnalyticsServices::gameAnalytics().designEvent(eventId, *value);
      return;
    }
    id = eventId + ":" + eventValue;
  }
  AnalyticsServices::gameAnalytics().designEvent(id, std::nullopt);
}

void VorlanAnalytics::NewDesignEvent(const std::string& eventId, const EventParameters& /*customFields*/,
                                     float eventValue) {
  AnalyticsServices::gameAnalytics().designEvent(eventId, eventValue);
}

void VorlanAnalytics::AdsEvent(AdAction action, AdType type, const std::string& adSdkName, const std::string& placement,
                               bool customPlacement) {
  const EventParameters parameters{{"action", std::string(toString(action))},
                                   {"type", std::string(toString(type))},
                                   {"adSdkName", adSdkName},
                                   {"placement", placement}};
  EventReportingService& events = AnalyticsServices::eventReporting();
  if (!customPlacement) {
    events.logEvent("Ads_Show", parameters);
    AnalyticsServices::gameAnalytics().adEvent(action, type, adSdkName, placement);
  }
  // With a custom placement only a Show of the three types below is reported, under a name of its
  // own. A click, or a Show of a playable, logs nothing here and just reaches the flush at the
  // end.
  if (action == AdAction::Show && customPlacement) {
    const char* name = type == AdType::RewardedVideo  ? "Reward_Show"
                       : type == AdType::Interstitial ? "Interstitial_Show"
                       : type == AdType::Banner       ? "Banner_Show"
                                                      : nullptr;
    if (name) {
      events.logEvent(name, parameters);
      AnalyticsServices::gameAnalytics().designEvent(name, 0.0f);
      if (attributionEventsOn()) attributionInstance->trackEvent(name, placement);
    }
  }
  events.sendBuffer();
}

// Callers use attributionInstance straight after a true answer, so the null test must stay part of
// it.
bool VorlanAnalytics::attributionEventsOn() {
  // Not connected yet (or never, without a key): nothing can reach the service.
  return _useAttribution && _useAttributionEvents && attributionInstance != nullptr;
}

void VorlanAnalytics::Init() {
  world().keepAlive(sceneObject());
  _useAttribution = useAttribution;
  _useAttributionEvents = useAttributionEvents;
  // The notice is given this component's address, so onDestroy() has to remove the same pair.
  engine::Application::pauseNotice().add(this, &VorlanAnalytics::onPauseNotice);
}

void VorlanAnalytics::onStart() {
  if (!loadScene) {
    startRoutine(LoadSceneAsyncProcess());
    return;
  }
  if (engine::Application::platform() == "ios") {
    // The rest of the start waits for the answer, which may come inside this call. This component
    // is the listener and must live until then.
    AnalyticsServices::gameAnalytics().requestTrackingAuthorization(*this);
  } else {
    Initialize();
  }
}

void VorlanAnalytics::onUpdate() {
  if (countTime) timeSpend += engine::Time::frameTime();
}

void VorlanAnalytics::onDestroy() { engine::Application::pauseNotice().remove(this, &VorlanAnalytics::onPauseNotice); }

// Any answer, a refusal included, continues the start.
void VorlanAnalytics::onTrackingAuthorization(TrackingAuthorization /*outcome*/) { Initialize(); }

void VorlanAnalytics::Initialize() {
  if (!loadScene) {
    // The request may come while the routine is still in its first wait and no operation exists.
    // The flag carries it over to LoadSceneAsyncProcess(), which applies it; once the operation
    // exists it is released directly.
    _activationRequested = true;
    if (_asyncOperation) _asyncOperation->allowSceneActivation = true;
    return;
  }
  GameAnalyticsService& game = AnalyticsServices::gameAnalytics();
  game.initialize();
  game.subscribeImpressionRevenue();
  if (_useSocialService) SocialInit();
  if (_useAttribution) AttributionConnect();
  world().loadScene(kGameSceneBuildIndex);
}

void VorlanAnalytics::SocialInit() {
  SocialService& social = AnalyticsServices::social();
  if (social.isInitialized()) {
    social.activateApp();
    return;
  }
  const AnalyticsSettings settings = AnalyticsSettings::load();
  SocialInitOptions options;
  // Each setting falls back to its authored value separately, so a configured id can be combined
  // with an authored token.
  options.appId = settings.socialAppId.empty() ? _socialAppId : settings.socialAppId;
  options.clientToken = settings.socialClientToken.empty() ? _socialClientId : settings.socialClientToken;
  // Neither callback is bound to this component, so a late answer does not depend on it still
  // existing. InitCallback() may also run before this call returns.
  social.initialize(options, &VorlanAnalytics::OnHideGame, &VorlanAnalytics::InitCallback);
}

void VorlanAnalytics::InitCallback() {
  SocialService& social = AnalyticsServices::social();
  // The callback comes on failure too and carries no result, so the state has to be asked for.
  if (social.isInitialized()) {
    social.activateApp();
  } else {
    engine::log::info("Failed to initialise the social service");
  }
}

void VorlanAnalytics::OnHideGame(bool /*isGameShown*/) {}

void VorlanAnalytics::AttributionConnect() {
  // Loaded at each attempt, so a key configured after the start is picked up at the next resume.
  const std::string key = AnalyticsSettings::load().attributionApiKey;
  if (key.empty()) {
    // A player cannot act on this: said once, as information, not as a warning at every start or resume.
    if (!saidAttributionKeyMissing_) {
      engine::log::info(
          "No attribution API key is configured (TENDRILS_ATTRIBUTION_API_KEY or analytics.json); "
          "the attribution service is not connected");
    }
    saidAttributionKeyMissing_ = true;
    return;
  }
  if (!AnalyticsSettings::isWellFormedApiKey(key)) {
    engine::log::warning("The attribution API key " + AnalyticsSettings::mask(key) +
                         " is not 32 capital letters and digits");
  }
  attributionInstance = AnalyticsServices::attribution().instanceFor(key);
  attributionInstance->connect();
}

void VorlanAnalytics::onPauseNotice(bool paused) {
  // Connects again on resume only. Without loadScene, Initialize() starts no services, so none is
  // connected here either.
  if (!paused && loadScene && _useAttribution) AttributionConnect();
}

engine::Routine VorlanAnalytics::LoadSceneAsyncProcess() {
  co_await engine::waitSeconds(0.1f);
  _asyncOperation = world().loadSceneInBackground(kGameSceneBuildIndex);
  _asyncOperation->allowSceneActivation = _activationRequested;
  while (!_asyncOperation->isDone()) co_await engine::nextFrame();
}

// Clears the state shared beyond one component. The level number in Preferences stays, so the next
// OnLevelStart() continues from it.
void VorlanAnalytics::resetStatics() {
  timeSpend = 0.0f;
  countTime = false;
  level_progress = 0;
  _useAttribution = false;
  _useAttributionEvents = false;
  attributionInstance.reset();
}

}  // namespace VorlanLibrary::Core

void game::detail::registerVorlanAnalyticsTypes(engine::TypeRegistry& registry) {
  // The strings are the names given to the registry, separate from the C++ names: renaming a
  // member does not rename its entry.
  engine::registerType<VorlanLibrary::Core::VorlanAnalytics>(
      registry, "VorlanLibrary.Core.VorlanAnalytics", [](auto& t) {
        using VorlanLibrary::Core::VorlanAnalytics;
        t.field("loadScene", &VorlanAnalytics::loadScene);
        t.field("_useSocialService", &VorlanAnalytics::_useSocialService);
        t.field("_socialAppId", &VorlanAnalytics::_socialAppId);
        t.field("_socialClientId", &VorlanAnalytics::_socialClientId);
        t.field("useAttribution", &VorlanAnalytics::useAttribution);
        t.field("useAttributionEvents", &VorlanAnalytics::useAttributionEvents);
      });
}

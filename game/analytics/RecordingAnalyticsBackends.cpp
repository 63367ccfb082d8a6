/*
 * Lets tests observe and steer the analytics calls: the service objects made here append text to
 * one RecordingJournal and read from it how to behave. installAll() creates the journal and the
 * four services; afterwards trackingAnswer and socialInitSucceeds decide how tracking requests and
 * social initialisation turn out. Lines are added before listeners or callbacks run, so calls
 * those make in turn appear after their cause.
 */
#include "game/analytics/RecordingAnalyticsBackends.hpp"

#include "engine/math/number_text.hpp"
#include "game/analytics/AnalyticsServices.hpp"
#include "game/analytics/AnalyticsSettings.hpp"

namespace VorlanLibrary::Core {
namespace {

std::string number(float value) { return engine::number_text::shortest(value); }

class RecordingGameAnalytics : public GameAnalyticsService {
 public:
  explicit RecordingGameAnalytics(std::shared_ptr<RecordingJournal> journal) : journal_(std::move(journal)) {}
  void initialize() override { journal_->calls.emplace_back("game.initialize"); }
  void progressionEvent(ProgressionStatus status, const std::string& id, std::optional<int> score) override {
    std::string line = "game.progression " + std::string(toString(status)) + " " + id;
    // An absent score adds nothing: level 1 starting gives "game.progression Start 1", and
    // completing it with score 1 gives "game.progression Complete 1 score=1".
    if (score) line += " score=" + std::to_string(*score);
    journal_->calls.push_back(std::move(line));
  }
  void designEvent(const std::string& id, std::optional<float> value) override {
    std::string line = "game.design " + id;
    // Presence is tested, not the number: a value of 0 still adds the suffix, which tells it apart
    // from no value.
    if (value) line += " value=" + number(*value);
    journal_->calls.push_back(std::move(line));
  }
  void adEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) override {
    journal_->calls.push_back("game.ad " + std::string(toString(action)) + " " + std::string(toString(type)) + " " +
                              network + " " + placement);
  }
  void subscribeImpressionRevenue() override { journal_->calls.emplace_back("game.impressionRevenue"); }
  void requestTrackingAuthorization(TrackingAuthorizationListener& listener) override {
    journal_->calls.emplace_back("game.trackingRequest");
    if (journal_->trackingAnswer) {
      listener.onTrackingAuthorization(*journal_->trackingAnswer);
    } else {
      // There is one slot, not owned: a second request before answerTracking() replaces the first,
      // and only the later listener is then answered.
      journal_->pendingTrackingListener = &listener;
    }
  }

 private:
  std::shared_ptr<RecordingJournal> journal_;
};

class RecordingEventReporting : public EventReportingService {
 public:
  explicit RecordingEventReporting(std::shared_ptr<RecordingJournal> journal) : journal_(std::move(journal)) {}
  void logEvent(const std::string& name) override { journal_->calls.push_back("events.log " + name); }
  void logEvent(const std::string& name, const EventParameters& parameters) override {
    std::string line = "events.log " + name;
    for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
    journal_->calls.push_back(std::move(line));
  }
  // Nothing is held back here: events are recorded when logged, and this line only marks where the
  // flush was asked for.
  void sendBuffer() override { journal_->calls.emplace_back("events.send"); }

 private:
  std::shared_ptr<RecordingJournal> journal_;
};

class RecordingSocial : public SocialService {
 public:
  explicit RecordingSocial(std::shared_ptr<RecordingJournal> journal) : journal_(std::move(journal)) {}
  // The state lives in the journal, so a test can set socialInitialized beforehand to take the
  // path for a service that is already running.
  bool isInitialized() const override { return journal_->socialInitialized; }
  void initialize(const SocialInitOptions& options, std::function<void(bool)> /*onHide*/,
                  std::function<void()> onInitialized) override {
    journal_->calls.push_back("social.initialize " + options.appId + " " +
                              AnalyticsSettings::mask(options.clientToken) + " " + options.locale);
    // Set before the callback so that it sees the outcome. The callback runs on failure too, and
    // then finds isInitialized() false.
    journal_->socialInitialized = journal_->socialInitSucceeds;
    if (onInitialized) onInitialized();
  }
  void activateApp() override { journal_->calls.emplace_back("social.activate"); }

 private:
  std::shared_ptr<RecordingJournal> journal_;
};

class RecordingAttributionInstance : public AttributionInstance {
 public:
  explicit RecordingAttributionInstance(std::shared_ptr<RecordingJournal> journal) : journal_(std::move(journal)) {}
  void connect() override { journal_->calls.emplace_back("attribution.connect"); }
  void trackEvent(const std::string& name) override { journal_->calls.push_back("attribution.track " + name); }
  void trackEvent(const std::string& name, const std::string& value) override {
    journal_->calls.push_back("attribution.track " + name + " " + value);
  }

 private:
  std::shared_ptr<RecordingJournal> journal_;
};

class RecordingAttribution : public AttributionService {
 public:
  explicit RecordingAttribution(std::shared_ptr<RecordingJournal> journal) : journal_(std::move(journal)) {}
  std::shared_ptr<AttributionInstance> instanceFor(const std::string& apiKey) override {
    journal_->calls.push_back("attribution.instance " + AnalyticsSettings::mask(apiKey));
    // One instance serves all keys: a second key returns the same object, and only the recorded
    // line shows which key was asked for.
    if (!instance_) instance_ = std::make_shared<RecordingAttributionInstance>(journal_);
    return instance_;
  }

 private:
  std::shared_ptr<RecordingJournal> journal_;
  std::shared_ptr<AttributionInstance> instance_;
};

}  // namespace

void RecordingJournal::answerTracking(TrackingAuthorization outcome) {
  // The slot is emptied before the call, so a request the listener makes from inside it is not
  // wiped, and a second answer without a new request does nothing.
  TrackingAuthorizationListener* listener = pendingTrackingListener;
  pendingTrackingListener = nullptr;
  if (listener) listener->onTrackingAuthorization(outcome);
}

std::shared_ptr<RecordingJournal> RecordingAnalytics::installAll() {
  // The caller and the four services share ownership, so the journal can still be read after the
  // services are replaced.
  auto journal = std::make_shared<RecordingJournal>();
  AnalyticsServices::install(std::unique_ptr<GameAnalyticsService>(new RecordingGameAnalytics(journal)));
  AnalyticsServices::install(std::unique_ptr<EventReportingService>(new RecordingEventReporting(journal)));
  AnalyticsServices::install(std::unique_ptr<SocialService>(new RecordingSocial(journal)));
  AnalyticsServices::install(std::unique_ptr<AttributionService>(new RecordingAttribution(journal)));
  return journal;
}

}  // namespace VorlanLibrary::Core

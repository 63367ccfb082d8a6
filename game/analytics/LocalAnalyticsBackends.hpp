#pragma once
// Local backends of the four outside services: each call becomes one JSON line appended to a file per service
// in <persistent data folder>/analytics/ (game_analytics.jsonl, event_reporting.jsonl, social.jsonl,
// attribution.jsonl), so a run can be inspected without any server. The event-reporting backend keeps its events
// in a buffer and writes them only when asked to send it. Secrets are written masked. With no data folder set,
// nothing is written and a warning says so once per service.
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/analytics/AttributionService.hpp"
#include "game/analytics/EventReportingService.hpp"
#include "game/analytics/GameAnalyticsService.hpp"
#include "game/analytics/SocialService.hpp"

namespace VorlanLibrary::Core {

// Appends JSON lines to <data folder>/analytics/<fileName>, opening the file for each write (calls are rare).
// One JSON line per call in <data folder>/analytics/<name>. The file is bounded: once it holds kRotateBytes or more,
// it is renamed to <name>.1 (replacing the older one) and a fresh file begins, so a file and its predecessor hold
// at most about twice that.
class JsonLineFile {
 public:
  static constexpr std::uintmax_t kRotateBytes = 256 * 1024;
  explicit JsonLineFile(std::string fileName) : fileName_(std::move(fileName)) {}
  void append(const nlohmann::json& line);
  void appendAll(const std::vector<nlohmann::json>& lines);
  // The file's path for the current data folder; empty when none is set.
  std::string path() const;

 private:
  std::string fileName_;
  bool warned_ = false;
};

class LocalGameAnalytics : public GameAnalyticsService {
 public:
  void initialize() override;
  void progressionEvent(ProgressionStatus status, const std::string& progressionId, std::optional<int> score) override;
  void designEvent(const std::string& eventId, std::optional<float> value) override;
  void adEvent(AdAction action, AdType type, const std::string& adNetwork, const std::string& placement) override;
  void subscribeImpressionRevenue() override;
  // No one can be asked on this host: answers NotDetermined at once.
  void requestTrackingAuthorization(TrackingAuthorizationListener& listener) override;

 private:
  JsonLineFile file_{"game_analytics.jsonl"};
};

class LocalEventReporting : public EventReportingService {
 public:
  void logEvent(const std::string& name) override;
  void logEvent(const std::string& name, const EventParameters& parameters) override;
  void sendBuffer() override;
  std::size_t buffered() const { return buffer_.size(); }

 private:
  JsonLineFile file_{"event_reporting.jsonl"};
  std::vector<nlohmann::json> buffer_;
};

class LocalSocial : public SocialService {
 public:
  bool isInitialized() const override { return initialized_; }
  // Succeeds at once and calls onInitialized inside the call.
  void initialize(const SocialInitOptions& options, std::function<void(bool)> onHide,
                  std::function<void()> onInitialized) override;
  void activateApp() override;

 private:
  JsonLineFile file_{"social.jsonl"};
  bool initialized_ = false;
};

class LocalAttribution : public AttributionService {
 public:
  std::shared_ptr<AttributionInstance> instanceFor(const std::string& apiKey) override;

 private:
  std::shared_ptr<JsonLineFile> file_ = std::make_shared<JsonLineFile>("attribution.jsonl");
  std::map<std::string, std::shared_ptr<AttributionInstance>> instances_;
};

}  // namespace VorlanLibrary::Core

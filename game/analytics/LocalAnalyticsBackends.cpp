/*
 * Stands in for the analytics servers by turning calls into JSON objects and appending them to
 * disk. Each backend builds its object and hands it to a JsonLineFile, which finds the folder,
 * rotates the file and writes. Event reporting differs in timing: its objects collect in memory
 * and reach the file as one batch on sendBuffer(). Attribution instances share one JsonLineFile,
 * so their lines mix in call order.
 */
#include "game/analytics/LocalAnalyticsBackends.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/log/log.hpp"
#include "engine/scene/application.hpp"
#include "game/analytics/AnalyticsSettings.hpp"

namespace VorlanLibrary::Core {

// Worked out anew for each write, so a changed data folder takes effect at the next call.
std::string JsonLineFile::path() const {
  const std::string& folder = engine::Application::persistentDataPath();
  if (folder.empty()) return {};
  return (std::filesystem::path(folder) / "analytics" / fileName_).string();
}

void JsonLineFile::append(const nlohmann::json& line) {
  std::vector<nlohmann::json> one;
  one.push_back(line);
  appendAll(one);
}

void JsonLineFile::appendAll(const std::vector<nlohmann::json>& lines) {
  if (lines.empty()) return;
  const std::string target = path();
  if (target.empty()) {
    // warned_ is shared with the open failure below and is not set back, so one object warns at
    // most once, whichever cause comes first.
    if (!warned_) engine::log::warning("No data folder set: local analytics calls to " + fileName_ + " are dropped");
    warned_ = true;
    return;
  }
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ignored);
  // The size is tested before writing, so a batch is never split: a file of 262143 bytes takes it
  // whole, and the next call rotates. For a missing file, file_size() returns the largest value
  // and sets sizeError; without the second test that would pass for a full file.
  if (std::error_code sizeError; std::filesystem::file_size(target, sizeError) >= kRotateBytes && !sizeError) {
    std::filesystem::rename(target, target + ".1", ignored);
  }
  std::ofstream out(target, std::ios::app);
  if (!out) {
    if (!warned_) engine::log::warning("Cannot write local analytics file " + target);
    warned_ = true;
    return;
  }
  // dump() without an indent stays on one line and escapes line breaks inside strings, which keeps
  // one object per line.
  for (const nlohmann::json& line : lines) out << line.dump() << '\n';
}

namespace {
nlohmann::json optionalJson(const std::optional<float>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}
nlohmann::json parametersJson(const EventParameters& parameters) {
  // An array of pairs keeps the order the parameters were given in.
  nlohmann::json out = nlohmann::json::array();
  for (const auto& [key, value] : parameters) out.push_back({key, value});
  return out;
}
}  // namespace

void LocalGameAnalytics::initialize() { file_.append({{"call", "initialize"}}); }

void LocalGameAnalytics::progressionEvent(ProgressionStatus status, const std::string& progressionId,
                                          std::optional<int> score) {
  file_.append({{"call", "progressionEvent"},
                {"status", toString(status)},
                {"id", progressionId},
                {"score", score ? nlohmann::json(*score) : nlohmann::json(nullptr)}});
}

void LocalGameAnalytics::designEvent(const std::string& eventId, std::optional<float> value) {
  file_.append({{"call", "designEvent"}, {"id", eventId}, {"value", optionalJson(value)}});
}

void LocalGameAnalytics::adEvent(AdAction action, AdType type, const std::string& adNetwork,
                                 const std::string& placement) {
  file_.append({{"call", "adEvent"},
                {"action", toString(action)},
                {"type", toString(type)},
                {"network", adNetwork},
                {"placement", placement}});
}

void LocalGameAnalytics::subscribeImpressionRevenue() { file_.append({{"call", "subscribeImpressionRevenue"}}); }

void LocalGameAnalytics::requestTrackingAuthorization(TrackingAuthorizationListener& listener) {
  // Written before the answer, because the listener may go straight on to initialize(), whose line
  // must follow this one.
  file_.append({{"call", "requestTrackingAuthorization"}, {"answer", toString(TrackingAuthorization::NotDetermined)}});
  listener.onTrackingAuthorization(TrackingAuthorization::NotDetermined);
}

void LocalEventReporting::logEvent(const std::string& name) {
  buffer_.push_back({{"event", name}, {"parameters", nlohmann::json::array()}});
}

void LocalEventReporting::logEvent(const std::string& name, const EventParameters& parameters) {
  buffer_.push_back({{"event", name}, {"parameters", parametersJson(parameters)}});
}

// The buffer is emptied even when appendAll() could not write, so such events are dropped and not
// kept for the next call.
void LocalEventReporting::sendBuffer() {
  file_.appendAll(buffer_);
  buffer_.clear();
}

void LocalSocial::initialize(const SocialInitOptions& options, std::function<void(bool)> /*onHide*/,
                             std::function<void()> onInitialized) {
  file_.append({{"call", "initialize"},
                {"appId", options.appId},
                {"clientToken", AnalyticsSettings::mask(options.clientToken)},
                {"cookies", options.cookies},
                {"logging", options.logging},
                {"status", options.status},
                {"parseWebMarkup", options.parseWebMarkup},
                {"frictionlessRequests", options.frictionlessRequests},
                {"locale", options.locale}});
  // Set before the callback, which may ask isInitialized() for the outcome, as
  // VorlanAnalytics::InitCallback() does.
  initialized_ = true;
  if (onInitialized) onInitialized();
}

void LocalSocial::activateApp() { file_.append({{"call", "activateApp"}}); }

namespace {
// Shares ownership of the file, so an instance still held by a caller can write after its
// LocalAttribution is gone.
class LocalAttributionInstance : public AttributionInstance {
 public:
  LocalAttributionInstance(std::shared_ptr<JsonLineFile> file, std::string maskedKey)
      : file_(std::move(file)), maskedKey_(std::move(maskedKey)) {}
  void connect() override { file_->append({{"call", "connect"}, {"apiKey", maskedKey_}}); }
  void trackEvent(const std::string& name) override {
    file_->append({{"call", "trackEvent"}, {"apiKey", maskedKey_}, {"event", name}, {"value", nullptr}});
  }
  void trackEvent(const std::string& name, const std::string& value) override {
    file_->append({{"call", "trackEvent"}, {"apiKey", maskedKey_}, {"event", name}, {"value", value}});
  }

 private:
  std::shared_ptr<JsonLineFile> file_;
  std::string maskedKey_;
};
}  // namespace

std::shared_ptr<AttributionInstance> LocalAttribution::instanceFor(const std::string& apiKey) {
  // A new key gets a null entry, filled through the reference. The map uses the full key, so two
  // keys that look alike once masked still get separate instances.
  auto& instance = instances_[apiKey];
  if (!instance) instance = std::make_shared<LocalAttributionInstance>(file_, AnalyticsSettings::mask(apiKey));
  return instance;
}

}  // namespace VorlanLibrary::Core

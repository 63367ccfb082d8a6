/*
 * Gathers the service settings from the environment first and then lets the JSON file fill
 * whatever is still empty. Also checks the form of an API key and shortens secrets for display.
 */
#include "game/analytics/AnalyticsSettings.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/scene/application.hpp"

namespace VorlanLibrary::Core {
namespace {

std::string fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // getenv gives null for an unset variable, which must not reach the string constructor. Unset
  // and set-but-empty thus look the same, and the file may fill either.
  return value ? std::string(value) : std::string();
}

void fillFromFile(AnalyticsSettings& settings) {
  const std::string& folder = engine::Application::persistentDataPath();
  if (folder.empty()) return;
  const std::filesystem::path path = std::filesystem::path(folder) / "analytics.json";
  std::ifstream in(path);
  if (!in) return;
  // With exceptions off, a syntax error yields a discarded value, which is not an object and so
  // takes the warning path below.
  const nlohmann::json file = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!file.is_object()) {
    engine::log::warning("Analytics settings file " + path.string() + " is not a JSON object; ignored");
    return;
  }
  auto take = [&file](const char* member, std::string& into) {
    // Keeps the environment's value; this check is what gives it precedence.
    if (!into.empty()) return;
    // A member of another type, such as a number, is skipped as if absent.
    if (auto it = file.find(member); it != file.end() && it->is_string()) into = it->get<std::string>();
  };
  take("attributionApiKey", settings.attributionApiKey);
  take("socialAppId", settings.socialAppId);
  take("socialClientToken", settings.socialClientToken);
}

}  // namespace

AnalyticsSettings AnalyticsSettings::load() {
  AnalyticsSettings settings;
  settings.attributionApiKey = fromEnvironment("TENDRILS_ATTRIBUTION_API_KEY");
  settings.socialAppId = fromEnvironment("TENDRILS_SOCIAL_APP_ID");
  settings.socialClientToken = fromEnvironment("TENDRILS_SOCIAL_CLIENT_TOKEN");
  fillFromFile(settings);
  return settings;
}

bool AnalyticsSettings::isWellFormedApiKey(std::string_view key) {
  if (key.size() != 32) return false;
  for (char c : key) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::string AnalyticsSettings::mask(std::string_view secret) {
  // Ten characters show the last 4, five show 2, and a single one shows none.
  const std::size_t shown = std::min<std::size_t>(4, secret.size() / 2);
  return "****" + std::string(secret.substr(secret.size() - shown));
}

}  // namespace VorlanLibrary::Core

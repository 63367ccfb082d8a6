#pragma once
// AnalyticsSettings: the secrets and ids of the outside services, which are configuration, not code.
//
// Sources, the first that gives a non-empty value wins for each setting:
//   1. the environment: TENDRILS_ATTRIBUTION_API_KEY, TENDRILS_SOCIAL_APP_ID, TENDRILS_SOCIAL_CLIENT_TOKEN;
//   2. the file <persistent data folder>/analytics.json:
//      {"attributionApiKey": "...", "socialAppId": "...", "socialClientToken": "..."}.
// A file that cannot be parsed is reported once as a warning (without its content) and ignored.
// Secrets (the API key, the client token) never reach a log or a file in the clear: print them with mask().
#include <string>
#include <string_view>

namespace VorlanLibrary::Core {

struct AnalyticsSettings {
  std::string attributionApiKey;
  std::string socialAppId;
  std::string socialClientToken;

  // Reads the sources above now (nothing is cached).
  static AnalyticsSettings load();
  // The API key form: 32 capital letters and digits.
  static bool isWellFormedApiKey(std::string_view key);
  // "****" followed by at most the last four characters (fewer for short secrets: never more than half).
  static std::string mask(std::string_view secret);
};

}  // namespace VorlanLibrary::Core

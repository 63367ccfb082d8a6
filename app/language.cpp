/*
 * Turns a language request or the environment's locale into a shipped code and loads that code's
 * translations. chooseLanguage passes each candidate through matchLanguage, so it returns a
 * shipped code, with "en" as the last resort, and loadCatalogue can build a file name from it. An
 * unknown request or an unusable file is logged and ends in English rather than in an error for
 * the caller.
 */
#include "language.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"

namespace app {

const std::vector<std::string>& shippedLanguages() {
  static const std::vector<std::string> languages{"en", "fr", "es", "de", "pt_BR", "it"};
  return languages;
}

// "fr-ca" splits into "fr" and "CA"; "fr_CA" is not shipped, so the loop over bare languages gives
// "fr". For "pt" the same loop cuts "pt_BR" at its underscore and returns it.
std::optional<std::string> matchLanguage(std::string_view code) {
  // language[_REGION][.charset][@modifier], with '-' as browsers write it.
  code = code.substr(0, std::min(code.find('.'), code.find('@')));
  std::string language, region;
  const std::size_t separator = code.find_first_of("_-");
  for (char c : code.substr(0, separator)) language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (separator != std::string_view::npos) {
    for (char c : code.substr(separator + 1)) region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (language.empty()) return std::nullopt;
  const std::string full = region.empty() ? language : language + "_" + region;
  const auto& shipped = shippedLanguages();
  if (std::find(shipped.begin(), shipped.end(), full) != shipped.end()) return full;
  // Another region of a shipped language reads it rather than English.
  for (const std::string& candidate : shipped) {
    if (candidate.substr(0, candidate.find('_')) == language) return candidate;
  }
  return std::nullopt;
}

std::string chooseLanguage(const std::optional<std::string>& requested, const engine::EnvironmentLookup& environment) {
  // An unknown request stops here with English; the locale is not consulted.
  if (requested) {
    if (auto match = matchLanguage(*requested)) return *match;
    engine::log::warning("--lang " + *requested +
                         ": no such language; the game is in English (languages: en, fr, es, "
                         "de, pt_BR, it)");
    return "en";
  }
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (auto value = environment(name); value && !value->empty()) {
      locale = *value;
      break;
    }
  }
  // Checked before LANGUAGE, because the C locale switches that list off; the prefix test covers
  // forms such as "C.UTF-8".
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "en";
  if (auto list = environment("LANGUAGE"); list && !list->empty()) {
    std::size_t start = 0;
    // For "sv:fr" (size 5) the first pass tries "sv" and moves start to 3; the second takes colon
    // as 5 and returns "fr". Had that failed too, start would become 6, past the size, and end the
    // loop.
    while (start <= list->size()) {
      const std::size_t colon = std::min(list->find(':', start), list->size());
      if (auto match = matchLanguage(std::string_view(*list).substr(start, colon - start))) return *match;
      start = colon + 1;
    }
  }
  return matchLanguage(locale).value_or("en");
}

std::shared_ptr<const engine::ui::Catalogue> loadCatalogue(const std::filesystem::path& contentFolder,
                                                           const std::string& language) {
  if (language == "en") return std::make_shared<engine::ui::Catalogue>();
  const std::filesystem::path file = contentFolder / "locale" / (language + ".json");
  std::ifstream in(file);
  engine::ui::Catalogue::Messages messages;
  try {
    if (!in) throw std::runtime_error("cannot open the file");
    const nlohmann::json json = nlohmann::json::parse(in);
    if (!json.is_object()) throw std::runtime_error("expected an object from English text to translation");
    for (const auto& [english, translation] : json.items()) {
      // One entry that is not a string rejects the whole file: the catch below drops the messages
      // gathered so far.
      if (!translation.is_string()) throw std::runtime_error("\"" + english + "\": expected a text");
      messages.emplace(english, translation.get<std::string>());
    }
  } catch (const std::exception& e) {
    engine::log::warning("Language " + language + ": " + file.string() + ": " + e.what() + "; texts stay in English");
    return std::make_shared<engine::ui::Catalogue>();
  }
  engine::log::info("Language " + language + ": " + std::to_string(messages.size()) + " texts from " + file.string());
  return std::make_shared<engine::ui::Catalogue>(language, std::move(messages));
}

}  // namespace app

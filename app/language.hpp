#pragma once
// The language of the player's texts: chosen from --lang or the locale, and its catalogue loaded from the content
// folder (locale/<code>.json: one object from English text to translation). English needs no file.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/data_folder.hpp"
#include "engine/ui/catalogue.hpp"

namespace app {

// The languages the game ships, English first.
const std::vector<std::string>& shippedLanguages();

// The shipped language a code names ("fr_CA.UTF-8" -> "fr", "pt-br" -> "pt_BR", "pt" -> "pt_BR"), or nullopt.
std::optional<std::string> matchLanguage(std::string_view code);

// The language to show: `requested` (--lang) when it names a shipped language; else the first of the locale's that
// does, GNU order: LANGUAGE (a colon-separated list, ignored under the C locale), then LC_ALL, LC_MESSAGES, LANG.
// English when none matches.
std::string chooseLanguage(const std::optional<std::string>& requested, const engine::EnvironmentLookup& environment);

// The catalogue of `language` from `contentFolder`; for English, or when the file is missing or malformed (said in
// the log), the empty English catalogue.
std::shared_ptr<const engine::ui::Catalogue> loadCatalogue(const std::filesystem::path& contentFolder,
                                                           const std::string& language);

}  // namespace app

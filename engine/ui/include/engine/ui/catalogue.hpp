#pragma once
// The player's texts in the chosen language. Texts are keyed by their English source, so an authored or coded
// English text needs no change to be translated: a Text label shows the active catalogue's translation of its text,
// and code that builds a text from parts translates its English format first (format()). English, or anything the
// catalogue lacks, shows as written. One catalogue is active per process; none installed means English.
// Only texts with a word in them (two letters in a row) are looked up: counts, prices and "x 3" stay as they are.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class Catalogue {
 public:
  using Messages = std::map<std::string, std::string, std::less<>>;
  Catalogue() = default;  // English
  Catalogue(std::string language, Messages messages);

  // The language code the catalogue was loaded for ("en" for none).
  const std::string& language() const { return language_; }
  // The translation of `english`, or nullptr when the catalogue has none.
  const std::string* find(std::string_view english) const;
  const Messages& messages() const { return messages_; }

 private:
  std::string language_ = "en";
  Messages messages_;
};

// Replaces the active catalogue; nullptr returns to English. Clears the record of missing texts.
void installCatalogue(std::shared_ptr<const Catalogue> catalogue);
const Catalogue& activeCatalogue();

// Whether a text is looked up at all: it holds a word (two ASCII or non-ASCII letters in a row).
bool isLookedUp(std::string_view text);
// The text a player reads for an English source text.
std::string translate(std::string_view english);
// An English format with "{}" placeholders, translated, then filled with `values` in order.
std::string format(std::string_view englishFormat, const std::vector<std::string>& values);

// Texts that were looked up under a non-English catalogue and not found, each once, since it was installed. Each
// is also logged once as an information line.
const std::vector<std::string>& missingTexts();

}  // namespace engine::ui

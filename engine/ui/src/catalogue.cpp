/*
 * Looks up English texts in one shared catalogue and falls back to the English when it has no
 * entry. translate() notes a miss once, and format() translates its pattern before filling in
 * values. Installing a catalogue also empties the list of misses.
 */
#include "engine/ui/catalogue.hpp"

#include <algorithm>

#include "engine/log/log.hpp"

namespace engine::ui {
namespace {

struct State {
  std::shared_ptr<const Catalogue> catalogue = std::make_shared<Catalogue>();
  std::vector<std::string> missing;
};

State& state() {
  static State s;
  return s;
}

// Bytes from 0x80 up belong to multi-byte characters in UTF-8, so non-ASCII letters count too.
bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80; }

}  // namespace

Catalogue::Catalogue(std::string language, Messages messages)
    : language_(std::move(language)), messages_(std::move(messages)) {}

const std::string* Catalogue::find(std::string_view english) const {
  const auto it = messages_.find(english);
  return it == messages_.end() ? nullptr : &it->second;
}

void installCatalogue(std::shared_ptr<const Catalogue> catalogue) {
  State& s = state();
  // Null installs a default-built catalogue, so activeCatalogue() can dereference the pointer
  // unchecked.
  s.catalogue = catalogue ? std::move(catalogue) : std::make_shared<Catalogue>();
  s.missing.clear();
}

const Catalogue& activeCatalogue() { return *state().catalogue; }

bool isLookedUp(std::string_view text) {
  // Two letters must stand side by side: "OK" qualifies, "x2" and "10:30" do not.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (isLetter(static_cast<unsigned char>(text[i])) && isLetter(static_cast<unsigned char>(text[i + 1]))) {
      return true;
    }
  }
  return false;
}

std::string translate(std::string_view english) {
  State& s = state();
  if (s.catalogue->language() == "en" || !isLookedUp(english)) return std::string(english);
  if (const std::string* found = s.catalogue->find(english)) return *found;
  if (std::find(s.missing.begin(), s.missing.end(), english) == s.missing.end()) {
    s.missing.emplace_back(english);
    engine::log::info("No " + s.catalogue->language() + " translation for \"" + std::string(english) +
                      "\"; shown in English");
  }
  return std::string(english);
}

std::string format(std::string_view englishFormat, const std::vector<std::string>& values) {
  const std::string pattern = translate(englishFormat);
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 2, "{}") == 0) {
      // Values fill the placeholders in order: "{} of {}" with 3 and 10 gives "3 of 10". A
      // placeholder with no value left vanishes, and surplus values are ignored.
      if (next < values.size()) out += values[next++];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

const std::vector<std::string>& missingTexts() { return state().missing; }

}  // namespace engine::ui

// The player's language: which one the locale or --lang chooses, and the shipped catalogues, which must cover every
// text the game's scenes show and say it in letters the game's font can draw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/render/gl/font.hpp"
#include "engine/ui/catalogue.hpp"
#include "language.hpp"

namespace {

using Environment = std::map<std::string, std::string>;

engine::EnvironmentLookup lookupIn(const Environment& environment) {
  return [&environment](std::string_view name) -> std::optional<std::string> {
    const auto it = environment.find(std::string(name));
    return it == environment.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
}

std::size_t placeholders(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}", at + 2)) ++count;
  return count;
}

// Every English text a shipped scene of the game shows: Text labels by object path, and LevelLabel formats. A label
// another component refers to is written by code, which replaces its authored text before it is seen; what the code
// writes is checked as it is shown (the HUD text test in game_scene_tests.cpp).
struct SceneTexts {
  std::map<std::string, std::string> labels;
  std::set<std::string> formats;
  std::set<std::string> formattedLabels;
};

void collectLabelReferences(const nlohmann::json& value, std::set<std::string>& labels) {
  if (value.is_object()) {
    if (value.value("type", "") == "Text" && value.contains("component")) {
      labels.insert(value["component"].get<std::string>());
    }
    for (const auto& [key, member] : value.items()) collectLabelReferences(member, labels);
  } else if (value.is_array()) {
    for (const auto& member : value) collectLabelReferences(member, labels);
  }
}

void collectSceneTexts(const nlohmann::json& object, const std::string& parent, SceneTexts& texts) {
  const std::string path = parent.empty() ? object.value("name", "") : parent + "/" + object.value("name", "");
  for (const auto& component : object.value("components", nlohmann::json::array())) {
    const auto fields = component.value("fields", nlohmann::json::object());
    const std::string type = component.value("type", "");
    if (type == "Text" && fields.contains("text")) texts.labels[path] = fields["text"].get<std::string>();
    if (type == "LevelLabel") texts.formats.insert(fields.value("format", ""));
    if (type != "Text") collectLabelReferences(fields, texts.formattedLabels);
  }
  for (const auto& child : object.value("children", nlohmann::json::array())) collectSceneTexts(child, path, texts);
}

}  // namespace

TEST(Language, TheLocaleOrTheCommandLineChoosesAShippedLanguage) {
  struct Case {
    std::optional<std::string> requested;
    Environment environment;
    const char* chosen;
  };
  const Case cases[] = {
      {std::nullopt, {}, "en"},
      {std::nullopt, {{"LANG", "fr_FR.UTF-8"}}, "fr"},
      {std::nullopt, {{"LANG", "de_AT@euro"}}, "de"},
      {std::nullopt, {{"LANG", "pt_BR.UTF-8"}}, "pt_BR"},
      {std::nullopt, {{"LANG", "pt_PT.UTF-8"}}, "pt_BR"},  // another region of a shipped language beats English
      {std::nullopt, {{"LANG", "ja_JP.UTF-8"}}, "en"},
      {std::nullopt, {{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "es"},
      {std::nullopt, {{"LC_MESSAGES", "es_ES.UTF-8"}, {"LC_ALL", "it_IT.UTF-8"}}, "it"},
      {std::nullopt, {{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", ""}}, "fr"},  // an empty variable does not count
      // LANGUAGE is a list tried in order, and it wins over the locale ...
      {std::nullopt, {{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "sv:de:fr"}}, "de"},
      {std::nullopt, {{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "sv"}}, "fr"},
      // ... except under the C locale, as gettext does.
      {std::nullopt, {{"LANG", "C"}, {"LANGUAGE", "de"}}, "en"},
      {std::nullopt, {{"LANGUAGE", "de"}}, "en"},
      {std::string("es"), {{"LANG", "fr_FR.UTF-8"}}, "es"},
      {std::string("pt-br"), {}, "pt_BR"},  // as a browser writes it
      {std::string("it-IT"), {}, "it"},
      {std::string("xx"), {{"LANG", "fr_FR.UTF-8"}}, "en"},  // asked for and not shipped: English, with a warning
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested.value_or("-") + " " + std::to_string(c.environment.size()));
    EXPECT_EQ(app::chooseLanguage(c.requested, lookupIn(c.environment)), c.chosen);
  }
}

TEST(Language, TextsAreLookedUpByTheirEnglishAndFallBackToIt) {
  engine::ui::installCatalogue(std::make_shared<engine::ui::Catalogue>(
      "fr", engine::ui::Catalogue::Messages{{"NEXT", "SUIVANT"}, {"LEVEL {} FAILED", "NIVEAU {} ÉCHOUÉ"}}));
  EXPECT_EQ(engine::ui::translate("NEXT"), "SUIVANT");
  EXPECT_EQ(engine::ui::format("LEVEL {} FAILED", {"12"}), "NIVEAU 12 ÉCHOUÉ");
  EXPECT_EQ(engine::ui::translate("RETRY"), "RETRY");
  EXPECT_EQ(engine::ui::translate("x 3"), "x 3");  // no word: not looked up, not missing
  EXPECT_EQ(engine::ui::translate("RETRY"), "RETRY");
  EXPECT_EQ(engine::ui::missingTexts(), std::vector<std::string>{"RETRY"});
  engine::ui::installCatalogue(nullptr);
  EXPECT_EQ(engine::ui::translate("NEXT"), "NEXT");
  EXPECT_TRUE(engine::ui::missingTexts().empty());
}

TEST(Language, AMissingOrBrokenCatalogueLeavesTheGameInEnglish) {
  const auto folder = std::filesystem::temp_directory_path() / ("tendrils-locale-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "locale");
  std::ofstream(folder / "locale" / "fr.json") << R"({"NEXT": 3})";
  EXPECT_EQ(app::loadCatalogue(folder, "fr")->language(), "en");
  EXPECT_EQ(app::loadCatalogue(folder, "de")->language(), "en");
  std::filesystem::remove_all(folder);
}

TEST(Language, EveryShippedCatalogueCoversTheScenesInLettersTheFontCanDraw) {
  const std::filesystem::path content = TENDRILS_TEST_CONTENT_DIR;
  std::set<std::string> sceneTexts;
  for (const char* scene : {"startup.json", "game.json"}) {
    std::ifstream in(content / "scenes" / scene);
    ASSERT_TRUE(in) << scene;
    SceneTexts texts;
    const nlohmann::json json = nlohmann::json::parse(in);
    for (const auto& object : json["objects"]) collectSceneTexts(object, "", texts);
    sceneTexts.insert(texts.formats.begin(), texts.formats.end());
    for (const auto& [path, text] : texts.labels) {
      if (!texts.formattedLabels.count(path)) sceneTexts.insert(text);
    }
  }
  std::set<std::string> keys;
  std::map<std::string, std::shared_ptr<const engine::ui::Catalogue>> catalogues;
  for (const std::string& language : app::shippedLanguages()) {
    if (language == "en") continue;
    catalogues[language] = app::loadCatalogue(content, language);
    ASSERT_EQ(catalogues[language]->language(), language) << "the " << language << " catalogue did not load";
    for (const auto& [english, translation] : catalogues[language]->messages()) keys.insert(english);
  }
  for (const auto& [language, catalogue] : catalogues) {
    for (const std::string& english : keys) {
      const std::string* translation = catalogue->find(english);
      EXPECT_NE(translation, nullptr) << language << " lacks \"" << english << "\"";
      if (!translation) continue;
      EXPECT_EQ(placeholders(*translation), placeholders(english)) << language << ": \"" << *translation << "\"";
      // The font draws Latin-1; anything else would show as '?'.
      const std::u32string codes = engine::render::decodeLatin1(*translation);
      EXPECT_EQ(std::count(codes.begin(), codes.end(), U'?'), std::count(translation->begin(), translation->end(), '?'))
          << language << ": \"" << *translation << "\" has letters outside Latin-1";
    }
    for (const std::string& text : sceneTexts) {
      if (!engine::ui::isLookedUp(text)) continue;
      EXPECT_NE(catalogue->find(text), nullptr) << language << " lacks the scene text \"" << text << "\"";
    }
  }
}

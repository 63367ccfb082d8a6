/*
 * Checks how data assets are written to and read from JSON through their registered fields, and
 * how Assets creates, finds and unloads them. Assets and the type registry are shared by the whole
 * process, so each test unloads its assets at the end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/data_asset.hpp"
#include "engine/scene/reflect.hpp"

using namespace engine;

namespace {

struct Tuning : DataAsset {
  int level = 1;
  float speed = 3.0f;
  std::string title = "none";
};

void registerTestTypes() {
  // Runs before each test on the same global registry, so registering a type a second time has to
  // be harmless.
  engine::registerType<Tuning>(engine::TypeRegistry::global(), "Tuning", [](auto& t) {
    t.field("level", &Tuning::level);
    t.field("speed", &Tuning::speed);
    t.field("title", &Tuning::title);
  });
}

// The suite's types are registered before each test, as a program registers its modules' types before loading.
class DataAssetJson : public ::testing::Test {
 protected:
  void SetUp() override { registerTestTypes(); }
};

}  // namespace

TEST_F(DataAssetJson, IsCompactByFieldNameAndReadingKeepsUnnamedFieldsAndIgnoresUnknownOnes) {
  Tuning& asset = Assets::create<Tuning>("tuning");
  asset.level = 4;
  // Both sides are parsed before comparing, so neither the order of the fields nor the spelling of
  // numbers matters.
  EXPECT_EQ(nlohmann::json::parse(dataAssetToJson(asset)),
            nlohmann::json::parse(R"({"level":4,"speed":3.0,"title":"none"})"));
  // No name or value here contains a space, so one could only come from formatting.
  EXPECT_EQ(dataAssetToJson(asset).find(' '), std::string::npos);

  std::string error;
  ASSERT_TRUE(dataAssetFromJson(asset, R"({"speed": 9.5, "unknown": true})", error)) << error;
  EXPECT_EQ(asset.level, 4);
  EXPECT_FLOAT_EQ(asset.speed, 9.5f);

  EXPECT_FALSE(dataAssetFromJson(asset, R"({"level": "high"})", error));
  EXPECT_EQ(error, "field 'level': expected integer");
  Assets::unloadAll();
}

TEST(Assets, FindLoadedByTypeAndUnloadCutsReferences) {
  Tuning& a = Assets::create<Tuning>("a");
  Assets::create<Tuning>("b");
  Ref<Tuning> ref(&a);
  EXPECT_EQ(Assets::findLoaded<Tuning>().size(), 2u);
  // Destroys the assets: from here on the plain reference a must not be used, while ref has been
  // cleared and tests false.
  Assets::unloadAll();
  EXPECT_TRUE(Assets::findLoaded<Tuning>().empty());
  EXPECT_FALSE(ref);
}

TEST_F(DataAssetJson, ErrorsOfTheJsonLibraryAndOutOfRangeNumbersAreReportedNotThrown) {
  Tuning& asset = Assets::create<Tuning>("tuning");
  struct Case {
    std::string text;
    const char* message;
  };
  // Each number fails at a different stage. 1e309 is too large for a double and stops the parser;
  // 1e39 fits a double but not a float; 4294967296 is 2^32, which would turn into 0 if cut to 32
  // bits.
  const Case cases[] = {
      {R"({"speed": 1e309})", "data asset 'tuning': not valid JSON ([json.exception.out_of_range.406]"},
      {R"({"speed": 1e39})", "field 'speed': expected number within the range of float (1e+39 is out of range)"},
      {R"({"level": 4294967296})", "field 'level': expected integer from -2147483648 to 2147483647"},
      {std::string(200, '[') + std::string(200, ']'), "data asset 'tuning': nested deeper than 128"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(dataAssetFromJson(asset, c.text, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // The refused values must not have reached the asset, so the default speed remains.
  EXPECT_FLOAT_EQ(asset.speed, 3.0f);
  Assets::unloadAll();
}

/*
 * Defines the types the loader fuzz targets read into, and builds the small content folder they
 * search. The first call of contentFolder() registers the types, writes the files and keeps the
 * path; later calls only return it. A target therefore has to call it before looking up a type by
 * name. Several of the files refer to themselves or to each other, so that loading has to cope
 * with cycles.
 */
#include "fuzz_types.hpp"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/data_asset.hpp"
#include "engine/scene/reflect.hpp"

namespace fuzz {
namespace {

enum class Mode : std::uint8_t { Walk, Run, Hide };

struct Record {
  int count = 0;
  float weight = 0;
  std::vector<std::string> labels;
};

// The fields cover different kinds of value: integers of three widths, both floating-point sizes,
// an enum, a nested record, a growing list, a fixed array and a reference to another asset of the
// same type. The 8-bit field holds only 0 to 255, so a number such as 300 in the text does not fit
// it.
struct FuzzAsset : engine::DataAsset {
  int level = 0;
  std::int64_t big = 0;
  std::uint8_t small = 0;
  float speed = 0;
  double precise = 0;
  bool flag = false;
  std::string title;
  engine::Vec3 offset{0.0f};
  engine::Color tint;
  Mode mode = Mode::Walk;
  Record record;
  std::vector<Record> records;
  std::array<int, 3> triple{};
  engine::Ref<FuzzAsset> other;
};

// Adds what the asset lacks: an unsigned integer, a quaternion, and references to scene objects, a
// Transform and an asset, both single and in a list.
struct FuzzComponent : engine::Component {
  int legs = 0;
  unsigned mask = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  engine::Vec2 size{0.0f};
  engine::Vec4 rect{0.0f};
  engine::Quat turn;
  engine::Color tint;
  Mode mode = Mode::Walk;
  Record record;
  std::vector<float> weights;
  std::vector<engine::Ref<engine::SceneObject>> objects;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::SceneObject> prefab;
  engine::Ref<FuzzAsset> asset;
};

}  // namespace
}  // namespace fuzz

// Closes namespace fuzz first, since a specialization of an engine template cannot be declared
// inside it. It must also precede registerFuzzTypes(), whose mode fields may use it.
template <>
struct engine::EnumNames<fuzz::Mode> {
  static constexpr std::array<std::pair<fuzz::Mode, const char*>, 3> names{
      {{fuzz::Mode::Walk, "Walk"}, {fuzz::Mode::Run, "Run"}, {fuzz::Mode::Hide, "Hide"}}};
};

namespace fuzz {
namespace {

// The names are what JSON text must use, in "type" and as field keys. A member without a t.field()
// line is not in the table, so the fuzzer would not reach it by name.
void registerFuzzTypes() {
  engine::registerType<Record>(engine::TypeRegistry::global(), "FuzzRecord", [](auto& t) {
    t.field("count", &Record::count);
    t.field("weight", &Record::weight);
    t.field("labels", &Record::labels);
  });

  engine::registerType<FuzzAsset>(engine::TypeRegistry::global(), "FuzzAsset", [](auto& t) {
    t.field("level", &FuzzAsset::level);
    t.field("big", &FuzzAsset::big);
    t.field("small", &FuzzAsset::small);
    t.field("speed", &FuzzAsset::speed);
    t.field("precise", &FuzzAsset::precise);
    t.field("flag", &FuzzAsset::flag);
    t.field("title", &FuzzAsset::title);
    t.field("offset", &FuzzAsset::offset);
    t.field("tint", &FuzzAsset::tint);
    t.field("mode", &FuzzAsset::mode);
    t.field("record", &FuzzAsset::record);
    t.field("records", &FuzzAsset::records);
    t.field("triple", &FuzzAsset::triple);
    t.field("other", &FuzzAsset::other);
  });

  engine::registerType<FuzzComponent>(engine::TypeRegistry::global(), "FuzzComponent", [](auto& t) {
    t.field("legs", &FuzzComponent::legs);
    t.field("mask", &FuzzComponent::mask);
    t.field("speed", &FuzzComponent::speed);
    t.field("flag", &FuzzComponent::flag);
    t.field("label", &FuzzComponent::label);
    t.field("size", &FuzzComponent::size);
    t.field("rect", &FuzzComponent::rect);
    t.field("turn", &FuzzComponent::turn);
    t.field("tint", &FuzzComponent::tint);
    t.field("mode", &FuzzComponent::mode);
    t.field("record", &FuzzComponent::record);
    t.field("weights", &FuzzComponent::weights);
    t.field("objects", &FuzzComponent::objects);
    t.field("target", &FuzzComponent::target);
    t.field("prefab", &FuzzComponent::prefab);
    t.field("asset", &FuzzComponent::asset);
  });
}

// The temporary stream closes at the end of the statement, so the text is written out before the
// function returns.
void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

}  // namespace

const std::filesystem::path& contentFolder() {
  // A static local is initialized once even if several threads arrive together, which keeps the
  // types from being registered twice.
  static const std::filesystem::path folder = [] {
    registerFuzzTypes();
    // The process id gives fuzzers running side by side separate folders.
    const auto root = std::filesystem::temp_directory_path() / ("tendrils-fuzz-" + std::to_string(::getpid()));
    write(root / "scenes" / "empty.json", R"({"objects": []})");
    write(root / "templates" / "plain.json",
          R"({"object": {"name": "Plain", "components": [{"type": "FuzzComponent", "fields": {"legs": 3}}],
              "children": [{"name": "Hand"}]}})");
    write(root / "templates" / "loop.json", R"({"object": {"name": "Loop", "template": "loop"}})");
    // A cycle of two steps: first uses second as its template, and a component in second has a
    // prefab field pointing back to first.
    write(root / "templates" / "first.json", R"({"object": {"name": "First", "template": "second"}})");
    write(root / "templates" / "second.json",
          R"({"object": {"name": "Second", "components": [{"type": "FuzzComponent",
              "fields": {"prefab": {"template": "first"}}}]}})");
    write(root / "resources" / "tuning.json", R"({"type": "FuzzAsset", "name": "tuning", "fields": {"level": 2}})");
    // An asset whose own field refers to it by name, so resolving the reference leads back to the
    // asset being loaded.
    write(root / "resources" / "self.json",
          R"({"type": "FuzzAsset", "name": "self", "fields": {"other": {"asset": "self"}}})");
    return root;
  }();
  return folder;
}

}  // namespace fuzz

/*
 * Turns JSON resource files into typed assets kept in one process-wide store, and finds them there
 * by type or by name. Loading by type and loading by name share one reader, which looks up the
 * declared type, fills the fields and only then hands the asset to the store. A field may name
 * another asset, which leads back through the name lookup into the reader, so loads can nest. The
 * record of files already read prevents a second copy of an asset, and the chain of files in
 * progress stops references that loop.
 */
#include "engine/data/data_asset.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data/content.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "json_document.hpp"

namespace engine {
namespace {

// Owns the assets in the order they were adopted; an asset loaded through another's field comes
// before the one that refers to it. Both filesRead and loading hold normalised file paths, so they
// can be compared with the same key.
struct AssetStore {
  std::vector<std::unique_ptr<DataAsset>> assets;
  std::map<std::string, bool> filesRead;  // resource files already turned into assets
  std::vector<std::string> loading;       // names of the assets being read, outermost first (references nest)
};

AssetStore& store() {
  static AssetStore s;
  return s;
}

// Assets may refer to other assets by name.
class AssetLoadContext : public LoadContext {
 public:
  Object* resolveReference(const nlohmann::json& value, std::string& error) override {
    if (value.is_object() && value.contains("asset") && value["asset"].is_string()) {
      return Assets::findByName(value["asset"].get<std::string>(), error);
    }
    error = "only {\"asset\": name} references are allowed in a data asset";
    return nullptr;
  }
};

// Returns a pointer the store owns, or nullptr with an error. The file is marked as read only on
// success, so a failed one is tried again by the next lookup; assets it had already pulled in
// through references stay loaded.
DataAsset* loadResourceFile(const std::filesystem::path& file, std::string& error) {
  const std::string key = file.lexically_normal().string();
  nlohmann::json j;
  if (!data::parseJsonFile(file.string(), j, error)) return nullptr;
  if (!j.is_object()) {
    error = file.string() + ": expected a JSON object";
    return nullptr;
  }
  if (!j.contains("type") || !j["type"].is_string()) {
    error = file.string() + ": member 'type': expected string";
    return nullptr;
  }
  const TypeInfo* type = TypeRegistry::global().findByName(j["type"].get<std::string>());
  if (!type || type->kind != TypeKind::Asset || !type->create) {
    error = file.string() + ": member 'type': '" + j["type"].get<std::string>() + "' is not a data asset type";
    return nullptr;
  }
  std::unique_ptr<Object> made = type->create();
  std::unique_ptr<DataAsset> asset(dynamic_cast<DataAsset*>(made.release()));
  ObjectAccess::setType(*asset, type);
  // Without a name the file's stem serves: player.json becomes "player". findByName applies the
  // same rule before it loads, so the two must stay in step.
  asset->setName(j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : file.stem().string());
  // An asset whose fields refer (through other assets, perhaps) back to itself is not in the store yet, so the
  // lookup would read its file again and again: refuse the cycle, naming it.
  auto& loading = store().loading;
  // If a.json refers to b.json and b.json back to a.json, loading holds a and b when a arrives
  // again, and the message shows a -> b -> a.
  if (std::find(loading.begin(), loading.end(), key) != loading.end()) {
    std::string chain;
    for (const std::string& link : loading) chain += link + " -> ";
    error = file.string() + ": data asset reference cycle (" + chain + key + ")";
    return nullptr;
  }
  loading.push_back(key);
  // Takes the path off the chain on every way out. Left behind by a failed read, it would make the
  // next attempt look like a cycle.
  struct PopOnExit {
    std::vector<std::string>& chain;
    ~PopOnExit() { chain.pop_back(); }
  } popOnExit{loading};
  if (j.contains("fields")) {
    AssetLoadContext context;
    std::string why;
    if (!j["fields"].is_object() || !readFields(*type, j["fields"], asset.get(), context, why)) {
      error = file.string() + ": " + (why.empty() ? "member 'fields': expected object" : why);
      return nullptr;
    }
  }
  store().filesRead[key] = true;
  DataAsset* raw = asset.get();
  Assets::adopt(std::move(asset));
  return raw;
}

// Sorted, because directory iteration has no defined order and load order decides which of two
// equally named assets is found first. A missing folder gives an empty list.
std::vector<std::filesystem::path> resourceFiles() {
  std::vector<std::filesystem::path> files;
  const auto root = contentDirectory() / "resources";
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return files;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec); !ec && it != std::filesystem::end(it);
       it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void Assets::adopt(std::unique_ptr<DataAsset> asset) { store().assets.push_back(std::move(asset)); }

std::vector<DataAsset*> Assets::loaded() {
  std::vector<DataAsset*> result;
  for (const auto& a : store().assets) result.push_back(a.get());
  return result;
}

void Assets::unloadAll() {
  // Both are cleared together: with filesRead kept, later loads would skip files whose assets are
  // gone.
  store().assets.clear();  // ~Object marks each dead, so references read as absent
  store().filesRead.clear();
}

void Assets::loadAllFromResources(const TypeInfo& type) {
  for (const auto& file : resourceFiles()) {
    const std::string key = file.lexically_normal().string();
    // Tested inside the loop because loading an earlier file may already have read this one
    // through a reference.
    if (store().filesRead.count(key)) continue;
    nlohmann::json j;
    std::string unreadable;
    if (!data::parseJsonFile(file.string(), j, unreadable)) {
      log::error(unreadable);  // cut short, not JSON, unreadable: the reader's own words
      continue;
    }
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
      log::error(file.string() + ": not a data asset file (needs a JSON object with a 'type')");
      continue;
    }
    const TypeInfo* fileType = TypeRegistry::global().findByName(j["type"].get<std::string>());
    // Compares the exact type, so files of a derived type are passed over. They are not marked as
    // read and are parsed again by later calls.
    if (fileType != &type) continue;
    std::string error;
    if (!loadResourceFile(file, error)) log::error(error);
  }
}

// Loaded assets come first, so one made in code hides a file of the same name that has not been
// read.
DataAsset* Assets::findByName(const std::string& name, std::string& error) {
  const auto byName = [&]() -> DataAsset* {
    for (const auto& a : store().assets) {
      if (a->name() == name) return a.get();
    }
    return nullptr;
  };
  if (DataAsset* found = byName()) return found;
  // content/resources/<name>.json first, then any resource file (subfolders too) that declares the name.
  std::vector<std::filesystem::path> candidates;
  const auto direct = contentDirectory() / "resources" / (name + ".json");
  std::error_code ec;
  if (std::filesystem::exists(direct, ec)) candidates.push_back(direct);
  for (const auto& file : resourceFiles()) {
    if (file.stem() == name && file != direct) candidates.push_back(file);
  }
  for (const auto& file : resourceFiles()) {
    if (file.stem() != name) candidates.push_back(file);
  }
  // A file named after the asset that cannot be read is the likely culprit when nothing declares the name.
  std::string unreadableNamesake;
  for (const auto& file : candidates) {
    if (store().filesRead.count(file.lexically_normal().string())) continue;
    nlohmann::json j;
    std::string unreadable;
    if (!data::parseJsonFile(file.string(), j, unreadable)) {
      if (file.stem() == name && unreadableNamesake.empty()) unreadableNamesake = unreadable;
      continue;
    }
    if (!j.is_object()) continue;
    const std::string declared =
        j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : file.stem().string();
    if (declared != name) continue;
    std::string why;
    // The first candidate that declares the name decides: if it fails to load, its error is
    // returned and no later candidate is tried.
    if (DataAsset* a = loadResourceFile(file, why)) return a;
    error = why;
    return nullptr;
  }
  error = "no data asset named '" + name + "' in " + (contentDirectory() / "resources").string() +
          (unreadableNamesake.empty() ? std::string() : " (" + unreadableNamesake + ")");
  return nullptr;
}

std::string dataAssetToJson(const DataAsset& asset) { return writeFields(asset.typeInfo(), &asset, nullptr).dump(); }

// Expects the fields object itself, without the type and name wrapper of a resource file.
// References in it may load further assets into the store.
bool dataAssetFromJson(DataAsset& asset, const std::string& json, std::string& error) {
  nlohmann::json j;
  const std::string label = "data asset '" + asset.name() + "'";
  if (!data::parseJsonText(json, label, j, error)) return false;
  if (!j.is_object()) {
    error = label + ": not a JSON object";
    return false;
  }
  AssetLoadContext context;
  return readFields(asset.typeInfo(), j, &asset, context, error);
}

}  // namespace engine

/*
 * Stores an asset's registered fields in a file chosen by save name, and reads them back or
 * deletes the file. Saving, loading and deleting each resolve the name through FileOf first, then
 * stop at the first failing step, log it and return false. Saving goes from fields to JSON text to
 * encoded bytes; loading takes the same path backwards and touches the asset only when all of it
 * has been read.
 */
#include "game/vorlan/utilities/IOManager.hpp"

#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log/log.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/reflect.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/utilities/SaveFileFormat.hpp"
#include "game/vorlan/utilities/SaveFolder.hpp"

namespace fs = std::filesystem;

namespace {

// The name goes through printable because it comes from the caller and is logged even when FileOf
// has refused it.
void fail(const std::string& saveName, const std::string& what) {
  engine::log::error("[IOManager] '" + SaveFolder::printable(saveName) + "': " + what);
}

// References to other assets are written by name and found again by name; anything else cannot live in a file.
class AssetReferences : public engine::SaveContext, public engine::LoadContext {
 public:
  // A null target and a target that is not a DataAsset both end as JSON null, since the cast gives
  // null for either; no error is raised.
  nlohmann::json referenceTo(const engine::Object* target) override {
    if (const auto* asset = dynamic_cast<const engine::DataAsset*>(target)) return {{"asset", asset->name()}};
    return nullptr;
  }
  engine::Object* resolveReference(const nlohmann::json& value, std::string& error) override {
    if (value.is_object() && value.contains("asset") && value["asset"].is_string()) {
      return engine::Assets::findByName(value["asset"].get<std::string>(), error);
    }
    error = "only {\"asset\": name} references can be loaded from a save file";
    return nullptr;
  }
};

// Both pointers must point to objects of exactly the described type, because the field copies
// receive them untyped. Members that are not registered as fields are not copied.
void copyFields(const engine::TypeInfo& type, const void* from, void* to) {
  const engine::CloneMap none;
  for (const engine::FieldInfo& field : type.fields) field.copy(from, to, none);
}

}  // namespace

fs::path IOManager::SaveFolder() { return fs::path(engine::Application::persistentDataPath()) / "Scriptables"; }

bool IOManager::IsSaveDirectory(const std::string& /*saveName*/) const {
  std::error_code ec;
  return fs::is_directory(SaveFolder(), ec);
}

bool IOManager::CheckDirectory(const std::string& saveName) const {
  if (IsSaveDirectory(saveName)) return true;
  std::error_code ec;
  fs::create_directories(SaveFolder(), ec);
  // The folder is looked for again because success means a directory at that path, not just a call
  // without an error. If no error was reported and there is still no directory, the message says
  // that something else is in the way.
  if (ec || !IsSaveDirectory(saveName)) {
    fail(saveName, "the save folder '" + SaveFolder().string() +
                       "' cannot be created: " + (ec ? ec.message() : std::string("something else is in the way")));
    return false;
  }
  return true;
}

bool IOManager::FileOf(const std::string& saveName, fs::path& file) {
  // With an empty data path, SaveFolder() would be the relative path "Scriptables" and files would
  // land under the working directory.
  if (engine::Application::persistentDataPath().empty()) {
    fail(saveName, "no persistent data folder is set");
    return false;
  }
  std::string why;
  if (!SaveFolder::resolve(SaveFolder(), saveName, file, why)) {
    fail(saveName, "refused as a save name: " + why);
    return false;
  }
  return true;
}

bool IOManager::SaveAsset(const std::string& saveName, const engine::DataAsset& asset, const engine::TypeInfo& type) {
  fs::path file;
  // FileOf comes first, so a refused name does not lead to a folder being created.
  if (!FileOf(saveName, file) || !CheckDirectory(saveName)) return false;
  std::error_code ec;
  // CheckDirectory creates the save folder only, so a name that leads into a sub-folder needs that
  // sub-folder to be there already.
  if (!fs::is_directory(file.parent_path(), ec)) {
    fail(saveName, "the sub-folder '" + file.parent_path().string() + "' does not exist");
    return false;
  }
  AssetReferences references;
  std::string text;
  try {
    // dump throws when a string is not valid UTF-8, which is why it sits inside the try block with
    // the field writing.
    text = engine::writeFields(type, &asset, &references).dump();
  } catch (const nlohmann::json::exception& e) {
    fail(saveName, std::string("the asset cannot be written as JSON: ") + e.what());
    return false;
  }
  // Checked before replaceFile, so an oversized asset leaves an earlier save as it was.
  if (text.size() > SaveFileFormat::kMaximumTextBytes) {
    fail(saveName, "the asset's text is too long for a save file");
    return false;
  }
  std::string why;
  if (!SaveFolder::replaceFile(file, SaveFileFormat::encode(text), why)) {
    fail(saveName, "not saved (" + why + ")");
    return false;
  }
  return true;
}

bool IOManager::LoadAsset(const std::string& saveName, engine::DataAsset& asset, const engine::TypeInfo& type) {
  fs::path file;
  if (!FileOf(saveName, file) || !CheckDirectory(saveName)) return false;
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    engine::log::warning(kMissingSaveWarning);
    return false;
  }
  std::string bytes, text, why;
  if (!SaveFolder::readFile(file, bytes, why)) {
    fail(saveName, "not loaded (" + why + ")");
    return false;
  }
  if (!SaveFileFormat::decode(bytes, text, why)) {
    fail(saveName, "not a save file: " + why);
    return false;
  }
  // The last argument turns exceptions off: malformed text comes back as a discarded value, which
  // the next test catches together with arrays, numbers and other non-objects.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    fail(saveName, "the saved text is not a JSON object");
    return false;
  }
  if (!type.create) {
    fail(saveName, "assets of type '" + type.name + "' cannot be loaded (no default constructor)");
    return false;
  }
  // Read into a copy first, so that a bad value half way through changes nothing.
  const std::unique_ptr<engine::Object> copy = type.create();
  // The copy starts from the asset's present values, not the type's defaults, so a field that
  // readFields leaves alone keeps its value when everything is copied back.
  copyFields(type, &asset, copy.get());
  AssetReferences references;
  if (!engine::readFields(type, json, copy.get(), references, why)) {
    fail(saveName, "not loaded: " + why);
    return false;
  }
  copyFields(type, copy.get(), &asset);
  return true;
}

// CheckDirectory is not called here, so deleting never creates the save folder; when the folder is
// absent the file is simply reported as missing.
bool IOManager::Delete(const std::string& saveName) {
  fs::path file;
  if (!FileOf(saveName, file)) return false;
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    engine::log::warning(kMissingSaveWarning);
    return false;
  }
  // remove returns false without an error when the file is already gone, which can happen if
  // something else deletes it after the check above.
  if (!fs::remove(file, ec) || ec) {
    fail(saveName, "not deleted: " + (ec ? ec.message() : std::string("it vanished")));
    return false;
  }
  return true;
}

void game::detail::registerIOManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<IOManager>(registry, "IOManager");
}

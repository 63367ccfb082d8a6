#pragma once
// IOManager: saves data assets as files in the save folder, loads them back, deletes them.
//
//   IOManager::Instance()->Save("settings", settings);   // <persistent data path>/Scriptables/settings
//   IOManager::Instance()->Load("settings", settings);   // overwrites the fields the file names
//
// A file holds the asset's compact JSON (its authored fields by name; references to other assets as
// {"asset": name}) in the three-record layout of SaveFileFormat.hpp. The save name is the file's name inside the
// folder, used as it is (no extension); a '/' names a file in a sub-folder that must already exist.
//
// Every operation returns whether it succeeded and writes the reason of a failure to the log; nothing throws:
// - a name that could leave the folder (see SaveFolder::resolve) is refused with an error;
// - Save replaces the file in one step: after a failure (full disk, no permission, a crash) the old file is still
//   there, complete;
// - Load reads into a copy of the asset and applies it only when the whole file is sound, so a damaged or foreign
//   file (or a JSON value of the wrong type) leaves the asset exactly as it was. Members the asset does not
//   declare are ignored; fields the file does not name keep their values;
// - Load and Delete act on regular files only: a missing file, or a name that is a folder or anything else that
//   is not a file, logs the warning "Le nom de sauvegarde n'existe pas" and changes nothing (a folder stays);
// - an asset whose type cannot be told (handed in through a base reference, made outside the asset registry) is
//   refused with an error.
// On creation the manager removes the temporary files a save killed half way left in the save folder.
// A MonoSingleton with hook order -30; main thread only.
#include <filesystem>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/data/data_asset.hpp"
#include "engine/scene/type_info.hpp"
#include "engine/scene/type_of.hpp"
#include "game/core/MonoSingleton.hpp"

class IOManager : public VorlanLibrary::Core::MonoSingleton<IOManager> {
 public:
  static constexpr int kHookOrder = -30;

  template <class T>
  bool Save(const std::string& saveName, const T& scriptable) {
    static_assert(std::is_base_of_v<engine::DataAsset, T>, "IOManager saves data assets");
    return SaveAsset(saveName, scriptable, typeFor(scriptable));
  }
  template <class T>
  bool Load(const std::string& saveName, T& scriptable) {
    static_assert(std::is_base_of_v<engine::DataAsset, T>, "IOManager loads data assets");
    return LoadAsset(saveName, scriptable, typeFor(scriptable));
  }
  bool Delete(const std::string& saveName);

  // <persistent data path>/Scriptables
  static std::filesystem::path SaveFolder();
  // The message of a missing file.
  static constexpr const char* kMissingSaveWarning = "Le nom de sauvegarde n'existe pas";

 private:
  // The reflected type of the asset: T's own when the asset is exactly a T, else what its creator recorded, else
  // none (the operation is refused).
  template <class T>
  static const engine::TypeInfo* typeFor(const T& scriptable) {
    if (typeid(scriptable) == typeid(T)) return &engine::typeOf<T>();
    return scriptable.hasTypeInfo() ? &scriptable.typeInfo() : nullptr;
  }

  void Init() override;
  bool SaveAsset(const std::string& saveName, const engine::DataAsset& asset, const engine::TypeInfo* type);
  bool LoadAsset(const std::string& saveName, engine::DataAsset& asset, const engine::TypeInfo* type);

  // True when the save folder exists (the name is not used).
  bool IsSaveDirectory(const std::string& saveName) const;
  // Creates the save folder when it does not exist (the name is not used); false with the reason logged.
  bool CheckDirectory(const std::string& saveName) const;
  // The file of a save name, or false with the refusal logged.
  static bool FileOf(const std::string& saveName, std::filesystem::path& file);
  // True when `file` is a regular file; otherwise false, with the missing-save warning (nothing there, a folder,
  // anything else) or an error (the file system could not tell) logged.
  static bool IsSaveFile(const std::string& saveName, const std::filesystem::path& file);
};

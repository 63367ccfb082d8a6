#pragma once
// Preferences: the process-wide current PreferenceStore, called by game code as a static service.
//
// Every function forwards to the installed store. Until a store is installed (and after install(nullptr)) an
// in-memory store stands in, so game code never has to check; its values are lost. The host opens the file store,
// installs it at start-up, and calls save() once per frame when hasPendingChanges(), on scene load and on quit.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/preference_store.hpp"

namespace engine {

class Preferences {
 public:
  Preferences() = delete;

  // Makes `store` the current store and hands back the previous one (nullptr if none was installed or created),
  // unflushed: the caller decides whether to flush or drop it. Installing nullptr returns to an in-memory store.
  static std::unique_ptr<PreferenceStore> install(std::unique_ptr<PreferenceStore> store);
  // The current store. The reference is valid until the next install().
  static PreferenceStore& current();

  static std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0);
  static float getFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string getString(std::string_view key, std::string_view defaultValue = "");
  static bool hasKey(std::string_view key);

  static void setInt(std::string_view key, std::int32_t value);
  static void setFloat(std::string_view key, float value);
  static void setString(std::string_view key, std::string_view value);
  static void deleteKey(std::string_view key);
  static void deleteAll();

  // Flushes the current store: true when nothing is left pending (see PreferenceStore::flush).
  static bool save(PreferenceStore::FlushMode mode = PreferenceStore::FlushMode::Frame);
  // Why progress is not being saved right now; empty while it is (see PreferenceStore::savingProblem).
  static std::string savingProblem();
  // What opening the store moved aside to keep progress usable; empty when nothing (see
  // PreferenceStore::recoveryNotice).
  static std::string recoveryNotice();
  static bool hasPendingChanges();
};

}  // namespace engine

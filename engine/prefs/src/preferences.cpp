#include "engine/prefs/preferences.hpp"

#include "engine/log/log.hpp"

namespace engine {
namespace {

struct Slot {
  Slot() {
    // Function-local statics are destroyed in reverse order of construction. Touching the log first makes it
    // outlive the store left installed at exit, whose destructor may still log a failed flush.
    engine::log::removeSink(0);
  }
  std::unique_ptr<PreferenceStore> store;  // what install() put here, or the stand-in current() created
};

Slot& slot() {
  static Slot instance;
  return instance;
}

}  // namespace

std::unique_ptr<PreferenceStore> Preferences::install(std::unique_ptr<PreferenceStore> store) {
  Slot& s = slot();
  std::unique_ptr<PreferenceStore> previous = std::move(s.store);
  s.store = std::move(store);
  return previous;
}

PreferenceStore& Preferences::current() {
  Slot& s = slot();
  if (s.store == nullptr) s.store = PreferenceStore::inMemory();
  return *s.store;
}

std::int32_t Preferences::getInt(std::string_view key, std::int32_t defaultValue) {
  return current().getInt(key, defaultValue);
}
float Preferences::getFloat(std::string_view key, float defaultValue) { return current().getFloat(key, defaultValue); }
std::string Preferences::getString(std::string_view key, std::string_view defaultValue) {
  return current().getString(key, defaultValue);
}
bool Preferences::hasKey(std::string_view key) { return current().hasKey(key); }

void Preferences::setInt(std::string_view key, std::int32_t value) { current().setInt(key, value); }
void Preferences::setFloat(std::string_view key, float value) { current().setFloat(key, value); }
void Preferences::setString(std::string_view key, std::string_view value) { current().setString(key, value); }
void Preferences::deleteKey(std::string_view key) { current().deleteKey(key); }
void Preferences::deleteAll() { current().deleteAll(); }

bool Preferences::save(PreferenceStore::FlushMode mode) { return current().flush(mode); }
std::string Preferences::savingProblem() { return current().savingProblem(); }
std::string Preferences::recoveryNotice() { return current().recoveryNotice(); }
bool Preferences::hasPendingChanges() { return current().hasPendingChanges(); }

}  // namespace engine

#include "engine/prefs/data_folder.hpp"

#include <cstdlib>

#include "engine/log/log.hpp"

namespace engine {
namespace {

std::optional<std::string> nonEmpty(const EnvironmentLookup& environment, std::string_view name) {
  std::optional<std::string> value = environment(name);
  if (value && value->empty()) value.reset();
  return value;
}

}  // namespace

std::filesystem::path resolveDataFolder(std::optional<std::filesystem::path> commandLineOverride) {
  return resolveDataFolder(std::move(commandLineOverride), [](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  });
}

std::filesystem::path resolveDataFolder(std::optional<std::filesystem::path> commandLineOverride,
                                        const EnvironmentLookup& environment) {
  if (commandLineOverride && !commandLineOverride->empty()) return *commandLineOverride;
  if (auto folder = nonEmpty(environment, "TENDRILS_DATA_DIR")) return *folder;
  if (auto xdg = nonEmpty(environment, "XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / "tendrils";
  }
  if (auto home = nonEmpty(environment, "HOME")) return std::filesystem::path(*home) / ".local" / "share" / "tendrils";
  engine::log::warning("Data folder: neither TENDRILS_DATA_DIR, XDG_DATA_HOME nor HOME is set; using ./tendrils-data");
  return "tendrils-data";
}

std::filesystem::path preferencesFile(const std::filesystem::path& dataFolder) {
  return dataFolder / kPreferencesFileName;
}

}  // namespace engine

/*
 * Resolves the content folder afresh on each call, from a function-local static path, the
 * environment or a compile-time constant; setting an empty path brings the fallbacks back.
 */
#include <cstdlib>

#include "engine/data/content.hpp"

namespace engine {
namespace {
std::filesystem::path& explicitContent() {
  static std::filesystem::path path;
  return path;
}
}  // namespace

std::filesystem::path contentDirectory() {
  if (!explicitContent().empty()) return explicitContent();
  if (const char* env = std::getenv("TENDRILS_CONTENT_DIR"); env && *env) return env;
  return TENDRILS_SOURCE_CONTENT_DIR;
}

void setContentDirectory(std::filesystem::path path) { explicitContent() = std::move(path); }

}  // namespace engine

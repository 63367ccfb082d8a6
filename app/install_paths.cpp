/*
 * Finds the content folder by its place relative to the running executable.
 */
#include "install_paths.hpp"

#include <system_error>

#ifndef TENDRILS_INSTALL_CONTENT_DIR
#define TENDRILS_INSTALL_CONTENT_DIR "share/tendrils"
#endif

namespace app {

std::optional<std::filesystem::path> installedContentDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  // With the executable at /opt/game/bin/tendrils and the default folder, this gives
  // /opt/game/share/tendrils.
  const std::filesystem::path content = exe.parent_path().parent_path() / TENDRILS_INSTALL_CONTENT_DIR;
  if (!std::filesystem::is_directory(content / "scenes", ec)) return std::nullopt;
  return content;
}

}  // namespace app

// In the browser the content is packed into the page's data file and mounted at /content before main runs.
#include <system_error>

#include "install_paths.hpp"

namespace app {

std::optional<std::filesystem::path> installedContentDirectory() {
  const std::filesystem::path content = "/content";
  std::error_code ec;
  if (!std::filesystem::is_directory(content / "scenes", ec)) return std::nullopt;
  return content;
}

}  // namespace app

#pragma once
// Where an installed game finds its content: <prefix>/<datadir>/tendrils, the prefix being the folder above the
// executable's own folder (so an installed tree can be moved, and a package installs under /usr). The data folder
// relative to the prefix is compiled in from the install layout.
#include <filesystem>
#include <optional>

namespace app {

// The installed content folder when this executable runs from an install tree that has one; nothing otherwise
// (a run from the build tree falls back to the source tree's content).
std::optional<std::filesystem::path> installedContentDirectory();

}  // namespace app

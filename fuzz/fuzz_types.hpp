#pragma once
// Types for the loader fuzz targets: one component and one data asset with a field of every supported kind, so
// every codec of the reflection table sees hostile input. Also prepares a content folder the loaders may search.
#include <filesystem>

namespace fuzz {

// A content folder under the temporary directory with a few templates and resources (one of each referring to
// itself), made once per process, with the fuzz types registered. Returns its path.
const std::filesystem::path& contentFolder();

}  // namespace fuzz

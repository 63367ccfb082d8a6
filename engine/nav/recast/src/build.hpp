#pragma once
// Runs the voxelisation pipeline: geometry in, Detour tile data out.
#include <string>

#include "engine/nav/recast/build_settings.hpp"
#include "engine/nav/recast/geometry.hpp"

namespace engine::nav::detail {

struct TileData {
  unsigned char* data = nullptr;  // allocated with dtAlloc
  int size = 0;
};

// False with a message on failure; tile.data is then null.
bool buildTile(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, TileData& tile,
               std::string& error);

}  // namespace engine::nav::detail

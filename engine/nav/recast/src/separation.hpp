#pragma once
// Push-apart for crowds: agents that overlap on the ground plane are moved apart along the line
// between their centres, and an agent walking into another also slides sideways (to the right when
// they meet head-on), so crowds flow past each other instead of jamming. A uniform grid (cells as
// wide as the widest agent) limits each agent to the agents in its 3 x 3 cells.
#include <cstdint>
#include <vector>

namespace engine::nav::detail {

struct SeparationBody {
  float x, y, z;
  // Direction of this update's intended motion on the ground plane: unit length, or zero when still.
  float moveX, moveZ;
  float radius;
  float height;
  // An immovable body (a stopped agent) is never pushed; a movable one then takes all of the overlap.
  bool movable;
};

class SeparationGrid {
 public:
  // Bounds of the area agents live in, on the ground plane; agents outside are clamped to its edge
  // cells, which costs time but not correctness.
  void setBounds(float minX, float minZ, float maxX, float maxZ);

  // Moves the bodies in place. Each pass resolves the overlapping pairs one after the other (so a
  // correction is seen by the next pair at once); passes stop early once no pair overlaps by more
  // than 2% of its radii.
  void separate(std::vector<SeparationBody>& bodies, int passes);

 private:
  struct Range {
    std::uint32_t begin = 0, end = 0;
  };
  void buildCells(const std::vector<SeparationBody>& bodies, float cellSize);
  int cellOf(float x, float z) const;

  float minX_ = 0.0f, minZ_ = 0.0f, maxX_ = 1.0f, maxZ_ = 1.0f;
  float inverseCell_ = 1.0f;
  int columns_ = 1, rows_ = 1;
  // The bodies of each cell in `ordered_`; only the cells listed in occupied_ are non-empty, so a build
  // costs what the crowd holds, not what the town's area holds.
  std::vector<Range> cells_;
  std::vector<std::uint32_t> occupied_;
  std::vector<std::uint32_t> cellOfBody_;
  std::vector<std::uint32_t> counts_;
  std::vector<std::uint32_t> scratch_;
  // Body indices in cell order, and in their own order within a cell.
  std::vector<std::uint32_t> sorted_;
  // The bodies copied in cell order while the passes run.
  std::vector<SeparationBody> ordered_;
};

}  // namespace engine::nav::detail

#include "separation.hpp"

#include <algorithm>
#include <cmath>

namespace engine::nav::detail {
namespace {
// Keeps the grid's memory bounded for huge levels; cells then grow instead.
constexpr int kMaxCellsPerSide = 512;
// Sideways slide of an agent that walks into another, as a fraction of its share of the overlap.
constexpr float kSlide = 0.5f;

// The sideways push for body (moveX, moveZ) whose neighbour lies against the normal (nx, nz) from
// the neighbour to the body: along the tangent nearer the motion, to the right when head-on.
void slide(const SeparationBody& body, float nx, float nz, float amount, float& px, float& pz) {
  const float ahead = -(body.moveX * nx + body.moveZ * nz);
  if (ahead <= 0.0f) return;  // the other one is beside or behind
  // Tangent to the right of the normal's reverse, i.e. the right of walking into the neighbour.
  float tx = -nz, tz = nx;
  if (body.moveX * tx + body.moveZ * tz < -1e-3f) {
    tx = -tx;
    tz = -tz;
  }
  px += tx * amount * kSlide * ahead;
  pz += tz * amount * kSlide * ahead;
}

// Overlaps below this fraction of the radii's sum are still resolved, but do not call for another pass.
constexpr float kSettledOverlap = 0.02f;

// Pushes an overlapping pair apart; returns whether they overlapped by more than the settled amount.
// Indices break ties.
inline bool resolve(SeparationBody& a, SeparationBody& b, std::uint32_t indexA, std::uint32_t indexB) {
  // Most candidate pairs are apart: that test comes first (either early return leaves both bodies as they are).
  const float reach = a.radius + b.radius;
  float nx = a.x - b.x;
  float nz = a.z - b.z;
  const float distanceSquared = nx * nx + nz * nz;
  if (distanceSquared >= reach * reach) return false;
  if (!a.movable && !b.movable) return false;
  if (std::fabs(a.y - b.y) >= std::max(a.height, b.height)) return false;
  float overlap = reach;
  if (distanceSquared > 1e-12f) {
    const float distance = std::sqrt(distanceSquared);
    nx /= distance;
    nz /= distance;
    overlap = reach - distance;
  } else {
    // Coincident centres: split along x, the lower index going to -x.
    nx = indexA < indexB ? -1.0f : 1.0f;
    nz = 0.0f;
  }
  const float shareA = a.movable ? (b.movable ? 0.5f : 1.0f) : 0.0f;
  const float shareB = 1.0f - shareA;
  if (shareA > 0.0f) {
    float px = nx * overlap * shareA, pz = nz * overlap * shareA;
    slide(a, nx, nz, overlap * shareA, px, pz);
    a.x += px;
    a.z += pz;
  }
  if (shareB > 0.0f) {
    float px = -nx * overlap * shareB, pz = -nz * overlap * shareB;
    slide(b, -nx, -nz, overlap * shareB, px, pz);
    b.x += px;
    b.z += pz;
  }
  return overlap > kSettledOverlap * reach;
}
}  // namespace

void SeparationGrid::setBounds(float minX, float minZ, float maxX, float maxZ) {
  minX_ = minX;
  minZ_ = minZ;
  maxX_ = std::max(maxX, minX + 1.0f);
  maxZ_ = std::max(maxZ, minZ + 1.0f);
}

int SeparationGrid::cellOf(float x, float z) const {
  const int column = std::clamp(static_cast<int>((x - minX_) * inverseCell_), 0, columns_ - 1);
  const int row = std::clamp(static_cast<int>((z - minZ_) * inverseCell_), 0, rows_ - 1);
  return row * columns_ + column;
}

void SeparationGrid::buildCells(const std::vector<SeparationBody>& bodies, float cellSize) {
  const float extent = std::max(maxX_ - minX_, maxZ_ - minZ_);
  const float size = std::max(cellSize, extent / kMaxCellsPerSide);
  inverseCell_ = 1.0f / size;
  const int columns = std::max(1, static_cast<int>(std::ceil((maxX_ - minX_) * inverseCell_)));
  const int rows = std::max(1, static_cast<int>(std::ceil((maxZ_ - minZ_) * inverseCell_)));
  const std::size_t cells = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  if (columns != columns_ || rows != rows_ || cells_.size() != cells) {
    columns_ = columns;
    rows_ = rows;
    cells_.assign(cells, Range{});
  } else {
    for (const std::uint32_t cell : occupied_) cells_[cell] = Range{};
  }
  occupied_.clear();

  // Bodies in cell order and, within a cell, in their own order: a stable radix sort by cell in two passes of
  // half the cell bits each, so the cost follows the crowd and not the town's area.
  cellOfBody_.resize(bodies.size());
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    cellOfBody_[i] = static_cast<std::uint32_t>(cellOf(bodies[i].x, bodies[i].z));
  }
  int bits = 1;
  while ((std::size_t{1} << bits) < cells) ++bits;
  const int lowBits = (bits + 1) / 2;
  const std::uint32_t lowMask = (1u << lowBits) - 1u;
  const std::size_t buckets = std::size_t{1} << std::max(lowBits, bits - lowBits);
  std::vector<std::uint32_t>& byLow = scratch_;
  byLow.resize(bodies.size());
  sorted_.resize(bodies.size());
  // Pass 1: by the low bits, from the bodies' own order.
  counts_.assign(buckets + 1, 0);
  for (const std::uint32_t cell : cellOfBody_) ++counts_[(cell & lowMask) + 1];
  for (std::size_t b = 0; b < buckets; ++b) counts_[b + 1] += counts_[b];
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(bodies.size()); ++i) {
    byLow[counts_[cellOfBody_[i] & lowMask]++] = i;
  }
  // Pass 2: by the high bits, keeping the order of pass 1 within each.
  counts_.assign(buckets + 1, 0);
  for (const std::uint32_t cell : cellOfBody_) ++counts_[(cell >> lowBits) + 1];
  for (std::size_t b = 0; b < buckets; ++b) counts_[b + 1] += counts_[b];
  for (const std::uint32_t i : byLow) sorted_[counts_[cellOfBody_[i] >> lowBits]++] = i;

  ordered_.resize(bodies.size());
  std::uint32_t previous = 0;
  for (std::size_t s = 0; s < sorted_.size(); ++s) {
    const std::uint32_t index = sorted_[s];
    const std::uint32_t cell = cellOfBody_[index];
    ordered_[s] = bodies[index];
    if (s == 0 || cell != previous) {
      occupied_.push_back(cell);
      cells_[cell].begin = static_cast<std::uint32_t>(s);
      previous = cell;
    }
    cells_[cell].end = static_cast<std::uint32_t>(s + 1);
  }
}

void SeparationGrid::separate(std::vector<SeparationBody>& bodies, int passes) {
  if (bodies.size() < 2 || passes <= 0) return;
  float widest = 0.0f;
  for (const SeparationBody& body : bodies) widest = std::max(widest, body.radius);
  if (!(widest > 0.0f)) return;
  buildCells(bodies, 2.0f * widest);

  // Each pair once: a cell against itself (later bodies only) and against four of its neighbours.
  constexpr int kForward[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (int pass = 0; pass < passes; ++pass) {
    bool overlapped = false;
    // Walk the occupied cells in order, so empty cells cost nothing and neighbours sit side by side; the
    // neighbour ranges are found once per cell.
    for (const std::uint32_t cell : occupied_) {
      const int column = static_cast<int>(cell) % columns_, row = static_cast<int>(cell) / columns_;
      Range neighbours[4];
      int neighbourCount = 0;
      for (const auto& offset : kForward) {
        const int c = column + offset[0], r = row + offset[1];
        if (c < 0 || c >= columns_ || r >= rows_) continue;
        const Range range = cells_[static_cast<std::size_t>(r * columns_ + c)];
        if (range.begin != range.end) neighbours[neighbourCount++] = range;
      }
      const Range own = cells_[cell];
      for (std::uint32_t s = own.begin; s < own.end; ++s) {
        SeparationBody& body = ordered_[s];
        const std::uint32_t index = sorted_[s];
        for (std::uint32_t t = s + 1; t < own.end; ++t) overlapped |= resolve(body, ordered_[t], index, sorted_[t]);
        for (int n = 0; n < neighbourCount; ++n) {
          for (std::uint32_t t = neighbours[n].begin; t < neighbours[n].end; ++t) {
            overlapped |= resolve(body, ordered_[t], index, sorted_[t]);
          }
        }
      }
    }
    if (!overlapped) break;
  }
  for (std::size_t s = 0; s < ordered_.size(); ++s) bodies[sorted_[s]] = ordered_[s];
}

}  // namespace engine::nav::detail

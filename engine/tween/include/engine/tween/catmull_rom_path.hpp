#pragma once
// The curve of a path move: a uniform Catmull-Rom spline through every way point, with a length table that lets
// the move run at constant speed along it. Pure geometry: it knows nothing of targets, time or frames.
//
// Two ways to address a point:
// - the path fraction p in [0, 1] spreads the sections between way points evenly, whatever their lengths, so
//   way point i sits at p = i / (n - 1) and the speed along the curve changes from section to section;
// - the eased fraction e in [0, 1] is a share of the path's length, which is what a move feeds in (its eased
//   progress) to travel at constant speed.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/types.hpp"

namespace engine {

// A point of a path found by a query, with where it lies along the path.
struct PathPoint {
  Vec3 position{0.0f};
  // Metres along the path from its first way point, as the length table measures them: in [0, length()].
  float distance = 0.0f;
};

// One row of the length table: a sampled path fraction and the length of the path up to it, as the sum of the
// chords between consecutive samples.
struct PathSample {
  float fraction = 0.0f;
  float length = 0.0f;
};

class CatmullRomPath {
 public:
  static constexpr int kDefaultResolution = 10;

  // wayPoints: the final list, the start point already put in front (see path_start.hpp); must not be empty.
  // closed: the path comes back to its first way point, which is appended to the list to close the loop.
  // resolution: length samples per way point; below 1 becomes 1.
  CatmullRomPath(std::vector<Vec3> wayPoints, bool closed = false, int resolution = kDefaultResolution);

  // The way points the curve passes through, closing point included for a closed path.
  const std::vector<Vec3>& wayPoints() const { return wayPoints_; }
  bool closed() const { return closed_; }
  int resolution() const { return resolution_; }

  // The extra points that shape the first and last sections. Open path: the start control is the second way
  // point itself (not its reflection), so the curve leaves the first way point with zero speed; the end control
  // is the last way point pushed on by the last section, w[n-1] + (w[n-1] - w[n-2]). Closed path: w[n-2] and
  // w[1], the neighbours across the closing point, so the loop is smooth there.
  const Vec3& startControl() const { return startControl_; }
  const Vec3& endControl() const { return endControl_; }

  // The point at path fraction p. Exactly the first way point at p = 0; the last one at p = 1 up to rounding.
  // Outside [0, 1] the first or last section's cubic is extended; a NaN fraction gives a NaN point.
  Vec3 evaluate(float p) const;

  // Length of the path as the length table measures it (chords of n x resolution samples): a little shorter than
  // the true arc length.
  float length() const { return length_; }

  // n x resolution rows at p = 1 / count, 2 / count, ..., 1, lengths non-decreasing; the row (0, 0) is implied.
  std::span<const PathSample> table() const { return table_; }

  // The path fraction that lies at the share e of the path's length: found in the table and interpolated
  // linearly from the row before (or from (0, 0)), then clamped to [0, 1]. No look-up for e <= 0 or e >= 1,
  // which give clamp(e, 0, 1).
  float fractionAtEasedFraction(float e) const;

  // The point at the share e of the path's length: evaluate(fractionAtEasedFraction(e)), except that any
  // e >= 1 gives exactly the last way point, so a finished move ends where it was sent.
  Vec3 positionAtEasedFraction(float e) const;

  // --- Queries by distance along the path (metres of the length table) ---------------------------------------
  // A closed path loops: any distance is taken modulo length(), so -1 is 1 m before the closing point. An open
  // path clamps to [0, length()]. A NaN distance counts as 0.
  float wrapDistance(float distance) const;
  // The curve's point at that distance.
  Vec3 positionAtDistance(float distance) const;
  // The unit direction the curve runs in at that distance (the first way point's direction on a point path,
  // or +Z when the curve has no direction at all).
  Vec3 directionAtDistance(float distance) const;
  // Local +Z along the direction, local +Y as close to up as the direction allows.
  Quat rotationAtDistance(float distance, const Vec3& up = Vec3(0.0f, 1.0f, 0.0f)) const;
  // The point of the curve nearest to `point`, searched over the chords of the length table and placed back on
  // the curve at the distance found; on a closed path the search runs across the closing point. Ties go to the
  // smaller distance. A non-finite point gives the first way point.
  PathPoint closestPoint(const Vec3& point) const;

 private:
  void buildTable();
  // The path fraction at a distance already in [0, length()].
  float fractionAtDistance(float distance) const;
  // The curve's derivative with respect to the path fraction.
  Vec3 derivative(float p) const;
  // The cubic of the section holding fraction p (0.5 * (c3 u^3 + c2 u^2 + c1 u + c0)) and u within it.
  struct Section {
    Vec3 cubic, quadratic, linear, constant;
    float u = 0.0f;
  };
  Section section(float p) const;

  std::vector<Vec3> wayPoints_;
  bool closed_ = false;
  int resolution_ = kDefaultResolution;
  Vec3 startControl_{0.0f};
  Vec3 endControl_{0.0f};
  std::vector<PathSample> table_;
  float length_ = 0.0f;
};

}  // namespace engine

#include "engine/tween/catmull_rom_path.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/math/quaternion.hpp"
#include "engine/math/vector.hpp"

namespace engine {

CatmullRomPath::CatmullRomPath(std::vector<Vec3> wayPoints, bool closed, int resolution)
    : wayPoints_(std::move(wayPoints)), closed_(closed), resolution_(std::max(resolution, 1)) {
  assert(!wayPoints_.empty() && "a path needs at least one way point");
  if (wayPoints_.empty()) wayPoints_.push_back(Vec3(0.0f));  // Release builds: a point path at the origin.
  if (closed_) wayPoints_.push_back(wayPoints_.front());

  const std::size_t n = wayPoints_.size();
  if (n == 1) {
    startControl_ = endControl_ = wayPoints_.front();
  } else if (closed_) {
    startControl_ = wayPoints_[n - 2];
    endControl_ = wayPoints_[1];
  } else {
    startControl_ = wayPoints_[1];
    endControl_ = wayPoints_[n - 1] + (wayPoints_[n - 1] - wayPoints_[n - 2]);
  }
  buildTable();
}

CatmullRomPath::Section CatmullRomPath::section(float p) const {
  const std::size_t n = wayPoints_.size();
  const std::size_t sections = n - 1;
  const float scaled = p * static_cast<float>(sections);
  const float whole = std::floor(scaled);
  // The comparisons are written so that NaN and fractions below 0 land on the first section without an
  // out-of-range float-to-integer conversion.
  std::size_t segment = 0;
  if (whole >= static_cast<float>(sections - 1)) {
    segment = sections - 1;
  } else if (whole > 0.0f) {
    segment = static_cast<std::size_t>(whole);
  }
  const Vec3& a = segment == 0 ? startControl_ : wayPoints_[segment - 1];
  const Vec3& b = wayPoints_[segment];
  const Vec3& c = wayPoints_[segment + 1];
  const Vec3& d = segment + 2 > n - 1 ? endControl_ : wayPoints_[segment + 2];
  return Section{-a + 3.0f * b - 3.0f * c + d, 2.0f * a - 5.0f * b + 4.0f * c - d, c - a, 2.0f * b,
                 scaled - static_cast<float>(segment)};
}

Vec3 CatmullRomPath::evaluate(float p) const {
  if (wayPoints_.size() == 1) return wayPoints_.front();
  const Section s = section(p);
  // Horner form; at u = 0 every term but 2b vanishes, so p = 0 gives the first way point exactly.
  return 0.5f * (((s.cubic * s.u + s.quadratic) * s.u + s.linear) * s.u + s.constant);
}

void CatmullRomPath::buildTable() {
  const std::size_t count = wayPoints_.size() * static_cast<std::size_t>(resolution_);
  table_.clear();
  table_.reserve(count);
  Vec3 previous = evaluate(0.0f);
  float cumulative = 0.0f;
  for (std::size_t i = 1; i <= count; ++i) {
    const float fraction = static_cast<float>(i) / static_cast<float>(count);
    const Vec3 point = evaluate(fraction);
    cumulative += vector::distance(previous, point);
    table_.push_back({fraction, cumulative});
    previous = point;
  }
  length_ = cumulative;
}

float CatmullRomPath::fractionAtEasedFraction(float e) const {
  if (std::isnan(e)) return e;
  if (e <= 0.0f) return 0.0f;
  if (e >= 1.0f) return 1.0f;

  const float target = length_ * e;
  const auto row = std::upper_bound(table_.begin(), table_.end(), target,
                                    [](float length, const PathSample& sample) { return length < sample.length; });
  // Rounding can put the target at the full length just before e reaches 1 (and a path of zero length has no
  // row above 0): that is the end.
  if (row == table_.end()) return 1.0f;

  const PathSample before = row == table_.begin() ? PathSample{} : *(row - 1);
  // row->length > target >= before.length, so the span is never zero.
  const float share = (target - before.length) / (row->length - before.length);
  return std::clamp(before.fraction + (row->fraction - before.fraction) * share, 0.0f, 1.0f);
}

Vec3 CatmullRomPath::positionAtEasedFraction(float e) const {
  if (e >= 1.0f) return wayPoints_.back();
  return evaluate(fractionAtEasedFraction(e));
}

float CatmullRomPath::wrapDistance(float distance) const {
  if (std::isnan(distance) || !(length_ > 0.0f)) return 0.0f;
  if (!closed_) return std::clamp(distance, 0.0f, length_);
  if (std::isinf(distance)) return distance > 0.0f ? length_ : 0.0f;
  float wrapped = std::fmod(distance, length_);
  if (wrapped < 0.0f) wrapped += length_;
  // fmod of a tiny negative value plus the length can round up to the length itself: that is the start again.
  return wrapped >= length_ ? 0.0f : wrapped;
}

float CatmullRomPath::fractionAtDistance(float distance) const {
  if (!(length_ > 0.0f)) return 0.0f;
  if (distance >= length_) return 1.0f;
  return fractionAtEasedFraction(distance / length_);
}

Vec3 CatmullRomPath::positionAtDistance(float distance) const {
  const float d = wrapDistance(distance);
  if (!closed_ && d >= length_) return wayPoints_.back();
  return evaluate(fractionAtDistance(d));
}

Vec3 CatmullRomPath::derivative(float p) const {
  if (wayPoints_.size() == 1) return Vec3(0.0f);
  const Section s = section(p);
  // d/dp = d/du * sections.
  return 0.5f * ((3.0f * s.cubic * s.u + 2.0f * s.quadratic) * s.u + s.linear) *
         static_cast<float>(wayPoints_.size() - 1);
}

Vec3 CatmullRomPath::directionAtDistance(float distance) const {
  const float d = wrapDistance(distance);
  Vec3 direction = vector::normalize(derivative(fractionAtDistance(d)));
  // An open path leaves its first way point with zero speed (its start control is the second way point): the
  // chord to the next table sample gives the direction there, and anywhere else the curve stands still.
  if (direction == Vec3(0.0f) && !table_.empty()) {
    const float here = fractionAtDistance(d);
    const float step = table_.front().fraction;
    const float next = std::min(1.0f, here + step);
    const float before = std::max(0.0f, next - step);
    direction = vector::normalize(evaluate(next) - evaluate(before));
  }
  if (direction == Vec3(0.0f) && wayPoints_.size() > 1) {
    direction = vector::normalize(wayPoints_[1] - wayPoints_[0]);
  }
  return direction == Vec3(0.0f) ? Vec3(0.0f, 0.0f, 1.0f) : direction;
}

Quat CatmullRomPath::rotationAtDistance(float distance, const Vec3& up) const {
  return quaternion::lookRotation(directionAtDistance(distance), up);
}

PathPoint CatmullRomPath::closestPoint(const Vec3& point) const {
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z) || table_.empty() ||
      !(length_ > 0.0f)) {
    return {wayPoints_.front(), 0.0f};
  }
  // The chords of the length table form a polyline whose lengths are the ones distances are measured in, so the
  // projection onto it gives a distance consistent with positionAtDistance.
  float bestSquared = std::numeric_limits<float>::infinity();
  float bestDistance = 0.0f;
  Vec3 from = evaluate(0.0f);
  float fromLength = 0.0f;
  for (const PathSample& sample : table_) {
    const Vec3 to = evaluate(sample.fraction);
    const Vec3 chord = to - from;
    const float chordSquared = vector::sqrMagnitude(chord);
    float share = 0.0f;
    if (chordSquared > 0.0f) share = std::clamp(vector::dot(point - from, chord) / chordSquared, 0.0f, 1.0f);
    const Vec3 onChord = from + chord * share;
    const float squared = vector::sqrMagnitude(point - onChord);
    if (squared < bestSquared) {
      bestSquared = squared;
      bestDistance = fromLength + (sample.length - fromLength) * share;
    }
    from = to;
    fromLength = sample.length;
  }
  const float distance = closed_ ? wrapDistance(bestDistance) : bestDistance;
  return {positionAtDistance(distance), distance};
}

}  // namespace engine

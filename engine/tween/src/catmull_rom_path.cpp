#include "engine/tween/catmull_rom_path.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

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

Vec3 CatmullRomPath::evaluate(float p) const {
  const std::size_t n = wayPoints_.size();
  if (n == 1) return wayPoints_.front();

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
  const float u = scaled - static_cast<float>(segment);

  const Vec3& a = segment == 0 ? startControl_ : wayPoints_[segment - 1];
  const Vec3& b = wayPoints_[segment];
  const Vec3& c = wayPoints_[segment + 1];
  const Vec3& d = segment + 2 > n - 1 ? endControl_ : wayPoints_[segment + 2];

  const Vec3 cubic = -a + 3.0f * b - 3.0f * c + d;
  const Vec3 quadratic = 2.0f * a - 5.0f * b + 4.0f * c - d;
  const Vec3 linear = c - a;
  // Horner form; at u = 0 every term but 2b vanishes, so p = 0 gives the first way point exactly.
  return 0.5f * (((cubic * u + quadratic) * u + linear) * u + 2.0f * b);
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

}  // namespace engine

#pragma once
// Completing a path move's way points when the move starts.
#include <vector>

#include "engine/math/types.hpp"

namespace engine {

// The way points of a path move do not include where the target starts from: when the move starts (its first
// update, not the call that made it) the target's position is put in front of them, unless it already is the
// first way point (approximately: |start - first|^2 < 1e-10), so the path never begins with a zero-length
// section. An empty list becomes just the start.
std::vector<Vec3> prependStartIfNeeded(const Vec3& start, std::vector<Vec3> wayPoints);

}  // namespace engine

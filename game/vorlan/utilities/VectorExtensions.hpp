#pragma once
// Random vectors from the shared generator (both ends of each range can be drawn). The vector they are called on
// does not enter the result; it only reads like an operation of it.
#include "engine/math/random.hpp"
#include "engine/math/types.hpp"

class VectorExtensions {
 public:
  VectorExtensions() = delete;

  // Each coordinate in [-X, X], [-Y, Y], [-Z, Z].
  static engine::Vec3 RandomVector3(const engine::Vec3& /*vec*/, float X, float Y, float Z) {
    return {engine::random::range(-X, X), engine::random::range(-Y, Y), engine::random::range(-Z, Z)};
  }
  static engine::Vec3 RandomVector3(const engine::Vec3& /*vec*/, float minX, float maxX, float minY, float maxY,
                                    float minZ, float maxZ) {
    return {engine::random::range(minX, maxX), engine::random::range(minY, maxY), engine::random::range(minZ, maxZ)};
  }
};

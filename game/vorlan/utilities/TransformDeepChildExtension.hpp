#pragma once
// Finding a descendant by exact (case-sensitive) name. Both return nullptr when nothing matches.
#include <string_view>

#include "engine/scene/transform.hpp"

class TransformDeepChildExtension {
 public:
  TransformDeepChildExtension() = delete;

  // Breadth-first, aParent itself included: the shallowest match wins, then the earliest in child order.
  static engine::Transform* FindDeepChildBreadth(engine::Transform& aParent, std::string_view aName);
  // Depth-first pre-order over the descendants only (never aParent).
  static engine::Transform* FindDeepChildDepth(engine::Transform& aParent, std::string_view aName);
};

/*
 * Searches a transform hierarchy by object name, once level by level with a queue and once branch
 * by branch with recursion.
 */
#include "game/vorlan/utilities/TransformDeepChildExtension.hpp"

#include <deque>

#include "engine/scene/scene_object.hpp"

using engine::Transform;

Transform* TransformDeepChildExtension::FindDeepChildBreadth(Transform& aParent, std::string_view aName) {
  std::deque<Transform*> queue{&aParent};
  while (!queue.empty()) {
    Transform* candidate = queue.front();
    queue.pop_front();
    if (candidate->sceneObject().name() == aName) return candidate;
    for (Transform* child : candidate->children()) queue.push_back(child);
  }
  return nullptr;
}

Transform* TransformDeepChildExtension::FindDeepChildDepth(Transform& aParent, std::string_view aName) {
  for (Transform* child : aParent.children()) {
    if (child->sceneObject().name() == aName) return child;
    // The child's whole subtree is searched before its next sibling, so a deep match under the
    // first child beats a direct second child.
    if (Transform* found = FindDeepChildDepth(*child, aName)) return found;
  }
  return nullptr;
}

#pragma once
// EditorPathScript: the way points of a MoveOnPathScript, as an authored list of transforms (at run time the list
// is the authored data; the scene editor fills it from the transforms below this object).
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"

class EditorPathScript : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> path_objs;
};

#pragma once
// ControlsDemo: an empty marker component of the controls demo scene.
#include "engine/scene/component.hpp"

class ControlsDemo : public engine::Component {};

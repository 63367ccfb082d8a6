#pragma once
// FakeLegScript: a marker component with no fields and no behaviour, kept so that scenes naming it load.
#include "engine/scene/component.hpp"

class FakeLegScript : public engine::Component {};

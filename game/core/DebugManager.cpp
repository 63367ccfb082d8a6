/*
 * Registers the component by name with the engine's reflection, without fields.
 */
#include "game/core/DebugManager.hpp"

#include "engine/scene/reflect.hpp"

ENGINE_REGISTER_TYPE(DebugManager, "DebugManager")

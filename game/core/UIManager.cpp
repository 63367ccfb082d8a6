/*
 * Registers UIManager by name with the engine's reflection; nothing else runs here.
 */
#include "game/core/UIManager.hpp"

#include "engine/scene/reflect.hpp"

ENGINE_REGISTER_TYPE(UIManager, "UIManager")

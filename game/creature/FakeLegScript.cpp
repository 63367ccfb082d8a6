/*
 * Registers FakeLegScript by name; the type adds no behaviour of its own.
 */
#include "game/creature/FakeLegScript.hpp"

#include "engine/scene/reflect.hpp"

ENGINE_REGISTER_TYPE(FakeLegScript, "FakeLegScript")

/*
 * Registers the screen marker so that scene files can set its state.
 */
#include "game/core/ScreenBase.hpp"

#include "engine/scene/reflect.hpp"

ENGINE_REGISTER_TYPE(ScreenBase, "ScreenBase", [](auto& t) { t.field("ScreenState", &ScreenBase::ScreenState); })

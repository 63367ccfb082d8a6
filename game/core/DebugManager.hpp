#pragma once
// DebugManager: the template's debugging hub; registered as a singleton, no behaviour yet.
#include "game/core/MonoSingleton.hpp"

class DebugManager : public VorlanLibrary::Core::MonoSingleton<DebugManager> {};

/*
 * Declares the functions through which the game's sources add their types to a registry, so that
 * the central list can call them without including a header for each component. The definitions
 * use the qualified name game::detail::..., which C++ accepts only for a function already declared
 * in that namespace. A source must therefore include this header, and a name spelt differently
 * there fails to compile instead of surfacing at link time.
 */
#pragma once
// The game's sources each register the types they define in one function; game::registerTypes calls them all.
// A new component adds its function here and its call in game/register_types.cpp.

namespace engine {
// A forward declaration is enough, since the functions below only take a reference. It keeps the
// reflection header out of this one; a source that calls engine::registerType includes
// engine/scene/reflect.hpp itself.
class TypeRegistry;
}  // namespace engine

namespace game::detail {

// vorlan/
void registerCoroutineInstanceTypes(engine::TypeRegistry& registry);
// These functions sit in detail because other code is meant to go through game::registerTypes,
// which fixes the order in which they run.
void registerCanvasHelperTypes(engine::TypeRegistry& registry);
void registerGravityModifierTypes(engine::TypeRegistry& registry);
void registerIOManagerTypes(engine::TypeRegistry& registry);
void registerLightParameterTypes(engine::TypeRegistry& registry);
void registerMagnetTypes(engine::TypeRegistry& registry);

// core/
void registerButtonTapSoundsTypes(engine::TypeRegistry& registry);
// The order of declarations has no effect on the program; the order of the calls decides when a
// type is registered. The two are kept alike for the reader's sake.
void registerDebugManagerTypes(engine::TypeRegistry& registry);
void registerGameConfigTypes(engine::TypeRegistry& registry);
void registerGameManagerTypes(engine::TypeRegistry& registry);
void registerHapticManagerTypes(engine::TypeRegistry& registry);
void registerHudBaseTypes(engine::TypeRegistry& registry);
void registerHudManagerTypes(engine::TypeRegistry& registry);
void registerInputManagerTypes(engine::TypeRegistry& registry);
void registerMusicLoopTypes(engine::TypeRegistry& registry);
void registerSceneLoaderTypes(engine::TypeRegistry& registry);
void registerScreenBaseTypes(engine::TypeRegistry& registry);
void registerScreenManagerTypes(engine::TypeRegistry& registry);
void registerSoundManagerTypes(engine::TypeRegistry& registry);
void registerStorageManagerTypes(engine::TypeRegistry& registry);
void registerTogVibTypes(engine::TypeRegistry& registry);
void registerUIManagerTypes(engine::TypeRegistry& registry);

// ui/
void registerLevelLabelTypes(engine::TypeRegistry& registry);
// These functions have external linkage, so each name may be defined in one source only; a second
// definition would break the link.
void registerProgressBarTypes(engine::TypeRegistry& registry);
void registerProgressCircleTypes(engine::TypeRegistry& registry);
void registerProgressDotsTypes(engine::TypeRegistry& registry);
void registerSettingsPanelTypes(engine::TypeRegistry& registry);
void registerUIButtonTypes(engine::TypeRegistry& registry);
void registerVariableJoystickTypes(engine::TypeRegistry& registry);

// pooling/
void registerCoinFountainTypes(engine::TypeRegistry& registry);
// When a component is removed, its declaration and its call have to go together: a call left
// behind compiles against the declaration and fails only at link time.
void registerLevelSetterTypes(engine::TypeRegistry& registry);
void registerPoolManagerTypes(engine::TypeRegistry& registry);
void registerSimplePoolingTypes(engine::TypeRegistry& registry);

// analytics/
void registerAnalyticsDemoTypes(engine::TypeRegistry& registry);
void registerVorlanAnalyticsTypes(engine::TypeRegistry& registry);

// creature/
void registerBuildingFadeTypes(engine::TypeRegistry& registry);
void registerCameraFollowTypes(engine::TypeRegistry& registry);
void registerCharacterLegsScriptTypes(engine::TypeRegistry& registry);
void registerFakeLegScriptTypes(engine::TypeRegistry& registry);
void registerFootAimTypes(engine::TypeRegistry& registry);
void registerKillFeedbackTypes(engine::TypeRegistry& registry);
void registerLegsManagerTypes(engine::TypeRegistry& registry);
void registerPlayerAttackTypes(engine::TypeRegistry& registry);
void registerPlayerControllerTypes(engine::TypeRegistry& registry);

// crowd/
void registerBodyMaterialTypes(engine::TypeRegistry& registry);
void registerHumanManagerTypes(engine::TypeRegistry& registry);
void registerHumanScriptTypes(engine::TypeRegistry& registry);
void registerLootScriptTypes(engine::TypeRegistry& registry);
void registerPowerAttackScriptTypes(engine::TypeRegistry& registry);

// progression/
void registerScoreManagerTypes(engine::TypeRegistry& registry);
void registerTimerTypes(engine::TypeRegistry& registry);
void registerUnlockScriptTypes(engine::TypeRegistry& registry);
void registerUpgradeScriptTypes(engine::TypeRegistry& registry);

// boss/
void registerBossHitFeedbackTypes(engine::TypeRegistry& registry);
void registerBossModeScriptTypes(engine::TypeRegistry& registry);

// prototypes/
void registerCarControllerTypes(engine::TypeRegistry& registry);
void registerCharacterMovementTypes(engine::TypeRegistry& registry);
void registerChestSelectTypes(engine::TypeRegistry& registry);
void registerCursorMoveTypes(engine::TypeRegistry& registry);
void registerDragAndDropTypes(engine::TypeRegistry& registry);
void registerMagnetDemoTypes(engine::TypeRegistry& registry);
void registerMinionTypes(engine::TypeRegistry& registry);
// One function can stand for several types. This one also registers EditorPathScript, the path
// that MoveOnPathScript follows.
void registerMoveOnPathScriptTypes(engine::TypeRegistry& registry);
void registerMoveWithMouseTypes(engine::TypeRegistry& registry);
void registerPrefabsDemoTypes(engine::TypeRegistry& registry);
void registerRunnerMovementTypes(engine::TypeRegistry& registry);
// Registers ControlsDemo too, so a search for that type's registration leads to
// RunnerPathLimiter.cpp.
void registerRunnerPathLimiterTypes(engine::TypeRegistry& registry);
// A field is registered only if its function lists it. SimplyControls lists its three settings and
// leaves out playerVelocity and groundedPlayer, which change while it runs.
void registerSimplyControlsTypes(engine::TypeRegistry& registry);
void registerTransformFollowerTypes(engine::TypeRegistry& registry);

}  // namespace game::detail

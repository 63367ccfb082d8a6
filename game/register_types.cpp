/*
 * Fills a type registry in two separate steps, one for the engine's modules and one for the game's
 * components. Neither function calls the other, so a program that needs both sets has to call
 * both. The game's list is written out by hand: a registration function that is declared and
 * defined but not called here still builds, and its types simply stay unregistered.
 */
#include "game/register_types.hpp"

#include "engine/anim/register_types.hpp"
#include "engine/nav/components/register_types.hpp"
#include "engine/physics/components/register_types.hpp"
#include "engine/render/components/register_types.hpp"
#include "engine/tween/register_types.hpp"
#include "engine/ui/register_types.hpp"
#include "game/type_registration.hpp"

namespace game {

// Each module has a registerTypes of its own, told apart by namespace. A further engine module
// needs its header included above and one call here.
void registerEngineTypes(engine::TypeRegistry& registry) {
  engine::ui::registerTypes(registry);
  engine::anim::registerTypes(registry);
  engine::tween::registerTypes(registry);
  engine::render_components::registerTypes(registry);
  engine::nav_components::registerTypes(registry);
  engine::physics_components::registerTypes(registry);
}

// Folders in the order they build on each other: the framework, the spine, then the game's own subsystems.
void registerTypes(engine::TypeRegistry& registry) {
  // vorlan/: the framework's tweens and utilities
  detail::registerCoroutineInstanceTypes(registry);
  // The calls run in the same order as the declarations in game/type_registration.hpp, so a gap
  // shows when the two lists are read side by side.
  detail::registerCanvasHelperTypes(registry);
  detail::registerGravityModifierTypes(registry);
  detail::registerIOManagerTypes(registry);
  detail::registerLightParameterTypes(registry);
  detail::registerMagnetTypes(registry);
  // core/: singletons, screens, sound and input
  detail::registerButtonTapSoundsTypes(registry);
  // From this folder on, the calls within a folder are alphabetical; a new one goes in its
  // alphabetical place.
  detail::registerDebugManagerTypes(registry);
  detail::registerGameConfigTypes(registry);
  detail::registerGameManagerTypes(registry);
  detail::registerHapticManagerTypes(registry);
  detail::registerHudBaseTypes(registry);
  detail::registerHudManagerTypes(registry);
  detail::registerInputManagerTypes(registry);
  detail::registerMusicLoopTypes(registry);
  detail::registerSceneLoaderTypes(registry);
  detail::registerScreenBaseTypes(registry);
  detail::registerScreenManagerTypes(registry);
  detail::registerSoundManagerTypes(registry);
  detail::registerStorageManagerTypes(registry);
  detail::registerTogVibTypes(registry);
  detail::registerUIManagerTypes(registry);
  // ui/: widgets
  detail::registerLevelLabelTypes(registry);
  // An example of the folder order: PrefabsDemo, registered near the end with the prototypes,
  // holds references to the bar, the circle and the dots registered here.
  detail::registerProgressBarTypes(registry);
  detail::registerProgressCircleTypes(registry);
  detail::registerProgressDotsTypes(registry);
  detail::registerSettingsPanelTypes(registry);
  detail::registerUIButtonTypes(registry);
  detail::registerVariableJoystickTypes(registry);
  // pooling/: pools and the pooling demo
  detail::registerCoinFountainTypes(registry);
  detail::registerLevelSetterTypes(registry);
  detail::registerPoolManagerTypes(registry);
  detail::registerSimplePoolingTypes(registry);
  // analytics/: the analytics facade
  detail::registerAnalyticsDemoTypes(registry);
  detail::registerVorlanAnalyticsTypes(registry);
  // creature/: the creature
  detail::registerBuildingFadeTypes(registry);
  detail::registerCameraFollowTypes(registry);
  detail::registerCharacterLegsScriptTypes(registry);
  detail::registerFakeLegScriptTypes(registry);
  detail::registerFootAimTypes(registry);
  detail::registerKillFeedbackTypes(registry);
  detail::registerLegsManagerTypes(registry);
  detail::registerPlayerAttackTypes(registry);
  detail::registerPlayerControllerTypes(registry);
  // crowd/: the humans
  detail::registerBodyMaterialTypes(registry);
  detail::registerHumanManagerTypes(registry);
  detail::registerHumanScriptTypes(registry);
  detail::registerLootScriptTypes(registry);
  detail::registerPowerAttackScriptTypes(registry);
  // progression/: levels, money and upgrades
  detail::registerScoreManagerTypes(registry);
  detail::registerTimerTypes(registry);
  detail::registerUnlockScriptTypes(registry);
  detail::registerUpgradeScriptTypes(registry);
  // boss/: the boss fight
  detail::registerBossHitFeedbackTypes(registry);
  detail::registerBossModeScriptTypes(registry);
  // prototypes/: the demo prototypes
  detail::registerCarControllerTypes(registry);
  detail::registerCharacterMovementTypes(registry);
  detail::registerChestSelectTypes(registry);
  detail::registerCursorMoveTypes(registry);
  detail::registerDragAndDropTypes(registry);
  detail::registerMagnetDemoTypes(registry);
  detail::registerMinionTypes(registry);
  // Covers two types, EditorPathScript and MoveOnPathScript, which is why the former has no call
  // of its own.
  detail::registerMoveOnPathScriptTypes(registry);
  detail::registerMoveWithMouseTypes(registry);
  detail::registerPrefabsDemoTypes(registry);
  detail::registerRunnerMovementTypes(registry);
  // Brings in ControlsDemo as well, so dropping this call would lose that type along with
  // RunnerPathLimiter.
  detail::registerRunnerPathLimiterTypes(registry);
  detail::registerSimplyControlsTypes(registry);
  detail::registerTransformFollowerTypes(registry);
}

}  // namespace game

/*
 * Drives each listed screen's active flag from the game state, on enabling and on every change
 * event. A pass deactivates the screens that do not match immediately, while each match gets its
 * own routine that activates it later.
 */
#include "game/core/ScreenManager.hpp"

#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/core/GameManager.hpp"
#include "game/type_registration.hpp"
#include "game/vorlan/utilities/SerializedDictionaryCodec.hpp"

SERIALIZED_DICTIONARY_CODEC(ScreenDelay)

void ScreenManager::onEnable() {
  GameManager::OnGameStateChange.add(this, &ScreenManager::UpdateScreenStates);
  // The event reports only later changes, so the state already in force has to be applied here.
  UpdateScreenStates();
}

void ScreenManager::onDisable() {
  Singleton<ScreenManager>::onDisable();
  GameManager::OnGameStateChange.remove(this, &ScreenManager::UpdateScreenStates);
}

GameStates ScreenManager::GameState() const {
  const GameManager* game = GameManager::Instance();
  return game ? game->GameState() : GameStates::Idle;
}

void ScreenManager::UpdateScreenStates() {
  const GameManager* game = GameManager::Instance();
  if (!game) return;
  const GameStates state = game->GameState();
  // A copy: opening or closing may run code that edits the list.
  const std::vector<engine::Ref<ScreenBase>> screens = m_Screens;
  for (const engine::Ref<ScreenBase>& screen : screens) {
    if (!screen) continue;
    if (screen->ScreenState == state) {
      OpenScreen(*screen);
    } else {
      CloseScreen(*screen);
    }
  }
}

void ScreenManager::OpenScreen(ScreenBase& i_Screen) {
  // The delay is looked up by the game's current state, not the screen's own: a direct call with
  // another state's screen still waits the current state's delay.
  const auto entry = m_ScreenDelays.find(GameState());
  const float delay = entry != m_ScreenDelays.end() ? entry->second : 0.0f;
  // The routine outlives this call, so it takes a weak handle, tested again after the wait,
  // instead of the reference.
  startRoutine(OpenScreenCoroutine(delay, engine::Ref<ScreenBase>(i_Screen)));
}

engine::Routine ScreenManager::OpenScreenCoroutine(float i_Delay, engine::Ref<ScreenBase> i_Screen) {
  co_await engine::waitRealSeconds(i_Delay);
  if (ScreenBase* screen = i_Screen.get()) screen->sceneObject().setActive(true);
}

void ScreenManager::CloseScreen(ScreenBase& i_Screen) { i_Screen.sceneObject().setActive(false); }

void game::detail::registerScreenManagerTypes(engine::TypeRegistry& registry) {
  engine::registerType<ScreenManager>(registry, "ScreenManager", [](auto& t) { ScreenManager::describeFields(t); });
}

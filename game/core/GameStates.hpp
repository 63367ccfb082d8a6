#pragma once
// GameStates: the one state of the running level, held by GameManager. Values are stable (scene files may
// store them as integers or by name).
#include <array>
#include <cstdint>
#include <utility>

enum class GameStates : std::int32_t {
  Idle = 0,          // initial value
  Playing = 1,       // StartLevel
  Paused = 2,        // nothing in this game
  GameOver = 3,      // LevelFailed
  GameComplete = 4,  // LevelCompleted
  Reward = 5,        // nothing in this game
};

// Names for scene files (the primary template lives with the field reflection).
namespace engine {
template <class E>
struct EnumNames;
}  // namespace engine

template <>
struct engine::EnumNames<GameStates> {
  static constexpr std::array<std::pair<GameStates, const char*>, 6> names{{
      {GameStates::Idle, "Idle"},
      {GameStates::Playing, "Playing"},
      {GameStates::Paused, "Paused"},
      {GameStates::GameOver, "GameOver"},
      {GameStates::GameComplete, "GameComplete"},
      {GameStates::Reward, "Reward"},
  }};
};

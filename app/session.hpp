#pragma once
// What every host shares: preferences, the input and the world's input phase, the world with its build list,
// seeding, clean shutdown.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command_line.hpp"
#include "engine/input/input.hpp"
#include "engine/nav/components/navigation_service.hpp"
#include "engine/physics/components/physics_service.hpp"
#include "engine/prefs/data_folder.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/input_phase.hpp"

namespace app {

// Writes the preference store once per frame when something changed, and before a scene is unloaded.
class PreferencesService : public engine::FrameService {
 public:
  void endOfFrame() override;
  void beforeSceneUnload() override;
};

class Session {
 public:
  // Opens the store, seeds the generator, creates the world and loads the start-up scene.
  // On failure, error() says why and ok() is false.
  Session(const Options& options, double firstFrameTime);
  ~Session();
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The exit status for a session that is not ok(): 2 for a data folder that is a file, 1 otherwise.
  int exitCode() const { return exitCode_; }
  // Set once any scene failed to load after start-up (the game cannot go on): the loader's message.
  const std::string& sceneFailure() const { return world_->lastSceneError(); }
  // False when shutdown() could not write the player's progress (said on stderr).
  bool saved() const { return saved_; }
  engine::World& world() { return *world_; }
  // The game's stored values as they were before the first scene loaded (key, value; absent keys left out): what a
  // recording needs to start a replay from the same progress.
  const std::vector<std::pair<std::string, double>>& startStore() const { return startStore_; }
  // The world's fixed length of its first frame, seconds.
  double firstFrameTime() const { return firstFrameTime_; }
  // The process's input: hosts queue raw events into it (Input::queue) between frames; the world's input phase
  // applies them. Installed as engine::CurrentInput for as long as the session lives.
  engine::Input& input() { return input_; }
  // Sets the screen size now (before the first frame, or in tests): the Input's and every canvas's. A resize
  // during play is queued as an event instead, so it reaches the game in frame order and in a recording.
  void setScreen(int width, int height);
  // Ends play: raises the quit notice and writes the store (see saved()).
  void shutdown();

 private:
  std::string error_;
  int exitCode_ = 1;
  double firstFrameTime_ = 0.0;
  std::vector<std::pair<std::string, double>> startStore_;
  bool saved_ = true;
  std::unique_ptr<engine::DataFolderLock> dataFolderLock_;
  engine::Input input_;
  const engine::Input* previousInput_ = nullptr;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::ui::InputPhase> inputPhase_;
  PreferencesService preferences_;
  bool shutDown_ = false;
};

// Registers every type scene files may name: the engine's modules, lower layers first, then the game's. A session
// does this for the process-wide registry before it loads anything.
void registerTypes(engine::TypeRegistry& registry);

// SIGINT/SIGTERM ask the main loop to stop after the current frame.
void installStopSignals();
bool stopRequested();

}  // namespace app

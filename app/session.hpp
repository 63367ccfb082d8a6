#pragma once
// What both hosts share: preferences, the world with its build list, seeding, clean shutdown.
#include <memory>
#include <string>

#include "command_line.hpp"
#include "engine/nav/components/navigation_service.hpp"
#include "engine/physics/components/physics_service.hpp"
#include "engine/scene/world.hpp"
#include "input_service.hpp"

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
  engine::World& world() { return *world_; }
  InputService& input() { return input_; }
  // Ends play: raises the quit notice and writes the store.
  void shutdown();

 private:
  std::string error_;
  InputService input_;
  std::unique_ptr<engine::World> world_;
  PreferencesService preferences_;
  bool shutDown_ = false;
};

// SIGINT/SIGTERM ask the main loop to stop after the current frame.
void installStopSignals();
bool stopRequested();

}  // namespace app

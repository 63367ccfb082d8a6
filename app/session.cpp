/*
 * Builds a playable session from the command line's options and takes it down again. The
 * constructor works in a fixed order: content folder, language, data folder claim, preference
 * store, random seed, world and services, then the first scene. A step that fails sets error_, and
 * the early ones return before the world exists, so callers must check ok() before using world().
 * Two of the world's frame services belong to the session itself, which is why the destructor
 * unhooks them before the world is destroyed.
 */
#include "session.hpp"

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "engine/anim/animation_service.hpp"
#include "engine/audio/audio.hpp"
#include "engine/data/content.hpp"
#include "engine/haptics/haptics.hpp"
#include "engine/input/current_input.hpp"
#include "engine/log/log.hpp"
#include "engine/math/random.hpp"
#include "engine/nav/components/nav_mesh_surface.hpp"
#include "engine/prefs/data_folder.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/render/components/graphics_service.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/type_info.hpp"
#include "game/game.hpp"
#include "install_paths.hpp"
#include "language.hpp"
#include "persistence.hpp"

namespace app {
namespace {
// A signal handler may interrupt the program anywhere, and volatile sig_atomic_t is a type the
// language lets it write. The handler therefore only sets this flag, which the main loop polls
// through stopRequested(); nothing here clears it again.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }
}  // namespace

void registerTypes(engine::TypeRegistry& registry) {
  // Lower layers first, as the modules are built.
  game::registerEngineTypes(registry);
  game::registerTypes(registry);
}

void installStopSignals() {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
}
bool stopRequested() { return g_stop != 0; }

// Runs every frame, so it saves only when a change is pending; changes made within one frame share
// a single save.
void PreferencesService::endOfFrame() {
  if (engine::Preferences::hasPendingChanges()) engine::Preferences::save();
}
void PreferencesService::beforeSceneUnload() { engine::Preferences::save(); }

// Installing hands back the input that was current before, kept so the destructor can restore it.
// input_ is declared ahead of previousInput_ and so is already constructed when its address is
// installed.
Session::Session(const Options& options, double firstFrameTime)
    : firstFrameTime_(firstFrameTime), previousInput_(engine::CurrentInput::install(&input_)) {
  // A player's terminal stays quiet: information lines only when asked for.
  engine::log::setConsoleLevel(options.verbose && !options.quiet ? engine::log::Level::Info
                                                                 : engine::log::Level::Warning);
  // The option wins over TENDRILS_CONTENT_DIR, and the installed folder is tried only when that
  // variable is unset or empty.
  if (options.contentDir) {
    engine::setContentDirectory(*options.contentDir);
  } else if (const char* env = std::getenv("TENDRILS_CONTENT_DIR"); !env || !*env) {
    if (auto installed = installedContentDirectory()) engine::setContentDirectory(*installed);
  }
  const auto content = engine::contentDirectory();
  // This failure leaves exitCode_ at its initial 1; only a refused data folder claim replaces it.
  if (!std::filesystem::is_directory(content / "scenes")) {
    error_ = "content folder not found at '" + content.string() + "' (use --content DIR or TENDRILS_CONTENT_DIR)";
    return;
  }
  engine::log::info("Content from " + content.string());
  engine::ui::installCatalogue(
      loadCatalogue(content, chooseLanguage(options.language, [](std::string_view name) -> std::optional<std::string> {
                      // A string_view need not end in a null character, which getenv requires,
                      // hence the copy into a string.
                      const char* value = std::getenv(std::string(name).c_str());
                      return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
                    })));

  std::optional<std::filesystem::path> dataOverride;
  if (options.dataDir) dataOverride = *options.dataDir;
  const auto dataFolder = engine::resolveDataFolder(dataOverride);
  // The claim comes before the store is opened, so a folder held by another copy of the game is
  // never touched.
  DataFolderClaim claim = claimDataFolder(dataFolder);
  if (claim.exitCode != 0) {
    error_ = claim.error;
    exitCode_ = claim.exitCode;
    return;
  }
  // Held as a member, the lock outlasts the destructor's body and so covers the last save there.
  // It may be null when the claim went ahead without one.
  dataFolderLock_ = std::move(claim.lock);
  engine::Application::setPersistentDataPath(dataFolder.string());
  engine::Preferences::install(engine::PreferenceStore::open(engine::preferencesFile(dataFolder)));
  if (options.replayStore) {
    // A replay plays from the recorded progress, in memory: the player's own store is neither read nor written.
    engine::Preferences::install(nullptr);
    // This must follow install(nullptr): the other way round it would delete the player's own
    // progress instead of the in-memory values.
    engine::Preferences::deleteAll();
    for (const auto& [key, value] : *options.replayStore) {
      // Recorded values all arrive as doubles, so the key's declared kind decides which typed
      // setter receives them.
      if (PreferenceKeys::kindOf(key) == PreferenceKeys::Kind::Int) {
        engine::Preferences::setInt(key, static_cast<std::int32_t>(value));
      } else {
        engine::Preferences::setFloat(key, static_cast<float>(value));
      }
    }
  }
  // Taken after any replay values are in place, so a replayed session reports the recorded
  // progress. Absent keys are skipped, which keeps "never stored" distinct from a stored zero.
  for (const PreferenceKeys::Entry& entry : PreferenceKeys::kPreferenceKeys) {
    if (!engine::Preferences::hasKey(entry.key)) continue;
    const double value = entry.kind == PreferenceKeys::Kind::Int ? engine::Preferences::getInt(entry.key)
                                                                 : engine::Preferences::getFloat(entry.key);
    startStore_.emplace_back(std::string(entry.key), value);
  }

  // Seeding comes before the world and its first scene, so that random draws made while loading
  // repeat under the same seed.
  if (options.seed) {
    engine::random::seed(*options.seed);
  } else {
    engine::random::seedFromEntropy();
  }

  engine::NavMeshSurface::setBakeWriting(options.writeNavigationBakes);
  // Scene files name their types, so the registry must be filled before loadSceneNow below.
  registerTypes(engine::TypeRegistry::global());
  engine::WorldSettings settings;
  settings.firstFrameTime = static_cast<float>(firstFrameTime);
  world_ = std::make_unique<engine::World>(settings);
  // Services run in the order they were added: the input phase first.
  inputPhase_ = std::make_unique<engine::ui::InputPhase>(*world_, input_);
  world_->addService(inputPhase_.get());
  // The world owns its services; made here in the order the frame phases run them.
  world_->service<engine::PhysicsService>();
  world_->service<engine::NavigationService>();
  // Placed after physics and navigation, ahead of animation and graphics. Unlike those, this
  // service is a member of the session and is only lent to the world.
  world_->addService(&preferences_);
  world_->service<engine::anim::AnimationService>();
  world_->service<engine::GraphicsService>();
  std::vector<engine::SceneSource> sources;
  for (const game::BuildScene& scene : game::buildList())
    sources.push_back(engine::sceneFromFile(scene.name, scene.file));
  world_->setBuildScenes(std::move(sources));
  // The size is set before the scene loads, so code that runs during loading already finds it in
  // the input.
  setScreen(options.width, options.height);
  if (!world_->loadSceneNow(options.startScene))
    error_ = "the first scene could not be loaded: " + world_->lastSceneError();
}

// Hosts may call this to learn saved() before the session goes; the destructor calls it again, and
// the flag makes that second call do nothing.
void Session::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // The quit notice precedes the save so that progress stored by its listeners is still written.
  engine::Application::notifyQuitting();
  saved_ = saveAtQuit();
  engine::Audio::shutdown();
  engine::Haptics::install(nullptr);
}

void Session::setScreen(int width, int height) {
  input_.setScreenSize(engine::Vec2(static_cast<float>(width), static_cast<float>(height)));
  // The constructor can fail before there is a world, in which case only the input takes the size.
  if (world_) engine::ui::InputPhase::applyScreen(*world_, input_);
}

// Also runs for a session that failed to start, since the constructor returns early instead of
// throwing; hence the null checks.
Session::~Session() {
  shutdown();
  if (world_) {
    world_->removeService(&preferences_);
    if (inputPhase_) world_->removeService(inputPhase_.get());
  }
  world_.reset();
  inputPhase_.reset();
  // Saves once more, because objects destroyed with the world may have changed preferences after
  // shutdown() wrote them.
  engine::Preferences::save();
  // Restored last, so the session's input stays current while the world is being destroyed.
  engine::CurrentInput::install(previousInput_);
}

}  // namespace app

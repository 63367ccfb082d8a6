// Scene and template text: whatever the bytes, loading either succeeds or refuses with a message naming the file,
// and a refused file leaves nothing in the world.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/data/content.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/world.hpp"
#include "fuzz_types.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    engine::setContentDirectory(fuzz::contentFolder());
    engine::log::setConsoleLevel(engine::log::Level::Error);
    return true;
  }();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);

  engine::World world;
  engine::Scene& scene = world.createEmptyScene("Fuzzed");
  scene.live = false;
  std::string error;
  const bool loaded = engine::loadSceneText(world, scene, text, "fuzzed.json", error);
  if (!loaded && (error.rfind("fuzzed.json", 0) != 0 || !world.rootObjects(scene).empty())) std::abort();

  // The same text as a template called "fuzzed", so {"template": "fuzzed"} inside it refers to itself.
  error.clear();
  if (!engine::loadTemplateText(world, "fuzzed", text, error) && error.empty()) std::abort();
  return 0;
}

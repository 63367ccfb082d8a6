// Types are registered by explicit calls, one per module, lower layers first. A program that forgets one gets a
// refusal naming the file, the object and the type, not a crash and not a half-loaded scene.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/data/content.hpp"
#include "engine/scene/type_info.hpp"
#include "engine/scene/world.hpp"
#include "game/core/BuildList.hpp"
#include "session.hpp"
#include "support/registered_types.hpp"

namespace {

void registerEngineModules(engine::TypeRegistry& registry) { tests::registerEngineTypes(registry); }

TEST(TypeRegistration, AFileNamingTypesOfAModuleNeverRegisteredIsRefusedNamingFileObjectAndType) {
  engine::setContentDirectory(TENDRILS_TEST_CONTENT_DIR);
  engine::TypeRegistry everything;
  app::registerTypes(everything);

  struct Case {
    const char* what;
    void (*registerSome)(engine::TypeRegistry&);
  };
  const Case cases[] = {
      {"nothing registered", [](engine::TypeRegistry&) {}},
      {"the game's call forgotten", registerEngineModules},
  };
  for (const auto& [what, registerSome] : cases) {
    SCOPED_TRACE(what);
    engine::TypeRegistry some;
    registerSome(some);
    for (const game::BuildScene& entry : game::buildList()) {
      SCOPED_TRACE(entry.file);
      engine::World world;
      world.useTypes(some);
      engine::Scene& scene = world.createEmptyScene("Probe");
      scene.live = false;
      std::string error;
      EXPECT_FALSE(engine::loadSceneFile(world, scene, engine::contentDirectory() / "scenes" / entry.file, error));
      std::smatch match;
      ASSERT_TRUE(std::regex_search(error, match,
                                    std::regex(entry.file + ": object '[^']+': unknown component type '([^']+)'$")))
          << error;
      // The type exists; only its registration was missing.
      EXPECT_NE(everything.findByName(match[1].str()), nullptr) << match[1].str();
      EXPECT_EQ(some.findByName(match[1].str()), nullptr) << match[1].str();
      EXPECT_EQ(world.objectCount(), 0u);
    }
  }
  engine::setContentDirectory({});
}

TEST(TypeRegistration, RegisteringTwiceChangesNothing) {
  engine::TypeRegistry once;
  app::registerTypes(once);
  engine::TypeRegistry twice;
  app::registerTypes(twice);
  app::registerTypes(twice);
  EXPECT_EQ(once.all(), twice.all());
  EXPECT_GT(once.all().size(), 100u);
}

}  // namespace

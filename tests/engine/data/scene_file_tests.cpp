/*
 * Checks how scene and template JSON becomes objects, components and references in a World, and
 * how bad input is refused. Text is loaded directly, through a build scene, or from files below
 * the content directory. The refusal tests look for a message that names the place of the mistake
 * and for a world left without objects. Template tests also cover cloning and cycles, and the last
 * test covers reloading a file that changes on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/data/content.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/world.hpp"

using namespace engine;

namespace {

// Has one field of each kind that the tests load: numbers, text, vector, colour, references to a
// transform and to an object, and a list of references. The created flag is not registered as a
// field, so only onCreate() can set it.
struct Walker : Component {
  float speed = 1.0f;
  int legs = 0;
  std::string label;
  Vec3 offset{0.0f};
  Color tint;
  Ref<Transform> target;
  Ref<SceneObject> buddy;
  std::vector<Ref<Transform>> points;
  bool created = false;
  void onCreate() override { created = true; }
};

void registerTestTypes() {
  engine::registerType<Walker>(engine::TypeRegistry::global(), "Walker", [](auto& t) {
    t.field("speed", &Walker::speed);
    t.field("legs", &Walker::legs);
    t.field("label", &Walker::label);
    t.field("offset", &Walker::offset);
    t.field("tint", &Walker::tint);
    t.field("target", &Walker::target);
    t.field("buddy", &Walker::buddy);
    t.field("points", &Walker::points);
  });
}

// The suite's types are registered before each test, as a program registers its modules' types before loading.
class SceneFile : public ::testing::Test {
 protected:
  void SetUp() override { registerTestTypes(); }
};
using Template = SceneFile;

// References are written in two ways here: by path from a root object, as in "Body/Head", and by
// id with a leading #, as in "#cam". Body refers to Camera before Camera appears, so references
// have to be resolved after all objects are known.
constexpr const char* kGoodScene = R"({
  "objects": [
    { "name": "Body", "tag": "CharacterBody", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [ { "type": "Walker", "fields": {
          "speed": 2.5, "legs": 12, "label": "creature", "offset": [0, 1, 0], "tint": "#ff8000",
          "target": {"object": "Body/Head"}, "buddy": {"object": "#cam"},
          "points": [{"object": "Body/Head"}, {"object": "Camera"}] } } ],
      "children": [ { "name": "Head", "position": [0, 1, 0] } ] },
    { "name": "Camera", "id": "cam", "active": false }
  ]
})";

bool loadIntoNewScene(World& world, const std::string& text, std::string& error) {
  Scene& scene = world.createEmptyScene("Test");
  scene.live = false;
  // Nothing is cleaned up here after a refusal, so an object count of 0 in the tests shows that
  // the loader removed its own objects.
  if (!loadSceneText(world, scene, text, "test.json", error)) return false;
  return true;
}

}  // namespace

TEST_F(SceneFile, ReadsObjectsComponentsFieldsAndReferences) {
  World world;
  // The source is a callback on text in memory; "test.json" serves only as the name in error
  // messages. Going through loadSceneNow() brings the scene to life, which is why onCreate() is
  // expected to have run.
  world.setBuildScenes({SceneSource{
      "Test", [](World& w, Scene& s, std::string& e) { return loadSceneText(w, s, kGoodScene, "test.json", e); }}});
  ASSERT_TRUE(world.loadSceneNow(0)) << world.lastSceneError();
  SceneObject* body = world.find("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->tag(), "CharacterBody");
  EXPECT_FLOAT_EQ(body->transform().position().y, 2.0f);
  auto* walker = body->getComponent<Walker>();
  ASSERT_NE(walker, nullptr);
  EXPECT_TRUE(walker->created);
  EXPECT_FLOAT_EQ(walker->speed, 2.5f);
  EXPECT_EQ(walker->legs, 12);
  EXPECT_EQ(walker->label, "creature");
  // The green part of "#ff8000" is hex 80, or 128 of 255.
  EXPECT_FLOAT_EQ(walker->tint.g, 128.0f / 255.0f);
  EXPECT_EQ(walker->target.get(), &world.find("Body/Head")->transform());
  ASSERT_TRUE(walker->buddy);
  EXPECT_EQ(walker->buddy->name(), "Camera");
  ASSERT_EQ(walker->points.size(), 2u);
  // The camera object is inactive: not found by name, but the reference still holds it.
  EXPECT_EQ(world.find("Camera"), nullptr);
  EXPECT_FALSE(walker->buddy->activeSelf());
}

TEST_F(SceneFile, MalformedFilesAreRefusedWholeWithFileObjectFieldAndType) {
  struct Case {
    const char* what;
    const char* text;
    const char* message;
  };
  // Each text holds one mistake, and the object is named by its whole path, such as 'Body/Leg'.
  // Only the given part of the message has to appear, which leaves the wording that follows "not
  // valid JSON" open.
  const Case cases[] = {
      {"wrong field type",
       R"({"objects": [{"name": "Body", "children": [{"name": "Leg", "components": [{"type": "Walker", "fields": {"legs": "ten"}}]}]}]})",
       "test.json: object 'Body/Leg': component 'Walker', field 'legs': expected integer"},
      {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "test.json: object 'A': unknown component type 'Nope'"},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Walker", "fields": {"sped": 1}}]}]})",
       "test.json: object 'A': component 'Walker': unknown field 'sped'"},
      {"dangling reference",
       R"({"objects": [{"name": "A", "components": [{"type": "Walker", "fields": {"target": {"object": "B"}}}]}]})",
       "test.json: object 'A': component 'Walker', field 'target': expected reference to Transform (no object 'B' in "
       "this file)"},
      {"bad vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
       "test.json: object 'A': member 'position': expected vector of 3 numbers"},
      {"typo in member", R"({"objects": [{"name": "A", "positon": [1, 2, 3]}]})",
       "test.json: object 'A': unknown member 'positon'"},
      {"not json", R"({"objects": [)", "test.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    std::string error;
    EXPECT_FALSE(loadIntoNewScene(world, c.text, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Nothing of the refused file is left.
    EXPECT_EQ(world.objectCount(), 0u);
  }
}

TEST_F(SceneFile, RefusedSceneLoadLogsAndKeepsNothing) {
  World world;
  // The first object is valid and the second has a number for a name. The load thus fails after a
  // good object, and A must not survive it.
  world.setBuildScenes({SceneSource{"Broken", [](World& w, Scene& s, std::string& e) {
                                      return loadSceneText(w, s, R"({"objects": [{"name": "A"}, {"name": 3}]})",
                                                           "broken.json", e);
                                    }}});
  log::LogCapture capture;
  EXPECT_FALSE(world.loadSceneNow(0));
  EXPECT_TRUE(capture.contains("Scene 'Broken' (build index 0) could not be loaded: broken.json"));
  EXPECT_EQ(world.find("A"), nullptr);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Template, ClonesWithInternalReferencesRemappedAndHooksInsideTheCall) {
  World world;
  world.createEmptyScene();
  std::string error;
  // The target is written with the template's own root name, "Human/Hand", although a clone's root
  // is called "Human(Clone)".
  SceneObject* human = loadTemplateText(world, "human", R"({"object":
      {"name": "Human", "components": [{"type": "Walker", "fields": {"target": {"object": "Human/Hand"}, "speed": 4}}],
       "children": [{"name": "Hand"}]}})",
                                        error);
  ASSERT_NE(human, nullptr) << error;
  // Templates are never live: no hooks ran and lookups do not see them.
  EXPECT_FALSE(human->getComponent<Walker>()->created);
  EXPECT_EQ(world.find("Human"), nullptr);
  EXPECT_EQ(world.findObjectOfType<Walker>(true), nullptr);

  // The clone's hooks run before instantiate() returns, so created can be checked straight away.
  SceneObject& clone = world.instantiate(*human, Vec3(5, 0, 0), identityQuat());
  auto* walker = clone.getComponent<Walker>();
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(clone.name(), "Human(Clone)");
  EXPECT_TRUE(walker->created);
  EXPECT_FLOAT_EQ(walker->speed, 4.0f);
  // The reference must follow the copy: it points to the clone's own Hand, not to the template's,
  // as the next check confirms.
  EXPECT_EQ(walker->target.get(), clone.transform().find("Hand"));
  EXPECT_NE(walker->target.get(), human->transform().find("Hand"));
}

namespace {

// Each level adds an object and its "children" array, so the nesting is 2 * depth + 2 with the
// outer object and list. A depth of 60 gives 122, inside the limit of 128, and 3000 gives 6002.
std::string nestedChildren(int depth) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < depth; ++i) text += R"({"name": "a", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

}  // namespace

// Hostile or mistaken files: each is refused with the file and, where there is one, the object, component and field,
// instead of crashing, wrapping or throwing past the loader.
TEST_F(SceneFile, RefusesNestingNumbersAndLayersBeyondWhatTheirFieldsCanHold) {
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  // Wraps the fields of a single Walker in a minimal scene. The argument must be a complete JSON
  // object with its braces.
  const auto field = [](const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Walker", "fields": )" + fields + "}]}]}";
  };
  // The values lie just beyond what their targets hold: 1e309 exceeds a double, 1e39 a float, and
  // 2147483648 is one more than the largest 32-bit int. A layer of 2^32 would become 0, a valid
  // layer, if it were cut to 32 bits before the range check.
  const std::vector<Case> cases = {
      {"3000 nested objects", nestedChildren(3000), "test.json: nested deeper than 128 arrays and objects"},
      {"deep array in a field", field(R"({"points": )" + std::string(30000, '[') + std::string(30000, ']') + "}"),
       "test.json: nested deeper than 128"},
      {"number beyond double", R"({"objects": [{"name": "A", "position": [1e309, 0, 0]}]})",
       "test.json: not valid JSON ([json.exception.out_of_range.406] number overflow parsing '1e309')"},
      {"float beyond float", field(R"({"speed": 1e39})"),
       "test.json: object 'A': component 'Walker', field 'speed': expected number within the range of float (1e+39 "
       "is out of range)"},
      {"int beyond 32 bits", field(R"({"legs": 2147483648})"),
       "test.json: object 'A': component 'Walker', field 'legs': expected integer from -2147483648 to 2147483647 "
       "(2147483648 is out of range)"},
      {"vector beyond float", field(R"({"offset": [0, -1e39, 0]})"),
       "field 'offset': expected vector of 3 numbers within the range of float (-1e+39 is out of range)"},
      {"position beyond float", R"({"objects": [{"name": "A", "position": [0, 0, 1e39]}]})",
       "test.json: object 'A': member 'position': expected vector of 3 numbers within the range of float"},
      {"layer of 2^32", R"({"objects": [{"name": "A", "layer": 4294967296}]})",
       "test.json: object 'A': member 'layer': expected a layer name or 0..31"},
      {"layer table entry of 2^32", R"({"layers": {"Big": 4294967296}, "objects": []})",
       "test.json: layer 'Big': expected integer 0..31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    std::string error;
    EXPECT_FALSE(loadIntoNewScene(world, c.text, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(world.objectCount(), 0u);
  }
  // Just inside the limits everything still loads.
  World world;
  std::string error;
  // Both texts go into the same world, each in a scene of its own.
  EXPECT_TRUE(loadIntoNewScene(world, nestedChildren(60), error)) << error;
  // The lowest 32-bit int, and a speed slightly below the largest float, about 3.4028e38.
  EXPECT_TRUE(loadIntoNewScene(world, field(R"({"legs": -2147483648, "speed": 3.4e38})"), error)) << error;
}

TEST_F(Template, ATemplatePathThatIsAFolderIsReportedAsAFolder) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "template_folder";
  // Makes crate.json itself a directory, at the path where the template file would be looked up.
  std::filesystem::create_directories(folder / "templates" / "crate.json");
  setContentDirectory(folder);
  World world;
  std::string error;
  EXPECT_EQ(findTemplate(world, "crate", error), nullptr);
  EXPECT_NE(error.find("crate.json: is a folder, not a file"), std::string::npos) << error;
  // A folder read as if it were a file yields no text, which would surface as a misleading JSON
  // error.
  EXPECT_EQ(error.find("not valid JSON"), std::string::npos) << error;
  // The content directory is a setting outside the world, so it is put back before other tests
  // run.
  setContentDirectory({});
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Template, ACycleOfTemplatesIsRefusedNamingTheChain) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "template_cycle";
  std::filesystem::create_directories(folder / "templates");
  // The two files are linked in different ways: first clones second through its "template" member,
  // while second points back through a component's reference field. The check for cycles has to
  // follow both.
  std::ofstream(folder / "templates" / "first.json") << R"({"object": {"name": "First", "template": "second"}})";
  std::ofstream(folder / "templates" / "second.json")
      << R"({"object": {"name": "Second", "components": [{"type": "Walker", "fields":
            {"buddy": {"template": "first"}}}]}})";
  setContentDirectory(folder);
  World world;
  std::string error;
  EXPECT_EQ(findTemplate(world, "first", error), nullptr);
  EXPECT_NE(error.find("template cycle (first -> second -> first)"), std::string::npos) << error;
  // The place reported is the one where the loop closes, in the second file, not the template that
  // was asked for.
  EXPECT_NE(error.find("second.json: object 'Second': component 'Walker', field 'buddy'"), std::string::npos) << error;

  // A template that clones itself.
  error.clear();
  // There is no file called "me": the name passed in must count as the start of the chain, or the
  // member would be looked up on disk.
  EXPECT_EQ(loadTemplateText(world, "me", R"({"object": {"name": "Me", "template": "me"}})", error), nullptr);
  EXPECT_EQ(error, "me: object 'Me': member 'template': template cycle (me -> me)");
  setContentDirectory({});
  EXPECT_EQ(world.objectCount(), 0u);
}

// A reload reuses the parsed file; a file changed on disk since is read again.
TEST_F(SceneFile, AReloadReadsTheFileAgainOnlyWhenItChanged) {
  // The process id keeps test runs that happen at the same time from writing to one another's
  // file.
  const auto file = std::filesystem::temp_directory_path() / ("tendrils-scene-" + std::to_string(::getpid()) + ".json");
  const auto write = [&](const std::string& name) {
    // The stream is a temporary, so the file is complete and closed when write() returns and can
    // be loaded at once.
    std::ofstream(file) << R"({"objects": [{"name": ")" + name + R"("}]})";
  };
  write("First");
  World world;
  world.setBuildScenes({sceneFromFile("Level", file)});
  ASSERT_TRUE(world.loadSceneNow(0));
  EXPECT_NE(world.find("First"), nullptr);
  ASSERT_TRUE(world.loadSceneNow(0));
  EXPECT_NE(world.find("First"), nullptr) << "the same file, loaded again";
  // This name is longer than the first, so the file changes in size as well as in content, even if
  // both writes receive the same timestamp.
  write("SecondName");
  ASSERT_TRUE(world.loadSceneNow(0));
  EXPECT_EQ(world.find("First"), nullptr);
  EXPECT_NE(world.find("SecondName"), nullptr);
  std::filesystem::remove(file);
  // A lone brace is unfinished JSON. The load must fail although earlier contents of the same path
  // were read successfully.
  std::ofstream(file) << "{";
  EXPECT_FALSE(world.loadSceneNow(0)) << "a damaged file is refused, not served from the last read";
  std::filesystem::remove(file);
}

// The creature on the real town: driven straight at a building and straight at the town's edge for 30 s of play,
// it slides along them, stays on the walkable area, out of every building and in the camera's view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "engine/math/vector.hpp"
#include "engine/nav/components/navigation.hpp"
#include "engine/prefs/preferences.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "game/core/PreferenceKeys.hpp"
#include "game/creature/KillFeedback.hpp"
#include "session.hpp"

namespace {

constexpr double kFrameTime = 1.0 / 60.0;

struct Box {
  engine::Vec3 min;
  engine::Vec3 max;
};

std::vector<Box> buildings(engine::World& world) {
  std::vector<Box> boxes;
  for (engine::MeshRenderer* renderer : world.findObjectsOfType<engine::MeshRenderer>()) {
    const engine::SceneObject& o = renderer->sceneObject();
    if (o.name() != "Building" || o.transform().parent()) continue;
    const engine::Vec3 half = renderer->shape.size * 0.5f;
    boxes.push_back({o.transform().position() - half, o.transform().position() + half});
  }
  return boxes;
}

// Horizontal distance from p to the box's footprint; negative inside (by the depth to the nearest side).
float footprintDistance(const Box& box, const engine::Vec3& p) {
  const float dx = std::max(box.min.x - p.x, p.x - box.max.x);
  const float dz = std::max(box.min.z - p.z, p.z - box.max.z);
  if (dx < 0.0f && dz < 0.0f) return std::max(dx, dz);
  return std::sqrt(std::max(dx, 0.0f) * std::max(dx, 0.0f) + std::max(dz, 0.0f) * std::max(dz, 0.0f));
}

struct Drive {
  float closestToABuilding = std::numeric_limits<float>::infinity();  // body centre to a footprint [m]
  float farthestFromTheMesh = 0.0f;                                   // [m]
  int framesOutOfView = 0;
  engine::Vec3 end{0.0f};
  int framesMoving = 0;  // frames in which the body moved at all (steering did reach it)
};

// Holds a drag in `screenDirection` for `seconds` from the level's start, with the countdown made long enough.
Drive drive(engine::Vec2 screenDirection, double seconds, const std::string& tag, engine::Vec3* buildingAhead) {
  const auto dataDir = std::filesystem::temp_directory_path() / ("tendrils-bounds-" + std::to_string(::getpid()) + tag);
  std::filesystem::remove_all(dataDir);
  const auto parsed =
      app::parseCommandLine({"--headless", "--scene", "1", "--quiet", "--seed", "3", "--data-dir", dataDir.string()});
  EXPECT_EQ(parsed.error, "");
  engine::Application::reset();
  Drive result;
  {
    app::Session session(parsed.options, kFrameTime);
    EXPECT_TRUE(session.ok()) << session.error();
    engine::Preferences::setInt(PreferenceKeys::TimeUpgrade, 120);  // no boss switch during the drive
    engine::World& world = session.world();
    const std::vector<Box> boxes = buildings(world);
    EXPECT_GT(boxes.size(), 10u);
    engine::SceneObject* body = world.findWithTag("CharacterBody");
    auto* feedback = world.findObjectOfType<KillFeedback>();  // projects through the town camera
    EXPECT_TRUE(body && feedback);
    if (!body || !feedback) return result;

    if (buildingAhead) {
      // Start 3 m in front of the south wall of a building (on open, walkable ground) and drive north into it.
      for (const Box& b : boxes) {
        const engine::Vec3 start((b.min.x + b.max.x) * 0.5f, 0.0f, b.min.z - 3.0f);
        engine::NavHit hit;
        const bool open = std::all_of(boxes.begin(), boxes.end(),
                                      [&](const Box& other) { return footprintDistance(other, start) > 2.0f; });
        if (!open || !engine::Navigation::nearestPoint(start, hit, 0.05f)) continue;
        // The camera follows at the offset it has before the first frame: move both.
        const engine::Vec3 shift = start - body->transform().position();
        body->transform().setPosition(start);
        if (engine::SceneObject* camera = world.find("Main Camera")) {
          camera->transform().setPosition(camera->transform().position() + shift);
        }
        *buildingAhead = start;
        break;
      }
      screenDirection = engine::Vec2(0.0f, 1.0f);
    }

    const engine::Vec2 size(static_cast<float>(parsed.options.width), static_cast<float>(parsed.options.height));
    // Press where no button is (the upgrade panel covers part of the screen before the level starts).
    engine::Vec2 centre = size * 0.5f;
    if (auto* events = engine::ui::UiEventSystem::find(world)) {
      for (float height : {0.5f, 0.35f, 0.25f, 0.65f, 0.15f}) {
        const engine::Vec2 at(size.x * 0.5f, size.y * height);
        const engine::SceneObject* hit = events->raycast(at);
        if (!hit || !hit->getComponentInParent<engine::ui::Button>()) {
          centre = at;
          break;
        }
      }
    }
    engine::Input& input = session.input();
    engine::Vec3 last = body->transform().position();
    const auto frames = static_cast<int>(seconds / kFrameTime);
    for (int frame = 0; frame < frames; ++frame) {
      // Down in the first frame, the drag from the next on (a press and a move in one frame is no drag).
      if (frame == 0) {
        input.queue(engine::InputEvent::pointerDown(0, centre));
      } else {
        input.queue(engine::InputEvent::pointerMove(0, centre + screenDirection * 120.0f));
      }
      world.tick(kFrameTime);

      const engine::Vec3 p = body->transform().position();
      if (engine::vector::distance(p, last) > 1e-4f) ++result.framesMoving;
      last = p;
      for (const Box& b : boxes)
        result.closestToABuilding = std::min(result.closestToABuilding, footprintDistance(b, p));
      engine::NavHit hit;
      const bool onMesh = engine::Navigation::nearestPoint(p, hit, 5.0f);
      const float off = onMesh ? std::hypot(hit.position.x - p.x, hit.position.z - p.z) : 5.0f;
      result.farthestFromTheMesh = std::max(result.farthestFromTheMesh, off);
      engine::Vec2 pixel;
      const bool seen = feedback->worldToScreen(p, size, pixel) && pixel.x >= 0.0f && pixel.y >= 0.0f &&
                        pixel.x <= size.x && pixel.y <= size.y;
      if (!seen) ++result.framesOutOfView;
    }
    result.end = body->transform().position();
    input.queue(engine::InputEvent::pointerUp(0, centre));
  }
  std::filesystem::remove_all(dataDir);
  return result;
}

}  // namespace

TEST(TownBounds, DrivenStraightAtABuildingTheCreatureStopsAtItsWallAndStaysInView) {
  engine::Vec3 start(std::numeric_limits<float>::infinity());
  const Drive d = drive({0.0f, 0.0f}, 30.0, "building", &start);
  ASSERT_TRUE(std::isfinite(start.x)) << "no building with open ground south of it";
  EXPECT_GT(d.framesMoving, 10) << "the drag steered the creature";
  EXPECT_GT(d.closestToABuilding, 0.5f) << "the body's centre never came within half a metre of a wall";
  EXPECT_LT(d.farthestFromTheMesh, 0.05f) << "always on the walkable area";
  EXPECT_EQ(d.framesOutOfView, 0);
  // Head-on, it is held at the wall: moved up to it (3 m less the clearance), not through it or round it.
  EXPECT_NEAR(d.end.x, start.x, 0.5f);
  EXPECT_GT(d.end.z - start.z, 1.5f);
  EXPECT_LT(d.end.z - start.z, 2.6f);
}

TEST(TownBounds, DrivenStraightAtTheTownsEdgeTheCreatureStopsAtTheEdgeAndStaysInView) {
  const Drive d = drive({1.0f, 0.0f}, 30.0, "edge", nullptr);  // screen right: world +X, along the main street
  EXPECT_GT(d.end.x, 60.0f) << "it walked the whole street to the edge";
  EXPECT_LT(d.end.x, 70.0f) << "and stopped there instead of walking off the ground (which ends at 70 m)";
  EXPECT_LT(d.farthestFromTheMesh, 0.05f);
  EXPECT_GT(d.closestToABuilding, 0.5f);
  EXPECT_EQ(d.framesOutOfView, 0);
}

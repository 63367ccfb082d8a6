#pragma once
// A small code-built town: a 40 x 40 m ground plate, four 6 x 6 m buildings around the centre, a navigation
// surface, and helpers to add agents and run 60 Hz frames.
#include <cmath>
#include <string>

#include "engine/nav/components/nav_mesh_agent.hpp"
#include "engine/nav/components/nav_mesh_source.hpp"
#include "engine/nav/components/nav_mesh_surface.hpp"
#include "engine/nav/components/navigation_service.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace engine::testing {

class TownScene {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  // Building centres; each spans +-3 m on x and z.
  static constexpr float kBuildings[4][2] = {{-6.0f, -6.0f}, {6.0f, -6.0f}, {-6.0f, 6.0f}, {6.0f, 6.0f}};

  TownScene() { world.createEmptyScene("Town"); }

  SceneObject& ground() {
    SceneObject& object = world.createObject("Ground");
    object.addComponent<MeshRenderer>().shape = MeshShape{.primitive = "plane", .size = Vec3(40.0f, 0.0f, 40.0f)};
    object.addComponent<NavMeshSource>().kind = NavMeshSourceKind::Walkable;
    return object;
  }
  SceneObject& building(float x, float z, float height = 8.0f) {
    SceneObject& object = world.createObject("Building");
    object.transform().setPosition(Vec3(x, 0.5f * height, z));
    object.addComponent<MeshRenderer>().shape = MeshShape{.primitive = "box", .size = Vec3(6.0f, height, 6.0f)};
    object.addComponent<NavMeshSource>().kind = NavMeshSourceKind::Obstacle;
    return object;
  }
  NavMeshSurface& surface() {
    SceneObject& object = world.createObject("Navigation");
    return object.addComponent<NavMeshSurface>();
  }
  NavMeshSurface& buildTown() {
    ground();
    for (const auto& b : kBuildings) building(b[0], b[1]);
    return surface();
  }

  NavMeshAgent& agent(const Vec3& position, const std::string& name = "Human") {
    SceneObject& object = world.createObject(name);
    object.transform().setPosition(position);
    return object.addComponent<NavMeshAgent>();
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) world.tick(kFrame);
  }
  // Runs frames until the agent has arrived (no path, none pending); returns the frames it took, or -1.
  int runUntilArrived(const NavMeshAgent& a, int limit = 60 * 30) {
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (!a.pathPending() && !a.hasPath()) return i;
    }
    return -1;
  }

  // How far into a building footprint a ground point is (<= 0: outside all of them).
  static float depthInsideBuildings(const Vec3& p) {
    float deepest = -1e9f;
    for (const auto& b : kBuildings) {
      const float inside = std::min(3.0f - std::fabs(p.x - b[0]), 3.0f - std::fabs(p.z - b[1]));
      deepest = std::max(deepest, inside);
    }
    return deepest;
  }

  World world;
  NavigationService& navigation{world.service<NavigationService>()};
};

}  // namespace engine::testing

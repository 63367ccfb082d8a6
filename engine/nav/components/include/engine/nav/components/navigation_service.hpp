#pragma once
// NavigationService: the agents of one World and the mesh they walk on. In the animation phase of every frame
// it applies the agents' authored fields, updates the crowd by the frame time (path searches, steering,
// separation), then writes each placed agent's position and facing to its transform. At time scale 0 paths are
// still searched but nobody moves.
//
// One service per World, owned by it: made by whoever runs the world and destroyed with it:
//   World world;  NavigationService& navigation = world.service<NavigationService>();
// It adds itself to the world's frame services and removes itself when destroyed; agents and surfaces enabled
// before it existed are taken in. Making it also registers the module's component types for scene files.
#include <memory>
#include <vector>

#include "engine/nav/recast/crowd.hpp"
#include "engine/nav/recast/nav_mesh.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/world.hpp"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;
class Transform;

class NavigationService : public FrameService {
 public:
  // Made by World::service<NavigationService>(); a service made otherwise is not found by of().
  explicit NavigationService(World& world, const nav::NavCrowdSettings& settings = {});
  ~NavigationService() override;
  NavigationService(const NavigationService&) = delete;
  NavigationService& operator=(const NavigationService&) = delete;

  // The service of that world, or nullptr.
  static NavigationService* of(const World& world);
  // The service of World::current(), or nullptr.
  static NavigationService* current();

  World& world() const { return world_; }
  // The current surface's mesh, or nullptr before one is built.
  const nav::NavMesh* mesh() const;
  // The crowd on that mesh, or nullptr.
  nav::NavCrowd* crowd() { return crowd_.get(); }
  // Active and enabled agents, placed or not.
  int agentCount() const { return static_cast<int>(agents_.size()); }

  void animate(float frameTime) override;

  // --- Used by this module's components ---------------------------------------------------------------------
  void setSurface(NavMeshSurface& surface);
  void removeSurface(NavMeshSurface& surface);
  void addAgent(NavMeshAgent& agent);
  void removeAgent(NavMeshAgent& agent);

 private:
  void place(NavMeshAgent& agent);
  void writePose(NavMeshAgent& agent);
  void writePose(Transform& transform, nav::AgentHandle handle);

  World& world_;
  nav::NavCrowdSettings settings_;
  Ref<NavMeshSurface> surface_;
  std::unique_ptr<nav::NavCrowd> crowd_;
  std::vector<Ref<NavMeshAgent>> agents_;
  // The same agents as plain pointers, which the walk reads: an agent leaves every list when it is disabled, and
  // so before its Ref reads as dead. Beside them their transforms, which never change for a component: the walk
  // need not visit each agent's scene object to find it.
  std::vector<NavMeshAgent*> fetch_;
  std::vector<Transform*> transforms_;
  // Per-update scratch: the transform and crowd handle of each placed agent.
  struct Placed {
    Transform* transform;
    nav::AgentHandle handle;
  };
  std::vector<Placed> placed_;
};

}  // namespace engine

#pragma once
// NavMeshAgent: a scene object that walks on the navigation mesh. While active and enabled it is an agent of its
// world's NavigationService, placed on the mesh at its transform's position (within 1 m of it); the service
// moves it in the animation phase of every frame and writes its position and facing (a turn about +Y) to the
// transform. Move it with warp, not through the transform: the transform is overwritten each frame.
//
// Off the mesh (placed too far from it, or no mesh or no service yet): isOnNavMesh() is false, destination()
// reads (+inf, +inf, +inf), remainingDistance() +inf, and setDestination / setStopped log
// "<Call> can only be called on an active agent that has been placed on a NavMesh." and do nothing. An agent
// enabled before the mesh exists is placed when the mesh is built.
//
// Destinations: setDestination asks for a path to the nearest mesh point (within 10 m); the search runs in the
// next frame's update, so pathPending() is true until then and remainingDistance() is stale meanwhile (check
// pathPending first). destination() is that nearest point while pending, the path's end once found, the agent's
// own position with no path.
//
// The authored fields are applied to the agent before each update, so edits take effect the next frame.
#include "engine/math/types.hpp"
#include "engine/nav/recast/agent_handle.hpp"
#include "engine/nav/recast/agent_params.hpp"
#include "engine/scene/component.hpp"

namespace engine::nav {
class NavCrowd;
}  // namespace engine::nav

namespace engine {

class NavigationService;

class NavMeshAgent : public Component {
 public:
  // Top speed along the path. [m/s]
  float speed = 3.5f;
  // How fast the facing turns towards the direction of travel. [degrees/s]
  float angularSpeed = 120.0f;
  // Limit on the change of velocity. [m/s²]
  float acceleration = 8.0f;
  // Counts as arrived this far from the end of the path, measured along it. [m]
  float stoppingDistance = 0.0f;
  // Slows down ahead of the end of the path so as to stop on it.
  bool autoBraking = true;
  // Keeps agents apart. [m]
  float radius = 0.5f;
  float height = 2.0f;

  // False, with the logged error above, off the mesh; false also for a point with no mesh within 10 m.
  bool setDestination(const Vec3& point);
  Vec3 destination() const;
  // Drops the path; the agent brakes to a halt.
  void resetPath();
  // A stopped agent keeps its path but does not move.
  bool isStopped() const;
  void setStopped(bool stopped);
  bool isOnNavMesh() const;
  // Along the path to its end: 0 with no path, +inf off the mesh. [m]
  float remainingDistance() const;
  bool hasPath() const;
  bool pathPending() const;
  // Moves the agent (and the transform) at once, dropping its path. Returns whether it is on the mesh there.
  bool warp(const Vec3& position);
  // The walking velocity on the ground plane. [m/s]
  Vec3 velocity() const;

  nav::NavAgentParams params() const;
  // The crowd agent; empty while not placed in a crowd.
  nav::AgentHandle handle() const { return handle_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class NavigationService;
  nav::NavCrowd* crowd() const;
  nav::AgentHandle handle_;
  nav::NavAgentParams applied_;  // what the crowd agent was last given
  int slot_ = -1;                // index in the service's agent list
  // The service whose list holds the agent (set with slot_): the agent's queries reach their crowd without
  // looking the service up in the world at every call.
  NavigationService* service_ = nullptr;
};

}  // namespace engine

#pragma once
// Agents that walk on a navigation mesh: each follows a path to its destination, steering straight at
// the next corner of the path with limited acceleration, braking to a stop at the end, and agents
// push each other apart so a crowd does not overlap.
//
// Contract:
// - Agents are reached only through AgentHandle. A stale or empty handle is reported with an error
//   and treated as absent (queries give the off-mesh values, commands return false); removeAgent of
//   a stale handle is a silent no-op, so removing twice is harmless.
// - An agent is "on the mesh" when, at the time it was added or warped, a mesh point lay within
//   placementRadius of its position; it then stands on that point. An agent not on the mesh never
//   moves, reads its destination as (+inf, +inf, +inf), and refuses setDestination and setStopped
//   with a logged error.
// - Paths are searched inside update() under an iteration budget, so a destination set now is
//   pathPending until a later update (usually the next one). Meanwhile the agent keeps following its
//   previous path, if any.
// - Deterministic: the same calls with the same arguments give bit-identical positions.
//
// Not thread-safe. The crowd shares ownership of the mesh data it was made from.
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/math/types.hpp"
#include "engine/nav/recast/agent_handle.hpp"
#include "engine/nav/recast/agent_params.hpp"
#include "engine/nav/recast/nav_mesh.hpp"

namespace engine::nav {

struct NavCrowdSettings {
  // A* iterations (polygons expanded) shared by all path searches in one update. A search longer
  // than the budget continues in the next update.
  int pathIterationsPerUpdate = 2048;
  // Longest path an agent holds, in polygons; a longer route is followed in part and searched again
  // as the agent nears its end.
  int maxPathPolygons = 256;
  // How far from the mesh an agent may be added or warped and still be on it. [m]
  float placementRadius = 1.0f;
  // How far from the mesh a destination may lie and still be accepted (moved to the nearest point). [m]
  float destinationSearchRadius = 10.0f;
  // Passes of the push-apart step per update (fewer run when the crowd has settled); more passes
  // settle dense crowds faster. 0 turns separation off.
  int separationIterations = 4;
};

class NavCrowd {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings = {});
  ~NavCrowd();
  NavCrowd(NavCrowd&&) noexcept;
  NavCrowd& operator=(NavCrowd&&) noexcept;
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Moves every agent to the data of this mesh (e.g. after a rebuild): each is placed again at its
  // current position and, if it had a destination and is still on the mesh, asks for a new path.
  void setMesh(const NavMesh& mesh);

  // --- Agents -------------------------------------------------------------------------------------
  // Always returns a live handle, on the mesh or not (see isOnMesh); an agent off the mesh is
  // reported with a warning.
  AgentHandle addAgent(const Vec3& position, const NavAgentParams& params = {});
  // Returns false when the handle was already stale.
  bool removeAgent(AgentHandle handle);
  bool isValid(AgentHandle handle) const;
  int agentCount() const;

  // --- Destinations and paths ---------------------------------------------------------------------
  // Requests a path to the nearest mesh point within destinationSearchRadius of point. Returns false,
  // changing nothing, when no such point exists (a point at infinity included). Setting the same
  // destination again (within a millimetre) keeps the current path. Off the mesh: logs "SetDestination
  // can only be called on an active agent that has been placed on a NavMesh." and returns false.
  bool setDestination(AgentHandle handle, const Vec3& point);
  // While a path is pending: the requested point on the mesh. With a path (or after arriving at its
  // end): where that path ends, which is the nearest reachable point when the destination cannot be
  // reached. With no path: the agent's own position. Off the mesh: (+inf, +inf, +inf).
  Vec3 destination(AgentHandle handle) const;
  // Drops the path and any pending request; the agent brakes to a halt.
  void resetPath(AgentHandle handle);
  // A path is being followed (not yet at its end). Holding within the stopping distance still counts.
  bool hasPath(AgentHandle handle) const;
  bool pathPending(AgentHandle handle) const;
  // Ends at the nearest reachable point rather than at the destination.
  bool isPathPartial(AgentHandle handle) const;
  // Distance along the current path to its end. 0 with no path, +inf off the mesh. While a path is
  // pending the value is stale: that of the previous path (0 if there was none).
  float remainingDistance(AgentHandle handle) const;

  // A stopped agent keeps its path and its requests but does not move, and is not pushed by others.
  // Setting it off the mesh logs "SetStopped can only be called on an active agent that has been
  // placed on a NavMesh." and returns false.
  bool setStopped(AgentHandle handle, bool stopped);
  bool isStopped(AgentHandle handle) const;

  // --- Placement and motion -----------------------------------------------------------------------
  bool isOnMesh(AgentHandle handle) const;
  // Moves the agent at once, dropping its path and velocity. Returns whether it is on the mesh there.
  bool warp(AgentHandle handle, const Vec3& position);
  // On the mesh surface for an agent on the mesh; as given for one that is not; +inf for a stale handle.
  Vec3 position(AgentHandle handle) const;
  // The steering velocity on the ground plane (y is 0): what the agent is walking at. Pushes by the
  // crowd and sliding along walls move the agent without changing it. [m/s]
  Vec3 velocity(AgentHandle handle) const;
  // Facing about +Y, turning towards the direction of travel at the angular speed; 0 faces +Z. [degrees]
  float yaw(AgentHandle handle) const;
  Quat rotation(AgentHandle handle) const;
  // position() and rotation() in one look-up; false (leaving both) for an agent not on the mesh.
  bool pose(AgentHandle handle, Vec3& position, Quat& rotation) const;

  // --- Parameters ---------------------------------------------------------------------------------
  NavAgentParams params(AgentHandle handle) const;
  bool setParams(AgentHandle handle, const NavAgentParams& params);
  bool setSpeed(AgentHandle handle, float speed);
  bool setAngularSpeed(AgentHandle handle, float degreesPerSecond);
  bool setAcceleration(AgentHandle handle, float acceleration);
  bool setStoppingDistance(AgentHandle handle, float distance);
  bool setAutoBraking(AgentHandle handle, bool autoBraking);
  bool setRadius(AgentHandle handle, float radius);
  bool setHeight(AgentHandle handle, float height);

  // --- Simulation ---------------------------------------------------------------------------------
  // Searches pending paths within the budget, then steers, separates and moves every agent on the
  // mesh by dt seconds. dt <= 0 only searches paths.
  void update(float dt);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::nav

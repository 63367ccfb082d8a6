#include "engine/nav/recast/crowd.hpp"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/slot_table.hpp"
#include "engine/log/log.hpp"
#include "engine/math/quaternion.hpp"
#include "mesh_data.hpp"
#include "separation.hpp"

namespace engine::nav {

using detail::MeshData;
using detail::ptr;
using detail::vec;

namespace {

// The start point findCorners reports (and then prunes) plus three real corners.
constexpr int kMaxCorners = 4;
// Closer than this to the end of its path, an agent has arrived (findCorners prunes at the same distance).
constexpr float kArriveDistance = 0.01f;
// Below this speed an agent keeps its facing.
constexpr float kTurnMinSpeed = 0.1f;
// Node pool of the path search: enough for a full search across a town-sized tile.
constexpr int kPathSearchNodes = 4096;
// Node pool of the per-agent queries (moveAlongSurface uses its own tiny pool).
constexpr int kMoveQueryNodes = 64;
// A search that no longer starts where its agent stands is restarted at most this many times.
constexpr int kMaxSearchRestarts = 3;
// Corners stay valid while an agent walks straight at the first one inside the same polygon, so
// they are searched again only on entering another polygon, on nearing the first corner, and every
// this many updates (staggered across agents) to follow pushes by the crowd.
constexpr std::uint32_t kCornerRefreshInterval = 8;

// Corridors made at once when the agent table grows.
constexpr std::size_t kCorridorBatch = 64;

// The answer where no real point can be given: a stale handle, or a destination asked of an agent
// off the mesh.
const Vec3 kInfinityVector(NavCrowd::kInfinity, NavCrowd::kInfinity, NavCrowd::kInfinity);

// Speeds and distances are measured on the ground plane; height is left to the mesh.
float lengthXZ(const Vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Result lies in (-180, 180]. fmod keeps the sign and leaves less than a full turn, so one
// correction is enough: 270 becomes -90, and -180 becomes 180.
float wrapDegrees(float degrees) {
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180.0f) degrees -= 360.0f;
  if (degrees <= -180.0f) degrees += 360.0f;
  return degrees;
}

// Negative values become 0. steer relies on this: it takes a square root of the acceleration and
// clamps the turn between -maxTurn and maxTurn, which needs maxTurn not to be negative.
NavAgentParams sanitized(NavAgentParams params) {
  params.speed = std::max(params.speed, 0.0f);
  params.angularSpeed = std::max(params.angularSpeed, 0.0f);
  params.acceleration = std::max(params.acceleration, 0.0f);
  params.stoppingDistance = std::max(params.stoppingDistance, 0.0f);
  params.radius = std::max(params.radius, 0.0f);
  params.height = std::max(params.height, 0.0f);
  return params;
}

}  // namespace

struct NavCrowd::Impl {
  struct Agent {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    // Where steering wants the agent this update, before the mesh constrains it.
    Vec3 desired{0.0f};
    // The destination as requested, moved onto the mesh.
    Vec3 requested{0.0f};
    // The last point handed to setDestination, before snapping to the mesh: game code re-sends the same
    // destination every physics step, and the snap is the costly part.
    Vec3 lastInput{std::numeric_limits<float>::infinity()};
    // Polygon under requested. A path whose last polygon differs from it is partial.
    dtPolyRef requestedRef = 0;
    // Where the current path ends (the requested point, or the nearest reachable one).
    Vec3 pathEnd{0.0f};
    NavAgentParams params;
    // Measured from +z towards +x: 0 faces +z, 90 faces +x.
    float yawDegrees = 0.0f;
    // Reported while a path is pending.
    float staleRemaining = 0.0f;

    // The next corners of the straightened path, from the current position.
    Vec3 corners[kMaxCorners];
    // Detour's flags for each corner; DT_STRAIGHTPATH_END on the last one means the end of the
    // path is in view.
    unsigned char cornerFlags[kMaxCorners] = {};
    int cornerCount = 0;

    // Length of the straightened path beyond corners[0], valid while corners[0] stays tailCorner.
    Vec3 tailCorner{0.0f};
    float tailLength = 0.0f;
    bool tailValid = false;

    std::uint32_t requestSerial = 0;
    int searchRestarts = 0;
    bool onMesh = false;
    bool hasPath = false;
    bool pending = false;
    // Set while the slot waits in requests, so that asking again does not push it twice.
    bool queued = false;
    // Holds the agent still but keeps its path, so it can walk on later.
    bool stopped = false;
    bool partial = false;
    // The path was cut at maxPathPolygons: search again on reaching its end.
    bool truncated = false;
    // A destination was reached or is being followed (destination() reports the path's end).
    bool hasDestination = false;
  };

  struct Search {
    AgentHandle agent;
    std::uint32_t serial = 0;
    bool active = false;
  };

  NavCrowdSettings settings;
  std::shared_ptr<const MeshData> data;
  // Kept apart from pathQuery, so that moving agents and looking up points cannot disturb a search
  // that is spread over several updates.
  detail::QueryPtr moveQuery;
  detail::QueryPtr pathQuery;

  SlotTable<Agent, AgentTag> agents;
  // One per slot of the table. dtPathCorridor can be neither copied nor moved: a deque keeps them in place as slots
  // are added.
  std::deque<dtPathCorridor> corridors;

  // Counts updates that moved agents. The slot number is added to it to spread the corner
  // refreshes: with an interval of 8, slot 3 has its turn at counts 5, 13 and 21.
  std::uint32_t updateCount = 0;

  // Slots waiting for a search. An entry can outlive its request, so startSearch checks the agent
  // again when it takes one out.
  std::deque<std::uint32_t> requests;
  Search search;
  std::vector<dtPolyRef> pathBuffer;
  std::vector<float> straightBuffer;

  // Per-update scratch.
  std::vector<std::uint32_t> live;
  // Entry k describes the agent in slot live[k].
  std::vector<detail::SeparationBody> bodies;
  detail::SeparationGrid grid;

  Impl(std::shared_ptr<const MeshData> meshData, const NavCrowdSettings& crowdSettings) : settings(crowdSettings) {
    // At least one iteration per update, or queued searches would never advance.
    settings.pathIterationsPerUpdate = std::max(settings.pathIterationsPerUpdate, 1);
    settings.maxPathPolygons = std::max(settings.maxPathPolygons, 8);
    settings.separationIterations = std::max(settings.separationIterations, 0);
    pathBuffer.resize(static_cast<std::size_t>(settings.maxPathPolygons));
    // Three floats per point: a limit of 8 polygons gives room for 12 points, 36 floats.
    straightBuffer.resize(static_cast<std::size_t>(settings.maxPathPolygons + 4) * 3);
    attach(std::move(meshData));
  }

  // Swaps the mesh and the queries but leaves agents and requests alone; setMesh must then place
  // the agents again, since their polygon references belong to the old mesh. With null data no
  // queries exist, and place marks every agent off the mesh.
  void attach(std::shared_ptr<const MeshData> meshData) {
    data = std::move(meshData);
    // The half-done search goes with the old pathQuery and cannot be resumed.
    search = {};
    moveQuery.reset();
    pathQuery.reset();
    if (data) {
      moveQuery = detail::makeQuery(*data, kMoveQueryNodes);
      pathQuery = detail::makeQuery(*data, kPathSearchNodes);
      grid.setBounds(data->boundsMin.x - 1.0f, data->boundsMin.z - 1.0f, data->boundsMax.x + 1.0f,
                     data->boundsMax.z + 1.0f);
    }
  }

  // --- Handles ---

  Agent* find(AgentHandle handle) { return agents.find(handle); }

  // Like find, but logs a failure. removeAgent and isValid use find directly, because a stale
  // handle is an ordinary case there.
  Agent* lookup(AgentHandle handle, const char* operation) {
    Agent* agent = find(handle);
    if (!agent) {
      log::error(std::string("NavCrowd ") + operation + ": the agent handle is " +
                 (handle.isNone() ? "empty" : "stale (the agent was removed)") + ".");
    }
    return agent;
  }

  // Lets apply write one value, then sanitizes the whole set, so no single setter can leave a
  // negative number behind.
  template <typename Apply>
  bool change(AgentHandle handle, const char* operation, Apply apply) {
    Agent* agent = lookup(handle, operation);
    if (!agent) return false;
    apply(agent->params);
    agent->params = sanitized(agent->params);
    return true;
  }

  std::uint32_t slotOf(const Agent& agent) const { return agents.indexOf(agent); }
  dtPathCorridor& corridorOf(const Agent& agent) { return corridors[slotOf(agent)]; }

  // --- Placement ---

  // Puts the agent on the mesh near position, or marks it off the mesh; drops path and velocity.
  bool place(Agent& agent, const Vec3& position) {
    agent.velocity = Vec3(0.0f);
    // Also raises requestSerial, so a search under way for the old position is abandoned.
    clearPath(agent);
    detail::NearestPoint nearest;
    if (data && detail::findNearest(*moveQuery, *data, position, settings.placementRadius, nearest)) {
      agent.onMesh = true;
      agent.position = nearest.point;
      corridorOf(agent).reset(nearest.ref, ptr(nearest.point));
      return true;
    }
    // Off the mesh the given position is kept as it is, and update passes the agent over until a
    // later placement succeeds.
    agent.onMesh = false;
    agent.position = position;
    corridorOf(agent).reset(0, ptr(position));
    return false;
  }

  // Leaves the corridor to the caller. A slot still in requests stays there and is skipped when
  // its turn comes, as pending is false.
  void clearPath(Agent& agent) {
    agent.hasPath = false;
    agent.pending = false;
    agent.partial = false;
    agent.truncated = false;
    agent.hasDestination = false;
    agent.cornerCount = 0;
    agent.tailValid = false;
    agent.staleRemaining = 0.0f;
    ++agent.requestSerial;
  }

  // The path has been walked to its end: keep the destination, forget the path.
  void completePath(Agent& agent) {
    if (agent.truncated) {
      // Only the first part of a long route was held: search the rest from here.
      requestPath(agent);
      // Cleared only after requestPath, which measures the old path for staleRemaining while
      // hasPath is still set.
      agent.hasPath = false;
      return;
    }
    agent.hasPath = false;
    agent.partial = false;
    agent.cornerCount = 0;
    agent.tailValid = false;
    // Without auto braking the velocity is kept, and steer takes it down at the agent's
    // acceleration, so the agent coasts past the end.
    if (agent.params.autoBraking) agent.velocity = Vec3(0.0f);
    dtPathCorridor& corridor = corridorOf(agent);
    // Keeps just the polygon underfoot, from which later movement and the next search start.
    corridor.reset(corridor.getFirstPoly(), ptr(agent.position));
  }

  // Does not touch the current path, which is walked until the new one is ready. Raising the
  // serial abandons a search already running for this agent.
  void requestPath(Agent& agent) {
    agent.staleRemaining = agent.hasPath ? remaining(agent) : 0.0f;
    agent.pending = true;
    agent.searchRestarts = 0;
    ++agent.requestSerial;
    if (!agent.queued) {
      agent.queued = true;
      requests.push_back(slotOf(agent));
    }
  }

  // --- Paths ---

  void processPaths() {
    if (!data) return;
    int budget = settings.pathIterationsPerUpdate;
    while (budget > 0) {
      if (!search.active && !startSearch(budget)) break;
      if (!search.active) continue;
      Agent* found = agents.find(search.agent);
      if (!found || found->requestSerial != search.serial || !found->pending || !found->onMesh) {
        // Abandoned: removed, warped, reset or given another destination (which queued it again).
        search.active = false;
        continue;
      }
      int done = 0;
      const dtStatus status = pathQuery->updateSlicedFindPath(budget, &done);
      budget -= std::max(done, 1);
      if (dtStatusInProgress(status)) continue;
      search.active = false;
      finishSearch(*found, status);
    }
  }

  // Starts the next queued request; false when the queue is empty.
  bool startSearch(int& budget) {
    while (!requests.empty()) {
      const std::uint32_t slot = requests.front();
      requests.pop_front();
      Agent* found = agents.at(slot);
      if (!found) continue;  // removed since it was queued
      Agent& agent = *found;
      agent.queued = false;
      if (!agent.pending || !agent.onMesh) continue;
      dtPathCorridor& corridor = corridorOf(agent);
      --budget;
      const dtStatus status =
          pathQuery->initSlicedFindPath(corridor.getFirstPoly(), agent.requestedRef, corridor.getPos(),
                                        ptr(agent.requested), &detail::walkableFilter());
      if (dtStatusFailed(status)) {
        failPath(agent);
        continue;
      }
      search = {agents.handleAt(slot), agent.requestSerial, true};
      return true;
    }
    return false;
  }

  // Drops an older path still being walked as well. The velocity is not cleared; steer brakes the
  // agent over the next updates.
  void failPath(Agent& agent) {
    log::warning("NavCrowd: no path could be searched for an agent; it stays where it is.");
    agent.pending = false;
    agent.hasPath = false;
    agent.hasDestination = false;
    agent.cornerCount = 0;
  }

  void finishSearch(Agent& agent, dtStatus status) {
    int count = 0;
    if (dtStatusSucceed(status)) {
      // The corridor holds strictly fewer polygons than its capacity.
      status = pathQuery->finalizeSlicedFindPath(pathBuffer.data(), &count, settings.maxPathPolygons - 1);
    }
    if (dtStatusFailed(status) || count == 0) {
      failPath(agent);
      return;
    }
    dtPathCorridor& corridor = corridorOf(agent);
    // The agent may have walked on (along an older path) while the search ran over several updates.
    const dtPolyRef first = corridor.getFirstPoly();
    // The path must be joined at the polygon the agent stands on now. If the path does not contain
    // it, the agent has left the route and the result is of no use.
    const auto start = std::find(pathBuffer.begin(), pathBuffer.begin() + count, first);
    if (start == pathBuffer.begin() + count) {
      // Misses one to three search again; the fourth gives up. The agent stays pending and its
      // serial is unchanged, so the repeated search counts as the same request.
      if (++agent.searchRestarts <= kMaxSearchRestarts) {
        // Search again from where it stands now, ahead of the queue.
        agent.queued = true;
        requests.push_front(slotOf(agent));
      } else {
        failPath(agent);
      }
      return;
    }
    // For a path A B C D and an agent now in B, the offset is 1 and the corridor receives B C D.
    const int offset = static_cast<int>(start - pathBuffer.begin());
    const dtPolyRef last = pathBuffer[static_cast<std::size_t>(count - 1)];
    Vec3 end = agent.requested;
    agent.truncated = dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    // A truncated path counts as partial too when it stops before the requested polygon.
    agent.partial = last != agent.requestedRef;
    // The corridor's target has to lie in its last polygon, so the end moves to the point there
    // closest to the request. If that lookup fails, the requested point is kept.
    if (agent.partial) {
      Vec3 closest = end;
      if (dtStatusSucceed(moveQuery->closestPointOnPoly(last, ptr(agent.requested), ptr(closest), nullptr))) {
        end = closest;
      }
    }
    corridor.setCorridor(ptr(end), pathBuffer.data() + offset, count - offset);
    agent.pathEnd = end;
    agent.pending = false;
    agent.hasPath = true;
    agent.hasDestination = true;
    // The new path may share its first corner with the old one yet differ beyond it, so comparing
    // corners alone would keep a wrong length.
    agent.tailValid = false;
    // Must come before checkArrival, which reads the corners; a path that yields none is complete
    // at once.
    refreshCorners(agent);
    checkArrival(agent);
  }

  void refreshCorners(Agent& agent) {
    dtPolyRef polys[kMaxCorners];
    // Passes the corners as one flat float array, so Vec3 must be three packed floats. Detour
    // prunes points the agent already stands on, which makes corners[0] the next one to walk to.
    agent.cornerCount = corridorOf(agent).findCorners(&agent.corners[0].x, agent.cornerFlags, polys, kMaxCorners,
                                                      moveQuery.get(), &detail::walkableFilter());
  }

  bool endInCorners(const Agent& agent) const {
    return agent.cornerCount > 0 && (agent.cornerFlags[agent.cornerCount - 1] & DT_STRAIGHTPATH_END) != 0;
  }

  // Distance along the visible corners (the whole way when the end is among them).
  float visibleDistance(const Agent& agent) const {
    if (agent.cornerCount == 0) return 0.0f;
    float distance = lengthXZ(agent.corners[0] - agent.position);
    for (int i = 1; i < agent.cornerCount; ++i) distance += lengthXZ(agent.corners[i] - agent.corners[i - 1]);
    return distance;
  }

  void checkArrival(Agent& agent) {
    if (!agent.hasPath) return;
    // No corners left means all were pruned as reached. An agent held back by a stoppingDistance
    // above kArriveDistance does not get this close, so it keeps its path and hasPath stays true.
    if (agent.cornerCount == 0 || (endInCorners(agent) && visibleDistance(agent) <= kArriveDistance)) {
      completePath(agent);
    }
  }

  float remaining(Agent& agent) {
    if (!agent.hasPath || agent.cornerCount == 0) return 0.0f;
    const float head = lengthXZ(agent.corners[0] - agent.position);
    if (endInCorners(agent)) return visibleDistance(agent);
    // With a tail of 12, walking from 3 to 2 short of the corner takes the result from 15 to 14
    // without measuring the corridor again.
    if (!agent.tailValid || agent.tailCorner != agent.corners[0]) {
      agent.tailCorner = agent.corners[0];
      agent.tailLength = straightLengthBeyondFirstCorner(agent);
      agent.tailValid = true;
    }
    return head + agent.tailLength;
  }

  // Walks the whole corridor once; the result is cached until the first corner changes.
  float straightLengthBeyondFirstCorner(Agent& agent) {
    dtPathCorridor& corridor = corridorOf(agent);
    const int capacity = static_cast<int>(straightBuffer.size() / 3);
    std::vector<unsigned char> flags(static_cast<std::size_t>(capacity));
    int count = 0;
    const dtStatus status = moveQuery->findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                                                        corridor.getPathCount(), straightBuffer.data(), flags.data(),
                                                        nullptr, &count, capacity);
    if (dtStatusFailed(status) || count == 0) return kInfinity;
    // Skip the start and any vertex on top of it, as findCorners does.
    int firstCorner = 0;
    while (firstCorner < count && dtVdist2DSqr(&straightBuffer[static_cast<std::size_t>(firstCorner) * 3],
                                               corridor.getPos()) <= kArriveDistance * kArriveDistance) {
      ++firstCorner;
    }
    float length = 0.0f;
    // Starts one past the first corner, because remaining adds the stretch from the agent to that
    // corner. For corners A B C the sum is AB + BC.
    for (int i = firstCorner + 1; i < count; ++i) {
      length += std::sqrt(dtVdist2DSqr(&straightBuffer[static_cast<std::size_t>(i) * 3],
                                       &straightBuffer[static_cast<std::size_t>(i - 1) * 3]));
    }
    // A route longer than the buffer is only partly measured: report it as unknown.
    return dtStatusDetail(status, DT_BUFFER_TOO_SMALL) ? kInfinity : length;
  }

  // --- Motion ---

  void steer(Agent& agent, float dt) {
    // Sets velocity, facing and desired, but not position: all agents steer from the same state
    // before any of them moves.
    Vec3 desiredVelocity(0.0f);
    float maxStep = kInfinity;
    if (agent.hasPath && !agent.stopped && agent.cornerCount > 0) {
      const Vec3 toCorner(agent.corners[0].x - agent.position.x, 0.0f, agent.corners[0].z - agent.position.z);
      const float cornerDistance = lengthXZ(toCorner);
      float speed = agent.params.speed;
      if (endInCorners(agent)) {
        // The braking speed is the highest from which the agent can still stop in time. With 5 to
        // go, a stoppingDistance of 1 and an acceleration of 8, toStop is 4 and the limit is
        // sqrt(2 * 8 * 4) = 8.
        const float toStop = visibleDistance(agent) - agent.params.stoppingDistance;
        if (toStop <= 0.0f) {
          speed = 0.0f;
        } else if (agent.params.autoBraking) {
          speed = std::min(speed, std::sqrt(2.0f * agent.params.acceleration * toStop));
        }
        // Heading straight for the end: never step past the stopping point.
        if (agent.cornerCount == 1) maxStep = std::max(toStop, 0.0f);
      }
      if (cornerDistance > 1e-6f) desiredVelocity = toCorner * (speed / cornerDistance);
    }

    if (agent.stopped) {
      // Stops dead rather than braking.
      agent.velocity = Vec3(0.0f);
    } else {
      // Limits the change of velocity as a vector, so turning costs acceleration as well. With 8
      // and a dt of 0.02 it may change by 0.16 per update. The <= also covers a zero change, which
      // would otherwise divide by zero.
      const Vec3 change = desiredVelocity - agent.velocity;
      const float changeLength = lengthXZ(change);
      const float maxChange = agent.params.acceleration * dt;
      agent.velocity =
          changeLength <= maxChange ? desiredVelocity : agent.velocity + change * (maxChange / changeLength);
      agent.velocity.y = 0.0f;
    }

    Vec3 step = agent.velocity * dt;
    const float stepLength = lengthXZ(step);
    // Shortens only the step; the velocity stays as it was.
    if (stepLength > maxStep) step *= maxStep / stepLength;
    agent.desired = agent.position + step;

    const float speedNow = lengthXZ(agent.velocity);
    if (speedNow > kTurnMinSpeed) {
      const float heading = glm::degrees(std::atan2(agent.velocity.x, agent.velocity.z));
      // Wrapping picks the shorter way round: from 170 to -170 the difference of -340 becomes a
      // turn of 20.
      const float turn = wrapDegrees(heading - agent.yawDegrees);
      const float maxTurn = agent.params.angularSpeed * dt;
      agent.yawDegrees = wrapDegrees(agent.yawDegrees + std::clamp(turn, -maxTurn, maxTurn));
    }
  }

  void update(float dt) {
    processPaths();
    if (!(dt > 0.0f) || !data) return;

    live.clear();
    for (std::uint32_t i = 0; i < agents.slotCount(); ++i) {
      const Agent* agent = agents.at(i);
      if (agent && agent->onMesh) live.push_back(i);
    }
    for (const std::uint32_t i : live) steer(*agents.at(i), dt);

    if (settings.separationIterations > 0 && live.size() > 1) {
      bodies.resize(live.size());
      for (std::size_t k = 0; k < live.size(); ++k) {
        const Agent& agent = *agents.at(live[k]);
        const Vec3 step = agent.desired - agent.position;
        const float stepLength = lengthXZ(step);
        const float inverse = stepLength > 1e-6f ? 1.0f / stepLength : 0.0f;
        bodies[k] = {agent.desired.x,  agent.desired.y,     agent.desired.z,     step.x * inverse,
                     step.z * inverse, agent.params.radius, agent.params.height, !agent.stopped};
      }
      grid.separate(bodies, settings.separationIterations);
      for (std::size_t k = 0; k < live.size(); ++k) {
        Agent& agent = *agents.at(live[k]);
        agent.desired.x = bodies[k].x;
        agent.desired.z = bodies[k].z;
      }
    }

    ++updateCount;
    for (std::size_t k = 0; k < live.size(); ++k) {
      // The corridors' paths lie apart in memory: ask for the one a few agents ahead.
      if (k + 4 < live.size()) __builtin_prefetch(corridors[live[k + 4]].getPath());
      const std::uint32_t i = live[k];
      Agent& agent = *agents.at(i);
      dtPathCorridor& corridor = corridorOf(agent);
      const dtPolyRef firstBefore = corridor.getFirstPoly();
      if (agent.desired != agent.position) {
        corridor.movePosition(ptr(agent.desired), moveQuery.get(), &detail::walkableFilter());
        agent.position = vec(corridor.getPos());
      }
      if (agent.hasPath) {
        const float nearCorner = std::max(2.0f * lengthXZ(agent.velocity) * dt, 0.05f);
        if (corridor.getFirstPoly() != firstBefore || (updateCount + i) % kCornerRefreshInterval == 0 ||
            agent.cornerCount == 0 || lengthXZ(agent.corners[0] - agent.position) < nearCorner) {
          refreshCorners(agent);
        }
        checkArrival(agent);
      }
    }
  }
};

NavCrowd::NavCrowd(const NavMesh& mesh, const NavCrowdSettings& settings)
    : impl_(std::make_unique<Impl>(mesh.sharedData(), settings)) {}
// Defined here because deleting Impl needs its full definition.
NavCrowd::~NavCrowd() = default;
NavCrowd::NavCrowd(NavCrowd&&) noexcept = default;
NavCrowd& NavCrowd::operator=(NavCrowd&&) noexcept = default;

void NavCrowd::setMesh(const NavMesh& mesh) {
  impl_->attach(mesh.sharedData());
  impl_->requests.clear();
  for (const AgentHandle handle : impl_->agents.handles()) {
    Impl::Agent& agent = *impl_->agents.find(handle);
    agent.queued = false;
    const bool wanted = agent.pending || agent.hasDestination;
    const Vec3 destination = agent.requested;
    impl_->place(agent, agent.position);
    if (wanted && agent.onMesh) {
      setDestination(handle, destination);
    }
  }
}

AgentHandle NavCrowd::addAgent(const Vec3& position, const NavAgentParams& params) {
  Impl::Agent added;
  added.params = sanitized(params);
  const AgentHandle handle = impl_->agents.insert(std::move(added));
  // Corridors come in batches, so their path buffers sit side by side in memory rather than among whatever the
  // caller allocates between two agents: the update walks them all every frame.
  while (handle.index >= impl_->corridors.size()) {
    for (std::size_t i = 0; i < kCorridorBatch; ++i) {
      impl_->corridors.emplace_back();
      impl_->corridors.back().init(impl_->settings.maxPathPolygons);
    }
  }
  Impl::Agent& agent = *impl_->agents.find(handle);
  if (!impl_->place(agent, position)) {
    log::warning("NavCrowd: an agent was added at (" + std::to_string(position.x) + ", " + std::to_string(position.y) +
                 ", " + std::to_string(position.z) +
                 "), which is not close enough to the NavMesh; it is not on the mesh.");
  }
  return handle;
}

bool NavCrowd::removeAgent(AgentHandle handle) { return impl_->agents.erase(handle); }

bool NavCrowd::isValid(AgentHandle handle) const { return impl_->find(handle) != nullptr; }
int NavCrowd::agentCount() const { return impl_->agents.size(); }

bool NavCrowd::setDestination(AgentHandle handle, const Vec3& point) {
  Impl::Agent* agent = impl_->lookup(handle, "setDestination");
  if (!agent) return false;
  if (!agent->onMesh) {
    log::error("SetDestination can only be called on an active agent that has been placed on a NavMesh.");
    return false;
  }
  constexpr float kSameDestination = 1e-3f;
  // Compares the raw input within 0.0001 and so skips the snap. lastInput starts at infinity, so
  // the first call does not match.
  if ((agent->pending || agent->hasPath) && glm::length(point - agent->lastInput) <= kSameDestination * 0.1f) {
    return true;
  }
  detail::NearestPoint nearest;
  // On failure nothing has changed yet, and the agent goes on with its earlier path.
  if (!detail::findNearest(*impl_->moveQuery, *impl_->data, point, impl_->settings.destinationSearchRadius, nearest)) {
    return false;
  }
  agent->lastInput = point;
  // Different inputs can snap to the same point. A new agent's requested is the origin, but
  // without pending, hasPath or hasDestination it still goes on to a search.
  if (glm::length(nearest.point - agent->requested) <= kSameDestination) {
    if (agent->pending || agent->hasPath) return true;
    // Arrived there already and still standing there: nothing to walk.
    if (agent->hasDestination && lengthXZ(agent->position - agent->pathEnd) <= agent->params.stoppingDistance + 0.05f) {
      return true;
    }
  }
  agent->requested = nearest.point;
  agent->requestedRef = nearest.ref;
  impl_->requestPath(*agent);
  return true;
}

Vec3 NavCrowd::destination(AgentHandle handle) const {
  const Impl::Agent* agent = impl_->lookup(handle, "destination");
  if (!agent || !agent->onMesh) return kInfinityVector;
  // Tested first, since hasDestination may still refer to the older path being walked.
  if (agent->pending) return agent->requested;
  if (agent->hasDestination) return agent->pathEnd;
  return agent->position;
}

void NavCrowd::resetPath(AgentHandle handle) {
  Impl::Agent* agent = impl_->lookup(handle, "resetPath");
  if (!agent) return;
  // The velocity is left alone, so the agent brakes to a halt instead of stopping dead.
  impl_->clearPath(*agent);
  if (agent->onMesh) {
    dtPathCorridor& corridor = impl_->corridorOf(*agent);
    corridor.reset(corridor.getFirstPoly(), ptr(agent->position));
  }
}

bool NavCrowd::hasPath(AgentHandle handle) const {
  const Impl::Agent* agent = impl_->lookup(handle, "hasPath");
  return agent && agent->onMesh && agent->hasPath;
}

bool NavCrowd::pathPending(AgentHandle handle) const {
  const Impl::Agent* agent = impl_->lookup(handle, "pathPending");
  return agent && agent->onMesh && agent->pending;
}

bool NavCrowd::isPathPartial(AgentHandle handle) const {
  const Impl::Agent* agent = impl_->lookup(handle, "isPathPartial");
  return agent && agent->onMesh && agent->hasPath && agent->partial;
}

float NavCrowd::remainingDistance(AgentHandle handle) const {
  Impl::Agent* agent = impl_->lookup(handle, "remainingDistance");
  if (!agent || !agent->onMesh) return kInfinity;
  // While pending this is the length left when the search was requested, or 0 without an earlier
  // path. A caller testing for arrival must check pathPending too.
  if (agent->pending) return agent->staleRemaining;
  return impl_->remaining(*agent);
}

bool NavCrowd::setStopped(AgentHandle handle, bool stopped) {
  Impl::Agent* agent = impl_->lookup(handle, "setStopped");
  if (!agent) return false;
  if (!agent->onMesh) {
    log::error("SetStopped can only be called on an active agent that has been placed on a NavMesh.");
    return false;
  }
  // The path is kept, and after release the agent speeds up from zero.
  agent->stopped = stopped;
  if (stopped) agent->velocity = Vec3(0.0f);
  return true;
}

bool NavCrowd::isStopped(AgentHandle handle) const {
  const Impl::Agent* agent = impl_->lookup(handle, "isStopped");
  return agent && agent->stopped;
}

bool NavCrowd::isOnMesh(AgentHandle handle) const {
  const Impl::Agent* agent = impl_->lookup(handle, "isOnMesh");
  return agent && agent->onMesh;
}

// Drops path and velocity. When no mesh is near, it returns false but the agent has still moved to
// position, now off the mesh.
bool NavCrowd::warp(AgentHandle handle, const Vec3& position) {
  Impl::Agent* agent = impl_->lookup(handle, "warp");
  return agent && impl_->place(*agent, position);
}

Vec3 NavCrowd::position(AgentHandle handle) const {
  const Impl::Agent* agent = impl_->lookup(handle, "position");
  return agent ? agent->position : kInfinityVector;
}

Vec3 NavCrowd::velocity(AgentHandle handle) const {
  const Impl::Agent* agent = impl_->lookup(handle, "velocity");
  return agent ? agent->velocity : Vec3(0.0f);
}

float NavCrowd::yaw(AgentHandle handle) const {
  const Impl::Agent* agent = impl_->lookup(handle, "yaw");
  return agent ? agent->yawDegrees : 0.0f;
}

Quat NavCrowd::rotation(AgentHandle handle) const { return quaternion::angleAxis(yaw(handle), Vec3(0.0f, 1.0f, 0.0f)); }

bool NavCrowd::pose(AgentHandle handle, Vec3& position, Quat& rotation) const {
  const Impl::Agent* agent = impl_->lookup(handle, "pose");
  if (!agent || !agent->onMesh) return false;
  position = agent->position;
  rotation = quaternion::angleAxis(agent->yawDegrees, Vec3(0.0f, 1.0f, 0.0f));
  return true;
}

NavAgentParams NavCrowd::params(AgentHandle handle) const {
  const Impl::Agent* agent = impl_->lookup(handle, "params");
  return agent ? agent->params : NavAgentParams{};
}

bool NavCrowd::setParams(AgentHandle handle, const NavAgentParams& params) {
  Impl::Agent* agent = impl_->lookup(handle, "setParams");
  if (!agent) return false;
  agent->params = sanitized(params);
  return true;
}

// This setter and those below capture their argument by reference, which works because change runs
// the lambda before it returns.
bool NavCrowd::setSpeed(AgentHandle handle, float speed) {
  return impl_->change(handle, "setSpeed", [&](NavAgentParams& p) { p.speed = speed; });
}
bool NavCrowd::setAngularSpeed(AgentHandle handle, float degreesPerSecond) {
  return impl_->change(handle, "setAngularSpeed", [&](NavAgentParams& p) { p.angularSpeed = degreesPerSecond; });
}
bool NavCrowd::setAcceleration(AgentHandle handle, float acceleration) {
  return impl_->change(handle, "setAcceleration", [&](NavAgentParams& p) { p.acceleration = acceleration; });
}
bool NavCrowd::setStoppingDistance(AgentHandle handle, float distance) {
  return impl_->change(handle, "setStoppingDistance", [&](NavAgentParams& p) { p.stoppingDistance = distance; });
}
bool NavCrowd::setAutoBraking(AgentHandle handle, bool autoBraking) {
  return impl_->change(handle, "setAutoBraking", [&](NavAgentParams& p) { p.autoBraking = autoBraking; });
}
bool NavCrowd::setRadius(AgentHandle handle, float radius) {
  return impl_->change(handle, "setRadius", [&](NavAgentParams& p) { p.radius = radius; });
}
bool NavCrowd::setHeight(AgentHandle handle, float height) {
  return impl_->change(handle, "setHeight", [&](NavAgentParams& p) { p.height = height; });
}

void NavCrowd::update(float dt) { impl_->update(dt); }

}  // namespace engine::nav

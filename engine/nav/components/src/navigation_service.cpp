/*
 * Keeps the list of a world's agents and moves them through one crowd on the current surface's
 * mesh. Setting a surface creates the crowd and removing it destroys the crowd; agents are listed
 * either way and get their handle in place() once a crowd exists. Each frame animate() passes
 * changed fields to the crowd, updates it and copies the poses to the transforms. agents_, fetch_
 * and transforms_ run in parallel: an agent's slot_ is its index in all three, so they must change
 * together.
 */
#include "engine/nav/components/navigation_service.hpp"

#include <stdexcept>
#include <unordered_map>

#include "engine/log/log.hpp"
#include "engine/nav/components/nav_mesh_agent.hpp"
#include "engine/nav/components/nav_mesh_surface.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {
namespace {

// Compares exactly, so the smallest edit counts as a change; a NaN field never equals itself and
// would be sent again every frame. A parameter added to NavAgentParams needs a term here, or edits
// to it alone will not reach a placed agent.
bool sameParams(const nav::NavAgentParams& a, const nav::NavAgentParams& b) {
  return a.speed == b.speed && a.angularSpeed == b.angularSpeed && a.acceleration == b.acceleration &&
         a.stoppingDistance == b.stoppingDistance && a.autoBraking == b.autoBraking && a.radius == b.radius &&
         a.height == b.height;
}

}  // namespace

NavigationService::NavigationService(World& world, const nav::NavCrowdSettings& settings)
    : world_(world), settings_(settings) {
  world.addService(this);
  // Surfaces and agents enabled before the service existed.
  for (NavMeshSurface* surface : world.findObjectsOfType<NavMeshSurface>()) {
    // With several built surfaces the last one found stays current. Taking surfaces before agents
    // means the crowd, if there is one, exists when addAgent runs and can place each agent at
    // once.
    if (surface->isActiveAndEnabled() && surface->isBuilt()) setSurface(*surface);
  }
  for (NavMeshAgent* agent : world.findObjectsOfType<NavMeshAgent>()) {
    if (agent->isActiveAndEnabled()) addAgent(*agent);
  }
}

NavigationService::~NavigationService() {
  // The agents outlive the crowd: leave them unplaced, so their handles never reach a later crowd.
  for (const Ref<NavMeshAgent>& ref : agents_) {
    if (NavMeshAgent* agent = ref.get()) {
      agent->handle_ = {};
      agent->slot_ = -1;
      agent->service_ = nullptr;
    }
  }
  world_.removeService(this);
}

NavigationService* NavigationService::of(const World& world) { return world.findService<NavigationService>(); }

NavigationService* NavigationService::current() {
  World* world = World::current();
  return world ? of(*world) : nullptr;
}

const nav::NavMesh* NavigationService::mesh() const {
  const NavMeshSurface* surface = surface_.get();
  return surface && crowd_ ? &surface->mesh() : nullptr;
}

void NavigationService::setSurface(NavMeshSurface& surface) {
  // A rebuilt surface arrives here again as its own predecessor: no warning then, but its mesh is
  // still passed on below.
  if (NavMeshSurface* previous = surface_.get(); previous && previous != &surface) {
    log::warning("NavigationService: " + surface.sceneObject().describe() + " replaces the navigation mesh of " +
                 previous->sceneObject().describe());
  }
  surface_ = &surface;
  if (crowd_) {
    crowd_->setMesh(surface.mesh());  // agents are placed again where they stand
    return;
  }
  crowd_ = std::make_unique<nav::NavCrowd>(surface.mesh(), settings_);
  for (const Ref<NavMeshAgent>& ref : agents_) {
    if (NavMeshAgent* agent = ref.get()) place(*agent);
  }
}

void NavigationService::removeSurface(NavMeshSurface& surface) {
  if (surface_.get() != &surface) return;
  surface_.reset();
  // The crowd was working on this surface's mesh and goes with it. The agents stay listed with
  // empty handles, and the next setSurface places them in a new crowd.
  crowd_.reset();
  for (const Ref<NavMeshAgent>& ref : agents_) {
    if (NavMeshAgent* agent = ref.get()) agent->handle_ = {};
  }
}

// Needs an existing crowd_. applied_ records what the crowd was given, so animate() sends nothing
// until a field changes.
void NavigationService::place(NavMeshAgent& agent) {
  agent.applied_ = agent.params();
  agent.handle_ = crowd_->addAgent(agent.transform().position(), agent.applied_);
  writePose(agent);
}

void NavigationService::writePose(NavMeshAgent& agent) { writePose(agent.transform(), agent.handle_); }

void NavigationService::writePose(Transform& transform, nav::AgentHandle handle) {
  Vec3 position;
  Quat rotation;
  // When the crowd has no pose for the handle, the transform keeps its values.
  if (crowd_->pose(handle, position, rotation)) transform.setPositionAndRotation(position, rotation);
}

void NavigationService::addAgent(NavMeshAgent& agent) {
  // An agent already in a list is left alone, so a repeated call cannot enter it twice.
  if (agent.slot_ >= 0) return;
  agent.slot_ = static_cast<int>(agents_.size());
  agent.service_ = this;
  agents_.emplace_back(&agent);
  fetch_.push_back(&agent);
  transforms_.push_back(&agent.transform());
  if (crowd_) place(agent);
}

void NavigationService::removeAgent(NavMeshAgent& agent) {
  if (agent.slot_ < 0) return;
  if (crowd_ && agent.handle_) crowd_->removeAgent(agent.handle_);
  agent.handle_ = {};
  // Swap-remove: the last agent takes the freed slot.
  const auto slot = static_cast<std::size_t>(agent.slot_);
  // For example, with 4 agents and slot 1 removed, entry 3 is copied to 1, its slot_ becomes 1,
  // and the pops leave 3 entries. If the last entry itself is removed, the pops are enough.
  if (slot + 1 != agents_.size()) {
    agents_[slot] = agents_.back();
    fetch_[slot] = fetch_.back();
    transforms_[slot] = transforms_.back();
    if (NavMeshAgent* moved = agents_[slot].get()) moved->slot_ = static_cast<int>(slot);
  }
  agents_.pop_back();
  fetch_.pop_back();
  transforms_.pop_back();
  agent.slot_ = -1;
  agent.service_ = nullptr;
}

void NavigationService::animate(float frameTime) {
  if (!crowd_) return;
  // Clearing keeps the vector's storage, so a steady number of agents needs no allocation per
  // frame.
  placed_.clear();
  // A crowd's agents and transforms are scattered over the heap: both walks ask for the ones a few places ahead,
  // so their fetches from memory overlap.
  constexpr std::size_t kAhead = 6;
  for (std::size_t i = 0; i < agents_.size(); ++i) {
    // The bound keeps the look-ahead inside the list: with 10 agents, steps 0 to 3 request entries
    // 6 to 9 and the last six request nothing.
    if (i + kAhead < agents_.size()) {
      const char* const ahead = reinterpret_cast<const char*>(fetch_[i + kAhead]);
      for (std::size_t offset = 0; offset < sizeof(NavMeshAgent); offset += 64) __builtin_prefetch(ahead + offset);
    }
    NavMeshAgent* agent = fetch_[i];
    if (!agent->handle_) continue;
    const nav::NavAgentParams wanted = agent->params();
    // Done before the update, so that an edit counts in this frame's step; unchanged agents cost
    // only the comparison.
    if (!sameParams(wanted, agent->applied_)) {
      crowd_->setParams(agent->handle_, wanted);
      agent->applied_ = wanted;
    }
    placed_.push_back({transforms_[i], agent->handle_});
  }
  crowd_->update(frameTime);
  // The update runs no game code, so every agent listed above is still there: its pose goes straight to its
  // transform, without visiting the agent (scattered in memory) a second time.
  for (std::size_t i = 0; i < placed_.size(); ++i) {
    // The second argument, 1, announces a write, as the transform is about to be changed.
    if (i + kAhead < placed_.size()) __builtin_prefetch(placed_[i + kAhead].transform, 1);
    writePose(*placed_[i].transform, placed_[i].handle);
  }
}

}  // namespace engine

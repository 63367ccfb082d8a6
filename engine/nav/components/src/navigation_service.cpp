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
  crowd_.reset();
  for (const Ref<NavMeshAgent>& ref : agents_) {
    if (NavMeshAgent* agent = ref.get()) agent->handle_ = {};
  }
}

void NavigationService::place(NavMeshAgent& agent) {
  agent.applied_ = agent.params();
  agent.handle_ = crowd_->addAgent(agent.transform().position(), agent.applied_);
  writePose(agent);
}

void NavigationService::writePose(NavMeshAgent& agent) {
  if (!crowd_->isOnMesh(agent.handle_)) return;
  agent.transform().setPositionAndRotation(crowd_->position(agent.handle_), crowd_->rotation(agent.handle_));
}

void NavigationService::addAgent(NavMeshAgent& agent) {
  if (agent.slot_ >= 0) return;
  agent.slot_ = static_cast<int>(agents_.size());
  agents_.emplace_back(&agent);
  if (crowd_) place(agent);
}

void NavigationService::removeAgent(NavMeshAgent& agent) {
  if (agent.slot_ < 0) return;
  if (crowd_ && agent.handle_) crowd_->removeAgent(agent.handle_);
  agent.handle_ = {};
  // Swap-remove: the last agent takes the freed slot.
  const auto slot = static_cast<std::size_t>(agent.slot_);
  if (slot + 1 != agents_.size()) {
    agents_[slot] = agents_.back();
    if (NavMeshAgent* moved = agents_[slot].get()) moved->slot_ = static_cast<int>(slot);
  }
  agents_.pop_back();
  agent.slot_ = -1;
}

void NavigationService::animate(float frameTime) {
  if (!crowd_) return;
  for (const Ref<NavMeshAgent>& ref : agents_) {
    NavMeshAgent* agent = ref.get();
    if (!agent || !agent->handle_) continue;
    const nav::NavAgentParams wanted = agent->params();
    if (!sameParams(wanted, agent->applied_)) {
      crowd_->setParams(agent->handle_, wanted);
      agent->applied_ = wanted;
    }
  }
  crowd_->update(frameTime);
  for (const Ref<NavMeshAgent>& ref : agents_) {
    if (NavMeshAgent* agent = ref.get(); agent && agent->handle_) writePose(*agent);
  }
}

}  // namespace engine

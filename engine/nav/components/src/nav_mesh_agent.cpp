/*
 * Forwards an agent component's calls to the crowd that simulates it. The component stores no path
 * or velocity: its queries and commands ask crowd() for the crowd and pass it handle_, so this
 * code only decides the answer for an agent without a crowd. Enabling enters the agent in its
 * world's service, which fills in handle_, slot_ and service_; disabling leaves the service and
 * clears all three.
 */
#include "engine/nav/components/nav_mesh_agent.hpp"

#include <limits>

#include "engine/log/log.hpp"
#include "engine/nav/components/navigation_service.hpp"
#include "engine/scene/transform.hpp"

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

void reportUnplaced(const char* call) {
  log::error(std::string(call) + " can only be called on an active agent that has been placed on a NavMesh.");
}

}  // namespace

// The crowd the agent is placed in, or nullptr. A placed agent is in its world's service's list.
nav::NavCrowd* NavMeshAgent::crowd() const {
  // service_ is null while the agent is in no list, and handle_ is empty while the service has no
  // crowd. A non-null result does not mean the agent stands on the mesh; isOnNavMesh() asks the
  // crowd for that.
  if (!handle_ || !service_) return nullptr;
  return service_->crowd();
}

nav::NavAgentParams NavMeshAgent::params() const {
  return nav::NavAgentParams{.speed = speed,
                             .angularSpeed = angularSpeed,
                             .acceleration = acceleration,
                             .stoppingDistance = stoppingDistance,
                             .autoBraking = autoBraking,
                             .radius = radius,
                             .height = height};
}

void NavMeshAgent::onEnable() {
  // Without a service nothing is lost: its constructor later collects the agents that are already
  // active and enabled.
  if (NavigationService* service = NavigationService::of(world())) service->addAgent(*this);
}

void NavMeshAgent::onDisable() {
  // Only the service that listed the agent holds it (service_ is set with slot_).
  if (service_) service_->removeAgent(*this);
  // Cleared after the call, because removeAgent finds the list entry through slot_ and the crowd
  // agent through handle_.
  handle_ = {};
  slot_ = -1;
  service_ = nullptr;
}

bool NavMeshAgent::setDestination(const Vec3& point) {
  nav::NavCrowd* crowd = this->crowd();
  if (!crowd) {
    reportUnplaced("SetDestination");
    return false;
  }
  return crowd->setDestination(handle_, point);  // reports an agent off the mesh itself
}

Vec3 NavMeshAgent::destination() const {
  nav::NavCrowd* crowd = this->crowd();
  return crowd ? crowd->destination(handle_) : Vec3(kInfinity);
}

void NavMeshAgent::resetPath() {
  if (nav::NavCrowd* crowd = this->crowd()) crowd->resetPath(handle_);
}

bool NavMeshAgent::isStopped() const {
  nav::NavCrowd* crowd = this->crowd();
  return crowd && crowd->isStopped(handle_);
}

void NavMeshAgent::setStopped(bool stopped) {
  nav::NavCrowd* crowd = this->crowd();
  if (!crowd) {
    reportUnplaced("SetStopped");
    return;
  }
  crowd->setStopped(handle_, stopped);
}

bool NavMeshAgent::isOnNavMesh() const {
  nav::NavCrowd* crowd = this->crowd();
  return crowd && crowd->isOnMesh(handle_);
}

float NavMeshAgent::remainingDistance() const {
  nav::NavCrowd* crowd = this->crowd();
  return crowd ? crowd->remainingDistance(handle_) : kInfinity;
}

bool NavMeshAgent::hasPath() const {
  nav::NavCrowd* crowd = this->crowd();
  return crowd && crowd->hasPath(handle_);
}

bool NavMeshAgent::pathPending() const {
  nav::NavCrowd* crowd = this->crowd();
  return crowd && crowd->pathPending(handle_);
}

bool NavMeshAgent::warp(const Vec3& position) {
  nav::NavCrowd* crowd = this->crowd();
  if (!crowd) {
    // The transform is moved all the same, since place() starts from its position once a crowd
    // exists.
    transform().setPosition(position);
    return false;
  }
  const bool onMesh = crowd->warp(handle_, position);
  // Reads the pose back instead of using the argument, so that the transform agrees with what the
  // crowd holds.
  transform().setPositionAndRotation(crowd->position(handle_), crowd->rotation(handle_));
  return onMesh;
}

Vec3 NavMeshAgent::velocity() const {
  nav::NavCrowd* crowd = this->crowd();
  return crowd ? crowd->velocity(handle_) : Vec3(0.0f);
}

}  // namespace engine

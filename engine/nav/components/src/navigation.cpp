/*
 * Answers nearest-point and sliding-move queries from the mesh of the current world's navigation
 * service. Both methods return false when there is no service or no usable mesh.
 */
#include "engine/nav/components/navigation.hpp"

#include "engine/nav/components/navigation_service.hpp"

namespace engine {

bool Navigation::nearestPoint(const Vec3& source, NavHit& hit, float radius, int areaMask) {
  // Reset before the early return, so a failed call also leaves the miss value in hit.
  hit = NavHit{};
  const NavigationService* service = NavigationService::current();
  const nav::NavMesh* mesh = service ? service->mesh() : nullptr;
  if (!mesh || (areaMask & (1 << kWalkableArea)) == 0) return false;
  return mesh->nearestPoint(source, radius, hit);
}

bool Navigation::moveAlongSurface(const Vec3& from, const Vec3& to, float clearance, Vec3& reached) {
  const NavigationService* service = NavigationService::current();
  const nav::NavMesh* mesh = service ? service->mesh() : nullptr;
  if (!mesh) return false;
  const std::optional<Vec3> end = mesh->moveAlongSurface(from, to, clearance);
  if (!end) return false;
  // Written only on success; a failed call leaves the caller's value as it was.
  reached = *end;
  return true;
}

}  // namespace engine

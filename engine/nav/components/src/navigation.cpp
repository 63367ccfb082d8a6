#include "engine/nav/components/navigation.hpp"

#include "engine/nav/components/navigation_service.hpp"

namespace engine {

bool Navigation::nearestPoint(const Vec3& source, NavHit& hit, float radius, int areaMask) {
  hit = NavHit{};
  const NavigationService* service = NavigationService::current();
  const nav::NavMesh* mesh = service ? service->mesh() : nullptr;
  if (!mesh || (areaMask & (1 << kWalkableArea)) == 0) return false;
  return mesh->nearestPoint(source, radius, hit);
}

}  // namespace engine

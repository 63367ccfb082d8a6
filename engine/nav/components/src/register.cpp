/*
 * Gives the type registry the names by which files refer to the navigation components and their
 * fields. Each registerType call pairs a type name with a lambda that ties field names to members,
 * and the EnumNames table supplies the texts for the source kinds.
 */
#include "engine/nav/components/register_types.hpp"

#include "engine/nav/components/nav_mesh_agent.hpp"
#include "engine/nav/components/nav_mesh_source.hpp"
#include "engine/nav/components/nav_mesh_surface.hpp"
#include "engine/scene/reflect.hpp"

namespace engine {

template <>
struct EnumNames<NavMeshSourceKind> {
  // The array size is fixed, so a new kind needs both a larger count and its own pair.
  static constexpr std::array<std::pair<NavMeshSourceKind, const char*>, 2> names{
      {{NavMeshSourceKind::Walkable, "Walkable"}, {NavMeshSourceKind::Obstacle, "Obstacle"}}};
};

namespace nav_components {

void registerTypes(TypeRegistry& registry) {
  registerType<NavMeshSource>(registry, "NavMeshSource", [](auto& t) { t.field("kind", &NavMeshSource::kind); });
  registerType<NavMeshSurface>(registry, "NavMeshSurface", [](auto& t) {
    t.field("agentRadius", &NavMeshSurface::agentRadius);
    t.field("agentHeight", &NavMeshSurface::agentHeight);
    t.field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
    t.field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
    t.field("cellSize", &NavMeshSurface::cellSize);
    t.field("cellHeight", &NavMeshSurface::cellHeight);
    t.field("bakeFile", &NavMeshSurface::bakeFile);
  });
  // These are the same seven fields that params() copies for the crowd; the handle, slot and
  // service pointer are runtime state and stay unregistered.
  registerType<NavMeshAgent>(registry, "NavMeshAgent", [](auto& t) {
    t.field("speed", &NavMeshAgent::speed);
    t.field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.field("acceleration", &NavMeshAgent::acceleration);
    t.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.field("autoBraking", &NavMeshAgent::autoBraking);
    t.field("radius", &NavMeshAgent::radius);
    t.field("height", &NavMeshAgent::height);
  });
}

}  // namespace nav_components
}  // namespace engine

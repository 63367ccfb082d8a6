#pragma once
namespace engine::physics_components_detail {
// Keeps the registrations of the module's component types (for scene files) linked into every program that
// makes the service.
void registerTypes();
}  // namespace engine::physics_components_detail

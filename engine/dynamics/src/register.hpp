#pragma once
namespace engine::dynamics_detail {
// Keeps the registrations of the module's component types (for scene files) linked into every program that
// makes the service.
void registerTypes();
}  // namespace engine::dynamics_detail

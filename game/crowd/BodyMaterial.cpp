#include "game/crowd/BodyMaterial.hpp"

#include "engine/render/components/renderers.hpp"
#include "engine/render/gl/material.hpp"
#include "engine/scene/reflect.hpp"
#include "game/type_registration.hpp"

void BodyMaterial::applyTo(engine::MeshRenderer& renderer) const {
  engine::render::Material& material = renderer.material();
  // An unknown shader name is reported by the lookup; the renderer keeps the shader it had.
  if (auto named = engine::render::Material::create(shader)) material.setShader(named->shader());
  material.setColor(color);
}

void game::detail::registerBodyMaterialTypes(engine::TypeRegistry& registry) {
  engine::registerType<BodyMaterial>(registry, "BodyMaterial", [](auto& t) {
    t.field("shader", &BodyMaterial::shader);
    t.field("color", &BodyMaterial::color);
  });
}

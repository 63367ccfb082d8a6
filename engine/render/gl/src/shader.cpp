/*
 * Maps shader kinds to their registered names and back through one shared table, where a kind's
 * numeric value is its index; an unknown name is logged and yields nullopt.
 */
#include "engine/render/gl/shader.hpp"

#include <array>
#include <string>

#include "engine/log/log.hpp"

namespace engine::render {

namespace {

// Entries must stay in ShaderKind order, because both lookups cast between index and enum. A
// missing trailing entry would still compile, leaving an empty name.
constexpr std::array<std::string_view, kShaderKindCount> kNames = {
    "Lit",
    "Unlit",
    "UI",
    "Sprite",
    "Orvek/Sprites/LinearGradient",
    "Orvek/Sprites/LinearAlphaGradient",
    "Orvek/Sprites/RadialAlphaGradient",
};

}  // namespace

std::string_view Shader::name() const { return kNames[static_cast<std::size_t>(kind_)]; }

bool Shader::transparent() const { return kind_ != ShaderKind::Lit && kind_ != ShaderKind::Unlit; }

std::optional<Shader> ShaderLibrary::find(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return Shader(static_cast<ShaderKind>(i));
  }
  log::error("ShaderLibrary: unknown shader '" + std::string(name) + "'");
  return std::nullopt;
}

std::span<const std::string_view> ShaderLibrary::names() { return kNames; }

}  // namespace engine::render

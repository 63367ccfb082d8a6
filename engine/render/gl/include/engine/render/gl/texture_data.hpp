#pragma once
// Images on the CPU: RGBA8, rows from the top. Loaded from PNG or generated for icons and particles.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.hpp"

namespace engine::render {

struct TextureData {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4

  static TextureData solid(int width, int height, const Color& color);
};

// Any format stb_image reads, converted to RGBA. A missing or bad file logs an error naming it.
std::optional<TextureData> loadImage(const std::string& path);

// White images whose alpha draws the shape (tint them with a colour), anti-aliased over one pixel.
namespace sprites {
TextureData circle(int size);
TextureData roundedRect(int width, int height, float cornerRadius);
// A soft round falloff, for particles and glows.
TextureData softDot(int size);
}  // namespace sprites

}  // namespace engine::render

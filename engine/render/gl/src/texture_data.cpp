/*
 * Builds RGBA images in memory, four bytes per pixel, row after row, from a constant colour, a
 * file decoded by stb_image, or a formula. The sprite shapes pass a coverage function to one
 * shared sampler, which writes white pixels with that coverage as alpha. Coverage may fall outside
 * 0 to 1, because the conversion to bytes clamps it.
 */
#include "engine/render/gl/texture_data.hpp"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"

namespace engine::render {

namespace {

std::uint8_t toByte(float value) {
  // Clamping first keeps the cast in range; lround then takes the nearest byte, so 0.5 gives 127.5
  // and becomes 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// White image whose alpha is coverage(x, y) sampled at pixel centres.
template <typename Coverage>
TextureData coverageImage(int width, int height, Coverage coverage) {
  TextureData image;
  // A size of zero or less still yields one pixel, so the buffer is never empty.
  image.width = std::max(width, 1);
  image.height = std::max(height, 1);
  image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                     static_cast<std::size_t>(x)) *
                                    4u];
      p[0] = p[1] = p[2] = 255;
      p[3] = toByte(coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    }
  }
  return image;
}

}  // namespace

TextureData TextureData::solid(int width, int height, const Color& color) {
  TextureData image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = toByte(color.r);
    image.rgba[i + 1] = toByte(color.g);
    image.rgba[i + 2] = toByte(color.b);
    image.rgba[i + 3] = toByte(color.a);
  }
  return image;
}

std::optional<TextureData> loadImage(const std::string& path) {
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    log::error("Texture: cannot load " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
    return std::nullopt;
  }
  TextureData image;
  image.width = width;
  image.height = height;
  // The factor 4 matches the channel count requested from stbi_load, not the file's own count.
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
  stbi_image_free(pixels);
  return image;
}

namespace sprites {

TextureData circle(int size) {
  const float radius = static_cast<float>(size) * 0.5f;
  // The edge is a ramp one pixel wide, with 0.5 exactly on the circle. For size 4, pixel (0, 0)
  // lies 2.12 from the centre, so coverage is 2 - 2.12 + 0.5 = 0.38, alpha 97.
  return coverageImage(size, size,
                       [radius](float x, float y) { return radius - std::hypot(x - radius, y - radius) + 0.5f; });
}

TextureData roundedRect(int width, int height, float cornerRadius) {
  const float w = static_cast<float>(width) * 0.5f;
  const float h = static_cast<float>(height) * 0.5f;
  // A radius above half the shorter side would make the inner box negative.
  const float r = std::clamp(cornerRadius, 0.0f, std::min(w, h));
  return coverageImage(width, height, [=](float x, float y) {
    // Signed distance to a rounded box centred in the image.
    const float qx = std::abs(x - w) - (w - r);
    const float qy = std::abs(y - h) - (h - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    return 0.5f - (outside + inside - r);
  });
}

TextureData softDot(int size) {
  const float radius = static_cast<float>(size) * 0.5f;
  return coverageImage(size, size, [radius](float x, float y) {
    // The cap at 1 keeps the corners at zero; beyond it the squared falloff would rise again.
    const float d = std::min(std::hypot(x - radius, y - radius) / radius, 1.0f);
    const float falloff = 1.0f - d * d;
    return falloff * falloff;
  });
}

}  // namespace sprites
}  // namespace engine::render

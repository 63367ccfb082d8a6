/*
 * Checks an RGBA image's size, optionally turns it upside down in a copy, and writes it as a PNG
 * file, logging any failure.
 */
#include "engine/platform/png_writer.hpp"

#include <stb_image_write.h>

#include <cstring>
#include <vector>

#include "engine/log/log.hpp"

namespace engine::platform {

bool writePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba, bool flipVertically) {
  // Multiplied as size_t so that large dimensions do not overflow int. A 2x2 image must be exactly
  // 16 bytes; a shorter span would be read past its end.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
    log::error("writePng: " + path + ": expected " + std::to_string(width) + "x" + std::to_string(height) +
               " RGBA pixels, got " + std::to_string(rgba.size()) + " bytes");
    return false;
  }
  const std::size_t stride = static_cast<std::size_t>(width) * 4u;
  const std::uint8_t* rows = rgba.data();
  std::vector<std::uint8_t> flipped;
  if (flipVertically) {
    // Flipped here rather than through stb's global flip flag, which other writers would see.
    flipped.resize(rgba.size());
    // Row y takes source row height - 1 - y: with height 3, rows 0, 1, 2 come from 2, 1, 0.
    for (int y = 0; y < height; ++y) {
      std::memcpy(flipped.data() + static_cast<std::size_t>(y) * stride,
                  rgba.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride);
    }
    rows = flipped.data();
  }
  if (stbi_write_png(path.c_str(), width, height, 4, rows, static_cast<int>(stride)) == 0) {
    log::error("writePng: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace engine::platform

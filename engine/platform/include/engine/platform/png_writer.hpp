#pragma once
// Writes RGBA8 images as PNG files (screenshots, generated sprites).
#include <cstdint>
#include <span>
#include <string>

namespace engine::platform {

// rgba holds width * height * 4 bytes, rows from the top unless flipVertically says the rows come
// bottom-up (as glReadPixels returns them). Returns false and logs an error on bad sizes or I/O errors.
bool writePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
              bool flipVertically = false);

}  // namespace engine::platform

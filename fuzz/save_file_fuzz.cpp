// The save-file reader: hostile bytes either decode to a valid UTF-8 text or are refused with a reason; never a
// crash, and a file that decodes is exactly what the writer gives for its text (so nothing is half read or
// silently skipped).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/vorlan/utilities/SaveFileFormat.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string text = "untouched";
  std::string error;
  if (!SaveFileFormat::decode(bytes, text, error)) {
    if (error.empty() || text != "untouched") std::abort();  // refused with a reason, output left alone
    return 0;
  }
  if (!SaveFileFormat::isValidUtf8(text)) std::abort();
  if (SaveFileFormat::encode(text) != bytes) std::abort();
  return 0;
}

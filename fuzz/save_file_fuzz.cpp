// The save-file reader: hostile bytes either decode to a valid UTF-8 text or are refused with a reason; never a
// crash, and the text of a file that decodes comes back unchanged through the writer and the reader. (A file may
// carry its length in more bytes than the writer uses, as other writers of the format do, so the bytes themselves
// need not match.)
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
  std::string again;
  if (!SaveFileFormat::decode(SaveFileFormat::encode(text), again, error) || again != text) std::abort();
  return 0;
}

/*
 * Packs a text into a small binary record file and unpacks it again. encode writes a fixed header,
 * a text record with a variable-length size, and an end byte; decode checks the same parts in the
 * same order, then the text through isValidUtf8, and hands the text out only when all of them
 * hold.
 */
#include "game/vorlan/utilities/SaveFileFormat.hpp"

#include <string>

namespace SaveFileFormat {
namespace {

constexpr std::uint8_t kStreamHeader = 0;
constexpr std::uint8_t kObjectString = 6;
constexpr std::uint8_t kMessageEnd = 11;
// One record type byte and the four 32-bit values written by header().
constexpr std::size_t kHeaderSize = 17;
constexpr std::size_t kTextRecordPrefix = 5;  // record type and object id

void putInt32(std::string& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

// Lowest byte first, as putInt32 writes it. The caller must make sure that four bytes exist from
// at onwards. The cast to an unsigned byte keeps values of 0x80 and above from being sign-extended
// into the higher bits.
std::int32_t getInt32(std::string_view bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

std::string header() {
  std::string out;
  out.push_back(static_cast<char>(kStreamHeader));
  putInt32(out, 1);   // root object id
  putInt32(out, -1);  // header id
  putInt32(out, 1);   // major version
  putInt32(out, 0);   // minor version
  return out;
}

}  // namespace

std::string encode(std::string_view text) {
  std::string out = header();
  out.push_back(static_cast<char>(kObjectString));
  putInt32(out, 1);
  std::uint64_t length = text.size();
  // Seven bits go into each byte, lowest group first, and the top bit says that another byte
  // follows. A length of 300 becomes 0xAC 0x02. The test comes at the end so that an empty text
  // still gets its one length byte, 0.
  do {
    auto group = static_cast<std::uint8_t>(length & 0x7F);
    length >>= 7;
    if (length != 0) group |= 0x80;
    out.push_back(static_cast<char>(group));
  } while (length != 0);
  out.append(text);
  out.push_back(static_cast<char>(kMessageEnd));
  return out;
}

// On failure error holds the reason and text is left unchanged.
bool decode(std::string_view bytes, std::string& text, std::string& error) {
  if (bytes.size() < kHeaderSize || bytes.substr(0, kHeaderSize) != header()) {
    error = "it does not start with the save-file header";
    return false;
  }
  // The extra 1 stands for the first length byte; this check also covers the four id bytes read
  // below.
  if (bytes.size() < kHeaderSize + kTextRecordPrefix + 1 ||
      static_cast<std::uint8_t>(bytes[kHeaderSize]) != kObjectString) {
    error = "the header is not followed by a text record";
    return false;
  }
  if (getInt32(bytes, kHeaderSize + 1) != 1) {
    error = "the text record is not the root object";
    return false;
  }
  std::size_t at = kHeaderSize + kTextRecordPrefix;
  std::uint64_t length = 0;
  for (int group = 0;; ++group) {
    // Five groups give at most 35 bits, so the shifts below stay well inside the 64-bit length.
    if (group == 5) {
      error = "the text length is longer than five bytes";
      return false;
    }
    if (at >= bytes.size()) {
      error = "the file ends inside the text length";
      return false;
    }
    const auto byte = static_cast<std::uint8_t>(bytes[at++]);
    length |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * group);
    if ((byte & 0x80) == 0) break;
  }
  if (length > kMaximumTextBytes) {
    error = "the text length is out of range";
    return false;
  }
  // Exactly the text and the end record must remain.
  if (bytes.size() - at != length + 1) {
    error = "the text length (" + std::to_string(length) + " bytes) does not fit the file (" +
            std::to_string(bytes.size() - at) + " bytes after it)";
    return false;
  }
  // The size check above makes the last byte the one directly after the text.
  if (static_cast<std::uint8_t>(bytes.back()) != kMessageEnd) {
    error = "the end record is missing";
    return false;
  }
  const std::string_view body = bytes.substr(at, static_cast<std::size_t>(length));
  if (!isValidUtf8(body)) {
    error = "the text is not valid UTF-8";
    return false;
  }
  text.assign(body);
  return true;
}

bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    std::uint32_t value = 0;
    // The smallest code point that needs this many bytes; a lower value means an overlong form.
    std::uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
      extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    // The last continuation byte, at i + extra, must lie inside the text before the loop reads it.
    if (i + extra >= bytes.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<std::uint8_t>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, values beyond Unicode and surrogates: C0 80 gives 0, below the
    // minimum 0x80, while C3 A9 gives 0xE9 and passes.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace SaveFileFormat

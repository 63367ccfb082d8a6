#pragma once
// The save-file format of IOManager: one text (the asset's compact JSON) in three binary records, all integers
// little-endian:
//
//   offset  size  field
//   0       1     record type: stream header (0)
//   1       4     root object id, int32 (1)
//   5       4     header id, int32 (-1)
//   9       4     major version, int32 (1)
//   13      4     minor version, int32 (0)
//   17      1     record type: object string (6)
//   18      4     object id, int32 (1)
//   22      k     byte count n of the text, 7 bits per byte, least significant group first, the high bit set on
//                 every byte but the last (k is 1 to 5; 200 is written C8 01)
//   22+k    n     the text, UTF-8
//   22+k+n  1     record type: message end (11)
//
// decode() accepts exactly this layout and nothing else (no bytes after the end record), so a damaged or foreign
// file is refused with a reason instead of being half read.
#include <cstdint>
#include <string>
#include <string_view>

namespace SaveFileFormat {

// The largest text the length field can carry (int32).
inline constexpr std::uint64_t kMaximumTextBytes = 0x7FFFFFFF;

// The file's bytes for this text. The text must be at most kMaximumTextBytes long.
std::string encode(std::string_view text);

// The text of a file's bytes: false, with the reason in `error`, when the bytes are not exactly the layout above
// or the text is not valid UTF-8. `text` is written only on success.
bool decode(std::string_view bytes, std::string& text, std::string& error);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values above U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace SaveFileFormat

// The save-file layout: the exact bytes written, the variable-length text length, and what decoding refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/vorlan/utilities/SaveFileFormat.hpp"

namespace {

// Pins the save-file format by comparing encode() with bytes written out by hand and by feeding
// decode() damaged variants of a good file. The layout is a fixed 17-byte header, a text record
// (type byte, four-byte id, variable-length size, UTF-8 text) and a single end byte. The text size
// therefore starts at offset 22, a number on which the length and damage tests depend.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

const std::string kHeader = bytes({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});

TEST(SaveFileFormat, ASmallTextIsWrittenByteForByte) {
  const std::string text = R"({"volume":3})";
  // The text is 12 bytes long, which fits one length byte; the closing 11 is the end record.
  const std::string expected = kHeader + bytes({6, 1, 0, 0, 0, 12}) + text + bytes({11});
  EXPECT_EQ(SaveFileFormat::encode(text), expected);
}

TEST(SaveFileFormat, TheTextLengthTakesSevenBitsPerByteLowGroupFirst) {
  struct Case {
    std::size_t length;
    std::string lengthBytes;
  };
  // Lengths on both sides of the steps from one to two and from two to three bytes. For 200 the
  // low seven bits are 72, written with the continuation bit as 0xC8, and the rest, 200 >> 7 = 1,
  // follows.
  const std::vector<Case> cases = {
      {0, bytes({0x00})},
      {1, bytes({0x01})},
      {127, bytes({0x7F})},
      {128, bytes({0x80, 0x01})},
      {200, bytes({0xC8, 0x01})},
      {16383, bytes({0xFF, 0x7F})},
      {16384, bytes({0x80, 0x80, 0x01})},
  };
  for (const Case& c : cases) {
    const std::string text(c.length, 'a');
    const std::string file = SaveFileFormat::encode(text);
    EXPECT_EQ(file.substr(22, c.lengthBytes.size()), c.lengthBytes) << c.length;
    // 22 bytes up to the length, the length itself, the text and one end byte.
    EXPECT_EQ(file.size(), 22 + c.lengthBytes.size() + c.length + 1) << c.length;
    std::string back, error;
    ASSERT_TRUE(SaveFileFormat::decode(file, back, error)) << c.length << ": " << error;
    EXPECT_EQ(back, text);
  }
}

TEST(SaveFileFormat, DecodingRefusesAnythingButTheExactLayout) {
  const std::string good = SaveFileFormat::encode(R"({"a":1})");
  struct Case {
    const char* what;
    std::string file;
  };
  std::string wrongHeader = good;
  wrongHeader[9] = 2;  // major version
  std::string wrongRecord = good;
  // Offset 17 is the first byte after the header, the record type; the object id follows at 18.
  wrongRecord[17] = 7;
  std::string wrongObject = good;
  wrongObject[18] = 2;
  std::string longLength = good;
  longLength[22] = 8;  // 8 bytes of text in a 7-byte text
  std::string shortLength = good;
  // With 6 of the 7 bytes taken as text, the closing brace stands where the end record is
  // expected.
  shortLength[22] = 6;
  std::string noEnd = good.substr(0, good.size() - 1);
  std::string wrongEnd = good;
  wrongEnd.back() = 12;
  // 0xC3 opens a two-byte character, but a quote follows in place of the continuation byte.
  const std::string badUtf8 = kHeader + bytes({6, 1, 0, 0, 0, 3, '"', 0xC3, '"', 11});
  // 0xC0 0xAF spells "/" in two bytes, a form UTF-8 forbids.
  const std::string overlong = kHeader + bytes({6, 1, 0, 0, 0, 2, 0xC0, 0xAF, 11});
  // Five groups of seven bits already cover a 32-bit length, so a sixth byte is refused.
  const std::string sixByteLength = kHeader + bytes({6, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 11});
  const std::vector<Case> cases = {
      {"empty", ""},
      {"foreign", "{\"a\":1}"},
      {"wrong header", wrongHeader},
      {"wrong record type", wrongRecord},
      {"wrong object id", wrongObject},
      {"length past the end", longLength},
      {"bytes after the end record", shortLength},
      {"no end record", noEnd},
      {"wrong end record", wrongEnd},
      {"truncated UTF-8", badUtf8},
      {"overlong UTF-8", overlong},
      {"length of six bytes", sixByteLength},
      {"cut inside the length", good.substr(0, 22)},
  };
  for (const Case& c : cases) {
    // A refused file must leave the output as it was and give a reason.
    std::string text = "untouched", error;
    EXPECT_FALSE(SaveFileFormat::decode(c.file, text, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(text, "untouched") << c.what;
  }
}

TEST(SaveFileFormat, Utf8ChecksAcceptEveryPlaneAndRefuseSurrogates) {
  // One character each of two, three and four bytes among the ASCII.
  EXPECT_TRUE(SaveFileFormat::isValidUtf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE"));
  EXPECT_FALSE(SaveFileFormat::isValidUtf8("\xED\xA0\x80"));      // U+D800
  EXPECT_FALSE(SaveFileFormat::isValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(SaveFileFormat::isValidUtf8("\xE2\x82"));          // cut short
}

}  // namespace

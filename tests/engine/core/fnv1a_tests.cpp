/*
 * Checks the 32-bit and 64-bit FNV-1a functions against known values, and the incremental 64-bit
 * hasher against the one-shot function.
 */
#include "engine/core/fnv1a.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Published FNV-1a test vectors.
TEST(Fnv1a, MatchesThePublishedValues) {
  struct Case {
    std::string text;
    std::uint32_t value32;
    std::uint64_t value64;
  };
  const Case cases[] = {
      {"", 0x811c9dc5u, 0xcbf29ce484222325ull},
      {"a", 0xe40c292cu, 0xaf63dc4c8601ec8cull},
      {"foobar", 0xbf9cf968u, 0x85944171f73967e8ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::fnv1a32(c.text.data(), c.text.size()), c.value32);
    EXPECT_EQ(engine::fnv1a64(c.text.data(), c.text.size()), c.value64);
  }
}

TEST(Fnv1a, PiecesHashAsTheWholeAndTextKeepsItsBoundaries) {
  engine::Fnv1a64 pieces;
  pieces.bytes("foo", 3);
  pieces.bytes("bar", 3);
  EXPECT_EQ(pieces.value(), engine::fnv1a64("foobar", 6));

  // Both hashers receive the letters "abc", split differently. Fed through bytes() they would
  // agree, so text() has to add something that marks where each string ends.
  engine::Fnv1a64 first;
  first.text("ab");
  first.text("c");
  engine::Fnv1a64 second;
  second.text("a");
  second.text("bc");
  EXPECT_NE(first.value(), second.value());
}

}  // namespace

// Number text: the project's own float <-> text conversions must write and read exactly what the C++ library's
// to_chars/from_chars do where the library has them, so builds on libraries without them round the same way.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "engine/math/number_text.hpp"

namespace nt = engine::number_text;

namespace {

template <class T>
std::string libraryText(T value) {
  // The longest fixed text of a double, a tiny value with its leading zeros, takes roughly 330
  // characters, so 512 holds every value. to_chars writes no terminator, so the string is cut at
  // result.ptr.
  char text[512];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

template <class T>
std::string libraryFixed(T value) {
  char text[512];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, result.ptr);
}

// from_chars stops quietly at the first character it can't use, so success also requires that the
// whole text was consumed: "1.2.3" reads as 1.2 with ".3" left over and gives nullopt. A value out
// of range for T gives nullopt as well.
template <class T>
std::optional<T> libraryParse(std::string_view text) {
  T value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

TEST(NumberText, ShortestTextOfChosenValuesIsTheLibrarysText) {
  struct Case {
    float value;
    const char* text;
    const char* fixed;
  };
  // Shortest text takes whichever of plain and exponent form has fewer characters: 1e-5 is "1e-05"
  // (5) rather than "0.00001" (7), while 100 stays "100" because "1e+02" is longer. Fixed text of
  // a large whole number shows the float's exact value, so 3e10f, which a float can't hold
  // exactly, gives 30000001024. A null fixed column leaves only the comparison with the library.
  const Case cases[] = {
      {2.5f, "2.5", "2.5"},
      {-2.5f, "-2.5", "-2.5"},
      {0.0f, "0", "0"},
      {-0.0f, "-0", "-0"},
      {100.0f, "100", "100"},
      {0.1f, "0.1", "0.1"},
      {9.995f, "9.995", "9.995"},
      {1e-5f, "1e-05", "0.00001"},
      {1e10f, "1e+10", "10000000000"},
      {3e10f, "3e+10", "30000001024"},
      {123456789.0f, "123456792", "123456792"},
      {16777216.0f, "16777216", "16777216"},
      {std::numeric_limits<float>::infinity(), "inf", "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf", "-inf"},
      {std::numeric_limits<float>::quiet_NaN(), "nan", "nan"},
      {std::numeric_limits<float>::max(), "3.4028235e+38", nullptr},
      {std::numeric_limits<float>::denorm_min(), "1e-45", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nt::shortest(c.value), libraryText(c.value)) << c.text;
    // The literal is checked besides the library's answer, so the two can't agree on an unexpected
    // spelling.
    EXPECT_EQ(nt::shortest(c.value), c.text);
    EXPECT_EQ(nt::shortestFixed(c.value), libraryFixed(c.value)) << c.text;
    if (c.fixed) {
      EXPECT_EQ(nt::shortestFixed(c.value), c.fixed);
    }
  }
}

TEST(NumberText, ShortestTextMatchesTheLibraryOverRandomBitPatternsAndPowersOfTwo) {
  // The fixed seed gives the same bit patterns on every run, so a mismatch can be reproduced.
  std::mt19937_64 random(24);
  int mismatches = 0;
  auto check = [&](float f) {
    if (nt::shortest(f) != libraryText(f) || nt::shortestFixed(f) != libraryFixed(f)) {
      // Only the first five mismatches are printed, but all are counted, so a broken conversion
      // doesn't flood the log and the final check still fails.
      if (++mismatches <= 5)
        ADD_FAILURE() << "float bits " << std::bit_cast<std::uint32_t>(f) << ": " << nt::shortest(f) << " / "
                      << libraryText(f);
    }
  };
  auto checkDouble = [&](double d) {
    if (nt::shortest(d) != libraryText(d) || nt::shortestFixed(d) != libraryFixed(d)) {
      if (++mismatches <= 5) ADD_FAILURE() << "double " << libraryText(d) << ": " << nt::shortest(d);
    }
  };
  // Powers of two are where the rounding interval is lopsided; whole numbers are where fixed text is exact.
  for (int e = -149; e <= 127; ++e) check(std::ldexp(1.0f, e));
  // From the smallest subnormal double to the largest power of two, taking every third exponent to
  // keep the run short.
  for (int e = -1074; e <= 1023; e += 3) checkDouble(std::ldexp(1.0, e));
  for (int i = 0; i < 3000; ++i) check(static_cast<float>(i) * 0.01f), check(static_cast<float>(i) * 37.0f);
  for (int i = 0; i < 15000; ++i) {
    // Random bits rather than random values spread the floats over all exponents, subnormals and
    // infinities included. The cast keeps the low 32 of the 64 random bits.
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isnan(f)) check(f);
  }
  for (int i = 0; i < 4000; ++i) {
    const double d = std::bit_cast<double>(random());
    // The magnitude limit also drops the infinities, which the float cases above cover.
    if (!std::isnan(d) && std::fabs(d) < 1e300) checkDouble(d);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, ParsingAcceptsWhatTheLibraryAcceptsAndNothingElse) {
  const char* inputs[] = {"2.5",
                          "-2.5",
                          "0",
                          "-0",
                          ".5",
                          "5.",
                          "1e5",
                          "1E-5",
                          "1e+5",
                          "inf",
                          "-INF",
                          "infinity",
                          "nan",
                          "NaN",
                          "nan(1)",
                          "",
                          "-",
                          "+1",
                          " 1",
                          "1 ",
                          "1e",
                          "1e+",
                          "0x10",
                          "1,5",
                          "abc",
                          "1.2.3",
                          "e5",
                          "1e50",
                          "-1e50",
                          "1e-50",
                          "1e-40",
                          "3.4028235e38",
                          "340282356779733661637539395458142568448"};
  for (const char* input : inputs) {
    // Each text is read as both float and double because the answers can differ: "1e50" is too
    // large for a float but an ordinary double.
    const auto mine = nt::parseFloat(input);
    const auto library = libraryParse<float>(input);
    // This must be an ASSERT: the comparison below dereferences both results, and equal has_value
    // means that checking mine is enough.
    ASSERT_EQ(mine.has_value(), library.has_value()) << "'" << input << "'";
    // NaN never equals itself, so for NaN texts only acceptance is compared.
    if (mine && !std::isnan(*mine)) {
      EXPECT_EQ(*mine, *library) << input;
    }
    const auto mineD = nt::parseDouble(input);
    const auto libraryD = libraryParse<double>(input);
    ASSERT_EQ(mineD.has_value(), libraryD.has_value()) << "'" << input << "' as double";
    if (mineD && !std::isnan(*mineD)) {
      EXPECT_EQ(*mineD, *libraryD) << input;
    }
  }
}

TEST(NumberText, TextReadsBackAsTheSameValue) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-1e6f, 1e6f);
  for (int i = 0; i < 2000; ++i) {
    const float f = spread(random);
    // Comparing the optional with f also fails when the text isn't accepted at all. Equality is
    // exact, since shortest text must keep enough digits to identify one float.
    EXPECT_EQ(nt::parseFloat(nt::shortest(f)), f);
    EXPECT_EQ(nt::parseFloat(nt::shortestFixed(f)), f);
  }
}

TEST(NumberText, ADecimalCommaLocaleChangesNothing) {
  // A player's locale may use a decimal comma; saved numbers and labels must not follow it.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string that the returned pointer
  // refers to.
  const std::string restore = previous ? previous : "C";
  const char* candidates[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
  bool switched = false;
  // Once a name succeeds, the short circuit keeps the remaining ones from being tried, so the
  // first installed locale stays active.
  for (const char* name : candidates) switched = switched || std::setlocale(LC_NUMERIC, name) != nullptr;
  // Skipping here needs no restore, since a failed setlocale leaves the locale as it was.
  if (!switched) GTEST_SKIP() << "no decimal-comma locale installed";
  // These are EXPECTs so that a failure still reaches the restore below; the locale belongs to the
  // whole process and would carry over into later tests.
  EXPECT_EQ(nt::shortest(2.5f), "2.5");
  EXPECT_EQ(nt::parseFloat("2.5"), 2.5f);
  EXPECT_FALSE(nt::parseFloat("2,5").has_value());
  std::setlocale(LC_NUMERIC, restore.c_str());
}

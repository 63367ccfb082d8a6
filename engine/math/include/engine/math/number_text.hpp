#pragma once
// Every float <-> text conversion of the project goes through here, so every build (including toolchains whose
// standard library has no floating-point std::to_chars/from_chars) writes and reads numbers the same way.
// The text is always the C locale's: a dot, no digit grouping, whatever locale the process runs in.
#include <optional>
#include <string>
#include <string_view>

namespace engine::number_text {

// The shortest text that reads back as the same value, positional or with an exponent, whichever is shorter
// (positional on a tie): 2.5 -> "2.5", 1e10f -> "1e+10", 100 -> "100". Special values: "inf", "-inf", "nan".
// The same text as std::to_chars(first, last, value) without a format.
std::string shortest(float value);
std::string shortest(double value);

// The same shortest digits, always positional: 1e-5f -> "0.00001", 3e10f -> "30000001024" (whole numbers print
// exactly). As std::to_chars(first, last, value, std::chars_format::fixed).
std::string shortestFixed(float value);
std::string shortestFixed(double value);

// The whole text as a number: an optional '-', digits with an optional fraction and exponent, or inf/infinity/nan
// (any case). No blanks, no '+', no hexadecimal. Nothing when the text is anything else or the value overflows
// (or is so small it would read as zero), as std::from_chars with a full-length match.
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

}  // namespace engine::number_text

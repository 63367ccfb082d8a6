/*
 * Formats floats by rounding their decimal digits as text. FormatFixed does the work and
 * FormatProgressUnits picks the scale and the number of decimals.
 */
#include "game/ui/UnitsFormat.hpp"

#include <cmath>

#include "engine/math/number_text.hpp"

std::string FormatFixed(float value, int decimals) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0.0f ? "Infinity" : "-Infinity";
  if (decimals < 0) decimals = 0;
  // Shortest round-trip digits in plain positional form, whatever the locale.
  const std::string text = engine::number_text::shortestFixed(std::fabs(value));
  const std::size_t point = text.find('.');
  std::string digits = text.substr(0, point);  // the whole part, then the kept decimals
  std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
  // Pads or cuts to one digit more than is kept; that extra digit decides the rounding. For 0.5
  // with two decimals, "5" becomes "500".
  fraction.resize(static_cast<std::size_t>(decimals) + 1, '0');
  digits += fraction.substr(0, static_cast<std::size_t>(decimals));
  if (fraction[static_cast<std::size_t>(decimals)] >= '5') {
    // Carries through trailing nines: 0.996 has digits "099" and a next digit of 6, giving "100"
    // and so "1.00".
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  // Counted after the carry, which can add a digit: 9.996 gives "1000", read as "10.00".
  const std::size_t whole = digits.size() - static_cast<std::size_t>(decimals);
  std::string out = digits.substr(0, whole);
  if (decimals > 0) out += "." + digits.substr(whole);
  // A result of all zeros loses its sign, so -0.001 with two decimals reads "0.00".
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  if (std::signbit(value) && !zero) out.insert(out.begin(), '-');
  return out;
}

std::string FormatProgressUnits(float value, bool percentMode) {
  return percentMode ? FormatFixed(value * 100.0f, 0) + "%" : FormatFixed(value, 2);
}

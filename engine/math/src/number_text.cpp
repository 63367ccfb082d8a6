/*
 * Converts floats to text and back through the C library, with the thread held in the "C" locale
 * meanwhile. Writing tries growing precisions until the digits read back as the same value, then
 * lays those digits out in positional or exponent form. Reading checks the grammar first and only
 * then calls strtof or strtod, which accept more than the project allows.
 */
#include "engine/math/number_text.hpp"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine::number_text {
namespace {

// printf and strtod follow the process's locale (a decimal comma in some): switch this thread to "C" around them.
class CLocaleScope {
 public:
  // uselocale changes only the calling thread and returns its former locale, which the destructor
  // puts back.
  CLocaleScope() : previous_(uselocale(cLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  static locale_t cLocale() {
    // Created on first use and kept for the life of the process, so later scopes cost no
    // allocation.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
  }
  locale_t previous_;
};

// d[0].d[1]d[2]... x 10^exponent, digits without a leading zero.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

template <class T>
T readBack(const char* text) {
  if constexpr (std::is_same_v<T, float>) {
    // Parsed straight to float, because going through double would round twice and could land on a
    // different value.
    return std::strtof(text, nullptr);
  } else {
    return std::strtod(text, nullptr);
  }
}

template <class T>
bool roundTrips(const Decimal& d, T value) {
  // A single digit gives text such as "5.e3", which strtod still accepts.
  std::string text = d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
  return readBack<T>(text.c_str()) == value;
}

// "1.2345e+07" -> {"12345", 7}
Decimal fromScientific(const char* text) {
  Decimal d;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p != '.') d.digits += *p;
  d.exponent = std::atoi(p + 1);
  return d;
}

// The decimal one unit away in the last digit, or nothing when that changes the digit count downwards.
std::optional<Decimal> neighbour(Decimal d, int step) {
  std::string& s = d.digits;
  std::size_t i = s.size();
  // Carries through trailing nines: "199" becomes "200", and "999" becomes "100" with the exponent
  // raised by one, keeping the digit count.
  if (step > 0) {
    while (i > 0 && s[i - 1] == '9') s[--i] = '0';
    if (i == 0) {
      s.insert(s.begin(), '1');
      s.pop_back();
      ++d.exponent;
    } else {
      ++s[i - 1];
    }
  } else {
    while (i > 0 && s[i - 1] == '0') s[--i] = '9';
    if (i == 0) return std::nullopt;
    --s[i - 1];
    // A leading zero means a digit was lost, as when "100" drops to "099".
    if (s[0] == '0') return std::nullopt;
  }
  return d;
}

// The fewest significant digits that read back as value (finite, positive); of those, the nearest to it.
template <class T>
Decimal shortestDigits(T value) {
  // 9 for float and 17 for double, enough for any finite value to read back, so the loop always
  // finds a result.
  constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
  char buffer[64];
  Decimal found;
  for (int precision = 1; precision <= kMaxDigits; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
    Decimal nearest = fromScientific(buffer);
    if (roundTrips(nearest, value)) {
      found = nearest;
      break;
    }
    // At a power of two the interval that reads back is narrower below the value than above it, so the
    // nearest decimal can miss it while its neighbour on the far side is inside.
    bool done = false;
    for (int step : {-1, 1}) {
      if (auto other = neighbour(nearest, step); other && roundTrips(*other, value)) {
        found = *other;
        done = true;
        break;
      }
    }
    if (done) break;
  }
  while (found.digits.size() > 1 && found.digits.back() == '0') found.digits.pop_back();
  return found;
}

// Pads the exponent to two digits as printf does, so 100000 gives "1e+05".
std::string scientificText(const Decimal& d) {
  std::string out = d.digits.substr(0, 1);
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  const int magnitude = std::abs(d.exponent);
  out += d.exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

template <class T>
std::string fixedText(const Decimal& d, T magnitude) {
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent >= count - 1) {
    // A whole number: its exact digits, as the shortest text of that length nearest to the value.
    char buffer[400];
    // The buffer holds the longest case, the 309 digits of the largest double.
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
    return buffer;
  }
  // Digits "12" with exponent -4 get three zeros after the point: "0.00012".
  if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  // Digits "125" with exponent 1 split after two: "12.5".
  const auto whole = static_cast<std::size_t>(d.exponent + 1);
  return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
}

// Takes out NaN, infinities and zeros before the digit search, which needs a finite, nonzero
// value.
std::optional<std::string> specialText(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  return std::nullopt;
}

enum class Form { Shortest, Fixed };

template <class T>
std::string format(T value, Form form) {
  if (auto special = specialText(static_cast<double>(value))) return *special;
  const CLocaleScope locale;
  const T magnitude = std::fabs(value);
  const Decimal d = shortestDigits(magnitude);
  std::string fixed = fixedText(d, magnitude);
  std::string text = fixed;
  if (form == Form::Shortest) {
    std::string scientific = scientificText(d);
    // Strictly shorter, so a tie stays positional: 10000 and 1e+04 both take five characters and
    // the first is used.
    if (scientific.size() < fixed.size()) text = std::move(scientific);
  }
  return std::signbit(value) ? "-" + text : text;
}

// The second argument must already be lower case; only ASCII letters are folded.
bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Keeps out what strtod would take by itself: leading blanks, a '+' sign and hexadecimal. A NaN
// may carry a parenthesised tag of letters, digits and underscores.
bool wellFormed(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (equalsIgnoringCase(text, "inf") || equalsIgnoringCase(text, "infinity")) return true;
  if (text.size() >= 3 && equalsIgnoringCase(text.substr(0, 3), "nan")) {
    text.remove_prefix(3);
    if (text.empty()) return true;
    if (text.front() != '(' || text.back() != ')') return false;
    for (char c : text.substr(1, text.size() - 2))
      if (!isDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '_') return false;
    return true;
  }
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == start) return false;
  }
  return i == text.size();
}

template <class T>
std::optional<T> parse(std::string_view text) {
  if (!wellFormed(text)) return std::nullopt;
  // strtof and strtod need a terminating null, which a string_view does not promise.
  const std::string copy(text);
  const CLocaleScope locale;
  // The C functions set errno on a range error but do not clear it, so a stale ERANGE would reject
  // a good zero or infinity.
  errno = 0;
  char* end = nullptr;
  T value{};
  if constexpr (std::is_same_v<T, float>) {
    value = std::strtof(copy.c_str(), &end);
  } else {
    value = std::strtod(copy.c_str(), &end);
  }
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // Out of range: too large, or so small that it reads as zero. Subnormal values are fine.
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
  return value;
}

}  // namespace

std::string shortest(float value) { return format(value, Form::Shortest); }
std::string shortest(double value) { return format(value, Form::Shortest); }
std::string shortestFixed(float value) { return format(value, Form::Fixed); }
std::string shortestFixed(double value) { return format(value, Form::Fixed); }
// The type also sets the range: "1e39" overflows a float and yields nothing here, while
// parseDouble reads it.
std::optional<float> parseFloat(std::string_view text) { return parse<float>(text); }
std::optional<double> parseDouble(std::string_view text) { return parse<double>(text); }

}  // namespace engine::number_text

#pragma once
// The labels of the progress widgets, written the same on every machine: "." as the decimal point whatever the
// locale, and a value halfway between two outputs rounded away from zero. A float is rounded from its shortest
// decimal form (the digits that read back as the same float), so 0.125 reads 0.13 and 0.005 reads 0.01, as a
// reader of those values expects, rather than from the binary value just below them.
#include <string>

// `value` with exactly `decimals` digits after the point (none and no point for 0); "NaN", "Infinity" and
// "-Infinity" for the values that have no digits.
std::string FormatFixed(float value, int decimals);

// A progress value in 0..1 as its label shows it: "26%" in percent mode (the value times 100, no decimals),
// "0.26" otherwise (two decimals).
std::string FormatProgressUnits(float value, bool percentMode);

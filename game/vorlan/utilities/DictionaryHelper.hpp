#pragma once
// Kept from the framework as a home for dictionary helpers; it has none yet.

namespace VorlanLibrary::Helpers {  // NOLINT(readability-identifier-naming)

class DictionaryHelper {};

}  // namespace VorlanLibrary::Helpers

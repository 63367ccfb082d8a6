#pragma once
// Array helpers kept from the framework: a front-to-back shuffle (returning the array), a one-line print and a
// random pick, as ShuffleListExtensions does them.
#include <span>

#include "game/vorlan/utilities/ShuffleListExtensions.hpp"

namespace VorlanLibrary::Helpers {  // NOLINT(readability-identifier-naming)

class ArrayHelper {
 public:
  ArrayHelper() = delete;

  template <class T>
  static std::span<T> Shuffle(std::span<T> array) {
    ShuffleListExtensions::Shuffle(array);
    return array;
  }
  template <class T>
  static void Print(std::span<T> array) {
    ShuffleListExtensions::Print(array);
  }
  template <class T>
  static T& GetRandom(std::span<T> array) {
    return ShuffleListExtensions::RandomItem(array);
  }
};

}  // namespace VorlanLibrary::Helpers

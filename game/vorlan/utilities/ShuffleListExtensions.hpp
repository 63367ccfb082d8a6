#pragma once
// Shuffling with a fresh generator (independent of the shared one), and picking or removing random elements with
// the shared generator. std::vector plays the list; std::span (of a std::array or a C array) plays the array.
// Picking or removing from an empty input throws std::out_of_range with a message saying so.
#include <cstddef>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/math/random.hpp"
#include "game/vorlan/utilities/SequenceExtensions.hpp"

class ShuffleListExtensions {
 public:
  ShuffleListExtensions() = delete;

  // Fisher-Yates from the end.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    std::mt19937 generator = engine::random::fresh();
    std::size_t n = list.size();
    while (n > 1) {
      std::uniform_int_distribution<std::size_t> pick(0, n - 1);
      const std::size_t k = pick(generator);
      --n;
      using std::swap;
      swap(list[k], list[n]);
    }
  }
  // Fisher-Yates from the front: r = i + floor(u x (length - i)), u in [0, 1).
  template <class T>
  static void Shuffle(std::span<T> arr) {
    std::mt19937 generator = engine::random::fresh();
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (std::size_t i = 0; i < arr.size(); ++i) {
      std::size_t r = i + static_cast<std::size_t>(unit(generator) * static_cast<double>(arr.size() - i));
      if (r >= arr.size()) r = arr.size() - 1;  // u can round up to 1 in floating point
      using std::swap;
      swap(arr[i], arr[r]);
    }
  }

  template <class T>
  static T& RandomItem(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
    return list[randomIndex(list.size())];
  }
  template <class T>
  static T& RandomItem(std::span<T> arr) {
    if (arr.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
    return arr[randomIndex(arr.size())];
  }

  template <class T>
  static T RemoveRandom(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
    const std::size_t index = randomIndex(list.size());
    T item = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
  }
  // A new array without the picked element (order kept) and the element; the input is left unchanged.
  template <class T>
  static std::pair<std::vector<std::remove_const_t<T>>, std::remove_const_t<T>> RemoveRandom(std::span<T> arr) {
    if (arr.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
    const std::size_t index = randomIndex(arr.size());
    return {RemoveAt(arr, index), arr[index]};
  }

  // The elements before index, then those after it; index must lie in [0, size).
  template <class T>
  static std::vector<std::remove_const_t<T>> RemoveAt(std::span<T> source, std::size_t index) {
    std::vector<std::remove_const_t<T>> result;
    result.reserve(source.size() - 1);
    for (std::size_t i = 0; i < source.size(); ++i) {
      if (i != index) result.push_back(source[i]);
    }
    return result;
  }

  // One information line: "[a, b, c]".
  template <class Sequence>
  static void Print(const Sequence& list) {
    engine::log::info("[" + SequenceExtensions::ToOneLineString(list, ", ", "") + "]");
  }

 private:
  static std::size_t randomIndex(std::size_t count) {
    return static_cast<std::size_t>(engine::random::range(0, static_cast<int>(count)));
  }
};

#pragma once
// Picking from sequences: the element with the smallest derived value, the nearest component, random elements,
// an in-place shuffle, and a one-line text form. Random draws use the shared generator. Nothing is checked:
// RandomElement on an empty sequence is the caller's bug (it asserts).
#include <cassert>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/math/number_text.hpp"
#include "engine/math/random.hpp"
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/transform.hpp"

namespace sequence_detail {
// The text of an element: strings as they are, numbers in their shortest form, anything else through <<.
template <class E>
std::string textOf(const E& element) {
  if constexpr (std::is_convertible_v<const E&, std::string_view>) {
    return std::string(std::string_view(element));
  } else if constexpr (std::is_floating_point_v<E>) {
    return engine::number_text::shortest(element);
  } else if constexpr (std::is_arithmetic_v<E> && !std::is_same_v<E, bool>) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof(text), element);
    return std::string(text, result.ptr);
  } else {
    std::ostringstream out;
    out << element;
    return out.str();
  }
}
}  // namespace sequence_detail

class SequenceExtensions {
 public:
  SequenceExtensions() = delete;

  // One pass; the element with the smallest valueConverter(element) among those whose value passes
  // predicateValue (all, when it is empty). Ties keep the earlier element. nullptr when none qualifies.
  template <class Sequence, class Converter,
            class Value = std::invoke_result_t<Converter&, const typename Sequence::value_type&>>
  static const typename Sequence::value_type* FirstByGeneratedValue(
      const Sequence& list, Converter valueConverter, std::function<bool(const Value&)> predicateValue = {}) {
    const typename Sequence::value_type* best = nullptr;
    Value bestValue{};
    for (const auto& element : list) {
      Value value = valueConverter(element);
      if (predicateValue && !predicateValue(value)) continue;
      if (!best || value < bestValue) {
        best = &element;
        bestValue = std::move(value);
      }
    }
    return best;
  }

  // The component (a sequence of T*) nearest to referencePoint by world position; with distance bounds, only
  // those whose squared distance lies in [minDistance^2, maxDistance^2]. nullptr when none qualifies.
  template <class Sequence>
  static auto Nearest(const Sequence& list, const engine::Vec3& referencePoint, float minDistance = 0.0f,
                      float maxDistance = std::numeric_limits<float>::infinity()) -> typename Sequence::value_type {
    auto squaredDistance = [&referencePoint](const auto& component) {
      const engine::Vec3 d = component->transform().position() - referencePoint;
      return d.x * d.x + d.y * d.y + d.z * d.z;
    };
    std::function<bool(const float&)> filter;
    if (minDistance != 0.0f || maxDistance != std::numeric_limits<float>::infinity()) {
      const float low = minDistance * minDistance;
      const float high = maxDistance * maxDistance;
      filter = [low, high](const float& d) { return low <= d && d <= high; };
    }
    const auto* found = FirstByGeneratedValue(list, squaredDistance, filter);
    return found ? *found : nullptr;
  }

  template <class Sequence>
  static auto& RandomElement(Sequence& list) {
    assert(!std::empty(list) && "RandomElement of an empty sequence");
    return list[static_cast<std::size_t>(engine::random::range(0, static_cast<int>(std::size(list))))];
  }

  // Every position i is swapped with a random position of the whole sequence.
  template <class Sequence>
  static void Shuffle(Sequence& list) {
    const int count = static_cast<int>(std::size(list));
    for (int i = 0; i < count; ++i) {
      using std::swap;
      swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(engine::random::range(0, count))]);
    }
  }

  // separator before every element but while the text is still empty; encapsulate (if not empty) around each.
  template <class Sequence>
  static std::string ToOneLineString(const Sequence& list, std::string_view separator = ", ",
                                     std::string_view encapsulate = "\"") {
    std::string text;
    for (const auto& element : list) {
      if (!text.empty()) text += separator;
      text += encapsulate;
      text += sequence_detail::textOf(element);
      text += encapsulate;
    }
    return text;
  }
};

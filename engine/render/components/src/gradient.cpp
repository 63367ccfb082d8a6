/*
 * Samples a colour gradient by interpolating the colour keys and the alpha keys separately,
 * holding the first and last values beyond the ends.
 */
#include "engine/render/components/gradient.hpp"

#include <algorithm>

namespace engine {

namespace {

// Blends the value of the keys around `time`, keys taken in time order (stable: equal times keep their order).
template <class Key, class Value, class Read>
Value sample(const std::vector<Key>& keys, float time, Value none, Read read) {
  if (keys.empty()) return none;
  std::vector<const Key*> sorted;
  sorted.reserve(keys.size());
  for (const Key& key : keys) sorted.push_back(&key);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Key* a, const Key* b) { return a->time < b->time; });
  // The negated test also sends a NaN time to the first key.
  if (!(time > sorted.front()->time)) return read(*sorted.front());
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    const Key& before = *sorted[i - 1];
    const Key& after = *sorted[i];
    if (time > after.time) continue;
    const float span = after.time - before.time;
    // Keys at 0.2 and 0.6 sampled at 0.3 give f = 0.25. Where keys share a time, the first applies
    // at exactly that time and the last just after it, which makes a hard step.
    const float f = span > 0.0f ? (time - before.time) / span : 1.0f;
    return read(before) + (read(after) - read(before)) * f;
  }
  return read(*sorted.back());
}

}  // namespace

Color Gradient::evaluate(float time) const {
  Color rgb = sample(colorKeys_, time, Color::white(), [](const GradientColorKey& key) { return key.color; });
  rgb.a = sample(alphaKeys_, time, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; });
  return rgb;
}

}  // namespace engine

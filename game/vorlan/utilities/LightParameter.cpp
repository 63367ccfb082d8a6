/*
 * Fades the light on the same object along up to three independent lists of values. The start step
 * checks each enabled list, puts the light's own value or the first entry at the beginning and
 * loads the first pair of ends. The frame step writes the blend of that pair, lowers the countdown
 * and loads the next pair once it has run out. Start has to come first, because it finds the light
 * and sets the countdowns and ends that the frame step reads.
 */
#include "game/vorlan/utilities/LightParameter.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/render/components/renderers.hpp"
#include "engine/scene/reflect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "game/type_registration.hpp"

namespace VorlanLibrary::Tools::Lights {
namespace {

// Where a transition stands: 1 at its start, 0 at its end. A time of 0 (or less) stands at the end.
float share(float countdown, float time) { return time > 0.0f ? std::clamp(countdown / time, 0.0f, 1.0f) : 0.0f; }

// A = list[index]; B = the next entry (wrapping); index = B's index.
template <class T>
void advance(const std::vector<T>& list, int& index, T& a, T& b) {
  // The index ends on B, so the next call starts where this one stopped. With three entries and
  // index 2, A is entry 2, B is entry 0 and the index becomes 0. An empty list changes nothing,
  // which also keeps the modulo away from zero.
  if (list.empty()) return;
  const int count = static_cast<int>(list.size());
  // Index and lists are public, so an index beyond a shortened list is pulled back to a valid
  // entry.
  index = std::clamp(index, 0, count - 1);
  a = list[static_cast<std::size_t>(index)];
  index = (index + 1) % count;
  b = list[static_cast<std::size_t>(index)];
}

}  // namespace

// The count is taken before the light's own value is put in front. With selectedIsFirst an empty
// list logs the message for one entry, since the light's own value would be the only one.
bool LightParameter::checkList(std::size_t count, const char* one, const char* none) {
  const std::string prefix = "Lampe (" + sceneObject().name() + ") : ";
  if (selectedIsFirst) {
    if (count == 0) {
      engine::log::error(prefix + one);
      return false;
    }
    return true;
  }
  if (count < 2) {
    engine::log::error(prefix + (count == 1 ? one : none));
    return false;
  }
  return true;
}

void LightParameter::SetColor() { advance(colors, colorIndex, colorA, colorB); }
void LightParameter::SetIntensity() { advance(intensities, intensityIndex, intensityA, intensityB); }
void LightParameter::SetRange() { advance(ranges, rangeIndex, rangeA, rangeB); }

void LightParameter::onStart() {
  lightComponent = getComponent<engine::Light>();
  engine::Light* light = lightComponent.get();
  if (!light) {
    if (modifyColor || modifyIntensity || modifyRange) {
      engine::log::error("Lampe (" + sceneObject().name() + ") : no Light on the object; nothing is cycled");
    }
    modifyColor = modifyIntensity = modifyRange = false;
    return;
  }
  if (modifyColor) {
    colorIndex = 0;
    countTimeColor = timeColor;
    modifyColor = checkList(colors.size(), "Une seule couleur est sélectionnée", "Aucune couleur sélectionnée");
    if (modifyColor) {
      if (selectedIsFirst) {
        // Must happen before SetColor, so that the first transition starts from the light's own
        // colour.
        colors.insert(colors.begin(), light->color);
      } else {
        light->color = colors.front();
      }
      SetColor();
    }
  }
  if (modifyIntensity) {
    countTimeIntensity = timeIntensity;
    modifyIntensity =
        checkList(intensities.size(), "Une seule intensité est sélectionnée", "Aucune intensité sélectionnée");
    if (modifyIntensity) {
      if (selectedIsFirst) {
        intensities.insert(intensities.begin(), light->intensity);
      } else {
        light->intensity = intensities.front();
      }
      SetIntensity();
    }
  }
  if (modifyRange) {
    countTimeRange = timeRange;
    modifyRange = checkList(ranges.size(), "Une seule range est sélectionnée", "Aucune range sélectionnée");
    if (modifyRange) {
      if (selectedIsFirst) {
        ranges.insert(ranges.begin(), light->range);
      } else {
        light->range = ranges.front();
      }
      SetRange();
    }
  }
}

void LightParameter::onUpdate() {
  engine::Light* light = lightComponent.get();
  if (!light) return;
  const float frameTime = engine::Time::frameTime();
  if (modifyColor) {
    // The light is written before the countdown moves. With a time of 1 s and frames of 0.4 s the
    // countdown reads 1, 0.6, 0.2 and -0.2, so the last of these frames shows B exactly and then
    // loads the next pair. The overrun of 0.2 s is dropped. With a time of 0 the list advances one
    // entry per frame.
    light->color = colorB + (colorA - colorB) * share(countTimeColor, timeColor);
    if (countTimeColor > 0.0f) {
      countTimeColor -= frameTime;
    } else {
      SetColor();
      countTimeColor = timeColor;
    }
  }
  if (modifyIntensity) {
    light->intensity = intensityB + (intensityA - intensityB) * share(countTimeIntensity, timeIntensity);
    if (countTimeIntensity > 0.0f) {
      countTimeIntensity -= frameTime;
    } else {
      SetIntensity();
      countTimeIntensity = timeIntensity;
    }
  }
  if (modifyRange) {
    light->range = rangeB + (rangeA - rangeB) * share(countTimeRange, timeRange);
    if (countTimeRange > 0.0f) {
      countTimeRange -= frameTime;
    } else {
      SetRange();
      countTimeRange = timeRange;
    }
  }
}

}  // namespace VorlanLibrary::Tools::Lights

void game::detail::registerLightParameterTypes(engine::TypeRegistry& registry) {
  engine::registerType<VorlanLibrary::Tools::Lights::LightParameter>(
      registry, "VorlanLibrary.Tools.Lights.LightParameter", [](auto& t) {
        using VorlanLibrary::Tools::Lights::LightParameter;
        t.field("selectedIsFirst", &LightParameter::selectedIsFirst);
        t.field("modifyColor", &LightParameter::modifyColor);
        t.field("colors", &LightParameter::colors);
        t.field("timeColor", &LightParameter::timeColor);
        t.field("modifyIntensity", &LightParameter::modifyIntensity);
        t.field("intensities", &LightParameter::intensities);
        t.field("timeIntensity", &LightParameter::timeIntensity);
        t.field("modifyRange", &LightParameter::modifyRange);
        t.field("ranges", &LightParameter::ranges);
        t.field("timeRange", &LightParameter::timeRange);
      });
}

#pragma once
// CanvasHelper: sits on a UI canvas, fits the canvas's "SafeArea" child to the screen's safe area (the part free of
// notches and rounded corners) and tells the game when the screen turns or changes size.
//
// - The screen is the one the host gives the world's UiEventSystem (UiScreen: pixels, origin bottom-left).
// - Fitting: the direct child named "SafeArea", when it has a RectTransform, gets its anchors set to the safe area
//   as fractions of the canvas's pixel rectangle; its offsets are left alone (zero offsets make it cover the safe
//   area exactly). Done before the first frame and on every safe-area change, on every helper.
// - Watching: every frame, only the first helper of the list (creation order; a helper leaves the list only when
//   destroyed, so a disabled first helper holds the watch and nobody watches) compares the screen with the last one
//   recorded: on a phone platform ("android", "ios") an orientation change raises onOrientationChange; a safe-area
//   size change (near-equality, position ignored) re-fits every helper; a width or height change raises
//   onResolutionChange. An orientation change records the size too, so it is not reported again as a resolution
//   change. The recorded screen is process-wide and is first taken by the first helper ever created.
// A Canvas is added when the object has none. Main thread only.
#include <vector>

#include "engine/input/screen.hpp"
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/event.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace VorlanLibrary::Helpers {  // NOLINT(readability-identifier-naming)

class CanvasHelper : public engine::Component {
 public:
  static inline engine::Event<> onOrientationChange;
  static inline engine::Event<> onResolutionChange;

  // Whether the screen was landscape at the last orientation or resolution change (false until one happens).
  static bool isLandscape() { return isLandscape_; }
  // The size of the first helper's own rectangle (canvas units); zero without a helper.
  static engine::Vec2 GetCanvasSize();
  // The size of the safe-area child of the first helper that has one, else GetCanvasSize().
  static engine::Vec2 GetSafeAreaSize();
  // The helpers not yet destroyed, in creation order (enabled or not).
  static std::vector<CanvasHelper*> liveHelpers();
  // Forgets the recorded screen and the helpers list (tests; a fresh process starts this way).
  static void resetStatics();

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

  engine::ui::Canvas* canvas() const { return canvas_.get(); }
  engine::ui::RectTransform* safeAreaTransform() const { return safeAreaTransform_.get(); }

 private:
  void applySafeArea();
  void orientationChanged();
  void safeAreaChanged();
  void resolutionChanged();

  static inline std::vector<engine::Ref<CanvasHelper>> helpers_;
  static inline bool isLandscape_ = false;
  static inline bool screenChangeVarsInitialized_ = false;
  static inline engine::ScreenOrientation lastOrientation_ = engine::ScreenOrientation::Portrait;
  static inline engine::Vec2 lastResolution_{0.0f, 0.0f};
  static inline engine::Vec2 lastSafeArea_{0.0f, 0.0f};

  engine::Ref<engine::ui::Canvas> canvas_;
  engine::Ref<engine::ui::RectTransform> rectTransform_;
  engine::Ref<engine::ui::RectTransform> safeAreaTransform_;
};

}  // namespace VorlanLibrary::Helpers

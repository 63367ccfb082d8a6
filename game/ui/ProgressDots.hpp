#pragma once
// ProgressDots: a row of dots built before the first frame from one template dot (the child named
// "DotInstanciate", destroyed once cloned), of which the first m_iCurrentDot are filled. NextStep fills one more
// and reports the completion once when the last fills; PreviousStep empties one; Reset empties all and clears the
// completion. Every redraw but Reset's calls OnUpdate.
//
// Dot i (from 0) is named "dot_i" and placed at the template's anchored position plus (i - (n - 1) / 2) times
// dotSpacing, so the row is centred on the template's place. dotSpacing is an authored field of this version
// (default 60 x 0): without a layout of their own the clones would all sit on the template's place. A missing
// template is reported with the object's name and builds no dots.
#include <vector>

#include "engine/math/color.hpp"
#include "engine/math/types.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/event.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/image.hpp"

class ProgressDots : public engine::Component {
 public:
  // One dot: its first child carries the fill image, whose object shows while the dot is filled.
  class Dot : public engine::Component {
   public:
    engine::Ref<engine::ui::Image> m_fillImage;
    bool isEnable = false;

    // Activates the dot, finds the fill image and empties the dot.
    void Init();
    void SetColor(const engine::Color& color);
    void EnableFillDot();
    void DisableFillDot();

   private:
    void showFill(bool shown);
  };

  engine::Event<> OnUpdate;
  engine::Event<> OnComplete;
  int numberDot = 5;
  engine::Color dotColor = engine::Color::white();
  // Canvas units between neighbouring dots.
  engine::Vec2 dotSpacing{60.0f, 0.0f};

  engine::Ref<engine::SceneObject> m_goDotInstanciate;
  std::vector<engine::Ref<Dot>> m_listDots;
  int m_iCurrentDot = 0;
  bool m_bIsCompleted = false;

  void onStart() override;
  void Reset();
  void NextStep();
  void PreviousStep();
  int dotCount() const { return static_cast<int>(m_listDots.size()); }

 private:
  void InitDots();
  void UpdateDots();
};

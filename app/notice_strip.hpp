#pragma once
// The strip in which the host says that progress is not being saved (or what was done to the save files): across
// the top of the screen, and taken out of the area the game's UI lays out in while it shows, so it hides nothing of
// the HUD on any screen shape, whatever the length of the text.
#include <string>

#include "engine/render/gl/font.hpp"
#include "engine/ui/rect.hpp"
#include "session.hpp"

namespace app {

struct NoticeStrip {
  std::string text;        // wrapped to the screen's width; empty when there is no notice
  float pixelSize = 0.0f;  // of the text
  engine::ui::Rect band;   // in pixels, y up: the full width at the top of the screen (zero height without a notice)
};

// Breaks `text` at spaces so no line is wider than `width` pixels (a word wider than that stands alone).
std::string wrapText(const engine::render::Font& font, const std::string& text, float size, float width);

// The strip for `notice` on a width x height screen.
NoticeStrip layOutNoticeStrip(const engine::render::Font& font, const std::string& notice, int width, int height);

// Makes the UI lay out below the strip (the screen's safe area less the band) and back on the whole screen once the
// strip is gone. Cheap when nothing changed: the host calls it every frame.
void keepUiClearOfStrip(Session& session, const NoticeStrip& strip, int width, int height);

}  // namespace app

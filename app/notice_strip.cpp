/*
 * Wraps a notice, sizes a band for it at the top of the screen and shrinks the session's safe area
 * to what lies beneath. layOutNoticeStrip only computes; keepUiClearOfStrip applies the result,
 * using the current safe area as its memory of what was applied before.
 */
#include "notice_strip.hpp"

#include <algorithm>

namespace app {

std::string wrapText(const engine::render::Font& font, const std::string& text, float size, float width) {
  std::string wrapped, line, word;
  // Moves the pending word onto the line, or starts a new line when the joined text is too wide.
  // An empty word does nothing, so runs of spaces collapse into one.
  auto flushWord = [&] {
    if (word.empty()) return;
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && font.measure(candidate, size).x > width) {
      wrapped += line + "\n";
      line = word;
    } else {
      line = candidate;
    }
    word.clear();
  };
  for (char c : text) {
    if (c == ' ' || c == '\n') {
      flushWord();
      if (c == '\n') {
        wrapped += line + "\n";
        line.clear();
      }
    } else {
      word += c;
    }
  }
  flushWord();
  return wrapped + line;
}

NoticeStrip layOutNoticeStrip(const engine::render::Font& font, const std::string& notice, int width, int height) {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  NoticeStrip strip;
  strip.band = {0.0f, h, w, 0.0f};
  if (notice.empty()) return strip;
  // Height 1080 gives 18 pixels; below 840 the minimum of 14 takes over.
  strip.pixelSize = std::max(14.0f, h / 60.0f);
  strip.text = wrapText(font, notice, strip.pixelSize, w - 24.0f);
  const float bandHeight = font.measure(strip.text, strip.pixelSize).y + 16.0f;
  strip.band = {0.0f, h - bandHeight, w, bandHeight};
  return strip;
}

void keepUiClearOfStrip(Session& session, const NoticeStrip& strip, int width, int height) {
  engine::Input& screen = session.input();
  const auto w = static_cast<float>(width);
  const engine::ScreenRect current = screen.safeArea();
  if (strip.band.height <= 0.0f) {
    // Back to the whole screen, once.
    const engine::Vec2 size = screen.screenSize();
    if (current.x != 0.0f || current.y != 0.0f || current.width != size.x || current.height != size.y) {
      screen.clearSafeArea();
      session.setScreen(width, height);
    }
    return;
  }
  // With y up, the band's y is its lower edge and so the height left for the UI; a band taller
  // than the screen leaves zero, not a negative height.
  const engine::ScreenRect wanted{0.0f, 0.0f, w, std::max(0.0f, strip.band.y)};
  if (current.x == wanted.x && current.y == wanted.y && current.width == wanted.width &&
      current.height == wanted.height) {
    return;
  }
  screen.setSafeArea(wanted);
  session.setScreen(width, height);
}

}  // namespace app

/*
 * Turns a Text component's settings into a TextRun for the drawer, translating the stored text on
 * each draw unless it is marked literal.
 */
#include "engine/ui/text.hpp"

#include <algorithm>

#include "engine/ui/catalogue.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

void Text::setFontSize(int size) { fontSize_ = std::max(size, 1); }

std::string Text::shownText() const { return literal_ ? text_ : translate(text_); }

void Text::draw(GraphicDrawer& drawer) const {
  const RectTransform* rt = rectTransform();
  // Tests the stored text, not the translated one.
  if (!rt || text_.empty()) return;
  TextRun run;
  run.text = shownText();
  run.font = font_;
  // Repeats the floor of setFontSize(), so a stored size of 0 or less still gives 1.
  run.pixelSize = static_cast<float>(std::max(fontSize_, 1));
  run.color = color();
  run.alignment = alignment_;
  run.outlineWidth = outline_ ? outlineWidth_ : 0.0f;
  run.outlineColor = outlineColor_;
  drawer.addText(run, rt->rect());
}

}  // namespace engine::ui

/*
 * Runs the pause panel and lets keys or a controller move a focus over the buttons of the topmost
 * open panel. update, called once per frame, first settles pausing, resuming or the return from
 * the settings, then finds the buttons, moves or presses the focus and draws the frame around it.
 * The panel and the frame are built on first use and kept through references that are tested
 * before use, so they are built again if their objects are gone.
 */
#include "game/core/KeyboardPlay.hpp"

#include <algorithm>
#include <limits>

#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/application.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/time.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/SettingsPanel.hpp"

namespace {

using engine::Key;
using engine::Vec2;

bool pressed(const engine::Input& input, std::initializer_list<Key> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](Key k) { return input.keyDown(k); });
}

// Walks up to the scene root and keeps overwriting the result, so the outermost canvas wins and a
// nested canvas's own sort order is ignored. Null when no ancestor has a canvas.
const engine::ui::Canvas* rootCanvasOf(const engine::SceneObject& object) {
  const engine::ui::Canvas* found = nullptr;
  for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
    if (const auto* c = t->sceneObject().getComponent<engine::ui::Canvas>()) found = c;
  }
  return found;
}

Vec2 centreOf(const engine::ui::Button& button) {
  const auto* rect = button.sceneObject().getComponent<engine::ui::RectTransform>();
  return rect ? rect->worldRect().center() : Vec2(0.0f);
}

// With a zero size delta the element fills exactly the area between its anchors. Equal anchors, as
// the focus bars use, give it no size until showFrame sets one.
engine::ui::RectTransform& element(engine::World& world, engine::SceneObject& parent, const std::string& name,
                                   Vec2 anchorMin, Vec2 anchorMax) {
  engine::SceneObject& object = world.createObject(name);
  object.transform().setParent(&parent.transform(), false);
  engine::ui::RectTransform& rect = engine::ui::ensureRectTransform(object);
  rect.setAnchors(anchorMin, anchorMax);
  rect.setSizeDelta(Vec2(0.0f));
  rect.setAnchoredPosition(Vec2(0.0f));
  return rect;
}

engine::ui::Text& label(engine::World& world, engine::SceneObject& parent, const std::string& text, int size) {
  engine::ui::RectTransform& rect = element(world, parent, "Label", Vec2(0.0f), Vec2(1.0f));
  auto& t = rect.sceneObject().addComponent<engine::ui::Text>();
  t.setText(text);
  t.setFontSize(size);
  t.setAlignment(engine::ui::TextAnchor::MiddleCenter);
  t.setColor(engine::Color::white());
  // The text lies over its button and would otherwise take the press meant for it.
  t.setRaycastTarget(false);
  return t;
}

}  // namespace

engine::ui::Button* KeyboardPlay::focused() const { return focus_.get(); }

// Returns the usable buttons of the highest canvas only. With canvases of order 5 and 10, meeting
// the 10 empties the list of the 5's buttons, and later buttons of order 5 are passed over.
// Canvases that tie for the highest order share one list.
std::vector<engine::ui::Button*> KeyboardPlay::panelButtons(engine::World& world) const {
  std::vector<engine::ui::Button*> buttons;
  int top = std::numeric_limits<int>::min();
  for (engine::ui::Button* b : world.findObjectsOfType<engine::ui::Button>()) {
    if (!b->interactable() || !b->isActiveAndEnabled()) continue;
    const engine::ui::Canvas* canvas = rootCanvasOf(b->sceneObject());
    // Buttons on a canvas of order 0 never take the focus, so they leave the arrow keys free for
    // steering.
    if (!canvas || !canvas->isActiveAndEnabled() || canvas->sortOrder() == 0) continue;
    if (canvas->sortOrder() > top) {
      top = canvas->sortOrder();
      buttons.clear();
    }
    if (canvas->sortOrder() == top) buttons.push_back(b);
  }
  return buttons;
}

// Needs a focus that is set. Moving right, a button at offset (100, 0) scores 100 and one at (50,
// 40) scores 50 + 2 x 40 = 130, so the first wins. With no button ahead the focus stays; it
// doesn't wrap around.
void KeyboardPlay::moveFocus(const std::vector<engine::ui::Button*>& buttons, Vec2 direction) {
  const Vec2 from = centreOf(*focus_.get());
  engine::ui::Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::infinity();
  for (engine::ui::Button* b : buttons) {
    if (b == focus_.get()) continue;
    const Vec2 offset = centreOf(*b) - from;
    const float along = glm::dot(offset, direction);
    // Drops buttons that lie behind or level with the current one; half a pixel absorbs rounding.
    if (along <= 0.5f) continue;
    // Nearest ahead, straying sideways counts double.
    const float across = std::abs(offset.x * direction.y - offset.y * direction.x);
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (best) focus_ = best;
}

// A null button hides the frame but keeps its objects for the next time.
void KeyboardPlay::showFrame(engine::World& world, const engine::Input& input, engine::ui::Button* button) {
  if (!button) {
    if (engine::SceneObject* f = frame_.get()) f->setActive(false);
    return;
  }
  if (!frame_) {
    engine::SceneObject& root = world.createObject("KeyboardFocus");
    root.addComponent<engine::ui::Canvas>().setSortOrder(kFocusSortOrder);
    frame_ = &root;
    // Entries left from an earlier frame would keep the first four places, and the new bars would
    // never be positioned.
    bars_.clear();
    for (const char* name : {"Top", "Bottom", "Left", "Right"}) {
      engine::ui::RectTransform& bar = element(world, root, name, Vec2(0.0f), Vec2(0.0f));
      auto& image = bar.sceneObject().addComponent<engine::ui::Image>();
      image.setColor(engine::Color{1.0f, 0.9f, 0.2f, 1.0f});
      // Keeps the bars from taking pointer presses.
      image.setRaycastTarget(false);
      bars_.emplace_back(&bar.sceneObject());
    }
  }
  frame_->setActive(true);
  const auto* rect = button->sceneObject().getComponent<engine::ui::RectTransform>();
  if (!rect) return;
  const engine::ui::Rect r = rect->worldRect();
  const auto* canvas = frame_->getComponent<engine::ui::Canvas>();
  const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
  // A screen 1920 high gives bars 8 pixels thick; below 720 the minimum of 3 applies.
  const float thick = std::max(3.0f, input.screenSize().y / 240.0f);
  // The bars sit just outside the button. With a thickness of 8, a button from x 100 to 300 gets a
  // frame from 92 to 308, whose inner edges touch it.
  const float pad = thick;
  // Screen pixels to canvas units, from the canvas's bottom-left corner.
  const Vec2 rects[4][2] = {
      {{r.x - pad, r.y + r.height + pad - thick}, {r.width + 2 * pad, thick}},
      {{r.x - pad, r.y - pad}, {r.width + 2 * pad, thick}},
      {{r.x - pad, r.y - pad}, {thick, r.height + 2 * pad}},
      {{r.x + r.width + pad - thick, r.y - pad}, {thick, r.height + 2 * pad}},
  };
  for (std::size_t i = 0; i < bars_.size() && i < 4; ++i) {
    engine::SceneObject* bar = bars_[i].get();
    auto* t = bar ? bar->getComponent<engine::ui::RectTransform>() : nullptr;
    if (!t) continue;
    // With the pivot at the lower left, the anchored position is the bar's corner, as the table
    // above gives it.
    t->setPivot(Vec2(0.0f));
    t->setAnchoredPosition(rects[i][0] / scale);
    t->setSizeDelta(rects[i][1] / scale);
  }
}

// Sizes the text from the screen height at the time of building; later pauses reuse the panel as
// it is.
void KeyboardPlay::buildPausePanel(engine::World& world, const engine::Input& input) {
  engine::SceneObject& root = world.createObject("PausePanel");
  root.addComponent<engine::ui::Canvas>().setSortOrder(kPauseSortOrder);
  pausePanel_ = &root;
  // The shade takes every press, so nothing under the panel is touched while paused.
  element(world, root, "Shade", Vec2(0.0f), Vec2(1.0f))
      .sceneObject()
      .addComponent<engine::ui::Image>()
      .setColor(engine::Color{0.0f, 0.0f, 0.0f, 0.6f});
  engine::SceneObject& card = element(world, root, "Card", Vec2(0.15f, 0.3f), Vec2(0.85f, 0.7f)).sceneObject();
  card.addComponent<engine::ui::Image>().setColor(engine::Color{0.12f, 0.14f, 0.2f, 0.95f});
  const int size = std::max(14, static_cast<int>(input.screenSize().y / 26.0f));
  label(world, element(world, card, "Title", Vec2(0.0f, 0.78f), Vec2(1.0f, 0.98f)).sceneObject(), "Paused", size);
  // The name is both the scene object's name and what the click handler compares, so renaming an
  // entry needs the same change there. The top is the button's upper anchor; its lower one is 0.2
  // below, which leaves gaps of 0.04 between the buttons.
  struct Entry {
    const char* name;
    const char* text;
    float top;
  };
  const Entry entries[] = {{"Resume", "Resume", 0.74f}, {"Settings", "Settings", 0.5f}, {"Quit", "Quit", 0.26f}};
  for (const Entry& e : entries) {
    engine::SceneObject& object =
        element(world, card, e.name, Vec2(0.12f, e.top - 0.2f), Vec2(0.88f, e.top)).sceneObject();
    object.addComponent<engine::ui::Image>().setColor(engine::Color{0.25f, 0.45f, 0.85f, 1.0f});
    label(world, object, e.text, size);
    auto& button = object.addComponent<engine::ui::Button>();
    const std::string name = e.name;
    // The handler holds this object and the world by reference, so both must outlive the button.
    button.onClick().addListener(&button, [this, name, &world] {
      if (name == "Resume") {
        resume();
      } else if (name == "Settings") {
        openSettings(world);
      } else {
        engine::Application::quit();
      }
    });
  }
}

// Call only while not paused: a second call would save the zero time scale, and resume would then
// leave the game frozen.
void KeyboardPlay::pause(engine::World& world, const engine::Input& input) {
  paused_ = true;
  savedTimeScale_ = engine::Time::timeScale();
  engine::Time::setTimeScale(0.0f);
  if (!pausePanel_) buildPausePanel(world, input);
  pausePanel_->setActive(true);
  focus_ = nullptr;
  engine::log::info("Paused");
}

// Does nothing unless paused, so onDestroy can call it every time without writing back an old time
// scale. It also hides the settings if they were opened from the pause panel.
void KeyboardPlay::resume() {
  if (!paused_) return;
  paused_ = false;
  inSettings_ = false;
  engine::Time::setTimeScale(savedTimeScale_);
  if (engine::SceneObject* p = pausePanel_.get()) p->setActive(false);
  if (engine::SceneObject* s = settingsPanel_.get()) s->setActive(false);
  settingsPanel_ = nullptr;
  focus_ = nullptr;
}

// Without a settings panel in the scene nothing changes and the pause panel stays up. Otherwise
// the game remains paused while the settings replace it.
void KeyboardPlay::openSettings(engine::World& world) {
  SettingsPanel* settings = world.findObjectOfType<SettingsPanel>();
  if (!settings || !settings->panel) return;
  settings->Open();
  settingsPanel_ = settings->panel.get();
  inSettings_ = true;
  if (engine::SceneObject* p = pausePanel_.get()) p->setActive(false);
  focus_ = nullptr;
}

// The pause branches exclude one another, so the key press that pauses can't also resume in the
// same frame. Escape pressed in the settings ends the whole pause instead of going back one panel.
void KeyboardPlay::update(engine::World& world, const engine::Input& input) {
  arrowsTaken_ = false;
  const bool back = pressed(input, {Key::Escape, Key::PadStart});
  if (!paused_ && back) {
    pause(world, input);
  } else if (paused_ && (back || input.keyDown(Key::PadB))) {
    resume();
  } else if (paused_ && inSettings_ && !(settingsPanel_ && settingsPanel_->activeInHierarchy())) {
    // The settings were closed (their Done button): back to the pause panel.
    inSettings_ = false;
    settingsPanel_ = nullptr;
    if (engine::SceneObject* p = pausePanel_.get()) p->setActive(true);
  }

  // Touching or clicking returns to pointer use, which hides the frame unless a key is pressed in
  // the same frame.
  if (input.pointerDown()) keyboardMode_ = false;
  const bool navigation = pressed(input, {Key::Left, Key::Right, Key::Up, Key::Down, Key::PadLeft, Key::PadRight,
                                          Key::PadUp, Key::PadDown, Key::Enter, Key::Space, Key::PadA});
  // Held arrows count because arrowsTaken_ is cleared every frame. Without them, an arrow that
  // moved the focus could start steering on the next frame if the frame isn't showing.
  const bool arrowsHeld =
      input.keyHeld(Key::Left) || input.keyHeld(Key::Right) || input.keyHeld(Key::Up) || input.keyHeld(Key::Down);
  // Looking for the open panel costs a walk over the buttons: only when a key asks for it or the frame shows.
  if (!navigation && !arrowsHeld && !keyboardMode_) {
    if (frame_ && frame_->activeSelf()) showFrame(world, input, nullptr);
    return;
  }
  const std::vector<engine::ui::Button*> buttons = panelButtons(world);
  if (buttons.empty()) {
    focus_ = nullptr;
    showFrame(world, input, nullptr);
    return;
  }
  arrowsTaken_ = true;
  // Keeps the focus while its button is still listed; after a panel closes or another opens above
  // it, the focus starts at the first button found.
  if (!focus_ || std::find(buttons.begin(), buttons.end(), focus_.get()) == buttons.end()) focus_ = buttons.front();
  // The first arrow only shows where the focus is (Enter presses the first button at once: the arena's tap).
  if (!keyboardMode_ && navigation && !pressed(input, {Key::Enter, Key::Space, Key::PadA})) {
    keyboardMode_ = true;
    showFrame(world, input, focus_.get());
    return;
  }
  struct Move {
    Key key;
    Key pad;
    Vec2 direction;
  };
  const Move moves[] = {{Key::Left, Key::PadLeft, {-1.0f, 0.0f}},
                        {Key::Right, Key::PadRight, {1.0f, 0.0f}},
                        {Key::Up, Key::PadUp, {0.0f, 1.0f}},
                        {Key::Down, Key::PadDown, {0.0f, -1.0f}}};
  // Two directions pressed in one frame move the focus twice, the second time from where the first
  // left it.
  for (const Move& m : moves) {
    if (input.keyDown(m.key) || input.keyDown(m.pad)) {
      keyboardMode_ = true;
      moveFocus(buttons, m.direction);
    }
  }
  if (pressed(input, {Key::Enter, Key::Space, Key::PadA})) {
    keyboardMode_ = true;
    if (engine::ui::Button* b = focus_.get()) b->press();
  }
  // Reads the focus again because a press can clear it, as Resume and Settings do; the frame then
  // hides until the next update picks a button.
  showFrame(world, input, keyboardMode_ ? focus_.get() : nullptr);
}

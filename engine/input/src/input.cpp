/*
 * Turns pointer, key, stick and screen events into the per-frame state the game polls. beginFrame
 * clears the previous frame's edges, so it has to run before the frame's events are applied; apply
 * then routes events to handlers that update touches_, keys_, stick_ or the screen size. A pointer
 * pressed while there is no primary one becomes primary until it lifts. Named axes are smoothed
 * lazily: the first axis read takes the frame's step, and beginFrame catches up if nobody asked.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/log/log.hpp"

namespace engine {

void Input::beginFrame(float deltaSeconds) {
  // Last frame's axis step, if nobody read an axis then.
  settleAxes();
  // Released touches stay listed for the rest of their frame so the game can see Ended; they go
  // here.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }
  for (KeyState& k : keys_) k.down = k.up = false;
  primaryDown_ = primaryUp_ = false;
  // While the primary pointer is held the flag survives, and after a lift it lasts through that
  // frame, so the release still counts as a UI one.
  if (!primaryId_) primaryOnUi_ = false;
  deltaSeconds_ = std::max(deltaSeconds, 0.0f);
  axisStepPending_ = true;
}

// Skips Ended entries because an id can be lifted and pressed again in one frame, leaving two
// entries for it. The result points into touches_ and may dangle once the vector grows.
Touch* Input::findHeldTouch(int id) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [id](const Touch& t) { return t.id == id && t.phase != TouchPhase::Ended; });
  return it == touches_.end() ? nullptr : &*it;
}

void Input::onPointerDown(int id, const Vec2& position) {
  if (findHeldTouch(id) != nullptr) {
    // A second press without a release: the host lost an event. Treat it as a move.
    onPointerMove(id, position);
    return;
  }
  touches_.push_back(Touch{.id = id, .position = position, .phase = TouchPhase::Began});
  if (!primaryId_) {
    primaryId_ = id;
    primaryDown_ = true;
    primaryOnUi_ = false;
  }
  if (primaryId_ == id) pointerPosition_ = position;
}

void Input::onPointerMove(int id, const Vec2& position) {
  if (Touch* t = findHeldTouch(id)) {
    t->deltaPosition += position - t->position;
    t->position = position;
    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
  }
  if (primaryId_ == id || !primaryId_) pointerPosition_ = position;
}

void Input::onPointerUp(int id, const Vec2& position) {
  Touch* t = findHeldTouch(id);
  if (t == nullptr) return;
  t->deltaPosition += position - t->position;
  t->position = position;
  t->phase = TouchPhase::Ended;
  if (primaryId_ == id) {
    primaryId_.reset();
    primaryUp_ = true;
    pointerPosition_ = position;
  } else if (!primaryId_) {
    pointerPosition_ = position;
  }
}

void Input::takeQueued(std::vector<InputEvent>& out) {
  out.clear();
  out.swap(queued_);
}

void Input::apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEventKind::PointerDown: onPointerDown(e.id, e.position); break;
    case InputEventKind::PointerMove: onPointerMove(e.id, e.position); break;
    case InputEventKind::PointerUp: onPointerUp(e.id, e.position); break;
    case InputEventKind::KeyDown: onKeyDown(e.key); break;
    case InputEventKind::KeyUp: onKeyUp(e.key); break;
    // Each component is clamped on its own, so a diagonal can be longer than 1.
    case InputEventKind::StickMove: stick_ = glm::clamp(e.position, Vec2(-1.0f), Vec2(1.0f)); break;
    case InputEventKind::Screen: setScreenSize(e.position); break;
    case InputEventKind::FocusLost: releaseAll(); break;
    case InputEventKind::FocusGained: break;
  }
}

void Input::applyQueued() {
  std::vector<InputEvent> events;
  takeQueued(events);
  for (const InputEvent& e : events) apply(e);
}

void Input::markPointerOnUi(int id) {
  // Searched from the back so that the newest press wins when an Ended touch with the same id is
  // still listed.
  for (auto it = touches_.rbegin(); it != touches_.rend(); ++it) {
    if (it->id != id) continue;
    it->onUi = true;
    // The phase marks a press right after applying it, so a primary press is still primary here.
    if (primaryId_ == id) primaryOnUi_ = true;
    return;
  }
}

void Input::onKeyDown(Key key) {
  KeyState& k = keys_[index(key)];
  if (k.held) return;  // auto-repeat
  k.held = true;
  k.down = true;
}

// Leaves the down edge alone, so a tap within one frame reads as both down and up although held is
// false.
void Input::onKeyUp(Key key) {
  KeyState& k = keys_[index(key)];
  if (!k.held) return;
  k.held = false;
  k.up = true;
}

// Collects the held pointers first, then sends them through the normal release path, so the game
// sees Ended touches and up edges as for real lifts. Each lifts at its own position, which adds no
// movement.
void Input::releaseAll() {
  std::vector<std::pair<int, Vec2>> held;
  for (const Touch& t : touches_) {
    if (t.phase != TouchPhase::Ended) held.emplace_back(t.id, t.position);
  }
  for (const auto& [id, position] : held) onPointerUp(id, position);
  for (std::size_t i = 0; i < kKeyCount; ++i) onKeyUp(static_cast<Key>(i));
  stick_ = Vec2(0.0f);
}

const Touch& Input::touch(int index) const {
  assert(index >= 0 && index < touchCount() && "Input::touch index out of range");
  return touches_[static_cast<std::size_t>(index)];
}

// Logs a name only once, so an unknown one polled every frame does not flood the log.
void Input::reportUnknown(std::string_view kind, std::string_view name) const {
  if (reportedNames_.contains(name)) return;
  reportedNames_.emplace(name);
  log::error("input: unknown " + std::string(kind) + " name \"" + std::string(name) +
             "\" (known axes: Horizontal, Vertical; buttons: Jump)");
}

const Input::KeyState* Input::findButton(std::string_view name) const {
  if (name == "Jump") return &keys_[index(Key::Space)];
  reportUnknown("button", name);
  return nullptr;
}

bool Input::buttonDown(std::string_view name) const {
  const KeyState* k = findButton(name);
  return k != nullptr && k->down;
}

bool Input::buttonHeld(std::string_view name) const {
  const KeyState* k = findButton(name);
  return k != nullptr && k->held;
}

bool Input::buttonUp(std::string_view name) const {
  const KeyState* k = findButton(name);
  return k != nullptr && k->up;
}

std::optional<Input::NamedAxis> Input::findAxis(std::string_view name) const {
  if (name == "Horizontal") return NamedAxis::Horizontal;
  if (name == "Vertical") return NamedAxis::Vertical;
  reportUnknown("axis", name);
  return std::nullopt;
}

float Input::axisTarget(NamedAxis axis) const {
  auto held = [this](Key a, Key b) { return keys_[index(a)].held || keys_[index(b)].held; };
  const bool positive = axis == NamedAxis::Horizontal ? held(Key::Right, Key::D) : held(Key::Up, Key::W);
  const bool negative = axis == NamedAxis::Horizontal ? held(Key::Left, Key::A) : held(Key::Down, Key::S);
  // Opposite keys cancel: Right and A together give 1 - 1 = 0.
  return static_cast<float>(positive) - static_cast<float>(negative);
}

// Steps at most once per beginFrame; key changes applied after the first read show in the next
// step.
void Input::settleAxes() const {
  if (!axisStepPending_) return;
  axisStepPending_ = false;
  for (NamedAxis axis : {NamedAxis::Horizontal, NamedAxis::Vertical}) {
    float& value = axisValues_[static_cast<std::size_t>(axis)];
    const float target = axisTarget(axis);
    if (target != 0.0f && value * target < 0.0f) value = 0.0f;  // reversing: snap through zero
    const float rate = target != 0.0f ? kAxisSensitivity : kAxisGravity;
    const float step = rate * deltaSeconds_;
    // Landing on a target within one step prevents overshoot: at 0.97 with target 1 and step 0.05
    // the value becomes 1, not 1.02.
    if (std::abs(target - value) <= step) {
      value = target;
    } else {
      value += target > value ? step : -step;
    }
    value = std::clamp(value, -1.0f, 1.0f);
  }
}

float Input::axis(std::string_view name) const {
  const auto axis = findAxis(name);
  if (!axis) return 0.0f;
  settleAxes();
  return axisValues_[static_cast<std::size_t>(*axis)];
}

// Reads the keys directly, without smoothing and without using up the frame's step.
float Input::axisRaw(std::string_view name) const {
  const auto axis = findAxis(name);
  return axis ? axisTarget(*axis) : 0.0f;
}

void Input::setScreenSize(const Vec2& pixels) { screenSize_ = glm::max(pixels, Vec2(0.0f)); }

ScreenRect Input::safeArea() const {
  return safeArea_.value_or(ScreenRect{.width = screenSize_.x, .height = screenSize_.y});
}

}  // namespace engine

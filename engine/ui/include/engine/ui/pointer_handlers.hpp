#pragma once
// Interfaces a component implements (beside Component) to receive pointer events from the UiEventSystem. An event
// goes to the first object, from the hit graphic's object up through its ancestors, that has an active and enabled
// component implementing the interface; every such component on that object receives it.
//
//   class Knob : public Component, public PointerDownHandler, public DragHandler { ... };
//
// Sequence for one pointer: down; then, once it has moved dragThreshold pixels, begin-drag and drag on every move;
// on release up, click (when released over the object that took the down), end-drag. Begin-drag and end-drag go to
// the object that takes the drag (the first with a DragHandler). A drag that starts on another object than the one
// that took the down sends that object up at once and cancels the click.
#include "engine/ui/pointer_event.hpp"

namespace engine::ui {

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEventData& event) = 0;
};

class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEventData& event) = 0;
};

class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEventData& event) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void onBeginDrag(const PointerEventData& event) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onDrag(const PointerEventData& event) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void onEndDrag(const PointerEventData& event) = 0;
};

}  // namespace engine::ui

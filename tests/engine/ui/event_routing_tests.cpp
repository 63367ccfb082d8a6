/*
 * Sends presses, moves and releases through the UI event system and checks which objects hear of
 * them and in what order. Probes and button listeners write short entries to one shared journal,
 * so a test compares the whole sequence, including events that should be absent. Probes also keep
 * the last event's data, and drag probes the movement of each drag event. Positions are given from
 * the canvas centre and turned into screen pixels by screen(). The journal outlives a single test,
 * so the fixture empties it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/pointer_handlers.hpp"
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// A function-local static, so components and listeners can reach it without being handed a
// reference. It is shared by all tests in the program run.
std::vector<std::string>& journal() {
  static std::vector<std::string> entries;
  return entries;
}

// Receives every pointer event and writes "Name.event" to the journal.
struct Probe : Component, PointerDownHandler, PointerUpHandler, PointerClickHandler {
  void onPointerDown(const PointerEventData& e) override { note("down", e); }
  void onPointerUp(const PointerEventData& e) override { note("up", e); }
  void onPointerClick(const PointerEventData& e) override { note("click", e); }
  void note(const char* what, const PointerEventData& e) {
    journal().push_back(sceneObject().name() + "." + what);
    // Copied, so a test can inspect it after the event has been delivered. After a tap it holds
    // the click, which comes last.
    last = e;
  }
  PointerEventData last;
};

// Adds the drag handlers to a Probe, so it still takes down, up and click. That matters for which
// object owns a press and which owns the drag.
struct DragProbe : Probe, BeginDragHandler, DragHandler, EndDragHandler {
  void onBeginDrag(const PointerEventData& e) override { note("beginDrag", e); }
  void onDrag(const PointerEventData& e) override {
    note("drag", e);
    // Kept for drag events only; the movement reported with beginDrag and endDrag is not recorded.
    deltas.push_back(e.delta);
  }
  void onEndDrag(const PointerEventData& e) override { note("endDrag", e); }
  std::vector<Vec2> deltas;
};

class EventRoutingTest : public UiTest {
 protected:
  // Runs before each test body, because gtest builds a new fixture object for each test.
  EventRoutingTest() { journal().clear(); }

  // An image with a button that writes "Name.click" to the journal.
  Button& makeButton(const std::string& name, Component& parent, Vec2 at = Vec2(0.0f), Vec2 size = Vec2(100.0f)) {
    Image& image = makeImage(name, parent, at, size);
    Button& button = image.sceneObject().addComponent<Button>();
    // The name is captured by copy: the parameter is a reference that may be gone by the time the
    // button is clicked.
    button.onClick().addListener(this, [name] { journal().push_back(name + ".click"); });
    return button;
  }
  using Journal = std::vector<std::string>;
};

// Child positions add up: Front is centred 30 + 30 = 60 from the canvas centre and starts at 10,
// so the tap at 0 misses it. Middle starts at -20, so the tap at -40 misses that too. Four taps
// leave three entries, as the last one hits nothing.
TEST_F(EventRoutingTest, AClickReachesOnlyTheTopmostButton) {
  Canvas& canvas = makeCanvas();
  makeButton("Back", canvas);
  Button& middle = makeButton("Middle", canvas, Vec2(30.0f, 0.0f));
  makeButton("Front", middle, Vec2(30.0f, 0.0f));  // a child draws over its parent

  tap(screen(Vec2(60.0f, 0.0f)));   // under all three
  tap(screen(Vec2(0.0f, 0.0f)));    // under Back and Middle
  tap(screen(Vec2(-40.0f, 0.0f)));  // under Back only
  tap(screen(Vec2(300.0f, 0.0f)));  // under nothing
  EXPECT_EQ(journal(), (Journal{"Front.click", "Middle.click", "Back.click"}));
}

// The icon covers part of the button and is what the tap hits, but it has no click handler, so the
// click goes up to the button on its parent.
TEST_F(EventRoutingTest, AGraphicWithoutHandlersPassesTheEventToItsAncestors) {
  Canvas& canvas = makeCanvas();
  Button& button = makeButton("Play", canvas, Vec2(0.0f), Vec2(200.0f, 80.0f));
  makeImage("Icon", button, Vec2(-60.0f, 0.0f), Vec2(40.0f));
  tap(screen(Vec2(-60.0f, 0.0f)));
  EXPECT_EQ(journal(), (Journal{"Play.click"}));
}

// Front lies exactly over Back. Each of the three ways to take it out of hit testing is undone
// before the next, so each tap tests one cause alone, and each has to reach Back.
TEST_F(EventRoutingTest, DisabledOrInactiveElementsNeitherBlockNorReceive) {
  Canvas& canvas = makeCanvas();
  makeButton("Back", canvas);
  Button& front = makeButton("Front", canvas);
  Image& frontImage = *front.getComponent<Image>();
  const Vec2 centre = screen(Vec2(0.0f));

  frontImage.setEnabled(false);
  tap(centre);
  frontImage.setEnabled(true);
  frontImage.setRaycastTarget(false);
  tap(centre);
  frontImage.setRaycastTarget(true);
  front.sceneObject().setActive(false);
  tap(centre);
  front.sceneObject().setActive(true);
  EXPECT_EQ(journal(), (Journal{"Back.click", "Back.click", "Back.click"}));

  // A live graphic whose button is disabled still covers what lies below it.
  journal().clear();
  // Only the button is off here; its image is still hit. The tap ends there, so neither Front nor
  // Back clicks.
  front.setEnabled(false);
  tap(centre);
  EXPECT_TRUE(journal().empty());
}

// The second tap comes after the upper canvas is disabled, which takes its button out of hit
// testing though the object itself stays active.
TEST_F(EventRoutingTest, HigherSortOrderCanvasesAreOnTop) {
  Canvas& overlay = makeCanvas("Overlay", 10);
  Canvas& hud = makeCanvas("Hud", 0);  // created later, but lower
  makeButton("OverlayButton", overlay);
  makeButton("HudButton", hud);
  tap(screen(Vec2(0.0f)));
  overlay.setEnabled(false);
  tap(screen(Vec2(0.0f)));
  EXPECT_EQ(journal(), (Journal{"OverlayButton.click", "HudButton.click"}));
}

TEST_F(EventRoutingTest, PointerDownUpAndClickArriveInOrder) {
  Canvas& canvas = makeCanvas();
  Probe& probe = makeImage("Probe", canvas).sceneObject().addComponent<Probe>();
  tap(screen(Vec2(10.0f, 10.0f)));
  EXPECT_EQ(journal(), (Journal{"Probe.down", "Probe.up", "Probe.click"}));
  // These are the click's data, the last of the three events. The press object is the one that
  // took the pointer down.
  EXPECT_EQ(probe.last.position, screen(Vec2(10.0f, 10.0f)));
  EXPECT_EQ(probe.last.pressObject.get(), &probe.sceneObject());

  // Released elsewhere: up, but no click.
  journal().clear();
  down(screen(Vec2(0.0f)));
  up(screen(Vec2(400.0f, 0.0f)));
  EXPECT_EQ(journal(), (Journal{"Probe.down", "Probe.up"}));
}

// The first move is 5 pixels and leaves no entry. The second passes the threshold and gives
// beginDrag and drag at once. Pressed and released on the same large image, the pointer still
// clicks, and the click comes before endDrag.
TEST_F(EventRoutingTest, ADragBeginsPastTheThresholdAndEndsOnRelease) {
  Canvas& canvas = makeCanvas();
  DragProbe& probe = makeImage("Knob", canvas, Vec2(0.0f), Vec2(400.0f)).sceneObject().addComponent<DragProbe>();
  const Vec2 start = screen(Vec2(0.0f));
  down(start);
  move(start + Vec2(5.0f, 0.0f));  // under the 10-pixel threshold
  move(start + Vec2(20.0f, 0.0f));
  move(start + Vec2(20.0f, 30.0f));
  up(start + Vec2(20.0f, 30.0f));
  EXPECT_EQ(journal(), (Journal{"Knob.down", "Knob.beginDrag", "Knob.drag", "Knob.drag", "Knob.up", "Knob.click",
                                "Knob.endDrag"}));
  // A delta is measured from the previous move, not from the press: 20 - 5 = 15 in the first drag
  // event, so the 5 pixels below the threshold are not caught up.
  EXPECT_EQ(probe.deltas, (std::vector<Vec2>{{15.0f, 0.0f}, {0.0f, 30.0f}}));
  EXPECT_EQ(probe.last.pressPosition, start);
  EXPECT_FALSE(events->isPointerDown(0));
}

// The row takes the press but can't be dragged, so the drag goes to the list above it. The row
// gets its up as soon as the list begins to drag, not at the release, and no click follows. The
// list never gets a down, as the row handled it.
TEST_F(EventRoutingTest, ADragTakenByAnAncestorCancelsTheClick) {
  Canvas& canvas = makeCanvas();
  RectTransform& list = *makeImage("List", canvas, Vec2(0.0f), Vec2(600.0f)).rectTransform();
  list.sceneObject().addComponent<DragProbe>();
  makeImage("Row", list).sceneObject().addComponent<Probe>();
  const Vec2 start = screen(Vec2(0.0f));
  down(start);
  move(start + Vec2(0.0f, 50.0f));
  up(start + Vec2(0.0f, 50.0f));
  EXPECT_EQ(journal(), (Journal{"Row.down", "List.beginDrag", "Row.up", "List.drag", "List.endDrag"}));
}

// The object is deactivated between press and release, so the release at the same spot gives
// neither up nor click.
TEST_F(EventRoutingTest, AnElementDeactivatedWhilePressedGetsNoMoreEvents) {
  Canvas& canvas = makeCanvas();
  Probe& probe = makeImage("Probe", canvas).sceneObject().addComponent<Probe>();
  down(screen(Vec2(0.0f)));
  probe.sceneObject().setActive(false);
  up(screen(Vec2(0.0f)));
  EXPECT_EQ(journal(), (Journal{"Probe.down"}));
}

// Both pointers are down together and are released in the opposite order. Each release has to
// match its own press; with a single shared press the first one, Left's, would be lost. The clicks
// follow the order of release.
TEST_F(EventRoutingTest, PointersAreTrackedApart) {
  Canvas& canvas = makeCanvas();
  makeButton("Left", canvas, Vec2(-200.0f, 0.0f));
  makeButton("Right", canvas, Vec2(200.0f, 0.0f));
  down(screen(Vec2(-200.0f, 0.0f)), 1);
  down(screen(Vec2(200.0f, 0.0f)), 2);
  up(screen(Vec2(200.0f, 0.0f)), 2);
  up(screen(Vec2(-200.0f, 0.0f)), 1);
  EXPECT_EQ(journal(), (Journal{"Right.click", "Left.click"}));
}

// The button reaches 50 units from its centre, so 49 is inside and 51 is outside. The decoration
// is drawn at 300 but isn't a raycast target, so the pointer doesn't count as over the UI there.
TEST_F(EventRoutingTest, PointerOverUiMeansOverARaycastTarget) {
  Canvas& canvas = makeCanvas();
  makeImage("Button", canvas, Vec2(0.0f), Vec2(100.0f));
  makeImage("Decoration", canvas, Vec2(300.0f, 0.0f)).setRaycastTarget(false);
  EXPECT_TRUE(events->isPointerOverUi(screen(Vec2(49.0f, -49.0f))));
  EXPECT_FALSE(events->isPointerOverUi(screen(Vec2(51.0f, 0.0f))));
  EXPECT_FALSE(events->isPointerOverUi(screen(Vec2(300.0f, 0.0f))));
}

}  // namespace

/*
 * Checks how a RectTransform turns anchors, pivot, anchored position and size delta into a local
 * position and a rectangle, and how it reacts when its parent or its Transform changes. Most cases
 * hang elements under one 400 x 200 parent without a canvas, so the expected numbers follow from
 * that rectangle alone. The anchored values are the lasting ones: resizing or changing the parent
 * recomputes the local position from them, while a move made through the Transform is taken over
 * into them.
 */
#include <gtest/gtest.h>

#include "ui_fixture.hpp"

using namespace uitest;

namespace {

void expectVec(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Compares the lower-left corner and the size, so a failure shows which of the two is off.
void expectRect(const Rect& actual, const Rect& expected, const char* what) {
  expectVec(actual.min(), expected.min(), what);
  expectVec(actual.size(), expected.size(), what);
}

class RectTransformTest : public UiTest {
 protected:
  // A free-standing 400 x 200 parent (no canvas): its rect is (-200, -100, 400, 200).
  RectTransformTest() : parentObject(world.createObject("Parent")), parent(ensureRectTransform(parentObject)) {
    parent.setSizeDelta(Vec2(400.0f, 200.0f));
  }
  // Must stay declared before parent: members are initialised in declaration order, and parent is
  // made from this object.
  SceneObject& parentObject;
  RectTransform& parent;
};

// The first five vectors are the settings; localPosition and rect are the expected results. The
// rectangle is relative to the element's own pivot, so its minimum is minus the pivot times the
// size.
struct LayoutCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vec2 localPosition;
  Rect rect;
};

TEST_F(RectTransformTest, LayoutFollowsAnchorsPivotAndSizeDelta) {
  // The size is the anchor span times the parent's size, plus the size delta. The local position
  // is the point between the anchors picked by the pivot, plus the anchored position. In the last
  // case the span is 0.5 x 400 = 200 by 0.5 x 200 = 100; pivot (0, 1) picks x = -200 + 0.25 x 400
  // = -100 and y = 100.
  const LayoutCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {10, 20}, {-50, -25, 100, 50}},
      {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50}, {-195, -95}, {0, 0, 100, 50}},
      {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}, {190, 90}, {-80, -40, 80, 40}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {0, 0}, {-190, -90, 380, 180}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 30}, {0, -90}, {-200, 0, 400, 30}},
      {"partial stretch, pivot upper left",
       {0.25f, 0.5f},
       {0.75f, 1},
       {0, 1},
       {0, 0},
       {0, 0},
       {-100, 100},
       {0, -100, 200, 100}},
  };
  for (const LayoutCase& c : cases) {
    SceneObject& object = world.createObject(c.name);
    object.transform().setParent(&parent.transform(), false);
    // Set before the RectTransform exists, to show that layout writes x and y but leaves z alone.
    object.transform().setLocalPosition(Vec3(0.0f, 0.0f, 7.0f));
    RectTransform& rt = ensureRectTransform(object);
    rt.setAnchors(c.anchorMin, c.anchorMax);
    rt.setPivot(c.pivot);
    rt.setSizeDelta(c.sizeDelta);
    rt.setAnchoredPosition(c.anchoredPosition);
    expectVec(Vec2(object.transform().localPosition()), c.localPosition, c.name);
    EXPECT_FLOAT_EQ(object.transform().localPosition().z, 7.0f) << c.name << ": z is the Transform's own";
    expectRect(rt.rect(), c.rect, c.name);
    expectVec(rt.anchoredPosition(), c.anchoredPosition, c.name);
  }
}

TEST_F(RectTransformTest, NestedElementsComposeIntoWorldCorners) {
  parentObject.transform().setLocalPosition(Vec3(300.0f, 400.0f, 0.0f));
  RectTransform& child = makeRect("Child", parent);
  child.setAnchors(Vec2(0.0f), Vec2(1.0f));
  child.setSizeDelta(Vec2(-20.0f));
  RectTransform& grandchild = makeRect("Grandchild", child, Vec2(0.0f), Vec2(50.0f));
  grandchild.setAnchors(Vec2(1.0f), Vec2(1.0f));
  grandchild.setPivot(Vec2(1.0f));

  // The child spans (-190, -90)..(190, 90); the grandchild hangs from its upper-right corner.
  expectVec(Vec2(grandchild.transform().position()), {490.0f, 490.0f}, "pivot in the world");
  const auto corners = grandchild.worldCorners();
  expectVec(Vec2(corners[0]), {440.0f, 440.0f}, "lower left");
  expectVec(Vec2(corners[1]), {440.0f, 490.0f}, "upper left");
  expectVec(Vec2(corners[2]), {490.0f, 490.0f}, "upper right");
  expectVec(Vec2(corners[3]), {490.0f, 440.0f}, "lower right");

  // Scale and rotation come from the Transform.
  child.transform().setLocalScale(Vec3(2.0f, 2.0f, 1.0f));
  // The child scales about its centred pivot at (300, 400), so its upper-right corner moves to
  // (680, 580). The 50-unit grandchild becomes 100 wide and still ends at that corner.
  expectRect(grandchild.worldRect(), {300.0f + 380.0f - 100.0f, 400.0f + 180.0f - 100.0f, 100.0f, 100.0f},
             "scaled by the child");
}

TEST_F(RectTransformTest, ResizingTheParentKeepsChildrenOnTheirAnchors) {
  RectTransform& stretched = makeRect("Stretched", parent);
  stretched.setAnchors(Vec2(0.0f), Vec2(1.0f));
  stretched.setSizeDelta(Vec2(-20.0f));
  RectTransform& corner = makeRect("Corner", parent, Vec2(-10.0f, -10.0f), Vec2(30.0f));
  corner.setAnchors(Vec2(1.0f), Vec2(1.0f));

  parent.setSizeDelta(Vec2(600.0f, 300.0f));
  expectRect(stretched.rect(), {-290.0f, -140.0f, 580.0f, 280.0f}, "stretched child grows with the parent");
  // The corner of the 600 x 300 parent is at (300, 150), and the anchored position takes 10 off
  // each axis.
  expectVec(Vec2(corner.transform().localPosition()), {290.0f, 140.0f}, "corner child follows its corner");
  expectVec(corner.anchoredPosition(), {-10.0f, -10.0f}, "anchored position unchanged");

  parent.setPivot(Vec2(0.0f));  // the parent's rectangle now starts at its origin
  // With the pivot at the lower left the same corner is at (600, 300), so the child's local
  // position changes although its own settings do not.
  expectVec(Vec2(corner.transform().localPosition()), {590.0f, 290.0f}, "after the parent's pivot moved");
}

TEST_F(RectTransformTest, MovesThroughTheTransformBecomeTheAnchoredPosition) {
  RectTransform& rt = makeRect("Moved", parent, Vec2(10.0f, 10.0f));
  Vec3 p = rt.transform().localPosition();
  // Writes to the Transform directly, past the RectTransform. The anchored position must pick up
  // the difference, or the next layout pass would put the element back at (10, 10).
  rt.transform().setLocalPosition(p + Vec3(7.0f, -3.0f, 0.0f));
  expectVec(rt.anchoredPosition(), {17.0f, 7.0f}, "read back");
  parent.layoutSubtree();
  expectVec(Vec2(rt.transform().localPosition()), {17.0f, 7.0f}, "a layout pass keeps the move");
  parent.setSizeDelta(Vec2(200.0f, 200.0f));
  expectVec(rt.anchoredPosition(), {17.0f, 7.0f}, "and a resize too");
}

TEST_F(RectTransformTest, ReparentingLaysTheElementOutUnderItsNewParent) {
  SceneObject& otherObject = world.createObject("Other");
  RectTransform& other = ensureRectTransform(otherObject);
  other.setSizeDelta(Vec2(100.0f, 100.0f));
  RectTransform& rt = makeRect("Wanderer", parent, Vec2(5.0f, 5.0f), Vec2(10.0f));
  rt.setAnchors(Vec2(0.0f), Vec2(0.0f));
  expectVec(Vec2(rt.transform().localPosition()), {-195.0f, -95.0f}, "under the first parent");

  rt.transform().setParent(&other.transform(), false);
  // The new parent's layout pass recomputes the place from the kept anchored position: the
  // 100-unit square starts at -50, and -50 + 5 = -45.
  other.layoutSubtree();
  expectVec(Vec2(rt.transform().localPosition()), {-45.0f, -45.0f}, "under the second parent");
  expectVec(rt.anchoredPosition(), {5.0f, 5.0f}, "anchored position kept");
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsAccountsForTheAnchorSpan) {
  RectTransform& rt = makeRect("Half", parent);
  rt.setAnchors(Vec2(0.0f, 0.0f), Vec2(0.5f, 1.0f));
  rt.setSizeWithCurrentAnchors(Axis::Horizontal, 150.0f);
  rt.setSizeWithCurrentAnchors(Axis::Vertical, 40.0f);
  // The anchors span 200 x 200 units of the parent, so the size delta is what is missing from
  // that: 150 - 200 = -50 and 40 - 200 = -160.
  expectVec(rt.sizeDelta(), {-50.0f, -160.0f}, "size delta");
  expectVec(rt.size(), {150.0f, 40.0f}, "size");
}

TEST_F(RectTransformTest, StartsWithCentredAnchorsAndAHundredUnitSquare) {
  RectTransform& rt = ensureRectTransform(world.createObject("Fresh"));
  expectVec(rt.anchorMin(), {0.5f, 0.5f}, "anchorMin");
  expectVec(rt.anchorMax(), {0.5f, 0.5f}, "anchorMax");
  expectVec(rt.pivot(), {0.5f, 0.5f}, "pivot");
  expectVec(rt.sizeDelta(), {100.0f, 100.0f}, "sizeDelta");
  expectVec(rt.anchoredPosition(), {0.0f, 0.0f}, "anchoredPosition");
}

}  // namespace

#pragma once
// TextAnchor: where a text sits inside its rectangle, row by row from the top left.
namespace engine::ui {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// 0 left, 1 centre, 2 right.
inline int horizontalIndex(TextAnchor anchor) { return static_cast<int>(anchor) % 3; }
// 0 upper, 1 middle, 2 lower.
inline int verticalIndex(TextAnchor anchor) { return static_cast<int>(anchor) / 3; }

}  // namespace engine::ui

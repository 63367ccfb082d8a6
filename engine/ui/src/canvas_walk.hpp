#pragma once
// Walking a canvas's tree in drawing order; shared by the renderer and the event system.
#include <optional>
#include <vector>

#include "engine/scene/world.hpp"
#include "engine/ui/rect.hpp"

namespace engine::ui {

class Canvas;
class Graphic;

struct CanvasGraphic {
  Graphic* graphic;          // valid during the call that collected it
  std::optional<Rect> clip;  // screen pixels
};

// The world's active root canvases in drawing order, each refreshed and laid out.
std::vector<Canvas*> layOutCanvases(World& world);
// The enabled graphics on active objects of the canvas's tree, parents before children, siblings in order.
void collectGraphics(const Canvas& canvas, std::vector<CanvasGraphic>& out);

}  // namespace engine::ui

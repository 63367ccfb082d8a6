#pragma once
// DrawList: what the UI draws in one frame, for the GL renderer. Commands run in order: triangle runs (vertices in
// screen pixels, y up, origin bottom-left, with a texture name, a material name and a clip rectangle) and text
// runs (a string laid out by the renderer inside a screen rectangle). Consecutive triangles with the same state
// share one command.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/ui/material_properties.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text_anchor.hpp"
#include "engine/ui/ui_mesh.hpp"

namespace engine::ui {

struct DrawState {
  std::string texture;       // empty: plain white
  std::string material;      // empty: the default UI material
  std::optional<Rect> clip;  // screen pixels; none: unclipped
  // The graphic's own material values (graphic.hpp); compared by identity, so only runs of one graphic (or of
  // graphics without values) merge.
  std::shared_ptr<const MaterialProperties> materialProperties;
  friend bool operator==(const DrawState&, const DrawState&) = default;
};

struct TextRun {
  std::string text;  // UTF-8, lines split at '\n'
  std::string font;  // empty: the default font
  Rect rect;         // screen pixels: the bounds of the label's rectangle
  float pixelSize = 32.0f;
  Color color = Color::white();
  TextAnchor alignment = TextAnchor::UpperLeft;
  float outlineWidth = 0.0f;  // pixels; 0: no outline
  Color outlineColor = Color::black();
  std::optional<Rect> clip;
};

enum class DrawKind { Triangles, Text };

struct DrawCommand {
  DrawKind kind = DrawKind::Triangles;
  DrawState state;               // triangles
  std::uint32_t firstIndex = 0;  // triangles: into indices()
  std::uint32_t indexCount = 0;  // triangles
  std::uint32_t textRun = 0;     // text: into textRuns()
};

class DrawList {
 public:
  // Appends triangles already in screen pixels; indices refer to `vertices` and are rebased.
  void addTriangles(const std::vector<UiVertex>& vertices, const std::vector<std::uint32_t>& indices,
                    const DrawState& state);
  void addText(TextRun run);
  void clear();

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  const std::vector<TextRun>& textRuns() const { return textRuns_; }
  bool empty() const { return commands_.empty(); }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<DrawCommand> commands_;
  std::vector<TextRun> textRuns_;
};

}  // namespace engine::ui

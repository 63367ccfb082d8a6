/*
 * Collects UI geometry and text runs into shared buffers, with a command list that keeps the order
 * in which they were added. Triangles that follow triangles with an equal state extend the last
 * command, so a text run or a state change starts a new one.
 */
#include "engine/ui/draw_list.hpp"

namespace engine::ui {

void DrawList::addTriangles(const std::vector<UiVertex>& vertices, const std::vector<std::uint32_t>& indices,
                            const DrawState& state) {
  if (indices.empty()) return;
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  const auto first = static_cast<std::uint32_t>(indices_.size());
  // Indices arrive counted from the caller's first vertex: with 4 vertices already stored, 0, 1, 2
  // become 4, 5, 6.
  for (std::uint32_t i : indices) indices_.push_back(base + i);
  const auto count = static_cast<std::uint32_t>(indices.size());
  if (!commands_.empty()) {
    DrawCommand& last = commands_.back();
    if (last.kind == DrawKind::Triangles && last.state == state && last.firstIndex + last.indexCount == first) {
      last.indexCount += count;
      return;
    }
  }
  commands_.push_back(
      DrawCommand{.kind = DrawKind::Triangles, .state = state, .firstIndex = first, .indexCount = count});
}

void DrawList::addText(TextRun run) {
  // The size before the push is the index the new run will get, so the command must be built
  // first, while `run` still holds its clip.
  commands_.push_back(DrawCommand{.kind = DrawKind::Text,
                                  .state = DrawState{.clip = run.clip},
                                  .textRun = static_cast<std::uint32_t>(textRuns_.size())});
  textRuns_.push_back(std::move(run));
}

void DrawList::clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  textRuns_.clear();
}

}  // namespace engine::ui

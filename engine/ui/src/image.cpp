#include "engine/ui/image.hpp"

#include <algorithm>

#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

void Image::setFillMethod(FillMethod method) {
  if (method == fillMethod_) return;
  fillMethod_ = method;
  fillOrigin_ = 0;
}

// std::clamp lets NaN through (both comparisons are false), as the contract wants.
void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::buildMesh(UiMesh& mesh) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  if (type_ == ImageType::Filled) {
    appendFill(
        mesh, r, sprite_.uv, color(),
        FillSettings{.method = fillMethod_, .origin = fillOrigin_, .amount = fillAmount_, .clockwise = fillClockwise_});
  } else {
    mesh.addQuad(r, sprite_.uv, color());
  }
}

void Image::draw(GraphicDrawer& drawer) const {
  // Reused between draws: the runtime draws on one thread, and the drawer copies what it is given.
  static UiMesh mesh;
  mesh.clear();
  buildMesh(mesh);
  if (!mesh.indices.empty()) drawer.addMesh(mesh, sprite_.texture, material());
}

void Image::onCreate() {
  Graphic::onCreate();
  setFillAmount(fillAmount_);  // authored values obey the setter's range too
}

}  // namespace engine::ui

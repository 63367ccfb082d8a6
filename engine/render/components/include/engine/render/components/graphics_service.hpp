#pragma once
// Submits the world's cameras, lights and renderers to the GL renderer in the frame's render phase, then the
// UI draw lists handed to it. Without a renderer (headless) it only keeps the registry.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/font.hpp"
#include "engine/render/gl/renderer.hpp"
#include "engine/scene/world.hpp"

namespace engine {

class Camera;
class MeshRenderer;
class SkinnedMeshRenderer;
class LineRenderer;
class SpriteRenderer;
class Light;
struct MeshShape;

class GraphicsService : public FrameService {
 public:
  GraphicsService();
  ~GraphicsService() override;
  // The service of that world, or nullptr. Owned by the world (world.service<GraphicsService>(), made on first
  // use); the graphics components register with the service of their own world.
  static GraphicsService* of(const World& world) { return world.findService<GraphicsService>(); }

  // The renderer and the output it draws into; null renderer: nothing is drawn.
  void setRenderer(render::Renderer* renderer, int width, int height, unsigned framebuffer = 0);
  render::Renderer* renderer() const { return renderer_; }
  void setOutputSize(int width, int height);
  // Called in the render phase after the 3D submissions, for the UI (and overlays).
  void setOverlaySubmitter(std::function<void(render::Renderer&, int width, int height)> submit);
  void setEnvironment(const render::Environment& environment) { environment_ = environment; }

  void render() override;

  // The UI pass: every canvas of the world is drawn over the 3D view, text with this font.
  void setFont(const render::Font* font) { font_ = font; }
  // A texture the UI and sprites can name. Names not registered are looked up once as content/sprites/<name>.png;
  // "circle", "rounded" and "dot" are generated.
  void registerTexture(const std::string& name, render::TextureHandle texture) { textures_[name] = texture; }
  render::TextureHandle textureNamed(const std::string& name);

  // Registry (components call these). Adding and removing take constant time (amortised), so a crowd leaves in
  // linear time; the lists keep registration order, which breaks ties in the draw order (camera depth, sprites).
  void add(Camera* c);
  void remove(Camera* c);
  void add(MeshRenderer* r);
  void remove(MeshRenderer* r);
  void add(LineRenderer* l);
  void remove(LineRenderer* l);
  void add(SpriteRenderer* s);
  void remove(SpriteRenderer* s);
  void add(Light* l);
  void remove(Light* l);
  std::size_t cameraCount() const { return cameras_.size(); }
  std::size_t meshCount() const { return meshes_.size(); }

  // Round shapes come in a few detail levels: level 0 has the most segments around, each next one fewer; each
  // renderer is drawn at the coarsest level that looks the same at its size on screen.
  static constexpr int kDetailLevels = 5;

 private:
  // Registered components in registration order. A removal leaves a hole (the component's graphicsSlot_ says
  // where it is), closed by a compaction before the list is walked or once holes are half of it.
  template <class T>
  class Registry {
   public:
    void add(T* item) {
      if (item->graphicsSlot_ >= 0) return;
      item->graphicsSlot_ = static_cast<int>(items_.size());
      items_.push_back(item);
    }
    void remove(T* item) {
      if (item->graphicsSlot_ < 0) return;
      items_[static_cast<std::size_t>(item->graphicsSlot_)] = nullptr;
      item->graphicsSlot_ = -1;
      ++holes_;
      if (holes_ * 2 > items_.size()) compact();
    }
    // The live items, in order.
    const std::vector<T*>& items() {
      compact();
      return items_;
    }
    std::size_t size() const { return items_.size() - holes_; }

   private:
    void compact() {
      if (holes_ == 0) return;
      std::size_t kept = 0;
      for (T* item : items_) {
        if (!item) continue;
        item->graphicsSlot_ = static_cast<int>(kept);
        items_[kept++] = item;
      }
      items_.resize(kept);
      holes_ = 0;
    }
    std::vector<T*> items_;
    std::size_t holes_ = 0;
  };

  // The mesh a shape is drawn with, and the scale that gives it the shape's size.
  struct ShapeMesh {
    render::MeshHandle mesh;
    Vec3 scale{1.0f};
  };
  ShapeMesh meshFor(const MeshShape& shape, int detail = 0);
  static Vec3 shapeScale(const MeshShape& shape);
  // What the frame's cameras make of a size: enough to tell how many pixels a round shape spans.
  struct DetailView {
    Vec3 position{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    float pixelsPerMetre = 0.0f;  // at one metre along forward (perspective), or anywhere (orthographic)
    bool orthographic = false;
    float nearPlane = 0.3f;
  };
  // The level for a shape drawn with that matrix (shape scale included): the coarsest whose silhouette stays within
  // a fraction of a pixel of a true circle in every camera.
  int detailFor(const MeshShape& shape, const Mat4& world) const;
  void submitSkinParts(render::Renderer& renderer, SkinnedMeshRenderer& skin, const Mat4& world);
  void submitUi(render::Renderer& renderer);

  render::Renderer* renderer_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  unsigned framebuffer_ = 0;
  std::uint64_t epoch_ = 0;  // changes with the renderer: what was resolved for another one is made again
  render::Environment environment_;
  std::function<void(render::Renderer&, int, int)> overlay_;
  Registry<Camera> cameras_;
  Registry<MeshRenderer> meshes_;
  Registry<LineRenderer> lines_;
  Registry<SpriteRenderer> sprites_;
  Registry<Light> lights_;
  std::vector<DetailView> detailViews_;      // this frame's cameras
  std::set<std::string> unknownPrimitives_;  // reported once each
  struct MeshKey {
    int primitive;
    int detail;
    std::array<std::int32_t, 3> size;  // tenths of a millimetre, zero for the unit meshes scaled by the world matrix
    bool operator==(const MeshKey&) const = default;
  };
  struct MeshKeyHash {
    std::size_t operator()(const MeshKey& k) const noexcept;
  };
  std::unordered_map<MeshKey, render::MeshHandle, MeshKeyHash> meshCache_;
  std::map<std::string, render::TextureHandle> textures_;
  std::map<std::string, render::Material> uiMaterials_;
  const render::Font* font_ = nullptr;
};

}  // namespace engine

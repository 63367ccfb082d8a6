#pragma once
// Submits the world's cameras, lights and renderers to the GL renderer in the frame's render phase, then the
// UI draw lists handed to it. Without a renderer (headless) it only keeps the registry.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/gl/font.hpp"
#include "engine/render/gl/renderer.hpp"
#include "engine/scene/world.hpp"

namespace engine {

class Camera;
class MeshRenderer;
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

  // Registry (components call these).
  void add(Camera* c) { cameras_.push_back(c); }
  void remove(Camera* c) { std::erase(cameras_, c); }
  void add(MeshRenderer* r) { meshes_.push_back(r); }
  void remove(MeshRenderer* r) { std::erase(meshes_, r); }
  void add(LineRenderer* l) { lines_.push_back(l); }
  void remove(LineRenderer* l) { std::erase(lines_, l); }
  void add(SpriteRenderer* s) { sprites_.push_back(s); }
  void remove(SpriteRenderer* s) { std::erase(sprites_, s); }
  void add(Light* l) { lights_.push_back(l); }
  void remove(Light* l) { std::erase(lights_, l); }
  std::size_t cameraCount() const { return cameras_.size(); }

 private:
  render::MeshHandle meshFor(const MeshShape& shape);
  void submitUi(render::Renderer& renderer);

  render::Renderer* renderer_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  unsigned framebuffer_ = 0;
  render::Environment environment_;
  std::function<void(render::Renderer&, int, int)> overlay_;
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<LineRenderer*> lines_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<Light*> lights_;
  std::map<std::string, render::MeshHandle> meshCache_;
  std::map<std::string, render::TextureHandle> textures_;
  std::map<std::string, render::Material> uiMaterials_;
  const render::Font* font_ = nullptr;
};

}  // namespace engine

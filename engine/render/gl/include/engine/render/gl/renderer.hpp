#pragma once
// The GL 3.3 renderer. Owns GPU resources (meshes, textures) reached through handles, and draws one
// frame from what is submitted between beginFrame and endFrame:
//   beginFrame(size) -> cameras, lights, mesh / instanced / line / sprite / particle draws, UI lists
//   -> endFrame() draws: shadow map, then per camera (by depth) opaque, then transparent back to
//   front, then UI lists in submission order over the whole frame, then the stats overlay.
// Each pass (shadow map, every camera) draws only the mesh instances and lines whose world box reaches its view.
// Transparent mesh batches are drawn farthest batch first (by their farthest instance), each batch's instances back
// to front; sprites by sorting order, then back to front.
// Submissions are copied (materials cheaply, see Material), so nothing needs to outlive the call.
// Mesh draws with the same mesh, material identity and shadow flags are drawn instanced together:
// the draw-call count depends on the number of distinct pairs, not on the number of objects.
// Needs a current GL 3.3 core context on the calling thread for its whole life.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/camera.hpp"
#include "engine/render/gl/font.hpp"
#include "engine/render/gl/frame_stats.hpp"
#include "engine/render/gl/handles.hpp"
#include "engine/render/gl/lights.hpp"
#include "engine/render/gl/line.hpp"
#include "engine/render/gl/material.hpp"
#include "engine/render/gl/mesh_data.hpp"
#include "engine/render/gl/particles.hpp"
#include "engine/render/gl/sprite.hpp"
#include "engine/render/gl/texture_data.hpp"
#include "engine/render/gl/ui_draw_list.hpp"

namespace engine::render {

// What the caller asks for; a value left out is chosen for the GL implementation: 4 samples and a 2048 shadow map
// on graphics hardware, none and 1024 on a software rasteriser (llvmpipe, softpipe), where filling pixels is
// nearly the whole frame; there the shadow edge filter then takes 4 taps instead of 9.
struct RendererSettings {
  std::optional<int> msaaSamples;    // 0 or 1: no multisampling (clamped to what the driver offers)
  std::optional<int> shadowMapSize;  // texels per side, clamped to 256..8192
  // Depth of the opaque world first, then shading only where it is the nearest surface: each pixel is shaded about
  // once. Pays where shading dominates (a software rasteriser); a GPU that hides surfaces itself gains little.
  std::optional<bool> depthPrepass;
};

struct ResolvedRendererSettings {
  int msaaSamples = 4;
  int shadowMapSize = 2048;
  bool softwareRasteriser = false;
  bool lightShadowFilter = false;
  bool depthPrepass = false;
};

// By the GL_RENDERER string.
bool isSoftwareRasteriser(std::string_view rendererName);
ResolvedRendererSettings resolveRendererSettings(const RendererSettings& settings, std::string_view rendererName);

struct TextureSettings {
  bool linearFilter = true;
  bool mipmaps = true;
  bool repeat = false;  // clamp to edge otherwise
};

struct DrawFlags {
  bool castShadows = true;
  bool receiveShadows = true;
};

// The final image, rows bottom-up as GL stores them.
struct FrameCapture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // Pixel (x, y) with y up; {0,0,0,0} outside.
  std::array<std::uint8_t, 4> at(int x, int y) const;
};

class Renderer {
 public:
  // Compiles the built-in shaders. Null (with error filled and logged) when that fails.
  static std::unique_ptr<Renderer> create(const RendererSettings& settings = {}, std::string* error = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Resources. Destroying a handle that is already gone is a no-op.
  MeshHandle createMesh(const MeshData& data);
  void destroyMesh(MeshHandle handle);
  bool isAlive(MeshHandle mesh) const;
  Bounds meshBounds(MeshHandle handle) const;  // empty when gone
  TextureHandle createTexture(const TextureData& data, const TextureSettings& settings = {});
  void destroyTexture(TextureHandle handle);
  bool isAlive(TextureHandle texture) const;
  // Uploads the font's atlas and sets its texture handle.
  void uploadFont(Font& font);

  // Frame. width/height: pixels of the output; outputFramebuffer: GL framebuffer the image lands in
  // (GraphicsContext::framebuffer()).
  void beginFrame(int width, int height, unsigned outputFramebuffer = 0);
  void submitCamera(const CameraView& camera);
  void setDirectionalLight(const DirectionalLight& light);
  void clearDirectionalLight();
  void addPointLight(const PointLight& light);  // beyond 8 per frame: the nearest-submitted 8 are kept
  void setEnvironment(const Environment& environment);
  void submitMesh(MeshHandle mesh, const Material& material, const Mat4& world, DrawFlags flags = {});
  // One draw call for all instances; colours (optional, else white) multiply _Color per instance.
  void submitInstanced(MeshHandle mesh, const Material& material, std::span<const Mat4> worlds,
                       std::span<const Color> colors = {}, DrawFlags flags = {});
  void submitLine(const LineDraw& line);
  void submitSprite(const SpriteDraw& sprite);
  void submitParticles(const ParticleBurst& burst, TextureHandle texture = {});
  void submitUi(const UiDrawList& list);
  // Adds the F3 overlay (frame time, draw calls, triangles of the previous frame) to this frame, at the middle of
  // the left edge, clear of the HUD's corners and strips.
  void drawStatsOverlay(const Font& font);
  void endFrame();

  // What the renderer runs with (multisampling as asked, before the driver's limit).
  const ResolvedRendererSettings& settings() const;
  // Count the fragments of the shadow map and of the cameras' opaque world into FrameStats (desktop GL only; each
  // count waits for the GPU between passes, so this is for benchmarks, off by default).
  void setFragmentCounting(bool on);
  // Last completed frame.
  const FrameStats& stats() const;
  FrameCapture readPixels() const;
  // readPixels() written as PNG (top row first, as image viewers expect).
  bool saveScreenshot(const std::string& path) const;

  struct Impl;

 private:
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render

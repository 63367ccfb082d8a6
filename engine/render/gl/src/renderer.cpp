/*
 * Collects a frame's cameras, lights and draws in lists and renders them all in endFrame(), which
 * fits and fills the shadow map, draws each camera and then the UI into an offscreen target, and
 * copies that to the output framebuffer. Meshes are grouped into instanced batches, and
 * preparePass() culls, sorts and uploads their instances anew for every pass. Shaded draws call
 * use() first and applyMaterial() after it. Impl remembers which program, material and uniforms GL
 * currently holds, so code that changes such state elsewhere must also reset those records.
 */
#include "engine/render/gl/renderer.hpp"

#include "gl_api.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/slot_table.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/png_writer.hpp"
#include "engine/render/gl/text.hpp"
#include "gl_program.hpp"
#include "glsl_sources.hpp"

namespace engine::render {

// Pixels outside the capture read as transparent black instead of failing. Rows are in the order
// glReadPixels() delivers them, so y = 0 is the bottom row.
std::array<std::uint8_t, 4> FrameCapture::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  // Four bytes per pixel, rows without padding: in a capture 4 wide, pixel (2, 1) starts at byte
  // (1 * 4 + 2) * 4 = 24. The arithmetic is done in size_t so a large capture does not overflow
  // int.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

namespace {

using Clock = std::chrono::steady_clock;

// Attribute locations shared by every vertex array here. init(), createMesh() and bindInstances()
// set up arrays by these numbers, so they have to agree with the inputs of the vertex shaders.
constexpr GLuint kAttribPosition = 0;
constexpr GLuint kAttribNormal = 1;
constexpr GLuint kAttribUv = 2;
constexpr GLuint kAttribColor = 3;
constexpr GLuint kAttribModel = 4;  // 4..7
constexpr GLuint kAttribInstanceColor = 8;
// Texture units with a fixed role. A material's other textures start at unit 2, so binding them
// cannot displace the main texture or the shadow map.
constexpr GLint kMainTextureUnit = 0;
constexpr GLint kShadowUnit = 1;
constexpr GLint kFirstExtraTextureUnit = 2;

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct StreamVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Color color;
};

// Uploaded byte for byte as per-instance attributes. bindInstances() takes the model matrix to be
// at offset 0, so a member put in front of it would shift all four columns.
struct Instance {
  Mat4 model;
  Color color;
};

struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
  Bounds bounds;
};

struct GpuTexture {
  GLuint id = 0;
  int width = 0;
  int height = 0;
};

// What must match before two submissions share a batch. The material is compared by its identity
// pointer, not value by value, and the shadow flags are part of the key because they are applied
// per batch. The generation keeps a reused mesh slot apart from the mesh that had it before.
struct BatchKey {
  std::uint32_t meshIndex;
  std::uint32_t meshGeneration;
  const void* material;
  bool castShadows;
  bool receiveShadows;
  friend bool operator<(const BatchKey& a, const BatchKey& b) {
    return std::tie(a.meshIndex, a.meshGeneration, a.material, a.castShadows, a.receiveShadows) <
           std::tie(b.meshIndex, b.meshGeneration, b.material, b.castShadows, b.receiveShadows);
  }
};

// A world-space box around one drawn object: what culling tests.
struct WorldBox {
  Vec3 center{0.0f};
  Vec3 extent{0.0f};  // half size; infinite for something that is never culled
};

// Turns a mesh's local bounds into an axis-aligned box in world space. Empty bounds give an
// infinite extent, which no plane test rejects: even where a zero normal component times infinity
// makes NaN, the comparison with zero is false and the box is kept.
WorldBox worldBoxOf(const Bounds& local, const Mat4& world) {
  if (local.empty()) return {Vec3(world[3]), Vec3(std::numeric_limits<float>::infinity())};
  const Vec3 center = local.center();
  const Vec3 half = local.size() * 0.5f;
  const glm::mat3 axes(world);
  // Absolute values let each rotated axis add to the extent whatever its sign. A box with half
  // size (1, 1, 1) turned 45 degrees around y gets 0.707 + 0.707 = 1.414 in x and z and stays 1 in
  // y, which encloses the turned box.
  const glm::mat3 absolute(glm::abs(axes[0]), glm::abs(axes[1]), glm::abs(axes[2]));
  return {Vec3(world * Vec4(center, 1.0f)), absolute * half};
}

// The six planes of a view-projection's clip volume (perspective or orthographic), pointing inwards.
class Frustum {
 public:
  // Reads the planes straight out of the matrix. A point is inside when -w <= x, y, z <= w in clip
  // space, so each plane is the w row plus or minus another row. GLM indexes by column first,
  // which is why a row is gathered as m[0][r] to m[3][r]. The planes are not normalised, as only
  // the sign of a distance is used.
  explicit Frustum(const Mat4& m) {
    const Vec4 x(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 y(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 z(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
  }
  // False only when the box lies wholly outside one plane: nothing of it can reach the image.
  bool intersects(const WorldBox& box) const {
    // The box's corner farthest along the plane normal decides. With the plane (0.1, 0, 0, 1), a
    // box centred at x = -12 gives -1.2 + 1 = -0.2; a half size of 1 adds 0.1 and it is rejected,
    // a half size of 3 adds 0.3 and it is kept. A box near a corner of the volume can pass without
    // being visible, which costs a draw but loses nothing.
    for (const Vec4& plane : planes_) {
      const Vec3 normal(plane);
      if (glm::dot(normal, box.center) + plane.w + glm::dot(glm::abs(normal), box.extent) < 0.0f) return false;
    }
    return true;
  }
  // Whether the box moved along `sweep` (all the way, and everywhere between) can reach the volume: per plane, the
  // best point of the sweep is one of its two ends.
  bool intersectsSwept(const WorldBox& box, const Vec3& sweep) const {
    // A sweep that leads away from a plane's inner side counts as zero, because the start is then
    // the better end; one that leads inwards adds its full length along the normal. A zero sweep
    // gives the same answer as intersects().
    for (const Vec4& plane : planes_) {
      const Vec3 normal(plane);
      if (glm::dot(normal, box.center) + plane.w + glm::dot(glm::abs(normal), box.extent) +
              std::max(0.0f, glm::dot(normal, sweep)) <
          0.0f) {
        return false;
      }
    }
    return true;
  }

 private:
  std::array<Vec4, 6> planes_;
};

// A line's points grown by its widest radius (smoothing stays within the points' hull for these curves, give or
// take the width margin).
WorldBox lineBox(const LineDraw& line) {
  // Starting from inverted infinities makes the first point set both limits. submitLine() lets in
  // only lines with two points or more, so the box is finite for finite points.
  Vec3 low(std::numeric_limits<float>::infinity());
  Vec3 high(-std::numeric_limits<float>::infinity());
  for (const Vec3& p : line.points) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const float margin = std::max(line.startWidth, line.endWidth);
  // Half the size would be 0.5; the 0.6 adds a tenth of the size on each side for the smoothing.
  // Points at x = 0 and x = 10 with a width of 0.2 give a centre of 5 and an extent of 6.2, so the
  // box runs from -1.2 to 11.2.
  return {(low + high) * 0.5f, (high - low) * 0.6f + Vec3(margin)};
}

// All instances submitted this frame under one BatchKey. instances[i] and boxes[i] describe the
// same object, so the two vectors must grow together.
struct Batch {
  MeshHandle mesh;
  Material material;
  DrawFlags flags;
  std::vector<Instance> instances;
  std::vector<WorldBox> boxes;  // one per instance
};

// One batch's instances that a pass draws: a range of the pass's instance upload.
struct PassDraw {
  std::size_t batch;
  std::size_t byteOffset;
  GLsizei count;
  float farthest;  // view depth of the farthest instance (transparent batches are drawn farthest first)
  float nearest;   // and of the nearest (opaque: of the far end of its box; opaque batches are drawn nearest first)
};

struct LineGroup {
  Material material;
  bool castShadows = true;
  LineGeometry geometry;
};

Vec3 toVec3(const Color& c) { return {c.r, c.g, c.b}; }
// Turns a display colour into linear light with a 2.2 power, so 0.5 becomes about 0.218. Negative
// channels are raised to zero first, since pow() of a negative base is undefined. Alpha is
// dropped.
Vec3 linear(const Color& c) { return glm::pow(glm::max(toVec3(c), Vec3(0.0f)), Vec3(2.2f)); }

// Property defaults each shader starts from before a material's own values.
struct Defaults {
  std::vector<std::pair<const char*, float>> floats;
  std::vector<std::pair<const char*, Color>> colors;
};

// applyMaterial() uploads these for every name a material leaves unset. Without them a program
// would go on using the value that the previous material left in its uniform.
Defaults defaultsFor(ShaderKind kind) {
  Defaults d;
  d.colors.push_back({"_Color", Color::white()});
  if (kind == ShaderKind::Lit) {
    d.floats = {{"_HalfLambert", 0.0f}, {"_Specular", 0.15f},  {"_Glossiness", 0.4f},
                {"_Rim", 0.12f},        {"_SeeThrough", 0.0f}, {"_GroundTint", 0.0f}};
    d.colors.push_back({"_Emission", Color::black()});
    d.colors.push_back({"_SeeThroughAround", Color{0.0f, 0.0f, 0.0f, 0.0f}});
  }
  if (kind == ShaderKind::LinearGradient || kind == ShaderKind::LinearAlphaGradient ||
      kind == ShaderKind::RadialAlphaGradient) {
    d.floats = {{"_ColorCount", 0.0f}, {"_AlphaCount", 0.0f}};
  }
  return d;
}

}  // namespace

// One program per shader kind, and the Lit shader in variants with the features a draw needs compiled in (slot
// kLitVariants + bits - 1): its see-through discard, the point light loop, fog, a main texture, emission. Each
// feature costs every pixel where it is compiled in, even behind a uniform test (a software rasteriser runs both
// sides of a branch), so the town without them is shaded by the program that has none. The see-through and point
// light variants are built at start; the others the first time a draw needs them.
constexpr std::size_t kLitVariants = kShaderKindCount;
// Each feature is one bit, so a set of features is a number from 0 to 31. Fog with point lights is
// 4 + 2 = 6 and lives in slot kLitVariants + 5.
constexpr std::size_t kSeeThroughBit = 1;
constexpr std::size_t kPointLightsBit = 2;
constexpr std::size_t kFogBit = 4;
constexpr std::size_t kMainTextureBit = 8;
constexpr std::size_t kEmissionBit = 16;
constexpr std::size_t kLitBits = 32;
// The plain Lit program already has a slot among the shader kinds, so only the 31 non-empty
// combinations need extra ones. A new feature bit has to double kLitBits.
constexpr std::size_t kProgramSlots = kShaderKindCount + kLitBits - 1;

struct Renderer::Impl {
  ResolvedRendererSettings settings;
  std::array<GlProgram, kProgramSlots> programs;
  std::array<Defaults, kProgramSlots> defaults;
  // Per program, the identity of the material whose values its uniforms hold, or null when they
  // must be uploaded again. The extra texture units are covered by the same record.
  std::array<const void*, kProgramSlots> boundMaterial{};
  GlProgram depthProgram;
  GlProgram prepassProgram;  // the common vertex program with no fragment work: the cameras' depth pre-pass
  GlProgram skyProgram;

  SlotTable<GpuMesh, MeshTag> meshes;
  SlotTable<GpuTexture, TextureTag> textures;
  TextureHandle whiteTexture;
  TextureHandle particleTexture;
  // Index and generation of the bad mesh handles already logged. It is not cleared between frames,
  // so a handle that is drawn every frame is reported once.
  std::set<std::pair<std::uint32_t, std::uint32_t>> reportedMeshes;

  // Render targets.
  GLuint sceneFbo = 0;
  GLuint sceneColor = 0;
  GLuint sceneDepth = 0;
  int targetWidth = 0;
  int targetHeight = 0;
  int samples = 0;
  GLuint shadowFbo = 0;
  GLuint shadowTexture = 0;

  // Streams.
  GLuint instanceBuffer = 0;
  GLuint streamVao = 0;
  GLuint streamVbo = 0;
  GLuint streamIbo = 0;
  // Tubes do not depend on the camera: built and uploaded once per frame, drawn by every pass.
  GLuint tubeVao = 0;
  GLuint tubeVbo = 0;
  GLuint tubeIbo = 0;
  struct TubeRun {
    Material material;
    bool castShadows;
    GLsizei first;
    GLsizei count;
  };
  std::vector<TubeRun> tubeRuns;

  // Frame state.
  bool inFrame = false;
  int frameWidth = 0;
  int frameHeight = 0;
  GLuint output = 0;
  std::vector<CameraView> cameras;
  std::optional<DirectionalLight> sun;
  std::vector<PointLight> pointLights;
  Environment environment;
  // Maps a key to a position in batches. A position stays valid while that vector grows, which a
  // pointer would not.
  std::map<BatchKey, std::size_t> batchIndex;
  std::vector<Batch> batches;
  std::vector<LineDraw> lines;
  std::vector<SpriteDraw> sprites;
  std::vector<ParticleBurst> bursts;
  // Runs parallel to bursts: entry i is the texture of burst i, and an unset handle stands for the
  // default particle texture.
  std::vector<TextureHandle> burstTextures;
  std::vector<UiDrawList> uiLists;
  const Font* overlayFont = nullptr;  // only between drawStatsOverlay and endFrame of one frame

  FrameStats stats;
  // Counters of the frame in progress. endFrame() copies them to stats, so stats() always shows a
  // finished frame and never a half-counted one.
  FrameStats building;
  Clock::time_point lastBegin{};
  bool haveLastBegin = false;

  Mat4 lightViewProjection{1.0f};
  bool shadowsThisFrame = false;

  // Fragment counts for FrameStats (Renderer::setFragmentCounting): one span at a time, read back at its end.
  bool countFragments = false;
  GLuint countQueries[2] = {0, 0};  // fragment shader invocations, samples passed
  bool countInvocations = false;
  // Starts a counting span if counting is on. GL allows one active query per target, so spans must
  // not nest, and every beginCount() needs its endCount() before the next.
  void beginCount() {
#if !defined(__EMSCRIPTEN__)  // ES has neither query
    if (!countFragments) return;
    if (countQueries[1] == 0) {
      // The query objects are made on first use, so a renderer that never counts has none. The
      // extension is looked up at the same moment.
      glGenQueries(2, countQueries);
      countInvocations = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    }
    if (countInvocations) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, countQueries[0]);
    glBeginQuery(GL_SAMPLES_PASSED, countQueries[1]);
#endif
  }
  // Ends the span and adds its results to the given totals, so several cameras sum up in one
  // frame. Without the pipeline statistics extension, fragments stays as it was while the samples
  // passed are still counted.
  void endCount(long long& fragments, long long* passed = nullptr) {
#if !defined(__EMSCRIPTEN__)
    if (!countFragments) return;
    GLuint64 value = 0;
    glEndQuery(GL_SAMPLES_PASSED);
    // Asking for GL_QUERY_RESULT waits until the GPU has finished the span, so counting slows the
    // frame and distorts its timings.
    glGetQueryObjectui64v(countQueries[1], GL_QUERY_RESULT, &value);
    if (passed) *passed += static_cast<long long>(value);
    if (countInvocations) {
      glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
      glGetQueryObjectui64v(countQueries[0], GL_QUERY_RESULT, &value);
      fragments += static_cast<long long>(value);
    }
#else
    (void)fragments;
    (void)passed;
#endif
  }

  ~Impl();
  bool init(std::string& error);
  void ensureTarget(int width, int height);
  GLuint textureId(TextureHandle handle) const {
    if (const GpuTexture* t = textures.find(handle)) return t->id;
    // A handle that is unset or no longer alive draws as white, which leaves a multiplied colour
    // unchanged. The lookup relies on whiteTexture staying alive, which destroyTexture() sees to.
    return textures.find(whiteTexture)->id;
  }
  // Draws the bound vertex array from its first index and adds to the frame's counters. Callers
  // have already bound the program, the vertex array and the instance data.
  void draw(GLenum mode, GLsizei count, GLsizei instances) {
    if (count <= 0 || instances <= 0) return;
    if (instances == 1) {
      glDrawElements(mode, count, GL_UNSIGNED_INT, nullptr);
    } else {
      glDrawElementsInstanced(mode, count, GL_UNSIGNED_INT, nullptr, instances);
    }
    building.drawCalls += 1;
    // A mesh with 36 indices drawn 10 times counts as 12 * 10 = 120 triangles in one draw call.
    // The product is 64-bit because instance counts multiply quickly.
    building.triangles += static_cast<long long>(count / 3) * instances;
  }
  // Draws a range of the index buffer belonging to the bound stream or tube vertex array. GL wants
  // the start as a byte offset: first = 6 means 6 * 4 = 24 bytes.
  void drawStream(GLsizei first, GLsizei count) {
    if (count <= 0) return;
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
    building.drawCalls += 1;
    building.triangles += count / 3;
  }
  // The program a material is drawn with: its shader's, or for Lit the variant with what this frame and the
  // material need (see-through while it leaves pixels out, point lights or fog while the frame has them, the main
  // texture when it has one, emission when it is not black). Without them the results are the same to the bit: a
  // missing texture is white, and black emission adds zero.
  static bool seeThrough(const Material& material) {
    // An absent value counts as 0, the same as the default that defaultsFor() gives.
    const auto& floats = material.data().floats;
    const auto it = floats.find("_SeeThrough");
    return it != floats.end() && it->second > 0.0f;
  }
  // The result depends on the frame's lights and fog as well as on the material, so one material
  // can move to another variant from frame to frame. A fogged frame with a see-through material
  // and nothing else gives 4 + 1 = 5.
  std::size_t litBits(const Material& material) const {
    std::size_t bits = pointLights.empty() ? 0 : kPointLightsBit;
    if (environment.fog) bits |= kFogBit;
    if (seeThrough(material)) bits |= kSeeThroughBit;
    const Material::Data& data = material.data();
    if (material.getTexture("_MainTex")) bits |= kMainTextureBit;
    // Only the colour channels count; alpha alone does not select the emission variant.
    if (auto it = data.colors.find("_Emission");
        it != data.colors.end() && (it->second.r != 0.0f || it->second.g != 0.0f || it->second.b != 0.0f)) {
      bits |= kEmissionBit;
    }
    return bits;
  }
  // use(), applyMaterial() and setReceiveShadows() each ask for the slot and have to get the same
  // one. They do, since the inputs do not change while the frame is drawn and a failed variant is
  // remembered.
  std::size_t slotOf(const Material& material) {
    const ShaderKind kind = material.shader().kind();
    if (kind != ShaderKind::Lit) return static_cast<std::size_t>(kind);
    const std::size_t bits = litBits(material);
    if (bits == 0) return static_cast<std::size_t>(kind);
    const std::size_t slot = kLitVariants + bits - 1;
    // An id of 0 marks a variant that has not been built yet, so it is compiled here in the middle
    // of the frame. If that fails, the plain Lit program takes over, and init() refuses to succeed
    // without it.
    if (programs[slot].id() == 0 && !buildLitVariant(bits)) return static_cast<std::size_t>(kind);
    return slot;
  }
  // Builds the Lit program with the features `bits` names (0: the plain one, in the Lit kind's slot).
  bool buildLitVariant(std::size_t bits);
  // Keeps a variant that did not compile from being compiled and logged again at every draw.
  std::set<std::size_t> failedVariants;
  std::string litError;
  // A see-through material discards pixels, so its depth is only known where it is shaded: it stays out of the
  // depth pre-pass and writes its depth as it shades.
  bool leavesPixelsOut(const Material& material) const {
    return material.shader().kind() == ShaderKind::Lit && seeThrough(material);
  }
  // Binds the program for a material and brings the view's uniforms up to date on it. It has to
  // come before applyMaterial() and setReceiveShadows(), whose glUniform calls act on whichever
  // program is bound.
  GlProgram& use(const Material& material) {
    const std::size_t slot = slotOf(material);
    GlProgram& program = programs[slot];
    // slotOf() may just have built the variant, which binds it and records it in currentProgram,
    // so this test still holds after a build.
    if (currentProgram != program.id()) {
      glUseProgram(program.id());
      currentProgram = program.id();
    }
    if (frameUniformsVersion[slot] != frameVersion) uploadFrameUniforms(slot);
    return program;
  }
  // Per program, uploaded only when it changes (reset with the frame uniforms).
  void setReceiveShadows(const Material& material, bool receive) {
    // Needs use() with the same material first. The record starts at -1 after a reset, which
    // equals neither 0 nor 1, so the first call for a view uploads.
    const std::size_t slot = slotOf(material);
    const float value = receive ? 1.0f : 0.0f;
    if (boundReceiveShadows[slot] == value) return;
    glUniform1f(programs[slot].location("uReceiveShadows"), value);
    boundReceiveShadows[slot] = value;
  }
  GLuint currentProgram = 0;
  std::array<float, kProgramSlots> boundReceiveShadows{};
  // The view's uniforms are set on a program when it is first used after they change, so programs a pass does not
  // use are not touched.
  struct FrameUniforms {
    Mat4 viewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
  };
  FrameUniforms frameUniforms;
  // Raised by setFrameUniforms(). A program whose entry in frameUniformsVersion differs still
  // holds an older view, and version 0 means it has had none, because the counter is at least 1 by
  // the time anything is shaded.
  std::uint64_t frameVersion = 0;
  std::array<std::uint64_t, kProgramSlots> frameUniformsVersion{};
  void uploadFrameUniforms(std::size_t slot);
  void applyMaterial(const Material& material, TextureHandle mainTextureOverride = {});
  void uploadStream(const std::vector<StreamVertex>& vertices, const std::vector<std::uint32_t>& indices);
  // Points the instance attributes of the bound vertex array at one PassDraw's range, so the
  // mesh's own vertex array must be bound first.
  void bindInstances(std::size_t byteOffset);
  // Culls every batch `wanted` accepts against the frustum and uploads the survivors as the instance data of one
  // pass. Along viewForward from viewOrigin a transparent batch's instances go back to front, an opaque batch's
  // front to back (so that hidden pixels fail the depth test before they are shaded).
  template <class Wanted, class Keep>
  void preparePass(Keep keep, Wanted wanted, const Vec3& viewOrigin, const Vec3& viewForward);
  // Scratch space of preparePass(), reused between passes to save allocations. Each call replaces
  // the contents, so a pass has to finish its draws before the next one is prepared.
  std::vector<Instance> passInstances;
  std::vector<PassDraw> passDraws;
  std::vector<std::pair<float, std::uint32_t>> passOrder;
  Mat4 cameraViewProjection(const CameraView& camera) const;
  void fitShadowMap();
  void setFrameUniforms(const Mat4& viewProjection, const Vec3& cameraPosition);
  void buildTubes();
  void renderShadows();
  void renderCamera(const CameraView& camera);
  void drawSky(const CameraView& camera, int viewportY, int viewportHeight);
  void renderUi();
};

// Needs the GL context to be current. It also runs after an init() that stopped halfway; names
// that were never generated are 0, which the delete calls ignore.
Renderer::Impl::~Impl() {
  meshes.forEach([](GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
  });
  textures.forEach([](GpuTexture& texture) { glDeleteTextures(1, &texture.id); });
  glDeleteFramebuffers(1, &sceneFbo);
  glDeleteRenderbuffers(1, &sceneColor);
  glDeleteRenderbuffers(1, &sceneDepth);
  glDeleteFramebuffers(1, &shadowFbo);
  glDeleteTextures(1, &shadowTexture);
  if (countQueries[1] != 0) glDeleteQueries(2, countQueries);
  glDeleteBuffers(1, &instanceBuffer);
  glDeleteBuffers(1, &streamVbo);
  glDeleteBuffers(1, &streamIbo);
  glDeleteVertexArrays(1, &streamVao);
  glDeleteBuffers(1, &tubeVbo);
  glDeleteBuffers(1, &tubeIbo);
  glDeleteVertexArrays(1, &tubeVao);
}

bool Renderer::Impl::init(std::string& error) {
  // Indexed by the value of ShaderKind, so the order here has to follow the enum. Two neighbouring
  // kinds share the sprite source but are still built as separate programs, each with its own
  // uniforms.
  const char* fragments[kShaderKindCount] = {glsl::kLitFragment,
                                             glsl::kUnlitFragment,
                                             glsl::kSpriteFragment,
                                             glsl::kSpriteFragment,
                                             glsl::kLinearGradientFragment,
                                             glsl::kLinearAlphaGradientFragment,
                                             glsl::kRadialAlphaGradientFragment};
  for (std::size_t i = 0; i < kShaderKindCount; ++i) {
    const auto kind = static_cast<ShaderKind>(i);
    // Lit is skipped because it goes through buildLitVariant(), which puts feature defines into
    // its source.
    if (kind == ShaderKind::Lit) continue;
    if (!programs[i].build(glsl::kCommonVertex, fragments[i], error)) {
      error = "shader '" + std::string(Shader(kind).name()) + "': " + error;
      return false;
    }
    defaults[i] = defaultsFor(kind);
    GlProgram& program = programs[i];
    glUseProgram(program.id());
    // Sampler units are stored in the program object, so setting them once after the build is
    // enough.
    glUniform1i(program.location("_MainTex"), kMainTextureUnit);
    glUniform1i(program.location("uShadowMap"), kShadowUnit);
  }
  // The plain variant comes first, since it is what the others fall back to. A failure among these
  // four stops the start-up, while the variants built later only log theirs.
  for (std::size_t bits : {std::size_t{0}, kSeeThroughBit, kPointLightsBit, kSeeThroughBit | kPointLightsBit}) {
    if (!buildLitVariant(bits)) {
      error = "shader 'Lit': " + litError;
      return false;
    }
  }
  if (!skyProgram.build(glsl::kSkyVertex, glsl::kSkyFragment, error)) {
    error = "sky: " + error;
    return false;
  }
  if (!depthProgram.build(glsl::kDepthVertex, glsl::kDepthFragment, error)) {
    error = "shadow depth shader: " + error;
    return false;
  }
  // The same vertex source as the shaded programs, so the pre-pass puts every vertex exactly where shading will
  // (the compiler drops the outputs nothing reads).
  if (!prepassProgram.build(glsl::kCommonVertex, glsl::kDepthFragment, error)) {
    error = "depth pre-pass shader: " + error;
    return false;
  }
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request of 1 or less becomes 0, plain single-sample storage. Anything higher is limited to
  // what the driver offers: asking for 16 where the limit is 8 gives 8.
  samples = settings.msaaSamples <= 1 ? 0 : std::min(settings.msaaSamples, static_cast<int>(maxSamples));

  // Constant attribute values for geometry that has no array for them.
  glVertexAttrib4f(kAttribColor, 1, 1, 1, 1);
  // The identity matrix, one column per attribute. These values belong to the context and not to a
  // vertex array, so streams and tubes, which have no instance arrays, are drawn with their
  // vertices as they are, already in world space.
  glVertexAttrib4f(kAttribModel + 0, 1, 0, 0, 0);
  glVertexAttrib4f(kAttribModel + 1, 0, 1, 0, 0);
  glVertexAttrib4f(kAttribModel + 2, 0, 0, 1, 0);
  glVertexAttrib4f(kAttribModel + 3, 0, 0, 0, 1);
  glVertexAttrib4f(kAttribInstanceColor, 1, 1, 1, 1);

  glGenBuffers(1, &instanceBuffer);
  for (auto [vao, vbo, ibo] :
       {std::tuple{&streamVao, &streamVbo, &streamIbo}, std::tuple{&tubeVao, &tubeVbo, &tubeIbo}}) {
    glGenVertexArrays(1, vao);
    glGenBuffers(1, vbo);
    glGenBuffers(1, ibo);
    // The vertex array records the index buffer binding and, for each attribute, the vertex buffer
    // bound at the time of glVertexAttribPointer(). Later uploads can replace the buffers'
    // contents without setting up the layout again.
    glBindVertexArray(*vao);
    glBindBuffer(GL_ARRAY_BUFFER, *vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, *ibo);
    const auto stride = static_cast<GLsizei>(sizeof(StreamVertex));
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, position)));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, normal)));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, uv)));
    glEnableVertexAttribArray(kAttribColor);
    glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, color)));
  }
  glBindVertexArray(0);

  // Shadow map: depth texture compared in the sampler, so each tap is a hardware 2x2 filter.
  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, settings.shadowMapSize, settings.shadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);  // ES allows no float data for a 24-bit depth format
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With the comparison on, the texture returns the result of the depth test instead of the depth,
  // and linear filtering then blends the results of neighbouring texels rather than their depths.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  const GLenum noColor = GL_NONE;
  // The framebuffer has a depth attachment only. Drawing and reading colour are switched off so
  // that it does not depend on a colour buffer it lacks.
  glDrawBuffers(1, &noColor);  // ES has only the plural form
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "shadow framebuffer incomplete";
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

bool Renderer::Impl::buildLitVariant(std::size_t bits) {
  // Returns false at once for a variant that has failed before, so the caller can fall back
  // without another compile.
  if (failedVariants.contains(bits)) return false;
  // The same source with the features' names defined after its version line. The shadow kernel is fixed for the
  // renderer's life, so it is compiled in rather than chosen per pixel.
  const std::string source =
      std::string("#version 330 core\n") + ((bits & kSeeThroughBit) ? "#define SEE_THROUGH 1\n" : "") +
      ((bits & kPointLightsBit) ? "#define POINT_LIGHTS 1\n" : "") + ((bits & kFogBit) ? "#define FOG 1\n" : "") +
      ((bits & kMainTextureBit) ? "#define MAIN_TEXTURE 1\n" : "") +
      ((bits & kEmissionBit) ? "#define EMISSION 1\n" : "") +
      (settings.lightShadowFilter ? "#define LIGHT_SHADOW_KERNEL 1\n" : "") +
      (glsl::kLitFragment + std::strlen("#version 330 core\n"));
  // Bits 0 goes to the Lit kind's own slot. The others are shifted down by one, so bits 1 is the
  // first slot after the shader kinds and no slot is left empty.
  const std::size_t slot = bits == 0 ? static_cast<std::size_t>(ShaderKind::Lit) : kLitVariants + bits - 1;
  GlProgram& program = programs[slot];
  if (!program.build(glsl::kCommonVertex, source.c_str(), litError)) {
    // Drawn with the plain program instead, which init() built.
    log::error("Renderer: Lit variant " + std::to_string(bits) + ": " + litError);
    failedVariants.insert(bits);
    return false;
  }
  defaults[slot] = defaultsFor(ShaderKind::Lit);
  glUseProgram(program.id());
  glUniform1i(program.location("_MainTex"), kMainTextureUnit);
  glUniform1i(program.location("uShadowMap"), kShadowUnit);
  // The build has bound the new program behind use(), so the record has to follow, or the next
  // use() could skip a bind it needs.
  currentProgram = program.id();
  // All per-program records of this slot are put back to "nothing uploaded", as a fresh program
  // holds no view, shadow flag or material.
  frameUniformsVersion[slot] = 0;  // its frame uniforms are uploaded on first use
  boundReceiveShadows[slot] = -1.0f;
  boundMaterial[slot] = nullptr;
  return true;
}

// Makes the offscreen target fit the frame. Nothing happens while the size stays the same;
// otherwise the storage is allocated anew under the same names, and the old contents are lost.
void Renderer::Impl::ensureTarget(int width, int height) {
  if (width == targetWidth && height == targetHeight && sceneFbo != 0) return;
  if (sceneFbo == 0) {
    glGenFramebuffers(1, &sceneFbo);
    glGenRenderbuffers(1, &sceneColor);
    glGenRenderbuffers(1, &sceneDepth);
  }
  targetWidth = width;
  targetHeight = height;
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
  // Colour and depth must have the same sample count, or the framebuffer is incomplete. A count of
  // 0 makes ordinary single-sample storage.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
  // An incomplete target is only logged, and the frame goes on.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::error("Renderer: scene framebuffer incomplete at " + std::to_string(width) + "x" + std::to_string(height));
  }
}

// Uploads a material's values to its program, which use() must have bound. When the program
// already holds this material and no override is given, nothing is sent. An override replaces the
// main texture for this one draw.
void Renderer::Impl::applyMaterial(const Material& material, TextureHandle mainTextureOverride) {
  const std::size_t kind = slotOf(material);
  GlProgram& program = programs[kind];
  if (boundMaterial[kind] != material.identity() || mainTextureOverride) {
    const Material::Data& data = material.data();
    if (boundMaterial[kind] != material.identity()) {
      // Defaults go only to names the material does not set itself, so each uniform is written
      // once. A material without _Rim that follows one with _Rim at 0.5 gets 0.12 back here.
      for (const auto& [name, value] : defaults[kind].floats) {
        if (!data.floats.contains(name)) glUniform1f(program.location(name), value);
      }
      for (const auto& [name, value] : defaults[kind].colors) {
        if (!data.colors.contains(name)) glUniform4f(program.location(name), value.r, value.g, value.b, value.a);
      }
      for (const auto& [name, value] : data.floats) glUniform1f(program.location(name), value);
      for (const auto& [name, value] : data.colors)
        glUniform4f(program.location(name), value.r, value.g, value.b, value.a);
      for (const auto& [name, values] : data.floatArrays) {
        glUniform1fv(program.location(name), static_cast<GLsizei>(values.size()), values.data());
      }
      for (const auto& [name, values] : data.colorArrays) {
        // Passes the array as plain floats, which relies on Color being four packed floats in the
        // order r, g, b, a.
        glUniform4fv(program.location(name), static_cast<GLsizei>(values.size()), &values.data()->r);
      }
      // The other textures take units 2, 3 and so on, in the order of the map. The unit advances
      // only for a name the program has, so textures it ignores use up no units.
      GLint unit = kFirstExtraTextureUnit;
      for (const auto& [name, texture] : data.textures) {
        if (name == "_MainTex") continue;
        const GLint loc = program.location(name);
        if (loc < 0) continue;
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, textureId(texture));
        glUniform1i(loc, unit++);
      }
      boundMaterial[kind] = material.identity();
    }
    glActiveTexture(GL_TEXTURE0 + kMainTextureUnit);
    glBindTexture(GL_TEXTURE_2D,
                  textureId(mainTextureOverride ? mainTextureOverride : material.getTexture("_MainTex")));
    // This also means that a series of draws with overrides, such as sprite runs, uploads all of
    // the material's values each time.
    if (mainTextureOverride) boundMaterial[kind] = nullptr;  // the next material must rebind its own
  }
}

void Renderer::Impl::uploadStream(const std::vector<StreamVertex>& vertices,
                                  const std::vector<std::uint32_t>& indices) {
  // Must come first: binding the index buffer is part of the vertex array's state, so the second
  // glBufferData() below writes to streamIbo only while streamVao is bound.
  glBindVertexArray(streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
  // Replaces the whole buffer on every call, so the contents last until the next uploadStream().
  // Upload and draws therefore go in pairs.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(StreamVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STREAM_DRAW);
}

// Shifts the attribute pointers instead of passing a first instance to the draw, because
// base-instance draws need a newer GL than the 3.3 the shaders are written for. The pointers
// remember the buffer bound here, so instanceBuffer has to be bound first.
void Renderer::Impl::bindInstances(std::size_t byteOffset) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  for (GLuint column = 0; column < 4; ++column) {
    // One attribute per matrix column, 16 bytes apart. For a batch that starts at byte 160, the
    // columns begin at 160, 176, 192 and 208.
    glVertexAttribPointer(kAttribModel + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(byteOffset + column * sizeof(Vec4)));
  }
  glVertexAttribPointer(kAttribInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(byteOffset + offsetof(Instance, color)));
}

template <class Wanted, class Keep>
void Renderer::Impl::preparePass(Keep keep, Wanted wanted, const Vec3& viewOrigin, const Vec3& viewForward) {
  // Both lists start empty for each pass, because the culling result and the order depend on the
  // view.
  passInstances.clear();
  passDraws.clear();
  for (std::size_t b = 0; b < batches.size(); ++b) {
    const Batch& batch = batches[b];
    if (!wanted(batch)) continue;
    const bool sorted = batch.material.shader().transparent();
    passOrder.clear();
    for (std::size_t i = 0; i < batch.instances.size(); ++i) {
      if (!keep(batch.boxes[i])) {
        // Counts per pass: an object hidden from two cameras adds 2.
        building.culled += 1;
        continue;
      }
      // Opaque instances by the far end of their box: a ground or a street that reaches far beyond what stands on
      // it goes after it, so what covers it is drawn first and its hidden pixels are never shaded.
      const WorldBox& box = batch.boxes[i];
      // Depth along the view direction, not distance from the eye. Take a street centred at 50
      // that reaches 200 along the view and a house at 60 with a half depth of 10: the keys are
      // 250 and 70, so the house is drawn first and hides the street behind it.
      const float centre = glm::dot(box.center - viewOrigin, viewForward);
      passOrder.emplace_back(sorted ? centre : centre + glm::dot(glm::abs(viewForward), box.extent),
                             static_cast<std::uint32_t>(i));
    }
    // A batch with no survivors gets no PassDraw, so each entry in passDraws has at least one
    // instance.
    if (passOrder.empty()) continue;
    if (sorted) {
      // A stable sort keeps objects at the same depth in the order they were submitted, so blended
      // surfaces do not swap places from frame to frame.
      std::stable_sort(passOrder.begin(), passOrder.end(),
                       [](const auto& a, const auto& c) { return a.first > c.first; });
    } else {
      std::stable_sort(passOrder.begin(), passOrder.end(),
                       [](const auto& a, const auto& c) { return a.first < c.first; });
    }
    float farthest = -std::numeric_limits<float>::infinity();
    float nearest = std::numeric_limits<float>::infinity();
    // All batches of the pass share one buffer, and each remembers where its instances begin. The
    // offset is taken before they are appended.
    const std::size_t offset = passInstances.size() * sizeof(Instance);
    for (const auto& [depth, index] : passOrder) {
      farthest = std::max(farthest, depth);
      nearest = std::min(nearest, depth);
      passInstances.push_back(batch.instances[index]);
    }
    passDraws.push_back({b, offset, static_cast<GLsizei>(passOrder.size()), farthest, nearest});
  }
  // One upload serves the whole pass, and the draws then only move their attribute pointers into
  // it.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(passInstances.size() * sizeof(Instance)), passInstances.data(),
               GL_STREAM_DRAW);
}

Mat4 Renderer::Impl::cameraViewProjection(const CameraView& camera) const {
  // Rounded in the same way as renderCamera() rounds its viewport, so the aspect ratio is that of
  // the pixels really drawn. At least one pixel keeps a zero-sized viewport from dividing by zero.
  const float w = std::max(1.0f, std::round(camera.viewport.width * static_cast<float>(frameWidth)));
  const float h = std::max(1.0f, std::round(camera.viewport.height * static_cast<float>(frameHeight)));
  return projectionMatrix(camera, w / h) * viewMatrix(camera.position, camera.rotation);
}

// Starts a new view. Nothing is sent yet; raising the version makes each program fetch the new
// values when use() next reaches it. The material and shadow records are cleared as well, so every
// view uploads its materials afresh.
void Renderer::Impl::setFrameUniforms(const Mat4& viewProjection, const Vec3& cameraPosition) {
  frameUniforms = {viewProjection, cameraPosition};
  ++frameVersion;
  currentProgram = 0;  // the next use() binds its program and brings its uniforms up to date
  boundMaterial.fill(nullptr);
  boundReceiveShadows.fill(-1.0f);
}

void Renderer::Impl::uploadFrameUniforms(std::size_t slot) {
  const Mat4& viewProjection = frameUniforms.viewProjection;
  const Vec3& cameraPosition = frameUniforms.cameraPosition;
  // The light points along its direction, while shading wants the vector towards it, hence the
  // minus. Without a sun the colour is zero and the direction is just a valid unit vector.
  const Vec3 lightDirection = sun ? -glm::normalize(sun->direction) : Vec3(0, 1, 0);
  const Vec3 lightColor = sun ? linear(sun->color) * sun->intensity : Vec3(0.0f);
  const Vec3 sky = linear(environment.skyAmbient) * environment.ambientIntensity;
  const Vec3 ground = linear(environment.groundAmbient) * environment.ambientIntensity;
  // Zero-filled, because the uniform arrays are sent at full length below even when fewer lights
  // exist. The count uniform says how many entries are real.
  std::array<Vec4, kMaxPointLights> positions{};
  std::array<Vec3, kMaxPointLights> colors{};
  const int count = static_cast<int>(std::min<std::size_t>(pointLights.size(), kMaxPointLights));
  for (int i = 0; i < count; ++i) {
    const PointLight& p = pointLights[static_cast<std::size_t>(i)];
    positions[static_cast<std::size_t>(i)] = Vec4(p.position, p.range);
    colors[static_cast<std::size_t>(i)] = linear(p.color) * p.intensity;
  }
  // Called from use() with the program bound.
  GlProgram& program = programs[slot];
  glUniformMatrix4fv(program.location("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(program.location("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  glUniform1f(program.location("uNormalBias"), sun ? sun->normalBias : 0.0f);
  // True for the plain Lit program and all its variants, whose slots start at kLitVariants. The
  // other kinds are sent 0.
  const bool lit = slot == static_cast<std::size_t>(ShaderKind::Lit) || slot >= kLitVariants;
  glUniform1f(program.location("uContactShade"), lit ? environment.contactShade : 0.0f);
  glUniform3fv(program.location("uCameraPosition"), 1, glm::value_ptr(cameraPosition));
  glUniform3fv(program.location("uLightDirection"), 1, glm::value_ptr(lightDirection));
  glUniform3fv(program.location("uLightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(program.location("uSkyAmbient"), 1, glm::value_ptr(sky));
  glUniform3fv(program.location("uGroundAmbient"), 1, glm::value_ptr(ground));
  glUniform1i(program.location("uShadowsEnabled"), shadowsThisFrame ? 1 : 0);
  glUniform1f(program.location("uShadowStrength"), sun ? sun->shadowStrength : 0.0f);
  // The size of one shadow texel in texture coordinates, for instance 1 / 2048 on the default map.
  const float texel = 1.0f / static_cast<float>(settings.shadowMapSize);
  glUniform2f(program.location("uShadowTexel"), texel, texel);
  glUniform1i(program.location("uPointLightCount"), count);
  glUniform4fv(program.location("uPointPositionRange"), kMaxPointLights, glm::value_ptr(positions[0]));
  glUniform3fv(program.location("uPointColor"), kMaxPointLights, glm::value_ptr(colors[0]));
  glUniform1i(program.location("uFogEnabled"), environment.fog ? 1 : 0);
  glUniform3fv(program.location("uFogColor"), 1, glm::value_ptr(linear(environment.fogColor)));
  glUniform2f(program.location("uFogRange"), environment.fogStart, environment.fogEnd);
  frameUniformsVersion[slot] = frameVersion;
}

// Gathers the frame's tube lines into one buffer, with one run per pairing of material and shadow
// flag. It reads shadowsThisFrame and lightViewProjection, so fitShadowMap() has to run before it.
void Renderer::Impl::buildTubes() {
  // Cleared before the early return below: with no runs nothing is drawn, and what is left in the
  // buffers from an earlier frame does not matter.
  tubeRuns.clear();
  std::map<std::pair<const void*, bool>, std::size_t> index;
  std::vector<LineGeometry> geometry;
  // Tubes are built once for every pass: a tube no camera sees and that shadows nothing in view is left out.
  std::vector<Frustum> views;
  for (const CameraView& camera : cameras) views.emplace_back(cameraViewProjection(camera));
  const std::optional<Frustum> light =
      shadowsThisFrame ? std::optional<Frustum>(Frustum(lightViewProjection)) : std::nullopt;
  for (const LineDraw& line : lines) {
    if (line.shape != LineShape::Tube) continue;
    const WorldBox box = lineBox(line);
    const bool seen = std::any_of(views.begin(), views.end(), [&](const Frustum& f) { return f.intersects(box); });
    // A tube outside every view is still needed if its shadow could fall into one, but only when
    // the map is drawn, the line casts shadows and its material is opaque.
    const bool shadows = light && line.castShadows && !line.material.shader().transparent() && light->intersects(box);
    if (!seen && !shadows) {
      building.culled += 1;
      continue;
    }
    auto [it, added] = index.try_emplace({line.material.identity(), line.castShadows}, tubeRuns.size());
    if (added) {
      tubeRuns.push_back({line.material, line.castShadows, 0, 0});
      geometry.emplace_back();
    }
    // Several lines add to the same geometry when they share a run. The camera position is passed
    // as zero, because a tube looks the same from everywhere.
    buildLineGeometry(line, Vec3(0.0f), geometry[it->second]);
  }
  if (tubeRuns.empty()) return;
  std::vector<StreamVertex> vertices;
  std::vector<std::uint32_t> indices;
  for (std::size_t g = 0; g < geometry.size(); ++g) {
    // Each geometry counts its vertices from 0, so its indices are moved up by the vertices
    // already placed. If the first run has 100 vertices, index 5 of the second becomes 105.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    tubeRuns[g].first = static_cast<GLsizei>(indices.size());
    tubeRuns[g].count = static_cast<GLsizei>(geometry[g].indices.size());
    for (const auto& v : geometry[g].vertices) vertices.push_back({v.position, v.normal, v.uv, v.color});
    for (std::uint32_t i : geometry[g].indices) indices.push_back(base + i);
  }
  // Bound before the uploads, so that the index data goes to tubeIbo and not to another array's
  // index buffer.
  glBindVertexArray(tubeVao);
  glBindBuffer(GL_ARRAY_BUFFER, tubeVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(StreamVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STREAM_DRAW);
  glBindVertexArray(0);
}

void Renderer::Impl::fitShadowMap() {
  shadowsThisFrame = false;
  // Without a shadow-casting sun or a camera the flag stays false. renderShadows() then does
  // nothing, and the shaders are told that shadows are off.
  if (!sun || !sun->castShadows || cameras.empty()) return;
  // Fit the map around the main camera's view out to the shadow distance.
  const CameraView& main = cameras.front();
  const float aspect = (main.viewport.width * static_cast<float>(frameWidth)) /
                       std::max(main.viewport.height * static_cast<float>(frameHeight), 1.0f);
  CameraView slice = main;
  // Cuts the view at the shadow distance so the map's texels are spent close to the camera. With
  // near 0.3 and far 1000, a distance of 120 gives 120; a distance of 0 gives 1.3, so the slice is
  // never thinner than one unit unless the camera's own range is.
  slice.farPlane = std::min(main.farPlane, std::max(main.nearPlane + 1.0f, sun->shadowDistance));
  const Mat4 inverse = glm::inverse(projectionMatrix(slice, aspect) * viewMatrix(main.position, main.rotation));
  std::array<Vec3, 8> corners;
  Vec3 centre(0.0f);
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the left or right, bottom or top, and near or far side, which
    // yields the eight corners of the clip cube. Going back through the inverse needs the division
    // by w under a perspective projection.
    Vec4 p = inverse * Vec4((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
    corners[static_cast<std::size_t>(i)] = Vec3(p) / p.w;
    centre += corners[static_cast<std::size_t>(i)] / 8.0f;
  }
  float radius = 0.0f;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  // The sphere around the slice keeps its size when the camera turns, apart from rounding noise.
  // Rounding up to half units hides that noise: 37.2 becomes ceil(74.4) / 2 = 37.5.
  radius = std::ceil(radius * 2.0f) * 0.5f;  // steady size as the camera turns
  const Vec3 direction = glm::normalize(sun->direction);
  // A sun almost straight overhead is nearly parallel to the y axis, and a view matrix cannot be
  // built from parallel vectors, so z serves as up instead.
  const Vec3 up = std::abs(direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  constexpr float kCasterMargin = 80.0f;  // casters behind the view (tall buildings) still shadow it
  // The eye sits behind the sphere by the margin. With a radius of 40 it is 120 from the centre
  // and the far plane is at 160, so the sphere fills depths 80 to 160 and the first 80 units are
  // left for casters.
  const Mat4 view = glm::lookAtLH(centre - direction * (radius + kCasterMargin), centre, up);
  Mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + kCasterMargin);
  // Snap to whole texels so edges do not crawl while the camera moves.
  const float half = static_cast<float>(settings.shadowMapSize) * 0.5f;
  // The world origin is a fixed point, so its place on the map shows how far the texel grid has
  // slid.
  Vec4 origin = projection * view * Vec4(0, 0, 0, 1);
  const Vec2 texels = Vec2(origin) * half;
  // On a 2048 map half is 1024. If the origin lands at texel 10.3, it is moved by -0.3 texels,
  // which is -0.3 / 1024 in clip units. Adding that to the projection's translation shifts the
  // whole map, as w is 1 in an orthographic projection.
  const Vec2 snap = (glm::round(texels) - texels) / half;
  projection[3][0] += snap.x;
  projection[3][1] += snap.y;
  lightViewProjection = projection * view;
  shadowsThisFrame = true;
}

// Draws the mesh batches that cast shadows into the map. It also clears the map and sets the depth
// program's matrix, and endFrame() counts on both when it adds the tubes afterwards.
void Renderer::Impl::renderShadows() {
  if (!shadowsThisFrame) return;
  // Casters outside the light's box cannot shadow anything the map covers, and a caster whose shadow cannot reach
  // any camera's view shadows nothing that is seen: its box, swept along the light down to the lowest receiver,
  // must meet a view. (The map reaches well beyond the view, so most of the town's casters are left out.)
  const Vec3 along = glm::normalize(sun->direction);
  // The lowest point any shadow can fall on. Receivers with an infinite box make it minus infinity
  // and a frame without receivers leaves it at plus infinity; either way the sweep below is
  // skipped.
  float lowest = std::numeric_limits<float>::infinity();
  for (const Batch& batch : batches) {
    if (!batch.flags.receiveShadows) continue;
    for (const WorldBox& box : batch.boxes) lowest = std::min(lowest, box.center.y - box.extent.y);
  }
  // Lines always receive shadows when they are shaded, so all of them count here, whatever their
  // shape.
  for (const LineDraw& line : lines) lowest = std::min(lowest, lineBox(line).center.y - lineBox(line).extent.y);
  std::vector<Frustum> views;
  for (const CameraView& camera : cameras) views.emplace_back(cameraViewProjection(camera));
  const Frustum light(lightViewProjection);
  const auto reachesView = [&](const WorldBox& box) {
    if (!light.intersects(box)) return false;
    // With no finite floor or no finite box there is no sensible sweep, so the caster is kept.
    if (!std::isfinite(lowest) || !std::isfinite(box.extent.x)) return true;
    const float drop = std::max(0.0f, box.center.y + box.extent.y - lowest);
    // How far the light travels while it falls from the top of the box to the floor. With a drop
    // of 30 and along.y at -0.5 that is 60 units. The limit of 0.05 caps the length at 20 times
    // the drop, so a sun at the horizon does not divide by zero.
    const Vec3 sweep = along * (drop / std::max(-along.y, 0.05f));
    return std::any_of(views.begin(), views.end(), [&](const Frustum& f) { return f.intersectsSwept(box, sweep); });
  };
  preparePass(
      reachesView, [](const Batch& batch) { return batch.flags.castShadows && !batch.material.shader().transparent(); },
      Vec3(0.0f), -along);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glViewport(0, 0, settings.shadowMapSize, settings.shadowMapSize);
  // glClear() obeys both the scissor box and the depth mask, so these are set before the clear; a
  // leftover from an earlier frame would leave old depths in the map.
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both sides of a surface cast, so open or single-sided meshes throw a shadow from any angle.
  glDisable(GL_CULL_FACE);
  // Pushes the stored depths slightly away from the light, more on steep slopes, so that a lit
  // surface does not shadow itself through rounding.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depthProgram.id());
  currentProgram = depthProgram.id();
  glUniformMatrix4fv(depthProgram.location("uViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  for (const PassDraw& pass : passDraws) {
    const GpuMesh* mesh = meshes.find(batches[pass.batch].mesh);
    glBindVertexArray(mesh->vao);
    bindInstances(pass.byteOffset);
    draw(GL_TRIANGLES, mesh->indexCount, pass.count);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::Impl::drawSky(const CameraView& camera, int viewportY, int viewportHeight) {
  // One full-viewport triangle on the far plane, drawn after the opaque world with the depth test: only the pixels
  // nothing covers are shaded (from above, the town hides nearly all of the sky). No depth written.
  glEnable(GL_DEPTH_TEST);
  // The depth buffer is cleared to 1, and the far plane is 1 as well, so the sky passes on
  // untouched pixels only if equal depths are accepted.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram.id());
  // The sky program is not bound through use(), so it is recorded here and the next use() knows
  // that it has to rebind.
  currentProgram = skyProgram.id();
  const Color& c = camera.clearColor;
  glUniform4f(skyProgram.location("uSkyColor"), c.r, c.g, c.b, c.a);
  glUniform1f(skyProgram.location("uSkyGradient"), std::min(camera.skyGradient, 1.0f));
  glUniform2f(skyProgram.location("uViewportY"), static_cast<float>(viewportY), static_cast<float>(viewportHeight));
  // A core profile needs some vertex array bound for a draw. The call goes straight to GL, so the
  // sky does not show up in the draw and triangle counts.
  glBindVertexArray(streamVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void Renderer::Impl::renderCamera(const CameraView& camera) {
  // Viewports are fractions of the frame, with y counted from the bottom as GL does. On a 1920
  // wide frame, x = 0.5 starts at pixel 960.
  const int x = static_cast<int>(std::lround(camera.viewport.x * static_cast<float>(frameWidth)));
  const int y = static_cast<int>(std::lround(camera.viewport.y * static_cast<float>(frameHeight)));
  const int w = std::max(1, static_cast<int>(std::lround(camera.viewport.width * static_cast<float>(frameWidth))));
  const int h = std::max(1, static_cast<int>(std::lround(camera.viewport.height * static_cast<float>(frameHeight))));
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glViewport(x, y, w, h);
  // glClear() ignores the viewport, so the scissor box is what keeps one camera from wiping
  // another's part of the frame.
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // Any other clear mode leaves colour and depth as the earlier cameras left them.
  if (camera.clear == CameraClear::SolidColor) {
    glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clear == CameraClear::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  const Mat4 viewProjection = cameraViewProjection(camera);
  const Vec3 forward = camera.rotation * Vec3(0, 0, 1);
  const Frustum cameraFrustum(viewProjection);
  // Opaque and transparent batches are prepared together and split up further down. The lists keep
  // pointers into passDraws, so nothing below may prepare another pass.
  preparePass([&](const WorldBox& box) { return cameraFrustum.intersects(box); }, [](const Batch&) { return true; },
              camera.position, forward);
  setFrameUniforms(viewProjection, camera.position);
  // Bound once per view, as no material uses this unit.
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);

  // Opaque.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Clockwise triangles count as front faces. A mesh wound the other way would lose its visible
  // side here, though not in the shadow map, where culling is off.
  glFrontFace(GL_CW);
  auto drawBatch = [&](const PassDraw& pass) {
    const Batch& batch = batches[pass.batch];
    // use() comes first because the two calls after it set uniforms on the bound program. The
    // vertex array is bound before bindInstances(), which changes the attributes of whichever one
    // is current.
    use(batch.material);
    applyMaterial(batch.material);
    setReceiveShadows(batch.material, batch.flags.receiveShadows);
    const GpuMesh* mesh = meshes.find(batch.mesh);
    glBindVertexArray(mesh->vao);
    bindInstances(pass.byteOffset);
    draw(GL_TRIANGLES, mesh->indexCount, pass.count);
  };
  std::vector<const PassDraw*> opaque;
  std::vector<const PassDraw*> transparent;
  for (const PassDraw& pass : passDraws) {
    (batches[pass.batch].material.shader().transparent() ? transparent : opaque).push_back(&pass);
  }
  // By program, so each is bound once; nearest first within one, so hidden pixels fail the depth test early.
  std::stable_sort(opaque.begin(), opaque.end(), [this](const PassDraw* a, const PassDraw* b) {
    const ShaderKind ka = batches[a->batch].material.shader().kind();
    const ShaderKind kb = batches[b->batch].material.shader().kind();
    // Compares shader kinds and not slots, so within Lit the order is by depth alone and different
    // variants may alternate.
    if (ka != kb) return ka < kb;
    return a->nearest < b->nearest;
  });
  if (settings.depthPrepass && !opaque.empty()) {
    // Depth only, in the same order and with the same culling of faces; then shading with the depth test alone
    // passes only the nearest surface of each pixel, so each is shaded about once. A tie with a surface drawn
    // later still goes to the later one, as without the pre-pass.
    const int draws = building.drawCalls;
    // Remembered so that the pre-pass can be reported by itself. Its draws also stay in the
    // totals: 120 opaque batches, all in the pre-pass, add 240 draw calls, 120 of them listed as
    // pre-pass.
    const long long triangles = building.triangles;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(prepassProgram.id());
    currentProgram = prepassProgram.id();
    glUniformMatrix4fv(prepassProgram.location("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    beginCount();
    for (const PassDraw* pass : opaque) {
      const Batch& batch = batches[pass->batch];
      // A see-through surface in the pre-pass would store depth where it later discards pixels,
      // and whatever lies behind those holes would fail the depth test.
      if (leavesPixelsOut(batch.material)) continue;
      const GpuMesh* mesh = meshes.find(batch.mesh);
      glBindVertexArray(mesh->vao);
      bindInstances(pass->byteOffset);
      draw(GL_TRIANGLES, mesh->indexCount, pass->count);
    }
    endCount(building.prepassFragments);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    building.prepassDrawCalls += building.drawCalls - draws;
    building.prepassTriangles += building.triangles - triangles;
    // Follows the current depth mask so that it is switched only on a change. Surfaces from the
    // pre-pass already have their depth stored, while see-through ones must write theirs now.
    bool writing = true;
    beginCount();
    for (const PassDraw* pass : opaque) {
      const bool write = leavesPixelsOut(batches[pass->batch].material);
      if (write != writing) glDepthMask(write ? GL_TRUE : GL_FALSE);
      writing = write;
      drawBatch(*pass);
    }
    // Switched back on whatever the last batch needed, since the tubes were not in the pre-pass
    // and have to write depth themselves.
    glDepthMask(GL_TRUE);
  } else {
    beginCount();
    for (const PassDraw* pass : opaque) drawBatch(*pass);
  }
  // Farthest batch first; each batch's instances were put back to front by preparePass.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const PassDraw* a, const PassDraw* b) { return a->farthest > b->farthest; });

  // Tube lines, one draw per material.
  glBindVertexArray(tubeVao);
  // Tube vertices are already in world space, and tubeVao stays bound for the whole loop because
  // use() and applyMaterial() do not touch vertex arrays.
  for (const TubeRun& run : tubeRuns) {
    use(run.material);
    applyMaterial(run.material);
    setReceiveShadows(run.material, true);
    const bool blended = run.material.shader().transparent();
    if (blended) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    drawStream(run.first, run.count);
    if (blended) glDisable(GL_BLEND);
  }
  // Closes the span opened in either branch above, so the opaque counts include the tubes but not
  // the pre-pass.
  endCount(building.opaqueFragments, &building.opaqueSamplesPassed);
  if (camera.clear == CameraClear::SolidColor && camera.skyGradient > 0.0f) drawSky(camera, y, h);
  // Ribbons are built again for each camera, as their geometry depends on where the camera stands.
  // Lines with the same material go into one group and one draw.
  std::vector<LineGroup> ribbons;
  {
    std::map<const void*, std::size_t> ribbonIndex;
    const Frustum view(viewProjection);
    for (const LineDraw& line : lines) {
      if (line.shape != LineShape::Ribbon) continue;
      if (!view.intersects(lineBox(line))) {
        building.culled += 1;
        continue;
      }
      auto [it, added] = ribbonIndex.try_emplace(line.material.identity(), ribbons.size());
      if (added) ribbons.push_back({line.material, false, {}});
      buildLineGeometry(line, camera.position, ribbons[it->second].geometry);
    }
  }

  // Transparent: meshes, ribbons, sprites, particles; no depth writes, back to front within each kind.
  glEnable(GL_BLEND);
  // Alpha has factors of its own so that the target's coverage stays right. Drawing alpha 0.5 over
  // an opaque pixel gives 0.5 + 1 * 0.5 = 1; with the colour factors it would sink to 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still tested against the opaque depths but write none, so they cannot cut
  // holes into each other.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  for (const PassDraw* pass : transparent) drawBatch(*pass);
  for (LineGroup& group : ribbons) {
    std::vector<StreamVertex> vertices;
    for (const auto& v : group.geometry.vertices) vertices.push_back({v.position, v.normal, v.uv, v.color});
    // All ribbons go through the one stream buffer, so each group is uploaded and drawn before the
    // next replaces it.
    uploadStream(vertices, group.geometry.indices);
    use(group.material);
    applyMaterial(group.material);
    setReceiveShadows(group.material, true);
    drawStream(0, static_cast<GLsizei>(group.geometry.indices.size()));
  }

  const Vec3 right = camera.rotation * Vec3(1, 0, 0);
  const Vec3 upAxis = camera.rotation * Vec3(0, 1, 0);
  if (!sprites.empty()) {
    // Sorts indices instead of the sprites themselves, which leaves the submitted list untouched
    // for the next camera.
    std::vector<std::size_t> order(sprites.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<float> depth(sprites.size());
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      depth[i] = glm::dot(Vec3(sprites[i].world[3]) - camera.position, forward);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      // The sorting order beats depth: a sprite with order 1 covers one with order 0 even when it
      // is farther away. Within one order the farther sprite goes first.
      if (sprites[a].sortingOrder != sprites[b].sortingOrder) return sprites[a].sortingOrder < sprites[b].sortingOrder;
      return depth[a] > depth[b];
    });
    std::vector<StreamVertex> vertices;
    std::vector<std::uint32_t> indices;
    struct Run {
      std::size_t sprite;
      std::uint32_t first;
      std::uint32_t count;
    };
    // Neighbours in the sorted order that share material and texture become one draw. Only
    // neighbours may merge, or blending order would break: textures A, B, A give three runs.
    std::vector<Run> runs;
    for (std::size_t i : order) {
      const SpriteDraw& s = sprites[i];
      Vec3 axisX = Vec3(s.world[0]);
      Vec3 axisY = Vec3(s.world[1]);
      Vec3 normal = -glm::normalize(Vec3(s.world[2]));
      // A billboard takes its directions from the camera but keeps the scale in its world matrix,
      // which is the length of that matrix's axes.
      if (s.billboard) {
        axisX = right * glm::length(Vec3(s.world[0]));
        axisY = upAxis * glm::length(Vec3(s.world[1]));
        normal = -forward;
      }
      const Vec3 origin = Vec3(s.world[3]);
      const auto base = static_cast<std::uint32_t>(vertices.size());
      // The pivot is the point of the sprite that sits on its origin, as a fraction of its size. A
      // pivot of (0.5, 0) with size (2, 4) runs from -1 to 1 in x and from 0 to 4 in y, so the
      // sprite stands on its origin.
      const float x0 = -s.pivot.x * s.size.x;
      const float x1 = (1.0f - s.pivot.x) * s.size.x;
      const float y0 = -s.pivot.y * s.size.y;
      const float y1 = (1.0f - s.pivot.y) * s.size.y;
      vertices.push_back({origin + axisX * x0 + axisY * y0, normal, {s.uvRect.x, s.uvRect.y}, s.color});
      vertices.push_back({origin + axisX * x0 + axisY * y1, normal, {s.uvRect.x, s.uvRect.w}, s.color});
      vertices.push_back({origin + axisX * x1 + axisY * y1, normal, {s.uvRect.z, s.uvRect.w}, s.color});
      vertices.push_back({origin + axisX * x1 + axisY * y0, normal, {s.uvRect.z, s.uvRect.y}, s.color});
      const auto first = static_cast<std::uint32_t>(indices.size());
      // Two triangles share the diagonal from corner 0 to corner 2. The corners go lower left,
      // upper left, upper right, lower right.
      indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      const bool merge = !runs.empty() && sprites[runs.back().sprite].material.identity() == s.material.identity() &&
                         sprites[runs.back().sprite].texture == s.texture;
      if (merge) {
        runs.back().count += 6;
      } else {
        runs.push_back({i, first, 6});
      }
    }
    uploadStream(vertices, indices);
    for (const Run& run : runs) {
      const SpriteDraw& s = sprites[run.sprite];
      use(s.material);
      // The override is always a real texture, so a sprite without one is drawn white and the
      // material's own _MainTex is not consulted.
      applyMaterial(s.material, s.texture ? s.texture : whiteTexture);
      drawStream(static_cast<GLsizei>(run.first), static_cast<GLsizei>(run.count));
    }
  }
  if (!bursts.empty()) {
    // All bursts with the same texture share one upload and one draw, whichever burst the
    // particles came from.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::pair<std::vector<StreamVertex>, std::vector<std::uint32_t>>>
        byTexture;
    for (std::size_t b = 0; b < bursts.size(); ++b) {
      const TextureHandle texture = burstTextures[b] ? burstTextures[b] : particleTexture;
      auto& [vertices, indices] = byTexture[{texture.index, texture.generation}];
      for (const Particle& p : bursts[b].particles()) {
        // Particles are squares of side size around their position, built on the camera's right
        // and up axes so that they always face it.
        const float half = p.size * 0.5f;
        const auto base = static_cast<std::uint32_t>(vertices.size());
        const Vec3 rx = right * half;
        const Vec3 uy = upAxis * half;
        vertices.push_back({p.position - rx - uy, -forward, {0, 0}, p.color});
        vertices.push_back({p.position - rx + uy, -forward, {0, 1}, p.color});
        vertices.push_back({p.position + rx + uy, -forward, {1, 1}, p.color});
        vertices.push_back({p.position + rx - uy, -forward, {1, 0}, p.color});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
    }
    // Static, so its identity stays the same across draws and frames and it is not built anew for
    // every camera.
    static const Material particleMaterial{Shader(ShaderKind::Sprite)};
    for (auto& [key, geometry] : byTexture) {
      // A burst without particles still makes an entry in the map; drawing it would be a wasted
      // upload.
      if (geometry.second.empty()) continue;
      uploadStream(geometry.first, geometry.second);
      use(particleMaterial);
      applyMaterial(particleMaterial, TextureHandle{key.first, key.second});
      drawStream(0, static_cast<GLsizei>(geometry.second.size()));
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Draws the UI over all cameras, into the same target and before the copy to the output. Lists
// appear in the order they were submitted, and later ones cover earlier ones because there is no
// depth test.
void Renderer::Impl::renderUi() {
  if (uiLists.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glViewport(0, 0, frameWidth, frameHeight);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // One unit is one pixel and (0, 0) is the bottom left corner. glScissor() counts the same way,
  // so clip rectangles need no flipping.
  const Mat4 projection = glm::ortho(0.0f, static_cast<float>(frameWidth), 0.0f, static_cast<float>(frameHeight));
  // Replaces the last camera's matrix and clears the material records, so that the programs UI and
  // world share are set up again.
  setFrameUniforms(projection, Vec3(0.0f));
  static const Material uiMaterial{Shader(ShaderKind::UI)};
  for (const UiDrawList& list : uiLists) {
    if (list.commands().empty()) continue;
    std::vector<StreamVertex> vertices;
    vertices.reserve(list.vertices().size());
    for (const UiVertex& v : list.vertices()) {
      vertices.push_back({Vec3(v.position, 0.0f), Vec3(0, 0, -1), v.uv, v.color});
    }
    uploadStream(vertices, list.indices());
    for (const UiDrawList::Command& command : list.commands()) {
      if (command.state.clip) {
        const UiRect& c = *command.state.clip;
        glEnable(GL_SCISSOR_TEST);
        // Scissor boxes are whole pixels, so position is rounded down and size up: x = 10.6 with a
        // width of 20.2 becomes 10 and 21, covering pixels 10 to 30. A negative size is an error
        // in GL and becomes an empty box instead.
        glScissor(static_cast<GLint>(std::floor(c.x)), static_cast<GLint>(std::floor(c.y)),
                  static_cast<GLsizei>(std::max(0.0f, std::ceil(c.width))),
                  static_cast<GLsizei>(std::max(0.0f, std::ceil(c.height))));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      const Material& material = command.state.material ? *command.state.material : uiMaterial;
      use(material);
      // The command's own texture wins, then the material's, then white, which shows the plain
      // vertex colour for quads without an image.
      applyMaterial(material, command.state.texture
                                  ? command.state.texture
                                  : (material.getTexture("_MainTex") ? material.getTexture("_MainTex") : whiteTexture));
      drawStream(static_cast<GLsizei>(command.firstIndex), static_cast<GLsizei>(command.indexCount));
    }
  }
  // Left off with the other states reset, since a clip from the last command would otherwise cut
  // into later clears.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

// Looks for the names of Mesa's software drivers anywhere in the GL_RENDERER string, since the
// driver adds version and CPU details around them.
bool isSoftwareRasteriser(std::string_view rendererName) {
  return rendererName.find("llvmpipe") != std::string_view::npos ||
         rendererName.find("softpipe") != std::string_view::npos ||
         rendererName.find("swrast") != std::string_view::npos;
}

// Fills in what the caller left open, depending on the kind of driver; a value that was given
// wins, apart from the limits on the shadow map size. It makes no GL calls, so it works without a
// context.
ResolvedRendererSettings resolveRendererSettings(const RendererSettings& settings, std::string_view rendererName) {
  ResolvedRendererSettings resolved;
  resolved.softwareRasteriser = isSoftwareRasteriser(rendererName);
  // Filling pixels is nearly all of a software rasteriser's frame: no multisampling, a quarter of the shadow texels.
  resolved.msaaSamples = settings.msaaSamples.value_or(resolved.softwareRasteriser ? 0 : 4);
  // Only when the map size was left to this function. Asking for a size, even 1024, brings back
  // the shader's other shadow filter.
  resolved.lightShadowFilter = resolved.softwareRasteriser && !settings.shadowMapSize;
  resolved.depthPrepass = settings.depthPrepass.value_or(resolved.softwareRasteriser);
  // 1024 squared is a quarter of 2048 squared. Requests outside the range are pulled in, so 100
  // becomes 256.
  resolved.shadowMapSize =
      std::clamp(settings.shadowMapSize.value_or(resolved.softwareRasteriser ? 1024 : 2048), 256, 8192);
  return resolved;
}

const ResolvedRendererSettings& Renderer::settings() const { return impl_->settings; }

// Takes effect at the next endFrame(), which does all the counting.
void Renderer::setFragmentCounting(bool on) { impl_->countFragments = on; }

// Needs a current GL context. On failure it returns null, logs the reason and also stores it in
// error when that is given.
std::unique_ptr<Renderer> Renderer::create(const RendererSettings& settings, std::string* error) {
  auto impl = std::make_unique<Impl>();
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Resolved before init(), which already reads the sample count, the shadow map size and the
  // filter choice from it.
  impl->settings = resolveRendererSettings(settings, name ? name : "");
  if (impl->settings.softwareRasteriser && (!settings.msaaSamples || !settings.shadowMapSize)) {
    log::info("Renderer: software rasteriser (" + std::string(name) + "): multisampling " +
              std::to_string(impl->settings.msaaSamples) + ", shadow map " +
              std::to_string(impl->settings.shadowMapSize) + " unless asked otherwise");
  }
  std::string message;
  if (!impl->init(message)) {
    log::error("Renderer: " + message);
    if (error) *error = message;
    return nullptr;
  }
  std::unique_ptr<Renderer> renderer(new Renderer(std::move(impl)));
  // Made only now because createTexture() is a method of the finished renderer. textureId()
  // depends on the white texture, so it has to exist before the first draw.
  renderer->impl_->whiteTexture = renderer->createTexture(TextureData::solid(1, 1, Color::white()), {false, false});
  renderer->impl_->particleTexture = renderer->createTexture(sprites::softDot(64));
  return renderer;
}

// Copies a mesh to the GPU and returns its handle. Only the bounds and the index count are kept on
// this side, so the caller may drop the data afterwards.
MeshHandle Renderer::createMesh(const MeshData& data) {
  std::vector<MeshVertex> vertices(data.positions.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // The positions set the vertex count. Where the normals or texture coordinates run out early,
    // the rest get an upward normal and (0, 0).
    vertices[i] = {data.positions[i], i < data.normals.size() ? data.normals[i] : Vec3(0, 1, 0),
                   i < data.uvs.size() ? data.uvs[i] : Vec2(0.0f)};
  }
  GpuMesh mesh;
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  // Used by submitInstanced() to cull each instance. Empty bounds mean that the mesh is never
  // culled.
  mesh.bounds = data.bounds();
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glGenBuffers(1, &mesh.ibo);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(kAttribPosition);
  glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(kAttribNormal);
  glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(kAttribUv);
  glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  // Attributes 4 to 8, the four matrix columns and the instance colour, advance once per instance
  // and not per vertex. Their pointers are set by bindInstances() just before each draw.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(kAttribModel + i);
    glVertexAttribDivisor(kAttribModel + i, 1);
  }
  // Unbound so that a later index buffer binding cannot end up in this mesh's vertex array.
  glBindVertexArray(0);
  return impl_->meshes.insert(mesh);
}

// Frees the mesh at once; a handle that is already dead is ignored. Later submissions with the
// handle are skipped, because its generation no longer matches.
void Renderer::destroyMesh(MeshHandle handle) {
  const GpuMesh* found = impl_->meshes.find(handle);
  if (!found) return;
  // Copied first, because the table entry is gone after erase() while the GL names are still
  // needed.
  const GpuMesh mesh = *found;
  impl_->meshes.erase(handle);
  glDeleteVertexArrays(1, &mesh.vao);
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteBuffers(1, &mesh.ibo);
}

bool Renderer::isAlive(MeshHandle mesh) const { return impl_->meshes.find(mesh) != nullptr; }

// Empty bounds stand for a dead handle, which looks the same as a mesh without any.
Bounds Renderer::meshBounds(MeshHandle handle) const {
  const GpuMesh* mesh = impl_->meshes.find(handle);
  return mesh ? mesh->bounds : Bounds{};
}

// Takes tightly packed RGBA bytes with the top row first. Data that does not fit its size is
// logged and gives an unset handle, which later draws as white.
TextureHandle Renderer::createTexture(const TextureData& data, const TextureSettings& settings) {
  if (data.width <= 0 || data.height <= 0 ||
      data.rgba.size() != static_cast<std::size_t>(data.width) * static_cast<std::size_t>(data.height) * 4u) {
    log::error("Renderer: texture data does not match its " + std::to_string(data.width) + "x" +
               std::to_string(data.height) + " size");
    return {};
  }
  // GL's first row is the bottom one: flip so that v = 0 is the image's bottom edge.
  const std::size_t stride = static_cast<std::size_t>(data.width) * 4u;
  std::vector<std::uint8_t> flipped(data.rgba.size());
  for (int y = 0; y < data.height; ++y) {
    // In an image 3 rows high, row 0 of the upload is the source's row 2, row 1 stays in the
    // middle and row 2 is the source's row 0.
    std::memcpy(flipped.data() + static_cast<std::size_t>(y) * stride,
                data.rgba.data() + static_cast<std::size_t>(data.height - 1 - y) * stride, stride);
  }
  GpuTexture texture{0, data.width, data.height};
  glGenTextures(1, &texture.id);
  glActiveTexture(GL_TEXTURE0 + kMainTextureUnit);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data.width, data.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  const GLint mag = settings.linearFilter ? GL_LINEAR : GL_NEAREST;
  // Only shrinking can use mipmaps, so the magnifying filter stays plain. Without mipmaps the
  // minifying filter must not ask for them, or GL treats the texture as incomplete.
  GLint min = mag;
  if (settings.mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    min = settings.linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  const GLint wrap = settings.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // The new texture now sits on the main texture unit, where a material's own was bound. Clearing
  // the records makes the next applyMaterial() bind again.
  impl_->boundMaterial.fill(nullptr);
  return impl_->textures.insert(texture);
}

void Renderer::destroyTexture(TextureHandle handle) {
  // The built-in textures are refused, since textureId() falls back on the white one without
  // checking that it exists.
  if (handle == impl_->whiteTexture || handle == impl_->particleTexture) return;
  if (const GpuTexture* texture = impl_->textures.find(handle)) {
    glDeleteTextures(1, &texture->id);
    impl_->textures.erase(handle);
  }
}

bool Renderer::isAlive(TextureHandle texture) const { return impl_->textures.find(texture) != nullptr; }

// Gives the font a texture made from its atlas, which text needs before it can be drawn.
void Renderer::uploadFont(Font& font) { font.setTexture(createTexture(font.atlas())); }

// Opens a frame by emptying every list the submit calls fill. Lights and environment are reset as
// well, so they have to be given again each frame.
void Renderer::beginFrame(int width, int height, unsigned outputFramebuffer) {
  Impl& r = *impl_;
  const auto now = Clock::now();
  if (r.haveLastBegin) {
    // Time from one beginFrame() to the next, so it includes waiting and the caller's own work.
    // The first frame has nothing to measure from.
    r.stats.frameMilliseconds = std::chrono::duration<double, std::milli>(now - r.lastBegin).count();
  }
  r.lastBegin = now;
  r.haveLastBegin = true;
  r.inFrame = true;
  r.currentProgram = 0;  // whatever ran between frames may have bound another
  // At least 1 by 1, so that a minimised window does not lead to empty targets or a division by
  // zero.
  r.frameWidth = std::max(width, 1);
  r.frameHeight = std::max(height, 1);
  r.output = outputFramebuffer;
  r.cameras.clear();
  r.sun.reset();
  r.pointLights.clear();
  r.environment = {};
  r.batchIndex.clear();
  r.batches.clear();
  r.lines.clear();
  r.sprites.clear();
  r.bursts.clear();
  r.burstTextures.clear();
  r.uiLists.clear();
  r.overlayFont = nullptr;
  r.building = {};
}

void Renderer::submitCamera(const CameraView& camera) { impl_->cameras.push_back(camera); }
void Renderer::setDirectionalLight(const DirectionalLight& light) { impl_->sun = light; }
void Renderer::clearDirectionalLight() { impl_->sun.reset(); }
// Keeps the first kMaxPointLights lights and silently ignores the rest, which matches the fixed
// length of the uniform arrays.
void Renderer::addPointLight(const PointLight& light) {
  if (impl_->pointLights.size() < kMaxPointLights) impl_->pointLights.push_back(light);
}
void Renderer::setEnvironment(const Environment& environment) { impl_->environment = environment; }

// A single mesh is an instanced draw of one. Three calls with the same mesh, material and flags
// therefore end up as one batch with three instances.
void Renderer::submitMesh(MeshHandle mesh, const Material& material, const Mat4& world, DrawFlags flags) {
  submitInstanced(mesh, material, std::span<const Mat4>(&world, 1), {}, flags);
}

// Adds one instance per matrix to the batch for this mesh, material and flags. Matrices and
// colours are copied, so the spans need to last only for the call. If there are fewer colours than
// matrices, the remaining instances are white.
void Renderer::submitInstanced(MeshHandle mesh, const Material& material, std::span<const Mat4> worlds,
                               std::span<const Color> colors, DrawFlags flags) {
  Impl& r = *impl_;
  if (r.meshes.find(mesh) == nullptr) {
    // insert() reports true only the first time a handle is seen, which limits the log to one line
    // per handle.
    if (r.reportedMeshes.insert({mesh.index, mesh.generation}).second) {
      log::error("Renderer: draw of a destroyed or empty mesh handle skipped");
    }
    return;
  }
  if (worlds.empty()) return;
  const BatchKey key{mesh.index, mesh.generation, material.identity(), flags.castShadows, flags.receiveShadows};
  // A new key points at the slot the batch is about to take, so the push_back() has to follow
  // before batches changes in any other way.
  auto [it, added] = r.batchIndex.try_emplace(key, r.batches.size());
  if (added) r.batches.push_back({mesh, material, flags, {}, {}});
  Batch& batch = r.batches[it->second];
  const Bounds local = r.meshes.find(mesh)->bounds;
  batch.instances.reserve(batch.instances.size() + worlds.size());
  batch.boxes.reserve(batch.boxes.size() + worlds.size());
  for (std::size_t i = 0; i < worlds.size(); ++i) {
    batch.instances.push_back({worlds[i], i < colors.size() ? colors[i] : Color::white()});
    // The box is worked out once here and reused by the shadow pass and every camera.
    batch.boxes.push_back(worldBoxOf(local, worlds[i]));
  }
}

// Fewer than two points make no segment, so such a line is dropped.
void Renderer::submitLine(const LineDraw& line) {
  if (line.points.size() >= 2) impl_->lines.push_back(line);
}
void Renderer::submitSprite(const SpriteDraw& sprite) { impl_->sprites.push_back(sprite); }
// Stores a copy of the burst as it is now, so moving its particles later does not change this
// frame. Both lists are extended together to keep their indices matched.
void Renderer::submitParticles(const ParticleBurst& burst, TextureHandle texture) {
  if (burst.finished()) return;
  impl_->bursts.push_back(burst);
  impl_->burstTextures.push_back(texture);
}
void Renderer::submitUi(const UiDrawList& list) { impl_->uiLists.push_back(list); }
// Keeps only a pointer, so the font has to stay alive until endFrame() has run.
void Renderer::drawStatsOverlay(const Font& font) { impl_->overlayFont = &font; }

// Does all the drawing of the frame. The order matters: the sorted cameras decide the shadow fit,
// the fit decides which tubes are needed, and the finished map is read while the cameras draw.
void Renderer::endFrame() {
  Impl& r = *impl_;
  if (!r.inFrame) {
    log::error("Renderer: endFrame without beginFrame");
    return;
  }
  const auto start = Clock::now();
  r.ensureTarget(r.frameWidth, r.frameHeight);

  // Lower depth draws first, so higher cameras end up on top. Equal depths keep the order of
  // submission.
  std::stable_sort(r.cameras.begin(), r.cameras.end(),
                   [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });
  r.fitShadowMap();
  r.buildTubes();
  const int drawsBeforeShadows = r.building.drawCalls;
  const long long trianglesBeforeShadows = r.building.triangles;
  r.beginCount();
  r.renderShadows();
  // Shadow-casting tubes are drawn into the map too.
  if (r.shadowsThisFrame) {
    glBindFramebuffer(GL_FRAMEBUFFER, r.shadowFbo);
    glViewport(0, 0, r.settings.shadowMapSize, r.settings.shadowMapSize);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glUseProgram(r.depthProgram.id());
    r.currentProgram = r.depthProgram.id();
    // The depth program still has the light's matrix from renderShadows(), and the constant
    // identity matrix stands in for instance data, so binding the array is all the tubes need.
    glBindVertexArray(r.tubeVao);
    for (const Impl::TubeRun& run : r.tubeRuns) {
      if (run.castShadows && !run.material.shader().transparent()) r.drawStream(run.first, run.count);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  r.endCount(r.building.shadowFragments);
  // The difference in the running totals gives the shadow pass its own figures, tubes included;
  // the totals themselves keep counting.
  r.building.shadowDrawCalls = r.building.drawCalls - drawsBeforeShadows;
  r.building.shadowTriangles = r.building.triangles - trianglesBeforeShadows;

  glBindFramebuffer(GL_FRAMEBUFFER, r.sceneFbo);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, r.frameWidth, r.frameHeight);
  // The whole frame becomes opaque black before any camera draws, so areas no viewport covers do
  // not show the previous frame.
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const CameraView& camera : r.cameras) r.renderCamera(camera);

  if (r.overlayFont != nullptr) {
    // Shows the last finished frame, because this one is still being counted. In the very first
    // frame the values are zero, and the test below avoids dividing by a zero frame time.
    const FrameStats& last = r.stats;
    char text[160];
    std::snprintf(text, sizeof(text), "%.1f fps  %.2f ms\ncpu %.2f ms\ndraws %d  tris %lld",
                  last.frameMilliseconds > 0 ? 1000.0 / last.frameMilliseconds : 0.0, last.frameMilliseconds,
                  last.cpuMilliseconds, last.drawCalls, last.triangles);
    UiDrawList overlay;
    // The text grows with the frame but stays readable on small ones: 1080 rows give 22.5 pixels,
    // while 600 rows would give 12.5 and get 14.
    const float size = std::max(14.0f, static_cast<float>(r.frameHeight) / 48.0f);
    const Vec2 extent = r.overlayFont->measure(text, size);
    // Mid-height on the left edge: the corners and the top and bottom strips belong to the game's HUD.
    const UiRect panel{6.0f, static_cast<float>(r.frameHeight) * 0.5f - extent.y * 0.5f, extent.x + 12.0f,
                       extent.y + 12.0f};
    overlay.addQuad(panel, Color{0, 0, 0, 0.55f});
    appendText(overlay, *r.overlayFont, text, {panel.x + 6, panel.y + 6, extent.x, extent.y},
               {.pixelSize = size, .color = Color{0.9f, 1.0f, 0.6f, 1.0f}});
    // Added last so that it covers the game's UI. Its own draws are part of this frame's counts.
    r.uiLists.push_back(std::move(overlay));
  }
  r.renderUi();

  glDisable(GL_SCISSOR_TEST);  // the blit obeys the scissor box
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r.sceneFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, r.output);
  // Copying from a multisampled target merges the samples of each pixel, and GL allows that only
  // when both rectangles have the same size.
  glBlitFramebuffer(0, 0, r.frameWidth, r.frameHeight, 0, 0, r.frameWidth, r.frameHeight, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, r.output);
  glBindVertexArray(0);

  r.building.cameras = static_cast<int>(r.cameras.size());
  // beginFrame() cleared the counters but wrote the frame time into stats, so it is carried over
  // before stats is replaced.
  r.building.frameMilliseconds = r.stats.frameMilliseconds;
  // Covers the CPU time of endFrame() alone, without the submissions before it. GPU work that is
  // still queued is not included.
  r.building.cpuMilliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  r.stats = r.building;
  r.overlayFont = nullptr;
  r.inFrame = false;
}

const FrameStats& Renderer::stats() const { return impl_->stats; }

// Reads the output framebuffer at the size of the latest frame, so it is meant to be called after
// endFrame(). It waits for the GPU to finish drawing.
FrameCapture Renderer::readPixels() const {
  FrameCapture capture;
  capture.width = impl_->frameWidth;
  capture.height = impl_->frameHeight;
  capture.rgba.resize(static_cast<std::size_t>(capture.width) * static_cast<std::size_t>(capture.height) * 4u);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->output);
  // Rows are stored without padding, which is the layout FrameCapture::at() computes with.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, capture.width, capture.height, GL_RGBA, GL_UNSIGNED_BYTE, capture.rgba.data());
  return capture;
}

bool Renderer::saveScreenshot(const std::string& path) const {
  const FrameCapture capture = readPixels();
  return platform::writePng(path, capture.width, capture.height, capture.rgba, true);
}

}  // namespace engine::render

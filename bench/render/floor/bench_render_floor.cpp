// The floor under the game's renderer: what bare GL needs to draw the shipped level's counts at 540x960, with
// none of the engine (no materials, batching, culling or sorting at draw time; one program per pass, uniforms set
// once). It draws what bench_game_render counts on the shipped level: the shadow map (1024 texels, depth only)
// with the same draws and triangles, then the camera pass with the same draws and triangles, nearest first.
//   BM_Floor/SHADING/SCENE
//     SHADING 0: lambert and one filtered shadow tap
//             1: the game's Lit maths on a software rasteriser (two or four shadow taps, specular, rim, display
//                gamma): what the same picture costs without the engine
//     SCENE   0: small spheres over a ground that fills the view (the first floor: each pixel is covered about
//                once, so it is cheaper than the town, whose streets, kerbs, roofs and walls lie over each other)
//             1: the same, plus layers of flat boxes over the ground (like the town's blocks) and the sky after the
//                opaque world, so that the fragments rasterised per pixel in the camera pass and per texel in the
//                shadow map are the game's (found by bisection on the box count at start, then checked); the
//                depth pre-pass is drawn as the game's renderer draws it where the counts have one
// The counts default to the shipped level's (bench_game_render's draws, triangles, shadow_draws, shadow_triangles,
// prepass_draws, opaque_coverage, shadow_coverage; the coverage of its later frames, where the hunt has moved into
// the town: its first frames cover less, about 2.2 and 0.12); the environment replaces them:
//   TENDRILS_FLOOR_COUNTS="draws,triangles,shadow_draws,shadow_triangles[,prepass_draws]"
//   TENDRILS_FLOOR_COVERAGE="camera_fragments_per_pixel,shadow_fragments_per_texel"   (scene 1)
// Counters: as bench_game_render's (draws, triangles, shadow_draws, prepass_draws, opaque_coverage, opaque_shaded,
// shadow_coverage), measured on the floor's own frames.
//   bench_render_floor --benchmark_repetitions=5 --benchmark_report_aggregates_only=true   (under Xvfb)
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/graphics_context.hpp"
#include "engine/platform/png_writer.hpp"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kShadowMap = 1024;

// Whole frame (shadow map and pre-pass included, as the renderer counts them), the shadow map's and the pre-pass's
// share, and the coverage of the camera's opaque pass (fragments per pixel before the depth test) and of the
// shadow map (per texel).
struct Counts {
  int draws = 128;
  long long triangles = 42100;
  int shadowDraws = 36;
  long long shadowTriangles = 15900;
  int prepassDraws = 36;
  double cameraCoverage = 2.94;
  double shadowCoverage = 0.26;
};

Counts counts() {
  Counts c;
  if (const char* text = std::getenv("TENDRILS_FLOOR_COUNTS")) {
    long long t = 0, st = 0;
    int d = 0, sd = 0, pd = 0;
    const int read = std::sscanf(text, "%d,%lld,%d,%lld,%d", &d, &t, &sd, &st, &pd);
    if (read >= 4 && sd > 0 && d > sd + 1 && t > st && pd >= 0 && d > sd + 2 * pd) {
      c.draws = d;
      c.triangles = t;
      c.shadowDraws = sd;
      c.shadowTriangles = st;
      c.prepassDraws = read == 5 ? pd : 0;
    }
  }
  if (const char* text = std::getenv("TENDRILS_FLOOR_COVERAGE")) {
    double camera = 0.0, shadow = 0.0;
    if (std::sscanf(text, "%lf,%lf", &camera, &shadow) == 2 && camera >= 1.0 && shadow >= 0.0) {
      c.cameraCoverage = camera;
      c.shadowCoverage = shadow;
    }
  }
  return c;
}

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aOffsetScale;  // per instance
uniform mat4 uViewProjection;
uniform mat4 uLight;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vShadow;
void main() {
  vec3 world = aPosition * aOffsetScale.w + aOffsetScale.xyz;
  vNormal = aNormal;
  vWorld = world;
  vShadow = uLight * vec4(world + aNormal * 0.04, 1.0);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aOffsetScale;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * vec4(aPosition * aOffsetScale.w + aOffsetScale.xyz, 1.0); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// The game's sky: one triangle over the view on the far plane, after the opaque world, with its gradient.
const char* const kSkyVertex = R"(#version 330 core
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
out vec4 fragColor;
void main() {
  float t = clamp(gl_FragCoord.y / 960.0, 0.0, 1.0);
  fragColor = vec4(mix(vec3(0.8, 0.88, 0.96), vec3(0.45, 0.6, 0.85), t), 1.0);
}
)";

const char* const kFloorFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vShadow;
out vec4 fragColor;
uniform vec3 uColor;
uniform vec3 uLightDirection;
uniform sampler2DShadow uShadowMap;
void main() {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  float lit = texture(uShadowMap, vec3(p.xy, p.z - 0.0004));
  float ndl = max(dot(normalize(vNormal), uLightDirection), 0.0);
  fragColor = vec4(uColor * (0.35 + 0.65 * ndl * lit), 1.0);
}
)";

// The game's Lit shading as a software rasteriser runs it, written out here without its switches.
const char* const kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vShadow;
out vec4 fragColor;
uniform vec3 uColor;
uniform vec3 uLightDirection;
uniform vec3 uCamera;
uniform vec2 uTexel;
uniform sampler2DShadow uShadowMap;
float tap(vec3 p, vec2 o) { return texture(uShadowMap, vec3(p.xy + o * uTexel, p.z - 0.0004)); }
void main() {
  vec3 albedo = pow(uColor, vec3(2.2));
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCamera - vWorld);
  float ndl = dot(n, uLightDirection);
  float diffuse = max(ndl, 0.0);
  float shadow = 1.0;
  if (diffuse > 0.0) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    float a = tap(p, vec2(-1.0));
    float d = tap(p, vec2(1.0));
    float s = (a == d && (a == 0.0 || a == 1.0)) ? a : (a + d + tap(p, vec2(1.0, -1.0)) + tap(p, vec2(-1.0, 1.0))) / 4.0;
    shadow = 1.0 - 0.75 * (1.0 - s);
  }
  vec3 ambient = mix(vec3(0.2), vec3(0.4), n.y * 0.5 + 0.5);
  vec3 h = normalize(uLightDirection + v);
  float specular = ndl > 0.0 ? 0.15 * pow(max(dot(n, h), 0.0), 33.0) : 0.0;
  vec3 color = albedo * (ambient + diffuse * shadow) + specular * shadow;
  float f = 1.0 - max(dot(n, v), 0.0);
  color += f * f * f * f * 0.12 * vec3(0.9);
  fragColor = vec4(pow(max(color, vec3(0.0)), vec3(1.0 / 2.2)), 1.0);
}
)";

GLuint compile(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    std::fprintf(stderr, "floor: shader: %s\n", log);
  }
  return shader;
}

GLuint program(const char* vertex, const char* fragment) {
  const GLuint id = glCreateProgram();
  const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  return id;
}

struct Mesh {
  GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
  GLsizei indexCount = 0;
};

// Positions and normals interleaved, indices, and a per-instance buffer of (offset, scale).
Mesh upload(const std::vector<float>& vertices, const std::vector<unsigned>& indices,
            const std::vector<glm::vec4>& instances) {
  Mesh m;
  m.indexCount = static_cast<GLsizei>(indices.size());
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.instances);
  glBindBuffer(GL_ARRAY_BUFFER, m.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(glm::vec4)), instances.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  return m;
}

// A box 1 m square and 0.3 m high standing on y = 0, faces split so they shade flat.
void slab(std::vector<float>& v, std::vector<unsigned>& i) {
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // Two axes across the face, ordered so that the face winds one way seen from outside.
    const glm::vec3 a = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 b = glm::cross(n, a);
    const auto base = static_cast<unsigned>(v.size() / 6);
    for (const glm::vec2& corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
      const glm::vec3 p = (n + a * corner.x + b * corner.y) * 0.5f;
      v.insert(v.end(), {p.x, (p.y + 0.5f) * 0.3f, p.z, n.x, n.y, n.z});
    }
    i.insert(i.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

// A UV sphere of radius 1 with segments x rings quads (2 triangles each, poles included).
void sphere(int segments, int rings, std::vector<float>& v, std::vector<unsigned>& i) {
  for (int r = 0; r <= rings; ++r) {
    const float phi = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float theta = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      v.insert(v.end(), {n.x, n.y, n.z, n.x, n.y, n.z});
    }
  }
  const auto columns = static_cast<unsigned>(segments + 1);
  for (unsigned r = 0; r < static_cast<unsigned>(rings); ++r) {
    for (unsigned s = 0; s < static_cast<unsigned>(segments); ++s) {
      const unsigned a = r * columns + s, b = a + 1, c = a + columns, d = c + 1;
      i.insert(i.end(), {a, b, c, b, d, c});
    }
  }
}

void BM_Floor(benchmark::State& state) {
  auto context = engine::platform::GraphicsContext::createOffscreen(kWidth, kHeight);
  if (!context) {
    state.SkipWithError(("no offscreen GL context: " + context.error).c_str());
    return;
  }
  const Counts c = counts();
  const bool litShading = state.range(0) == 1;
  const bool layered = state.range(1) == 1;
  const int prepassDraws = layered ? c.prepassDraws : 0;

  // Camera draws: sphere batches, then (scene 1) the boxes' draws, the ground and the sky. Shadow draws: the boxes'
  // shadow draws and sphere batches. The pre-pass draws the nearest prepass_draws of the camera's opaque draws.
  constexpr int kBoxDraws = 8;  // the town's blocks: a few materials
  const int cameraDraws = c.draws - c.shadowDraws - prepassDraws;
  const int boxDraws = layered ? kBoxDraws : 0;
  const int batches = std::max(1, cameraDraws - 1 - boxDraws - (layered ? 1 : 0));
  const int shadowBoxDraws = layered ? std::min(kBoxDraws, c.shadowDraws - 1) : 0;
  const int shadowBatches = c.shadowDraws - shadowBoxDraws;
  // The pre-pass takes the boxes and the ground (the town's opaque world in the game's), then the nearest spheres.
  const int prepassSpheres = std::max(0, prepassDraws - boxDraws - 1);

  // The boxes: layers of tiles over the ground in view, each layer on a grid of 4 m cells, shifted against the one
  // below and 0.4 m higher; in an order that spreads any first n of them over the view.
  std::vector<glm::vec4> tiles;
  if (layered) {
    for (int layer = 0; layer < 8; ++layer) {
      const float shift = static_cast<float>(layer % 2) * 2.0f;
      for (int row = 0; row < 14; ++row) {
        for (int column = 0; column < 10; ++column) {
          const float x = -20.0f + 4.0f * static_cast<float>(column) + shift;
          const float z = -6.0f + 4.0f * static_cast<float>(row) + shift;
          tiles.emplace_back(x, 0.4f * static_cast<float>(layer), z, 3.2f - 0.2f * static_cast<float>(layer % 3));
        }
      }
    }
    // Within each layer a fixed shuffle (a multiplicative step through the 140 cells).
    for (std::size_t layer = 0; layer < 8; ++layer) {
      std::vector<glm::vec4> cells(tiles.begin() + static_cast<long>(layer * 140),
                                   tiles.begin() + static_cast<long>(layer * 140 + 140));
      for (std::size_t k = 0; k < 140; ++k) tiles[layer * 140 + k] = cells[(k * 61) % 140];
    }
  }

  std::vector<float> vertices;
  std::vector<unsigned> indices;
  sphere(8, 5, vertices, indices);
  const auto perMesh = static_cast<long long>(indices.size() / 3);
  std::vector<float> slabVertices;
  std::vector<unsigned> slabIndices;
  slab(slabVertices, slabIndices);
  const Mesh boxes = upload(slabVertices, slabIndices, tiles.empty() ? std::vector<glm::vec4>{glm::vec4(0)} : tiles);

  // Targets: the scene colour + depth at 540x960 and the depth-only shadow map.
  GLuint fbo = 0, color = 0, depth = 0, shadowFbo = 0, shadowTexture = 0;
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(1, &color);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMap, kShadowMap, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);

  // The game's town camera: 22 m up, 12 m behind, pitched 62 degrees, 55 degrees of view.
  const glm::vec3 eye(0, 22, -12);
  const glm::mat4 view = glm::lookAtLH(
      eye, eye + glm::vec3(0, -std::sin(glm::radians(62.0f)), std::cos(glm::radians(62.0f))), glm::vec3(0, 1, 0));
  const glm::mat4 viewProjection =
      glm::perspectiveLH_NO(glm::radians(55.0f), static_cast<float>(kWidth) / kHeight, 0.3f, 1000.0f) * view;
  const glm::vec3 towardsLight = glm::normalize(glm::vec3(0.45f, 0.79f, -0.42f));
  const glm::mat4 light =
      glm::orthoLH_NO(-30.0f, 30.0f, -30.0f, 30.0f, 0.0f, 140.0f) *
      glm::lookAtLH(glm::vec3(0, 0, 10) + towardsLight * 80.0f, glm::vec3(0, 0, 10), glm::vec3(0, 1, 0));
  const GLuint depthProgram = program(kDepthVertex, kDepthFragment);
  // As the game's: the shading's own vertex program, so the depths are the same to the bit.
  const GLuint prepassProgram = program(kVertex, kDepthFragment);
  const GLuint shade = program(kVertex, litShading ? kLitFragment : kFloorFragment);
  const GLuint sky = program(kSkyVertex, kSkyFragment);
  GLuint skyVao = 0;
  glGenVertexArrays(1, &skyVao);
  glUseProgram(depthProgram);
  glUniformMatrix4fv(glGetUniformLocation(depthProgram, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(light));
  glUseProgram(prepassProgram);
  glUniformMatrix4fv(glGetUniformLocation(prepassProgram, "uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glUseProgram(shade);
  glUniformMatrix4fv(glGetUniformLocation(shade, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(glGetUniformLocation(shade, "uLight"), 1, GL_FALSE, glm::value_ptr(light));
  glUniform3fv(glGetUniformLocation(shade, "uLightDirection"), 1, glm::value_ptr(towardsLight));
  glUniform3fv(glGetUniformLocation(shade, "uCamera"), 1, glm::value_ptr(eye));
  glUniform2f(glGetUniformLocation(shade, "uTexel"), 1.0f / kShadowMap, 1.0f / kShadowMap);
  glUniform1i(glGetUniformLocation(shade, "uShadowMap"), 0);
  const GLint colorLocation = glGetUniformLocation(shade, "uColor");
  const GLsizei stride = static_cast<GLsizei>(sizeof(glm::vec4));

  // How many boxes each pass draws (scene 1: chosen below), and the spheres that fill the triangle counts left.
  int cameraBoxes = 0;
  int shadowBoxes = 0;
  // Spheres per batch, fractional: batch b draws round((b + 1) x) - round(b x), so the totals come out right.
  double cameraInstances = 1.0;
  double shadowInstances = 1.0;
  const auto share = [](double perBatch, int b) {
    return static_cast<int>(std::lround((b + 1) * perBatch) - std::lround(b * perBatch));
  };
  int perBatch = 1;
  Mesh objects;
  Mesh ground;
  const auto layout = [&] {
    // The camera's and the pre-pass's triangles together: the boxes and the ground in both, the sky in one, the
    // spheres of `batches` batches and of the pre-pass's share of them.
    const long long boxTriangles = static_cast<long long>(slabIndices.size() / 3);
    const int passes = prepassDraws > 0 ? 2 : 1;
    const long long sphereTriangles =
        std::max(0LL, c.triangles - c.shadowTriangles - (layered ? 1 : 0) - passes * (2 + boxTriangles * cameraBoxes));
    const int sphereDraws = batches + std::min(batches, prepassSpheres);
    const long long shadowSphereTriangles = std::max(0LL, c.shadowTriangles - boxTriangles * shadowBoxes);
    cameraInstances = std::max(1.0, static_cast<double>(sphereTriangles) / static_cast<double>(perMesh * sphereDraws));
    shadowInstances =
        std::max(1.0, static_cast<double>(shadowSphereTriangles) / static_cast<double>(perMesh * shadowBatches));
    const int needed = static_cast<int>(std::ceil(std::max(cameraInstances, shadowInstances)));
    if (needed == perBatch && objects.vao != 0) return;
    perBatch = needed;
    // Spread over the ground in view, 0.3 m spheres (a few pixels, like the crowd's parts), 1.5 m apart.
    std::vector<glm::vec4> instances;
    const int total = std::max(batches, shadowBatches) * perBatch;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(total))));
    for (int k = 0; k < total; ++k) {
      const float x = (static_cast<float>(k % side) - static_cast<float>(side) * 0.5f) * 1.5f;
      const float z = (static_cast<float>(k / side) - static_cast<float>(side) * 0.5f) * 1.5f;
      instances.emplace_back(x * 0.6f, layered ? 4.2f : 0.3f, z * 0.9f, 0.3f);
    }
    if (objects.vao != 0) {
      glDeleteVertexArrays(1, &objects.vao);
      const GLuint buffers[3] = {objects.vbo, objects.ibo, objects.instances};
      glDeleteBuffers(3, buffers);
    }
    objects = upload(vertices, indices, instances);
  };
  // The ground: one quad 140 m a side, one instance.
  ground = upload({-70, 0, -70, 0, 1, 0, 70, 0, -70, 0, 1, 0, 70, 0, 70, 0, 1, 0, -70, 0, 70, 0, 1, 0},
                  {0, 2, 1, 0, 3, 2}, {glm::vec4(0, 0, 0, 1)});
  layout();

  long long triangles = 0;
  int draws = 0;
  int prepassDrawn = 0;
  const auto drawInstances = [&](const Mesh& mesh, long long perInstance, std::size_t first, int count) {
    if (count <= 0) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(first * stride));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
    triangles += perInstance * count;
    ++draws;
  };
  const auto drawObjects = [&](int batch, int count) {
    drawInstances(objects, perMesh, static_cast<std::size_t>(batch) * perBatch, count);
  };
  const long long slabTriangles = static_cast<long long>(slabIndices.size() / 3);
  // The boxes of one pass in `parts` draws; the highest layers first, so that what covers is drawn before what it
  // hides.
  const auto drawBoxes = [&](int count, int parts) {
    if (count <= 0 || parts <= 0) return;
    for (int part = 0; part < parts; ++part) {
      const int first = count * part / parts;
      const int last = count * (part + 1) / parts;
      drawInstances(boxes, slabTriangles, static_cast<std::size_t>(count - last), last - first);
    }
  };
  // The camera's opaque draws, nearest first: the spheres stand above the boxes, the boxes above the ground; of the
  // spheres only the first `spheres` batches (the pre-pass takes some).
  const auto drawOpaque = [&](bool colour, int spheres) {
    for (int b = 0; b < std::min(batches, spheres); ++b) {
      if (colour) glUniform3f(colorLocation, 0.9f, 0.7f - 0.002f * static_cast<float>(b), 0.55f);
      drawObjects(b, share(cameraInstances, b));
    }
    if (colour) glUniform3f(colorLocation, 0.62f, 0.6f, 0.58f);
    drawBoxes(cameraBoxes, boxDraws);
    if (colour) glUniform3f(colorLocation, 0.55f, 0.76f, 0.42f);
    glBindVertexArray(ground.vao);
    glDrawElements(GL_TRIANGLES, ground.indexCount, GL_UNSIGNED_INT, nullptr);
    triangles += 2;
    ++draws;
  };

  GLuint queries[2] = {0, 0};
  glGenQueries(2, queries);
  const bool statistics = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
  bool counting = false;
  double shadowFragments = 0.0, opaqueFragments = 0.0, opaqueShaded = 0.0, prepassFragments = 0.0;
  const auto beginCount = [&] {
    if (!counting) return;
    if (statistics) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries[0]);
    glBeginQuery(GL_SAMPLES_PASSED, queries[1]);
  };
  const auto endCount = [&](double& fragments, double* passed) {
    if (!counting) return;
    GLuint64 value = 0;
    glEndQuery(GL_SAMPLES_PASSED);
    glGetQueryObjectui64v(queries[1], GL_QUERY_RESULT, &value);
    if (passed) *passed += static_cast<double>(value);
    if (statistics) {
      glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
      glGetQueryObjectui64v(queries[0], GL_QUERY_RESULT, &value);
      fragments += static_cast<double>(value);
    }
  };

  const auto frame = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowMap, kShadowMap);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depthProgram);
    beginCount();
    for (int b = 0; b < shadowBatches; ++b)
      drawObjects(b % std::max(batches, shadowBatches), share(shadowInstances, b));
    drawBoxes(shadowBoxes, shadowBoxDraws);
    endCount(shadowFragments, nullptr);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.6f, 0.78f, 0.92f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Faces wind clockwise on the screen seen from outside, as the game's (with the default, counter-clockwise,
    // the ground was culled away and the spheres showed their insides).
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    if (prepassDraws > 0) {
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glUseProgram(prepassProgram);
      beginCount();
      const int before = draws;
      drawOpaque(false, prepassSpheres);
      prepassDrawn = draws - before;
      endCount(prepassFragments, nullptr);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glDepthMask(GL_FALSE);
    }
    glUseProgram(shade);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    beginCount();
    drawOpaque(true, batches);
    endCount(opaqueFragments, &opaqueShaded);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    if (layered) {
      glDepthMask(GL_FALSE);
      glUseProgram(sky);
      glBindVertexArray(skyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++draws;
      ++triangles;
      glDepthMask(GL_TRUE);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, context.context->framebuffer());
    glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFinish();
  };
  const double pixels = static_cast<double>(kWidth) * kHeight;
  const double texels = static_cast<double>(kShadowMap) * kShadowMap;
  // One counted frame: coverage of the camera's opaque pass per pixel and of the shadow map per texel.
  const auto measure = [&] {
    counting = true;
    shadowFragments = opaqueFragments = opaqueShaded = prepassFragments = 0.0;
    frame();
    counting = false;
    return std::pair{opaqueFragments / pixels, shadowFragments / texels};
  };
  if (layered && statistics) {
    // The fewest boxes that reach the coverage asked, for each pass (more boxes only ever cover more).
    const auto bisect = [&](int& boxCount, bool camera, double target) {
      int low = 0, high = static_cast<int>(tiles.size());
      while (low < high) {
        boxCount = (low + high) / 2;
        layout();
        const auto [cameraCoverage, shadowCoverage] = measure();
        if ((camera ? cameraCoverage : shadowCoverage) < target) {
          low = boxCount + 1;
        } else {
          high = boxCount;
        }
      }
      boxCount = low;
      layout();
    };
    bisect(cameraBoxes, true, c.cameraCoverage);
    bisect(shadowBoxes, false, c.shadowCoverage);
    // The shadow pass keeps its box draws (the draw count), with one box each if the spheres already cover enough.
    if (shadowBoxes < shadowBoxDraws) {
      shadowBoxes = shadowBoxDraws;
      layout();
    }
  }
  for (int i = 0; i < 10; ++i) frame();
  // TENDRILS_FLOOR_SHOT=FILE.png: the camera's picture of the last warm-up frame, to look at what is drawn.
  if (const char* shot = std::getenv("TENDRILS_FLOOR_SHOT")) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const std::string name =
        std::string(shot) + "-" + std::to_string(state.range(0)) + "-" + std::to_string(state.range(1)) + ".png";
    engine::platform::writePng(name, kWidth, kHeight, rgba, true);
  }
  triangles = 0;
  draws = 0;
  for (auto _ : state) frame();
  const auto n = static_cast<double>(state.iterations());
  state.counters["draws"] = draws / n;
  state.counters["triangles"] = static_cast<double>(triangles) / n;
  state.counters["shadow_draws"] = shadowBatches + (shadowBoxes > 0 ? shadowBoxDraws : 0);
  state.counters["prepass_draws"] = prepassDrawn;
  if (statistics) {
    measure();
    state.counters["opaque_coverage"] = opaqueFragments / pixels;
    state.counters["opaque_shaded"] = opaqueShaded / pixels;
    state.counters["prepass_coverage"] = prepassFragments / pixels;
    state.counters["shadow_coverage"] = shadowFragments / texels;
  }
  glDeleteQueries(2, queries);
  glDeleteProgram(depthProgram);
  glDeleteProgram(prepassProgram);
  glDeleteProgram(shade);
  glDeleteProgram(sky);
  glDeleteVertexArrays(1, &skyVao);
  glDeleteFramebuffers(1, &fbo);
  glDeleteFramebuffers(1, &shadowFbo);
  glDeleteRenderbuffers(1, &color);
  glDeleteRenderbuffers(1, &depth);
  glDeleteTextures(1, &shadowTexture);
  for (const Mesh* m : {static_cast<const Mesh*>(&objects), static_cast<const Mesh*>(&ground), &boxes}) {
    glDeleteVertexArrays(1, &m->vao);
    const GLuint buffers[3] = {m->vbo, m->ibo, m->instances};
    glDeleteBuffers(3, buffers);
  }
}
BENCHMARK(BM_Floor)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

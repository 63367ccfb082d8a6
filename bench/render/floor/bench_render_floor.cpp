// The floor under the game's renderer: what bare GL needs to draw the shipped level's counts at 540x960, with
// none of the engine (no materials, batching, culling or sorting at draw time; one program per pass, uniforms set
// once). It draws what bench_game_render counts on the shipped level: the shadow map (1024 texels, depth only)
// with the same draws and triangles, then the camera pass with the same draws and triangles over a ground that
// fills the view, nearest first, so each pixel is shaded about once.
//   BM_Floor/SHADING   0: lambert and one filtered shadow tap (the floor)
//                      1: the game's Lit maths on a software rasteriser (two or four shadow taps, specular, rim,
//                         display gamma): what the same picture costs without the engine
// The counts default to the shipped level's (bench_game_render's draws, triangles, shadow_draws, shadow_triangles);
// TENDRILS_FLOOR_COUNTS="draws,triangles,shadow_draws,shadow_triangles" replaces them.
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

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kShadowMap = 1024;

// Whole frame (shadow map included, as the renderer counts them) and the shadow map's share.
struct Counts {
  int draws = 88;
  long long triangles = 38100;
  int shadowDraws = 33;
  long long shadowTriangles = 18000;
};

Counts counts() {
  Counts c;
  if (const char* text = std::getenv("TENDRILS_FLOOR_COUNTS")) {
    long long t = 0, st = 0;
    int d = 0, sd = 0;
    if (std::sscanf(text, "%d,%lld,%d,%lld", &d, &t, &sd, &st) == 4 && sd > 0 && d > sd + 1 && t > st) {
      c = {d, t, sd, st};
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

  // Objects: one sphere mesh of 80 triangles, (camera draws - 1) batches in the camera pass (the ground is the last
  // draw), shadow_draws of them in the shadow pass, as many instances each as the triangle counts need.
  std::vector<float> vertices;
  std::vector<unsigned> indices;
  sphere(8, 5, vertices, indices);
  const auto perMesh = static_cast<long long>(indices.size() / 3);
  const int batches = c.draws - c.shadowDraws - 1;
  const long long cameraTriangles = c.triangles - c.shadowTriangles - 2;
  const int cameraInstances =
      std::max(1, static_cast<int>(std::lround(static_cast<double>(cameraTriangles) / (perMesh * batches))));
  const int shadowInstances =
      std::max(1, static_cast<int>(std::lround(static_cast<double>(c.shadowTriangles) / (perMesh * c.shadowDraws))));
  const int perBatch = std::max(cameraInstances, shadowInstances);
  // Spread over the ground in view, 0.3 m spheres (a few pixels, like the crowd's parts), 1.5 m apart.
  std::vector<glm::vec4> instances;
  const int total = batches * perBatch;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(total))));
  for (int k = 0; k < total; ++k) {
    const float x = (static_cast<float>(k % side) - static_cast<float>(side) * 0.5f) * 1.5f;
    const float z = (static_cast<float>(k / side) - static_cast<float>(side) * 0.5f) * 1.5f;
    instances.emplace_back(x * 0.6f, 0.3f, z * 0.9f, 0.3f);
  }
  const Mesh objects = upload(vertices, indices, instances);
  // The ground: one quad 140 m a side, one instance.
  const Mesh ground = upload({-70, 0, -70, 0, 1, 0, 70, 0, -70, 0, 1, 0, 70, 0, 70, 0, 1, 0, -70, 0, 70, 0, 1, 0},
                             {0, 2, 1, 0, 3, 2}, {glm::vec4(0, 0, 0, 1)});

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
  const GLuint shade = program(kVertex, litShading ? kLitFragment : kFloorFragment);
  glUseProgram(depthProgram);
  glUniformMatrix4fv(glGetUniformLocation(depthProgram, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(light));
  glUseProgram(shade);
  glUniformMatrix4fv(glGetUniformLocation(shade, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(glGetUniformLocation(shade, "uLight"), 1, GL_FALSE, glm::value_ptr(light));
  glUniform3fv(glGetUniformLocation(shade, "uLightDirection"), 1, glm::value_ptr(towardsLight));
  glUniform3fv(glGetUniformLocation(shade, "uCamera"), 1, glm::value_ptr(eye));
  glUniform2f(glGetUniformLocation(shade, "uTexel"), 1.0f / kShadowMap, 1.0f / kShadowMap);
  glUniform1i(glGetUniformLocation(shade, "uShadowMap"), 0);
  const GLint colorLocation = glGetUniformLocation(shade, "uColor");
  const GLsizei stride = static_cast<GLsizei>(sizeof(glm::vec4));

  long long triangles = 0;
  int draws = 0;
  const auto drawObjects = [&](int batch, int count) {
    glBindVertexArray(objects.vao);
    glBindBuffer(GL_ARRAY_BUFFER, objects.instances);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<std::size_t>(batch) * perBatch * stride));
    glDrawElementsInstanced(GL_TRIANGLES, objects.indexCount, GL_UNSIGNED_INT, nullptr, count);
    triangles += perMesh * count;
    ++draws;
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
    for (int b = 0; b < c.shadowDraws; ++b) drawObjects(b % batches, shadowInstances);
    glDisable(GL_POLYGON_OFFSET_FILL);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.6f, 0.78f, 0.92f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glUseProgram(shade);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    for (int b = 0; b < batches; ++b) {
      glUniform3f(colorLocation, 0.9f, 0.7f - 0.002f * static_cast<float>(b), 0.55f);
      drawObjects(b, cameraInstances);
    }
    glUniform3f(colorLocation, 0.55f, 0.76f, 0.42f);
    glBindVertexArray(ground.vao);
    glDrawElements(GL_TRIANGLES, ground.indexCount, GL_UNSIGNED_INT, nullptr);
    triangles += 2;
    ++draws;
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, context.context->framebuffer());
    glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFinish();
  };
  for (int i = 0; i < 10; ++i) frame();
  triangles = 0;
  draws = 0;
  for (auto _ : state) frame();
  const auto n = static_cast<double>(state.iterations());
  state.counters["draws"] = draws / n;
  state.counters["triangles"] = static_cast<double>(triangles) / n;
  glDeleteProgram(depthProgram);
  glDeleteProgram(shade);
  glDeleteFramebuffers(1, &fbo);
  glDeleteFramebuffers(1, &shadowFbo);
  glDeleteRenderbuffers(1, &color);
  glDeleteRenderbuffers(1, &depth);
  glDeleteTextures(1, &shadowTexture);
  for (const Mesh* m : {&objects, &ground}) {
    glDeleteVertexArrays(1, &m->vao);
    const GLuint buffers[3] = {m->vbo, m->ibo, m->instances};
    glDeleteBuffers(3, buffers);
  }
}
BENCHMARK(BM_Floor)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

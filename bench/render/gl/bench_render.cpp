// Whole frames of the crowd scene at 540x960 offscreen: instanced humans (capsule body, sphere head)
// (low-poly, ~220 triangles each) plus 200 wiggling 20-point tentacle tubes, shadows on. Run under
// Xvfb or with no display at all.
//   bench_render --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/graphics_context.hpp"
#include "engine/render/gl/primitives.hpp"
#include "engine/render/gl/renderer.hpp"

namespace {

using namespace engine;
using namespace engine::render;

// Both the offscreen context and every beginFrame call take their size from these two constants,
// so a change here keeps them in step.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The static is filled on the first call and reused afterwards, so all benchmarks share one
// context. A failed creation is kept as well: later calls return the same error and do not try
// again.
platform::ContextResult& context() {
  static platform::ContextResult result = platform::GraphicsContext::createOffscreen(kWidth, kHeight);
  return result;
}

// Meshes, matrices and materials are built before the state loop, so the timing covers only point
// animation, submission and rendering.
void frames(benchmark::State& state) {
  // SkipWithError only marks the run as failed; the return is what keeps the GL work below from
  // running without a context.
  if (!context()) {
    state.SkipWithError(("no offscreen GL context: " + context().error).c_str());
    return;
  }
  // The range indices follow the order of the Args tuples at the registration: humans, lines,
  // msaa.
  const int humans = static_cast<int>(state.range(0));
  const int lineCount = static_cast<int>(state.range(1));
  const int msaa = static_cast<int>(state.range(2));
  auto renderer = Renderer::create({.msaaSamples = msaa});
  const MeshHandle body = renderer->createMesh(primitives::capsule(0.28f, 1.4f, 10, 3));
  const MeshHandle head = renderer->createMesh(primitives::sphere(0.22f, 10, 6));
  const MeshHandle ground = renderer->createMesh(primitives::plane(120, 120, 1));
  const MeshHandle building = renderer->createMesh(primitives::box());
  std::vector<Mat4> bodies;
  std::vector<Mat4> heads;
  std::vector<Color> shirts;
  // Side of the smallest square grid that holds everyone: 100 humans give 10, 1000 give 32 (the
  // root is about 31.6). Zero humans give 0, but then the loop that divides by it never runs.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(humans))));
  for (int i = 0; i < humans; ++i) {
    // Columns spread around x = 0 and rows run towards +z. With 100 humans, i = 99 lands at x = (9
    // - 5) * 1.2 = 4.8 and z = 10.8.
    const Vec3 at((static_cast<float>(i % side) - side * 0.5f) * 1.2f, 0.0f, (static_cast<float>(i / side)) * 1.2f);
    bodies.push_back(glm::translate(Mat4(1.0f), at + Vec3(0, 0.7f, 0)));
    heads.push_back(glm::translate(Mat4(1.0f), at + Vec3(0, 1.62f, 0)));
    // Pushed in the same pass as the body matrix, so entry i of both vectors describes the same
    // human. Red repeats every 7 and blue every 5, so a colour pair recurs after 35.
    shirts.push_back(
        {0.3f + 0.6f * static_cast<float>(i % 7) / 7.0f, 0.5f, 0.9f - 0.5f * static_cast<float>(i % 5) / 5.0f, 1});
  }
  std::vector<Mat4> buildings;
  for (int i = 0; i < 40; ++i) {
    const float x = static_cast<float>(i % 8) * 12.0f - 42.0f;
    const float z = static_cast<float>(i / 8) * 14.0f + 45.0f;
    // The scale is the right-hand factor, so it applies first and leaves the translation unscaled.
    // Heights cycle through 8, 12 and 16.
    buildings.push_back(glm::scale(glm::translate(Mat4(1.0f), Vec3(x, 4.0f, z)), Vec3(8, 8 + (i % 3) * 4.0f, 9)));
  }
  const Material skin(Shader(ShaderKind::Lit), {0.95f, 0.78f, 0.62f, 1});
  const Material shirt(Shader(ShaderKind::Lit), Color::white());
  const Material grass(Shader(ShaderKind::Lit), {0.55f, 0.7f, 0.45f, 1});
  const Material wall(Shader(ShaderKind::Lit), {0.85f, 0.8f, 0.72f, 1});
  LineDraw line;
  line.startWidth = 0.3f;
  line.endWidth = 0.05f;
  line.startColor = {0.5f, 0.1f, 0.6f, 1};
  line.endColor = {0.9f, 0.4f, 0.8f, 1};
  // Sized once here because the frame loop writes points by index, 0 to 19, and never grows the
  // vector.
  line.points.resize(20);
  CameraView camera;
  camera.position = {0, 18, -22};
  camera.rotation = glm::angleAxis(glm::radians(38.0f), Vec3(1, 0, 0));
  camera.farPlane = 300.0f;

  float time = 0.0f;
  for (auto _ : state) {
    // A fixed step ties the animation to the iteration number, so a slow machine draws the same
    // poses as a fast one.
    time += 1.0f / 60.0f;
    renderer->beginFrame(kWidth, kHeight, context().context->framebuffer());
    renderer->submitCamera(camera);
    renderer->setDirectionalLight({});
    renderer->submitMesh(ground, grass, Mat4(1.0f));
    renderer->submitInstanced(building, wall, buildings);
    renderer->submitInstanced(body, shirt, bodies, shirts);
    renderer->submitInstanced(head, skin, heads);
    // One LineDraw is refilled for every tentacle, so this relies on submitLine being finished
    // with the points when it returns.
    for (int l = 0; l < lineCount; ++l) {
      const Vec3 root((static_cast<float>(l % 20) - 10.0f) * 1.5f, 0.2f, static_cast<float>(l / 20) * 1.5f - 8.0f);
      for (int p = 0; p < 20; ++p) {
        // Runs from 0 at the root to 1 at the tip. The sway is multiplied by it, so the root stays
        // put while the tip swings by up to 1 on each axis.
        const float t = static_cast<float>(p) / 19.0f;
        line.points[static_cast<std::size_t>(p)] =
            root +
            Vec3(std::sin(time * 2.0f + t * 3.0f + static_cast<float>(l)) * t, t * 3.0f, std::cos(time + t * 2.0f) * t);
      }
      renderer->submitLine(line);
    }
    renderer->endFrame();
    glFinish();  // count the rasterisation, not just the submission
  }
  // A rate counter is divided by elapsed time, which UseRealTime makes wall time: 120 iterations
  // in 2 seconds read as 60.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = renderer->stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(renderer->stats().triangles);
  state.counters["cpu_ms"] = renderer->stats().cpuMilliseconds;
}

}  // namespace

// humans, lines, MSAA samples
BENCHMARK(frames)
    ->ArgNames({"humans", "lines", "msaa"})
    ->Args({100, 200, 4})
    ->Args({1000, 200, 4})
    ->Args({1000, 200, 0})
    ->Args({1000, 0, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // This first call creates the context before any benchmark is timed. On failure nothing is
  // printed here, and each benchmark that runs reports the error itself.
  if (context())
    std::printf("GL: %s (%s)\n", context().context->rendererDescription().c_str(),
                platform::backendName(context().context->backend()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

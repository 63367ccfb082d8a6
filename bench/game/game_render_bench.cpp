// The shipped level rendered offscreen at 540x960 with its 48 humans while the autoplay driver hunts: whole frames
// (game and render, waited for with glFinish) with the renderer's default settings, or with those given.
//   BM_GameRender/MSAA/SHADOW   -1 = the renderer's choice (lighter on a software rasteriser)
// Counters: draws and triangles submitted per frame, and, where GL_ARB_pipeline_statistics_query exists, the
// primitives that entered and left clipping (submitted_per_clipped = submitted triangles / clipping output) and the
// fragments rasterised per output pixel (fragments_per_pixel, shadow map included; llvmpipe counts them before the
// depth test, so this is coverage, not shading). shadow_draws / shadow_triangles: the shadow map's share;
// prepass_draws: the depth pre-pass's. opaque_coverage, opaque_shaded, prepass_coverage, shadow_coverage: see below.
// The floor program (bench/render/floor) draws the same counts with nothing but bare GL.
// Run: bench_game_render --benchmark_repetitions=3 --benchmark_report_aggregates_only=true (under Xvfb or headless)
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "autoplay.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/graphics_context.hpp"
#include "engine/render/components/graphics_service.hpp"
#include "engine/render/gl/renderer.hpp"
#include "session.hpp"

namespace fs = std::filesystem;

namespace {

// One size for the offscreen context, the session's screen and the driver's input area, so that
// all three use the same pixel space.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kFrame = 1.0 / 60.0;

void BM_GameRender(benchmark::State& state) {
  engine::log::setConsoleEnabled(false);
  auto context = engine::platform::GraphicsContext::createOffscreen(kWidth, kHeight);
  if (!context) {
    state.SkipWithError(("no offscreen GL context: " + context.error).c_str());
    return;
  }
  engine::render::RendererSettings settings;
  if (state.range(0) >= 0) settings.msaaSamples = static_cast<int>(state.range(0));
  if (state.range(1) >= 0) settings.shadowMapSize = static_cast<int>(state.range(1));
  // TENDRILS_DEPTH_PREPASS=0 or 1 overrides the renderer's choice, to measure what the pre-pass costs or saves.
  if (const char* prepass = std::getenv("TENDRILS_DEPTH_PREPASS")) settings.depthPrepass = prepass[0] == '1';
  auto renderer = engine::render::Renderer::create(settings);

  const fs::path data = fs::temp_directory_path() / ("tendrils-bench-render-" + std::to_string(::getpid()));
  fs::remove_all(data);
  app::Options options;
  options.headless = true;
  options.seed = 5;
  options.quiet = true;
  options.dataDir = data.string();
  options.startScene = 1;
  if (!std::getenv("TENDRILS_CONTENT_DIR")) options.contentDir = TENDRILS_BENCH_CONTENT_DIR;
  {
    app::Session session(options, kFrame);
    if (!session.ok()) {
      state.SkipWithError(session.error().c_str());
      return;
    }
    session.setScreen(kWidth, kHeight);
    auto& graphics = session.world().service<engine::GraphicsService>();
    graphics.setRenderer(renderer.get(), context.context->drawableWidth(), context.context->drawableHeight(),
                         context.context->framebuffer());
    app::AutoplayDriver autoplay(session.input(), kWidth, kHeight);
    std::uint64_t frames = 0;
    const auto frame = [&] {
      autoplay.beforeTick(session.world());
      session.world().tick(kFrame);
      autoplay.afterTick(session.world(), ++frames, false);
      glFinish();
    };
    for (int i = 0; i < 90; ++i) frame();  // the hunt under way

    // Coverage by pass over the 20 frames before the timed ones (the same frames in every run; counting waits
    // between passes, so it is not timed): per camera pixel the fragments the opaque world rasterises (before the
    // depth test on a software rasteriser) and those that pass the depth test (what is shaded), per shadow-map texel
    // the fragments rasterised into it.
    renderer->setFragmentCounting(true);
    double opaqueFragments = 0.0, opaqueShaded = 0.0, shadowFragments = 0.0, prepassFragments = 0.0;
    constexpr int kCounted = 20;
    for (int i = 0; i < kCounted; ++i) {
      frame();
      const engine::render::FrameStats& s = renderer->stats();
      opaqueFragments += static_cast<double>(s.opaqueFragments);
      opaqueShaded += static_cast<double>(s.opaqueSamplesPassed);
      shadowFragments += static_cast<double>(s.shadowFragments);
      prepassFragments += static_cast<double>(s.prepassFragments);
    }
    renderer->setFragmentCounting(false);
    const double pixels = kCounted * static_cast<double>(kWidth) * kHeight;
    const double texels = kCounted * std::pow(static_cast<double>(renderer->settings().shadowMapSize), 2.0);
    state.counters["opaque_coverage"] = opaqueFragments / pixels;
    state.counters["opaque_shaded"] = opaqueShaded / pixels;
    state.counters["prepass_coverage"] = prepassFragments / pixels;
    state.counters["shadow_coverage"] = shadowFragments / texels;

    const bool statistics = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    GLuint queries[3] = {0, 0, 0};
    if (statistics) glGenQueries(3, queries);
    double draws = 0.0, triangles = 0.0, clipIn = 0.0, clipOut = 0.0, shaded = 0.0, shadowDraws = 0.0,
           shadowTriangles = 0.0, prepassDraws = 0.0, prepassTriangles = 0.0;
    for (auto _ : state) {
      if (statistics) {
        glBeginQuery(GL_CLIPPING_INPUT_PRIMITIVES_ARB, queries[0]);
        glBeginQuery(GL_CLIPPING_OUTPUT_PRIMITIVES_ARB, queries[1]);
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries[2]);
      }
      frame();
      if (statistics) {
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        glEndQuery(GL_CLIPPING_OUTPUT_PRIMITIVES_ARB);
        glEndQuery(GL_CLIPPING_INPUT_PRIMITIVES_ARB);
        GLuint64 in = 0, out = 0, fragments = 0;
        glGetQueryObjectui64v(queries[0], GL_QUERY_RESULT, &in);
        glGetQueryObjectui64v(queries[1], GL_QUERY_RESULT, &out);
        glGetQueryObjectui64v(queries[2], GL_QUERY_RESULT, &fragments);
        clipIn += static_cast<double>(in);
        clipOut += static_cast<double>(out);
        shaded += static_cast<double>(fragments);
      }
      draws += renderer->stats().drawCalls;
      triangles += static_cast<double>(renderer->stats().triangles);
      shadowDraws += renderer->stats().shadowDrawCalls;
      shadowTriangles += static_cast<double>(renderer->stats().shadowTriangles);
      prepassDraws += renderer->stats().prepassDrawCalls;
      prepassTriangles += static_cast<double>(renderer->stats().prepassTriangles);
    }
    if (statistics) glDeleteQueries(3, queries);
    const auto n = static_cast<double>(state.iterations());
    state.counters["draws"] = draws / n;
    state.counters["triangles"] = triangles / n;
    state.counters["shadow_draws"] = shadowDraws / n;
    state.counters["shadow_triangles"] = shadowTriangles / n;
    state.counters["prepass_draws"] = prepassDraws / n;
    state.counters["prepass_triangles"] = prepassTriangles / n;
    if (statistics && clipOut > 0.0) {
      state.counters["clip_in"] = clipIn / n;
      state.counters["clip_out"] = clipOut / n;
      state.counters["submitted_per_clipped"] = triangles / clipOut;
      state.counters["fragments_per_pixel"] = shaded / n / (kWidth * kHeight);
    }
    graphics.setRenderer(nullptr, 0, 0);
    session.shutdown();
  }
  renderer.reset();
  fs::remove_all(data);
}
// Wall time, and the CPU time of the whole process: a software rasteriser shades on threads of its own.
BENCHMARK(BM_GameRender)
    ->Args({-1, -1})
    ->Args({4, 2048})
    ->Args({0, 1024})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

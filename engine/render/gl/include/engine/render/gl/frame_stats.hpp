#pragma once
// What the last frame cost, shown by the F3 overlay and read by benchmarks.
namespace engine::render {

struct FrameStats {
  int drawCalls = 0;  // glDraw* calls, shadow pass and UI included
  long long triangles = 0;
  int shadowDrawCalls = 0;  // of which in the shadow map (meshes and tubes)
  long long shadowTriangles = 0;
  int prepassDrawCalls = 0;  // of which in the cameras' depth pre-pass
  long long prepassTriangles = 0;
  // With Renderer::setFragmentCounting: fragments rasterised (the driver's fragment shader invocations; a
  // software rasteriser counts them before the depth test, so this is coverage) and samples that passed the depth
  // test, for the shadow map, the cameras' depth pre-pass and the cameras' shaded opaque meshes and tubes.
  long long shadowFragments = 0;
  long long prepassFragments = 0;
  long long opaqueFragments = 0;
  long long opaqueSamplesPassed = 0;
  // Mesh instances and lines left out of a pass (shadow map or camera) because no part of them is in its view.
  int culled = 0;
  int cameras = 0;
  double frameMilliseconds = 0.0;  // wall time between the last two beginFrame calls
  double cpuMilliseconds = 0.0;    // time spent inside endFrame (command submission)
};

}  // namespace engine::render

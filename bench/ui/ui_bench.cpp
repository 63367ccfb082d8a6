// The UI's per-frame costs on a HUD-sized tree: building the draw list, routing a tap, and radial fill geometry.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/fill_geometry.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_phase.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_renderer.hpp"

namespace {

using namespace engine;
using namespace engine::ui;

// A canvas of `panels` panels, each with a filled bar, a label and three buttons with icons: 9 elements a panel.
struct Hud {
  // Builds the whole tree up front, so the benchmarks time only work on a finished HUD. The button
  // listeners capture this, so a Hud must stay where it was constructed; copying or moving it
  // would leave them counting into the old object.
  explicit Hud(int panels) {
    world.createEmptyScene("Bench");
    events = &UiEventSystem::ensure(world);
    events->setScreen(1080, 1920);
    SceneObject& canvasObject = world.createObject("Canvas");
    canvas = &canvasObject.addComponent<Canvas>();
    auto& scaler = canvasObject.addComponent<CanvasScaler>();
    scaler.setScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler.setMatchWidthOrHeight(0.5f);
    for (int p = 0; p < panels; ++p) {
      // Panels start at y = -900 and are spaced 1800 / panels apart: 450 for 4 panels, 90 for 20.
      // At 20 the spacing still exceeds the panel height of 80, so neighbours do not overlap; more
      // than 22 would.
      RectTransform& panel = element("Panel" + std::to_string(p), canvasObject.transform(),
                                     Vec2(0.0f, -900.0f + 1800.0f * static_cast<float>(p) / panels), Vec2(1000, 80));
      Image& bar = panel.sceneObject().addComponent<Image>();
      bar.setType(ImageType::Filled);
      bar.setFillMethod(FillMethod::Horizontal);
      bar.setFillAmount(0.6f);
      element("Label", panel.transform(), Vec2(-300, 0), Vec2(300, 60))
          .sceneObject()
          .addComponent<Text>()
          .setText("Weapons 12");
      for (int b = 0; b < 3; ++b) {
        // Buttons sit 150 apart and are 120 wide, which leaves a gap of 30, so a tap at the centre
        // of one cannot land on another.
        RectTransform& button = element("Button", panel.transform(), Vec2(100.0f + 150.0f * b, 0), Vec2(120, 60));
        button.sceneObject().addComponent<Image>();
        button.sceneObject().addComponent<Button>().onClick().addListener(this, [this] { ++clicks; });
        RectTransform& icon = element("Icon", button.transform(), Vec2(0), Vec2(40));
        Image& dial = icon.sceneObject().addComponent<Image>();
        dial.setType(ImageType::Filled);
        dial.setFillAmount(0.7f);
      }
    }
  }

  // Callers hold the returned reference while they create more elements and use it as a parent, so
  // it has to stay valid as the world grows.
  RectTransform& element(const std::string& name, Transform& parent, Vec2 at, Vec2 size) {
    SceneObject& object = world.createObject(name);
    object.transform().setParent(&parent, false);
    RectTransform& rt = ensureRectTransform(object);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(at);
    return rt;
  }

  World world;
  // Neither pointer owns anything: both refer to objects set up through world and are usable only
  // while it lives.
  UiEventSystem* events = nullptr;
  Canvas* canvas = nullptr;
  int clicks = 0;
};

void buildDrawList(benchmark::State& state) {
  Hud hud(static_cast<int>(state.range(0)));
  // Declared outside the loop, so every iteration passes in the same list and the command count
  // below can be read from it afterwards.
  DrawList list;
  for (auto _ : state) {
    UiRenderer::buildDrawList(hud.world, list);
    benchmark::DoNotOptimize(list.vertices().data());
  }
  state.counters["elements"] = static_cast<double>(state.range(0) * 9);
  state.counters["commands"] = static_cast<double>(list.commands().size());
}
BENCHMARK(buildDrawList)->Arg(4)->Arg(20)->Unit(benchmark::kMicrosecond);

void tapThroughEventSystem(benchmark::State& state) {
  Hud hud(static_cast<int>(state.range(0)));
  // The lowest panel's first button: the raycast walks the whole tree from the top.
  const Vec2 point = Vec2(Vec3(hud.world.find("Canvas/Panel0/Button")->transform().position()));
  for (auto _ : state) {
    // Down and up at the same point make one complete tap, so each iteration should add exactly
    // one click.
    hud.events->processPointer({0, point, PointerPhase::Down});
    hud.events->processPointer({0, point, PointerPhase::Up});
  }
  // Guards against timing taps that miss: 1000 iterations must give exactly 1000 clicks, or the
  // run is reported as an error.
  if (hud.clicks != static_cast<int>(state.iterations())) state.SkipWithError("the tap did not click");
  state.counters["elements"] = static_cast<double>(state.range(0) * 9);
}
BENCHMARK(tapThroughEventSystem)->Arg(4)->Arg(20)->Unit(benchmark::kMicrosecond);

// The world's input phase for one frame with `pointers` fingers held and each moving once (0: a frame without input),
// over the 20-panel HUD: the Input's frame start, the events applied and each move handed to the UI.
void inputPhase(benchmark::State& state) {
  Hud hud(20);
  Input input;
  input.setScreenSize(Vec2(1080.0f, 1920.0f));
  InputPhase phase(hud.world, input);
  hud.world.addService(&phase);
  hud.world.tick(1.0 / 60.0);
  const int pointers = static_cast<int>(state.range(0));
  // Half of them down on the HUD's panels, half between them.
  auto at = [&](int finger, float jiggle) {
    return Vec2(100.0f + 80.0f * static_cast<float>(finger) + jiggle, 48.0f + 45.0f * static_cast<float>(finger));
  };
  for (int finger = 1; finger <= pointers; ++finger) input.queue(InputEvent::pointerDown(finger, at(finger, 0.0f)));
  phase.input();
  float jiggle = 0.0f;
  for (auto _ : state) {
    jiggle = jiggle > 20.0f ? 0.0f : jiggle + 1.0f;
    for (int finger = 1; finger <= pointers; ++finger) input.queue(InputEvent::pointerMove(finger, at(finger, jiggle)));
    phase.input();
    benchmark::DoNotOptimize(input.touchCount());
  }
  if (input.touchCount() != pointers) state.SkipWithError("the fingers were not held");
  hud.world.removeService(&phase);
  state.counters["pointers"] = pointers;
}
BENCHMARK(inputPhase)->Arg(0)->Arg(10)->Unit(benchmark::kNanosecond);

void radialFill(benchmark::State& state) {
  UiMesh mesh;
  float amount = 0.0f;
  for (auto _ : state) {
    // Without this the mesh would keep the geometry of earlier iterations and grow throughout the
    // run.
    mesh.clear();
    // Sweeps the fill from 0.01 up to about 1 in steps of 0.01 and then starts again, so the
    // average covers small and large arcs. An amount of 0 is never passed on.
    amount = amount >= 1.0f ? 0.01f : amount + 0.01f;
    appendFill(mesh, Rect{0, 0, 100, 100}, Vec4(0, 0, 1, 1), Color::white(),
               {.method = FillMethod::Radial360, .origin = 2, .amount = amount, .clockwise = true});
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
}
BENCHMARK(radialFill);

}  // namespace

BENCHMARK_MAIN();

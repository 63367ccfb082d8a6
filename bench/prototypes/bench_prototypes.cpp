// The magnet's per-frame pass over its items and the car's physics step.
//
// Magnet: MagnetProcess over N items within reach, each pulled every call. The frame time is tiny and the speed
// does not grow, so the items stay in reach for the whole run (the cost does not change as they close in);
// FindSceneObjectsWithLayers, the one-time list build, is measured over the same world.
// Car: one frame of one 0.02 s physics step (world.tick) with a driving car (CarController, four wheel colliders,
// a ground box), against the same world with the ground alone.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/current_input.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/components/colliders.hpp"
#include "engine/physics/components/physics_service.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/physics/components/wheel_collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/prototypes/CarController.hpp"
#include "game/vorlan/utilities/Magnet.hpp"

namespace {

using VorlanLibrary::Tools::Physics::Magnet;

Magnet& magnetWithItems(engine::World& world, int count) {
  world.createEmptyScene("Bench");
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& coin = world.createObject("Coin");
    coin.setLayer(8);
    coin.transform().setPosition(engine::Vec3(50.0f + static_cast<float>(i % 50), 1.0f, static_cast<float>(i / 50)));
  }
  engine::SceneObject& holder = world.createObject("Magnet");
  Magnet& magnet = holder.addComponent<Magnet>();
  magnet.setLayerMask(1 << 8);
  magnet.distanceToMagnet = 1000.0f;
  magnet.speedIncreaseMagnet = 0.0f;
  magnet.setEnableMagnet(false);  // driven by the benchmark, not by the frame loop
  world.tick(1.0 / 60.0);         // builds the list
  return magnet;
}

void BM_MagnetProcess(benchmark::State& state) {
  engine::log::setConsoleEnabled(false);
  engine::World world;
  Magnet& magnet = magnetWithItems(world, static_cast<int>(state.range(0)));
  magnet.setEnableMagnet(true);
  world.mutableTime().frameTime = 1e-6f;
  for (auto _ : state) magnet.MagnetProcess();
  state.counters["items"] = static_cast<double>(magnet.items().size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MagnetProcess)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MagnetFindItems(benchmark::State& state) {
  engine::log::setConsoleEnabled(false);
  engine::World world;
  Magnet& magnet = magnetWithItems(world, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(magnet.FindSceneObjectsWithLayers());
}
BENCHMARK(BM_MagnetFindItems)->Arg(1000)->Unit(benchmark::kMicrosecond);

void buildCar(engine::World& world) {
  engine::SceneObject& body = world.createObjectInScene(*world.activeScene(), "Car", false);
  body.transform().setPosition(engine::Vec3(0.0f, 1.2f, 0.0f));
  body.addComponent<engine::BoxCollider>().size = engine::Vec3(1.8f, 0.8f, 4.0f);
  body.addComponent<engine::Rigidbody>().mass = 900.0f;
  CarController& car = body.addComponent<CarController>();
  car.motorForce = 1500.0f;
  car.breakForce = 4000.0f;
  const engine::Vec3 corners[] = {
      {-0.85f, -0.25f, 1.35f}, {0.85f, -0.25f, 1.35f}, {-0.85f, -0.25f, -1.35f}, {0.85f, -0.25f, -1.35f}};
  engine::Ref<engine::WheelCollider>* colliders[] = {&car.frontLeftWheelCollider, &car.frontRightWheelCollider,
                                                     &car.rearLeftWheelCollider, &car.rearRightWheelCollider};
  engine::Ref<engine::Transform>* models[] = {&car.frontLeftWheelTransform, &car.frontRightWheeTransform,
                                              &car.rearLeftWheelTransform, &car.rearRightWheelTransform};
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject& wheel = world.createObject("Wheel" + std::to_string(i));
    wheel.transform().setParent(&body.transform(), false);
    wheel.transform().setLocalPosition(corners[i]);
    *colliders[i] = &wheel.addComponent<engine::WheelCollider>();
    engine::SceneObject& model = world.createObject("Model" + std::to_string(i));
    model.transform().setParent(&body.transform(), false);
    *models[i] = &model.transform();
  }
  body.setActive(true);
}

void carFrames(benchmark::State& state, bool withCar) {
  engine::log::setConsoleEnabled(false);
  engine::Input input;
  const engine::Input* previous = engine::CurrentInput::install(&input);
  {
    engine::World world;
    world.service<engine::PhysicsService>();  // the car needs the world's physics
    world.createEmptyScene("Bench");
    engine::SceneObject& ground = world.createObject("Ground");
    ground.transform().setPosition(engine::Vec3(0.0f, -0.5f, 0.0f));
    ground.addComponent<engine::BoxCollider>().size = engine::Vec3(4000.0f, 1.0f, 4000.0f);
    if (withCar) buildCar(world);
    // Full throttle with some steering: the car drives in a wide circle for the whole run.
    input.beginFrame(0.02f);
    input.onKeyDown(engine::Key::W);
    input.onKeyDown(engine::Key::D);
    for (int i = 0; i < 100; ++i) {
      input.beginFrame(0.02f);
      world.tick(0.02);
    }
    for (auto _ : state) {
      input.beginFrame(0.02f);
      world.tick(0.02);
    }
  }
  engine::CurrentInput::install(previous);
}
void BM_CarPhysicsFrame(benchmark::State& state) { carFrames(state, true); }
void BM_GroundOnlyPhysicsFrame(benchmark::State& state) { carFrames(state, false); }
BENCHMARK(BM_CarPhysicsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundOnlyPhysicsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Mixes one device callback's worth of audio (1024 frames, about 21 ms at 48 kHz) with N busy voices.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/mixer.hpp"
#include "engine/audio/synth.hpp"

namespace {

void BM_MixCallbackBuffer(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  const engine::AudioClip clip = engine::AudioClip::fromSamples("long", std::vector<float>(48000 * 2 * 60, 0.01f));
  engine::Mixer mixer;
  std::vector<float> out(1024 * 2);
  int buffersLeft = 0;
  for (auto _ : state) {
    // The clip lasts 60 s (2812 buffers): restart every voice well before it ends.
    if (buffersLeft-- == 0) {
      mixer.stopAll();
      for (int i = 0; i < voices; ++i) mixer.playOneShot(clip, 0.5f);
      buffersLeft = 2000;
    }
    mixer.mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixCallbackBuffer)->Arg(1)->Arg(8)->Arg(32);

void BM_SynthesiseNamedClips(benchmark::State& state) {
  for (auto _ : state) {
    for (std::string_view name : engine::synthesizedClipNames())
      benchmark::DoNotOptimize(engine::synthesizedClip(name));
  }
}
BENCHMARK(BM_SynthesiseNamedClips)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// A level's mood scripts together: 100 proximity lights around a moving player, 100
// camera-distance toggles (half of them beyond the radius, so they hide and come back as
// the camera moves) and 10 electric flickers driving the emission of two renderers each,
// over 10 000 frames at 60 Hz. Reported as microseconds per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "game/threats/level_scripts/light_flickers.h"
#include "game/threats/level_scripts/proximity_toggles.h"

namespace bench {

using namespace engine;

constexpr int kFrames = 10'000;

void BM_LevelMoodScripts(benchmark::State& state) {
  double seconds = 0.0;
  for (auto _ : state) {
    World world(WorldOptions{1.0 / 60.0, 0});
    Random::InitState(1);
    auto player = GameObject::Create("Player");
    player->set_tag(game::ProximityActivator::kWatchedTag);
    auto camera = GameObject::Create("Camera")->transform();
    for (int i = 0; i < 100; ++i) {
      auto lamp = GameObject::Create("Lamp " + std::to_string(i));
      lamp->transform()->set_position(Vector3(static_cast<float>(i % 10) * 4.0f, 0, static_cast<float>(i / 10) * 4.0f));
      lamp->AddComponent<Light>();
      auto prox = lamp->AddComponent<game::ProximityActivator>();
      prox->radius = 6.0f;
      prox->sameFloorOnly = i % 2 == 0;
    }
    for (int i = 0; i < 100; ++i) {
      auto prop = GameObject::Create("Prop " + std::to_string(i));
      prop->transform()->set_position(Vector3(static_cast<float>(i) * 20.0f, 0, 0));
      auto toggle = prop->AddComponent<game::CameraDistanceToggle>();
      toggle->radius = 1000;
      toggle->target = camera;
    }
    for (int i = 0; i < 10; ++i) {
      auto lamp = GameObject::Create("Flicker " + std::to_string(i));
      lamp->SetActive(false);
      lamp->AddComponent<Light>()->set_intensity(2.0f);
      auto flicker = lamp->AddComponent<game::LightFlicker>();
      for (int r = 0; r < 2; ++r) {
        auto renderer = GameObject::Create("Bulb")->AddComponent<MeshRenderer>();
        renderer->set_sharedMaterial(Material::New(Shader::Find(game::LightFlicker::kLampShader)));
        renderer->material()->SetColor(game::LightFlicker::kEmissionProperty, Color(1, 0.8f, 0.6f, 1));
        flicker->renderers.push_back(renderer);
      }
      lamp->SetActive(true);
    }
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) {
      const float t = static_cast<float>(f) / 60.0f;
      player->transform()->set_position(Vector3(18.0f + 18.0f * std::sin(t * 0.3f), std::sin(t) * 3.0f, 18.0f));
      camera->set_position(Vector3(1000.0f * (1.0f + std::sin(t * 0.05f)), 0, 0));
      world.Step();
    }
    // Only the frames count: not building the level nor tearing it down.
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    seconds += s;
  }
  state.counters["us_per_frame"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * kFrames);
}
BENCHMARK(BM_LevelMoodScripts)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace bench

BENCHMARK_MAIN();

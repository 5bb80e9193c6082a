// 1,000 culled objects a frame, their frustum planes computed once per object (each test
// takes the camera's planes afresh) and shared per camera and frame (what the culler
// does). A driver behaviour runs the cullers, which are disabled themselves, so both
// variants carry the same frame overhead; BM_CullFrameOverhead measures that overhead.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/effects/frustum_renderer_culler.h"
#include "game/flow/detail_settings_panel.h"
#include "game/threats/player_capture_handler.h"

namespace bench {

using namespace engine;
using game::FrustumRendererCuller;

constexpr int kObjects = 1000;

enum class Planes { None, PerObject, Shared };

class CullDriver : public MonoBehaviour {
  ENGINE_OBJECT(CullDriver, MonoBehaviour)

 public:
  std::vector<Ref<FrustumRendererCuller>> cullers;
  Planes planes = Planes::None;

  void Update() override {
    if (planes == Planes::Shared) {
      for (auto& c : cullers) c->Update();
    } else if (planes == Planes::PerObject) {
      for (auto& c : cullers) {
        c->ApplyDistanceChoice();
        const bool visible = c->IsVisible();
        c->ownRenderer->set_enabled(visible);
        c->substitute->set_enabled(!visible);
      }
    }
  }
};
ENGINE_DEFINE_TYPE(CullDriver)

void RunCull(benchmark::State& state, Planes planes) {
  World world;
  Ref<GameObject> menuGo = GameObject::Create("Menu");
  Ref<game::DetailSettingsPanel> menu = menuGo->AddComponent<game::DetailSettingsPanel>();
  menu->set_enabled(false);
  menu->distanceCulling = true;
  menu->detailHigh = true;
  Ref<GameObject> playerGo = GameObject::Create("Player");
  Ref<GameObject> cameraGo = GameObject::Create("Camera");
  cameraGo->transform()->SetParent(playerGo->transform());
  Ref<Camera> camera = cameraGo->AddComponent<Camera>();
  camera->set_enabled(false);  // only its planes are wanted, not a recorded scene
  playerGo->AddComponent<game::PlayerCaptureHandler>()->camera = camera;
  Ref<CullDriver> driver = GameObject::Create("Driver")->AddComponent<CullDriver>();
  // A 40 x 25 grid ahead of and around the player: some near and in view, some far or behind.
  for (int i = 0; i < kObjects; ++i) {
    const Vector3 at(static_cast<float>(i % 40) - 20.0f, 0.5f, static_cast<float>(i / 40) - 6.0f);
    Ref<GameObject> s = GameObject::Create("Stand-in");
    s->transform()->set_position(at);
    Ref<MeshRenderer> sub = s->AddComponent<MeshRenderer>();
    Ref<GameObject> o = GameObject::Create("Prop");
    o->transform()->set_position(at);
    o->AddComponent<MeshRenderer>();
    Ref<FrustumRendererCuller> c = o->AddComponent<FrustumRendererCuller>();
    c->hasSubstitute = true;
    c->substitute = sub;
    driver->cullers.push_back(c);
  }
  world.Step();  // the cullers start
  for (auto& c : driver->cullers) c->set_enabled(false);
  driver->planes = planes;
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_CullFrameOverhead(benchmark::State& state) { RunCull(state, Planes::None); }
void BM_CullPlanesPerObject(benchmark::State& state) { RunCull(state, Planes::PerObject); }
void BM_CullPlanesSharedPerFrame(benchmark::State& state) { RunCull(state, Planes::Shared); }
BENCHMARK(BM_CullFrameOverhead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CullPlanesPerObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CullPlanesSharedPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();

// Sphere casts against growing levels of static boxes, and one frame (one fixed step at
// dt 0.02) of the character-controller mover and of the rigid-body walker walking on a
// level of 1,000 static boxes.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/player/first_person_mover.h"
#include "game/player/input_relay.h"
#include "game/player/physics_walker.h"

namespace {

using namespace engine;

// A floor and a grid of crates spread over it, one per 3 m square, off the walkers' lane.
std::unique_ptr<World> MakeLevel(int colliders) {
  // The returned pointer owns the world, so each benchmark keeps it in a local for as long as it
  // casts or steps.
  auto world = std::make_unique<World>(WorldOptions{0.02, 0});
  auto floor = GameObject::Create("Floor");
  // The slab is 1 high and centred at -0.5, which puts its top at y = 0, the level that the
  // heights below count from.
  floor->transform()->set_position(Vector3(0, -0.5f, 0));
  floor->AddComponent<BoxCollider>()->set_size(Vector3(400, 1, 400));
  // Smallest square grid that holds the count: for 1,000, 31 * 31 = 961 is too few, so side is 32.
  // The floor is one of the colliders, hence 999 crates.
  int side = 1;
  while (side * side < colliders) ++side;
  for (int i = 0; i < colliders - 1; ++i) {
    auto box = GameObject::Create("Crate");
    // With side 32 the centres run from -46.5 to 46.5 in steps of 3. An even side leaves z = 0
    // midway between the rows at -1.5 and 1.5; an odd side would put a row on it. The counts used
    // here give 10, 32 and 100.
    const float x = -1.5f * static_cast<float>(side) + 3.0f * static_cast<float>(i % side);
    const float z = -1.5f * static_cast<float>(side) + 3.0f * static_cast<float>(i / side);
    box->transform()->set_position(Vector3(x + 1.5f, 0.5f, z + 1.5f));
    box->AddComponent<BoxCollider>();
  }
  // BM_SphereCastDown never steps the world, so the positions set above have to reach the physics
  // before its first query.
  Physics::SyncTransforms();
  return world;
}

void BM_SphereCastDown(benchmark::State& state) {
  auto world = MakeLevel(static_cast<int>(state.range(0)));
  RaycastHit hit;
  float x = 0;
  for (auto _ : state) {
    // The start point shifts on each pass and wraps from past 20 back to -20, so the same cast is
    // not timed over and over.
    x = x > 20.0f ? -20.0f : x + 0.37f;
    // The underside starts at y = 1.0 and the cast is 1.0 long, so it ends level with the floor's
    // top.
    benchmark::DoNotOptimize(Physics::SphereCast(Vector3(x, 1.5f, 0.2f), 0.5f, Vector3::down(), hit, 1.0f,
                                                 Physics::AllLayers, QueryTriggerInteraction::Ignore));
  }
}
BENCHMARK(BM_SphereCastDown)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_MoverStep(benchmark::State& state) {
  auto world = MakeLevel(1000);
  auto go = GameObject::Create("Mover");
  go->transform()->set_position(Vector3(0, 1.1f, 0));
  go->AddComponent<CharacterController>();
  go->AddComponent<AudioSource>();
  auto cam = GameObject::Create("Camera");
  cam->set_tag("MainCamera");
  cam->transform()->SetParent(go->transform(), false);
  cam->AddComponent<Camera>();
  auto m = go->AddComponent<game::FirstPersonMover>();
  m->walkingSpeed = 4;
  m->groundHoldSpeed = 10;
  m->gravityFactor = 2;
  m->strideLength = 5;
  m->fieldOfViewPulse.pulseCurve = AnimationCurve::Linear(0, 0, 1, 1);
  // Set once and held, so every timed step has the mover walking.
  InputState::SetAxis(game::InputRelay::kHorizontal, 1.0f);
  // Start-up and the first steps are kept out of the timing.
  world->Step(10);
  for (auto _ : state) world->Step();
  // The input state is static and outlives this world; a held axis would carry over into the next
  // benchmark.
  InputState::Reset();
}
BENCHMARK(BM_MoverStep)->Unit(benchmark::kMicrosecond);

void BM_WalkerStep(benchmark::State& state) {
  auto world = MakeLevel(1000);
  auto go = GameObject::Create("Walker");
  go->transform()->set_position(Vector3(0, 1.0f, 0));
  go->AddComponent<CapsuleCollider>();
  go->AddComponent<Rigidbody>()->set_constraints(static_cast<RigidbodyConstraints>(112));
  auto w = go->AddComponent<game::PhysicsWalker>();
  auto cam = GameObject::Create("Camera");
  cam->transform()->SetParent(go->transform(), false);
  // The walker gets its camera through a field, while the mover's is only tagged and parented.
  w->camera = cam->AddComponent<Camera>();
  InputState::SetAxis(game::InputRelay::kHorizontal, 1.0f);
  world->Step(10);
  for (auto _ : state) world->Step();
  InputState::Reset();
}
BENCHMARK(BM_WalkerStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

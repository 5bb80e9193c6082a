// Outline smoothing at 10^5 and 10^6 vertices (it should scale linearly: compare the
// items per second). The allocator is told to keep freed memory, as a long run does: by
// default every call at 10^6 maps its ~70 MB afresh and the page faults, not the
// grouping, dominate (run with --fresh-pages to see that). Also the per-frame update of 20 doors with the player in every zone,
// facing them, so each shows its prompt every frame.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstring>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/items/animated_door.h"
#include "game/items/outline_highlight.h"

namespace bench {

using namespace engine;

// Hard-edged geometry: every position carries three vertices with their face normals.
Ref<Mesh> HardEdged(size_t n) {
  std::vector<Vector3> v(n), normals(n);
  const Vector3 faces[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (size_t i = 0; i < n; ++i) {
    const size_t p = i / 3;
    v[i] = Vector3(static_cast<float>(p % 1000), static_cast<float>(p / 1000 % 1000), static_cast<float>(p / 1000000));
    normals[i] = faces[i % 3];
  }
  Ref<Mesh> mesh = Mesh::New();
  mesh->set_indexFormat(IndexFormat::UInt32);
  mesh->set_vertices(v);
  mesh->set_normals(normals);
  return mesh;
}

void BM_SmoothNormals(benchmark::State& state) {
  World world;
  const auto n = static_cast<size_t>(state.range(0));
  Ref<Mesh> mesh = HardEdged(n);
  for (auto _ : state) benchmark::DoNotOptimize(game::OutlineHighlight::SmoothNormals(*mesh));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(BM_SmoothNormals)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// What linear looks like on this machine: only the copies of the two arrays smoothing
// reads, whose cost per vertex also rises once they no longer fit in the cache.
void BM_ReadVerticesAndNormals(benchmark::State& state) {
  World world;
  const auto n = static_cast<size_t>(state.range(0));
  Ref<Mesh> mesh = HardEdged(n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(mesh->vertices());
    benchmark::DoNotOptimize(mesh->normals());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(BM_ReadVerticesAndNormals)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_TwentyDoorsUpdate(benchmark::State& state) {
  World world;
  auto player = GameObject::Create("Player");
  player->set_tag("Player");
  auto body = player->AddComponent<BoxCollider>();
  auto prompt = GameObject::Create("Prompt");
  prompt->AddComponent<Canvas>();
  GameObject::Create("Label")->transform()->SetParent(prompt->transform(), false);
  prompt->transform()->GetChild(0)->gameObject()->AddComponent<Text>();
  Ref<AnimationClip> clip = AnimationClip::Create("DoorOpen", 1.0f, WrapMode::Once);
  std::vector<Ref<game::AnimatedDoor>> doors;
  for (int i = 0; i < 20; ++i) {
    auto go = GameObject::Create("Door");
    go->SetActive(false);
    // All straight ahead of the player, one behind the other.
    go->transform()->set_position(Vector3(0, 0, 2.0f + static_cast<float>(i)));
    auto anim = go->AddComponent<Animation>();
    anim->set_playAutomatically(false);
    anim->AddClip(clip, "DoorOpen");
    auto door = go->AddComponent<game::AnimatedDoor>();
    door->prompts.enabled = true;
    door->prompts.promptPrefab = prompt;
    go->SetActive(true);
    doors.push_back(door);
  }
  world.Step();
  for (auto& d : doors) d->OnTriggerEnter(*body);
  for (auto _ : state)
    for (auto& d : doors) d->Update();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 20);
}
BENCHMARK(BM_TwentyDoorsUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace bench

int main(int argc, char** argv) {
  bool fresh = false;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--fresh-pages") == 0) {
      fresh = true;
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  if (!fresh) {
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

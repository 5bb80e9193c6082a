// Navigation per frame: one killer and 50 agents walking between random points on a
// 100 x 100 m level with obstacles; also the bake of that level and of Level1.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_settings.h"
#include "engine/physics/collider.h"

namespace {

using namespace engine;

void StaticBox(const Vector3& position, const Vector3& size) {
  auto go = GameObject::Create("Static");
  go->set_isStatic(true);
  go->transform()->set_position(position);
  go->AddComponent<BoxCollider>()->set_size(size);
}

// A floor, 40 pillars and 8 long walls in a fixed random layout, and 4 carving doors.
void BuildLevel() {
  NavigationSettings::Set(NavMeshBuildSettings{}, {});
  Random::InitState(7);
  StaticBox(Vector3(0, -0.1f, 0), Vector3(100, 0.2f, 100));
  for (int i = 0; i < 40; ++i)
    StaticBox(Vector3(Random::Range(-45.0f, 45.0f), 1.5f, Random::Range(-45.0f, 45.0f)), Vector3(2, 3, 2));
  for (int i = 0; i < 8; ++i) {
    const float z = -40.0f + i * 11.0f;
    StaticBox(Vector3(i % 2 ? 10.0f : -10.0f, 1.5f, z), Vector3(60, 3, 0.4f));
  }
  for (int i = 0; i < 4; ++i) {
    auto door = GameObject::Create("Door");
    door->transform()->set_position(Vector3(-30.0f + i * 20.0f, 1, 30));
    auto o = door->AddComponent<NavMeshObstacle>();
    o->set_size(Vector3(2, 2, 0.3f));
    o->set_carving(true);
  }
}

Vector3 RandomPoint() {
  NavMeshHit hit;
  for (int tries = 0; tries < 20; ++tries)
    if (NavMesh::SamplePosition(Vector3(Random::Range(-48.0f, 48.0f), 0, Random::Range(-48.0f, 48.0f)), hit, 2.0f,
                                NavMesh::AllAreas))
      return hit.position();
  return Vector3::zero();
}

// A bake from scratch: what the run kept from earlier bakes is forgotten first.
void BM_NavBake(benchmark::State& state) {
  World world;
  BuildLevel();
  for (auto _ : state) {
    nav_detail::NavWorld::ForgetBakes();
    benchmark::DoNotOptimize(NavMesh::Build());
  }
  state.counters["polygons"] = NavMesh::polygonCount();
}
BENCHMARK(BM_NavBake)->Unit(benchmark::kMillisecond);

// The repository's data folder, found upward from the benchmark's own binary.
std::string DataRoot() {
  std::error_code ec;
  for (auto dir = std::filesystem::canonical("/proc/self/exe", ec).parent_path(); !dir.empty() && dir != dir.parent_path();
       dir = dir.parent_path())
    if (std::filesystem::is_regular_file(dir / "data" / "scenes" / "Level1.json", ec)) return (dir / "data").string();
  return "data";
}

// Level1's geometry as its scene load bakes it: the first load (from scratch) and a
// reload of the same level.
void BM_NavBakeLevel1(benchmark::State& state) {
  const bool reload = state.range(0) != 0;
  Resources::SetRoot(DataRoot());
  {
    World world;
    std::string error;
    if (!SceneManager::LoadSceneNow("Level1", &error)) state.SkipWithError(error.c_str());
    for (auto _ : state) {
      if (!reload) nav_detail::NavWorld::ForgetBakes();
      benchmark::DoNotOptimize(NavMesh::Build());
    }
    state.counters["polygons"] = NavMesh::polygonCount();
  }
  Resources::SetRoot("data");
}
BENCHMARK(BM_NavBakeLevel1)->ArgName("reload")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_NavFrame51Agents(benchmark::State& state) {
  World world;
  BuildLevel();
  NavMesh::Build();
  std::vector<Ref<NavMeshAgent>> agents;
  for (int i = 0; i < 51; ++i) {
    auto go = GameObject::Create(i == 0 ? "Killer" : "Agent");
    go->transform()->set_position(RandomPoint());
    auto a = go->AddComponent<NavMeshAgent>();
    a->set_speed(i == 0 ? 4.0f : 1.5f);
    a->set_stoppingDistance(0.5f);
    agents.push_back(a);
  }
  world.Step();
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& a : agents)
      if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance()) a->SetDestination(RandomPoint());
    state.ResumeTiming();
    world.Step();
  }
  state.SetItemsProcessed(state.iterations() * 51);
}
BENCHMARK(BM_NavFrame51Agents)->Unit(benchmark::kMicrosecond);

// A carving obstacle that moves every frame re-carves the tiles it touches.
void BM_NavFrameMovingCarver(benchmark::State& state) {
  World world;
  BuildLevel();
  NavMesh::Build();
  auto door = GameObject::Create("Moving door");
  auto o = door->AddComponent<NavMeshObstacle>();
  o->set_size(Vector3(2, 2, 0.3f));
  o->set_carving(true);
  o->set_carveOnlyStationary(false);
  float x = -40.0f;
  for (auto _ : state) {
    x = x > 40.0f ? -40.0f : x + 0.5f;
    door->transform()->set_position(Vector3(x, 1, -20));
    world.Step();
  }
}
BENCHMARK(BM_NavFrameMovingCarver)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

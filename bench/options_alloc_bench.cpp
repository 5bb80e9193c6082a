// Heap allocations per frame of the on-screen counters, counted by this program's own
// operator new: the frames-per-second counter (a text built at each interval), the
// analog-video counter (texts made once at start) and the catch counter (a text built
// every frame). Each Update is called as the frame loop calls it, at 60 frames a second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/flow/analog_video_options.h"
#include "game/flow/death_counter_text.h"
#include "game/flow/frame_rate_limiter.h"
#include "game/flow/language_selector.h"
#include "game/flow/quality_settings_applier.h"
#include "game/threats/round_randomizer.h"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// The replacements below pair malloc with free themselves; GCC sees only new and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bench {

using namespace engine;
using namespace game;

// Runs `update` once per iteration and reports the allocations it made per call.
template <class F>
void CountPerFrame(benchmark::State& state, F update) {
  const long long before = gAllocations.load();
  for (auto _ : state) update();
  const long long made = gAllocations.load() - before;
  state.counters["allocs_per_frame"] = static_cast<double>(made) / static_cast<double>(state.iterations());
}

// The scene's applier and one frame stepped, so that Start has run and the frame has a
// delta time.
void StartWorld(World& world) {
  GameObject::Create("Quality")->AddComponent<QualitySettingsApplier>()->simpleControls = true;
  world.Step();
}

void BM_FrameRateLimiter(benchmark::State& state) {
  World world;
  auto limiter = GameObject::Create("Counter")->AddComponent<FrameRateLimiter>();
  limiter->label = GameObject::Create("Label")->AddComponent<Text>();
  StartWorld(world);
  CountPerFrame(state, [&] { limiter->Update(); });
}
BENCHMARK(BM_FrameRateLimiter);

void BM_AnalogVideoOptions(benchmark::State& state) {
  World world;
  auto options = GameObject::Create("Options")->AddComponent<AnalogVideoOptions>();
  options->label = GameObject::Create("Label")->AddComponent<Text>();
  StartWorld(world);
  CountPerFrame(state, [&] { options->Update(); });
}
BENCHMARK(BM_AnalogVideoOptions);

// Arg: the catch count; at the warning count the text gets its long suffix.
void BM_DeathCounterText(benchmark::State& state) {
  World world;
  StartWorld(world);
  auto round = GameObject::Create("Round")->AddComponent<RoundRandomizer>();
  round->catchCount = static_cast<int>(state.range(0));
  GameObject::Create("Language")->AddComponent<LanguageSelector>()->languageCode = LanguageSelector::kFirstCode;
  auto counter = GameObject::Create("Counter");
  counter->AddComponent<Text>();
  auto text = counter->AddComponent<DeathCounterText>();
  CountPerFrame(state, [&] { text->Update(); });
}
BENCHMARK(BM_DeathCounterText)->Arg(0)->Arg(DeathCounterText::kWarningCount);

}  // namespace bench

BENCHMARK_MAIN();

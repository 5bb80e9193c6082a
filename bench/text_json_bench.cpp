// The mediation client's JSON reader and writer against nlohmann-json on the same
// documents: a 1 MB object of 10,000 entries, a 1 MB array of numbers and a list nested
// to the reader's depth bound; and 10,000 messages logged into one ads button panel.
// nlohmann's ordered_json keeps insertion order as TextJson does; its sorted json is shown too.
// `peak_heap_MB` is the most heap a read or write held above what was live before it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/ads/ads_button_panel.h"
#include "game/ads/ads_manager.h"
#include "game/ads/mediation/text_json.h"

namespace {

// Running total of usable bytes in blocks handed out by the replaced operators below, with its
// high-water mark beside it. Both start as constants, so allocations made while other statics are
// being initialised are already counted, and both are atomic because any thread may allocate.
// Direct calls to malloc do not show up here.
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

// Adds the block's usable size, which may exceed the size asked for. Null is accepted because the
// nothrow operator passes its result on unchecked.
void Count(void* p) {
  if (!p) return;
  const long long now = gLive += static_cast<long long>(malloc_usable_size(p));
  long long peak = gPeak.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends once this thread has stored its total or
  // another has stored one at least as high.
  while (now > peak && !gPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void* Allocate(size_t n) {
  // malloc(0) may return null, which would look like exhausted memory, so an empty request takes
  // one byte.
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  Count(p);
  return p;
}

void Free(void* p) noexcept {
  if (!p) return;
  // The size has to be read before the block is released. It is the same measure Count added, so
  // the total returns to where it was.
  gLive -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
// Does not go through Allocate, which throws: a failure here must come back as null.
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  void* p = std::malloc(n ? n : 1);
  Count(p);
  return p;
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
// The size passed in is ignored, since the total is kept in usable bytes, not requested ones.
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }

namespace {

// Entry 3, for instance, has revenue 3.0125, ids [3,21] and filled false. The doubled backslashes
// leave the escapes in the text, so a reader has to decode a surrogate pair and a line break in
// every note.
std::string ObjectDocument() {
  std::string s = "{";
  for (int i = 0; i < 10000; ++i) {
    if (i) s += ',';
    s += "\"placement_" + std::to_string(i) + "\":{\"network\":\"network " + std::to_string(i % 17) +
         "\",\"revenue\":" + std::to_string(i) + ".0125,\"ids\":[" + std::to_string(i) + "," +
         std::to_string(i * 7) + "],\"filled\":" + (i % 3 ? "true" : "false") +
         ",\"note\":\"caf\\u00e9 \\ud83d\\ude00 line\\nbreak\"}";
  }
  return s + "}";
}

// Even positions hold fractions with an exponent and odd ones integers: 0.25e-3, 7919, 2.25e-3,
// 23757. The length of the text, not a count, ends the loop.
std::string ArrayDocument() {
  std::string s = "[";
  for (int i = 0; s.size() < 1000000; ++i) {
    if (i) s += ',';
    s += i % 2 ? std::to_string(i * 7919LL) : std::to_string(i) + ".25e-3";
  }
  return s + "]";
}

// The innermost list is a level itself, hence one bracket fewer on each side: a bound of 3 would
// give [[[1,2.5,"x"]]].
std::string NestedDocument() {
  const int depth = game::TextJsonParser::kMaxDepth;
  return std::string(depth - 1, '[') + "[1,2.5,\"x\"]" + std::string(depth - 1, ']');
}

// All three documents are built on the first call and then kept. Their order must match kNames, as
// one benchmark argument indexes both.
const std::string& Document(int which) {
  static const std::string docs[] = {ObjectDocument(), ArrayDocument(), NestedDocument()};
  return docs[which];
}

const char* kNames[] = {"object_10k_entries", "array_of_numbers", "nested_to_bound"};

// Runs fn once per iteration and keeps the largest rise in heap over them. fn must free its result
// before returning, or the leftover would raise the next iteration's base and hide part of its
// cost.
template <class Fn>
void Measure(benchmark::State& state, size_t bytes, Fn&& fn) {
  long long peak = 0;
  for (auto _ : state) {
    const long long base = gLive.load();
    // Restarts the mark at the current total: with 5 MB live and a peak of 8 MB, the iteration
    // counts as 3 MB.
    gPeak = base;
    fn();
    peak = std::max(peak, gPeak.load() - base);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
}

void BM_TextJsonRead(benchmark::State& state) {
  const std::string& doc = Document(static_cast<int>(state.range(0)));
  state.SetLabel(kNames[state.range(0)]);
  Measure(state, doc.size(), [&] { benchmark::DoNotOptimize(game::TextJson::Deserialize(doc)); });
}

void BM_NlohmannRead(benchmark::State& state) {
  const std::string& doc = Document(static_cast<int>(state.range(0)));
  state.SetLabel(kNames[state.range(0)]);
  Measure(state, doc.size(), [&] { benchmark::DoNotOptimize(nlohmann::ordered_json::parse(doc)); });
}

// The sorted-key form, without insertion order: the faster of nlohmann's two readers.
void BM_NlohmannSortedRead(benchmark::State& state) {
  const std::string& doc = Document(static_cast<int>(state.range(0)));
  state.SetLabel(kNames[state.range(0)]);
  Measure(state, doc.size(), [&] { benchmark::DoNotOptimize(nlohmann::json::parse(doc)); });
}

// The value is read before measuring, so its memory belongs to the base and only the writing
// counts. Throughput is taken over the bytes written, not those of the source document.
void BM_TextJsonWrite(benchmark::State& state) {
  const game::TextJsonValue value = game::TextJson::Deserialize(Document(static_cast<int>(state.range(0))));
  const size_t bytes = game::TextJson::Serialize(value).size();
  state.SetLabel(kNames[state.range(0)]);
  Measure(state, bytes, [&] { benchmark::DoNotOptimize(game::TextJson::Serialize(value)); });
}

void BM_NlohmannWrite(benchmark::State& state) {
  // Indent -1 gives compact output, and false leaves non-ASCII characters as UTF-8 instead of
  // escaping them.
  const auto value = nlohmann::ordered_json::parse(Document(static_cast<int>(state.range(0))));
  const size_t bytes = value.dump(-1, ' ', false).size();
  state.SetLabel(kNames[state.range(0)]);
  Measure(state, bytes, [&] { benchmark::DoNotOptimize(value.dump(-1, ' ', false)); });
}

BENCHMARK(BM_TextJsonRead)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannRead)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannSortedRead)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextJsonWrite)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannWrite)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// 10,000 messages of a typical length reach one enabled panel, which shows its whole log
// after each.
void BM_PanelTenThousandMessages(benchmark::State& state) {
  constexpr int kMessages = 10000;
  long long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      // The world lives in an inner scope so that it is torn down while the clock is stopped, as
      // its setup was.
      engine::World w;
      auto manager = engine::GameObject::Create("Ads")->AddComponent<game::AdsManager>();
      auto panel = engine::GameObject::Create("Panel")->AddComponent<game::AdsButtonPanel>();
      panel->statusText = engine::GameObject::Create("Status")->AddComponent<engine::Text>();
      // Taken after the objects exist, so the peak covers the messages and what the panel does
      // with them, including the message strings built in the loop.
      const long long base = gLive.load();
      gPeak = base;
      state.ResumeTiming();
      for (int i = 0; i < kMessages; ++i) manager->OnUnityAdsAdLoaded("Rewarded_Android #" + std::to_string(i));
      state.PauseTiming();
      peak = std::max(peak, gPeak.load() - base);
      benchmark::DoNotOptimize(panel->statusLog.size());
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMessages);
  state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
}
BENCHMARK(BM_PanelTenThousandMessages)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The counting benchmarks of the interface text components: 100 000 frames of one
// counting label per kind (0 text package, 1 legacy) and variant (3D, interface), and
// the text hover source over a 10 000-character interface text, a frame of that world
// each, with the mouse resting (no event) or moving between two characters near the end
// (character, word and line events every frame; the link only once, as it is remembered).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/text/tmp_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/counting_text_benchmark.h"
#include "game/flow/text_hover_events.h"

namespace bench {

using namespace engine;

constexpr int kFrames = 100000;

void BM_CountingText(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const bool ui = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      World world;
      Resources::SetRoot((std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string());
      auto cam = GameObject::Create("Main Camera");
      cam->set_tag("MainCamera");
      cam->AddComponent<Camera>();
      Ref<GameObject> go = GameObject::Create("Counter");
      if (ui) {
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>();
      }
      Ref<game::CountingTextBenchmark> bench =
          ui ? Ref<game::CountingTextBenchmark>(go->AddComponent<game::CountingTextBenchmarkUi>().get())
             : go->AddComponent<game::CountingTextBenchmark>();
      bench->labelKind = kind;
      state.ResumeTiming();
      world.Step(kFrames);
      state.PauseTiming();
      benchmark::DoNotOptimize(bench->count);
    }
    state.ResumeTiming();
  }
  Resources::SetRoot("data");
  state.counters["frame"] =
      benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetLabel(std::string(kind == 0 ? "text package" : "legacy") + (ui ? ", interface" : ", 3D"));
}
BENCHMARK(BM_CountingText)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"kind", "ui"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_TextHoverEventsPerFrame(benchmark::State& state) {
  const bool moving = state.range(0) != 0;
  World world;
  Ref<GameObject> root = GameObject::Create("Canvas");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  auto text = GameObject::Create("Text")->AddComponent<TextMeshProUGUI>();
  text->rectTransform()->SetParent(root->transform(), false);
  text->rectTransform()->set_sizeDelta(Vector2(1900, 1060));
  text->set_fontSize(10);
  std::string s;
  // Words of five letters and a space: 10 000 characters in lines of 380.
  for (int i = 0; i < 10000 / 6; ++i) s += "abcde ";
  s += "<link=\"end\">abcd</link>";
  text->set_text(s);
  auto hover = text->gameObject()->AddComponent<game::TextHoverEvents>();
  long long events = 0;
  int key = 0;
  hover->characterEvent += Delegate<char32_t, int>([&](char32_t, int) { ++events; }, &key);
  hover->wordEvent += Delegate<std::string, int, int>([&](std::string, int, int) { ++events; }, &key);
  hover->lineEvent += Delegate<std::string, int, int>([&](std::string, int, int) { ++events; }, &key);
  hover->linkEvent += Delegate<std::string, std::string, int>([&](std::string, std::string, int) { ++events; }, &key);
  world.Step();
  const TMP_TextInfo& info = text->textInfo();
  auto centre = [&](int i) {
    const TMP_CharacterInfo& c = info.characterInfo[static_cast<size_t>(i)];
    const Vector3 p = text->transform()->TransformPoint(
        Vector3((c.bottomLeft.x + c.topRight.x) / 2, (c.bottomLeft.y + c.topLeft.y) / 2, 0));
    return Vector2(p.x, p.y);
  };
  // The last character of the link and the first of the word before it (another line).
  const Vector2 a = centre(info.characterCount - 1), b = centre(info.characterCount - 400);
  bool flip = false;
  for (auto _ : state) {
    // The mouse moves with the frame's input, so each iteration is a whole frame.
    InputState::SetMousePosition(moving && (flip = !flip) ? b : a);
    world.Step();
  }
  state.counters["events/frame"] = benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
  state.counters["characters"] = info.characterCount;
}
BENCHMARK(BM_TextHoverEventsPerFrame)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();

// The glyph demos and the hit tests on a 10 000-character text over two materials (the
// font and inline sprites): one animation pass of each demo between text changes, and hit
// queries at character centres spread over the text.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/text/tmp_text.h"
#include "engine/text/tmp_text_utilities.h"
#include "engine/ui/rect_transform.h"
#include "game/samples/text/glyph_demos.h"

namespace bench {

using namespace engine;

constexpr int kCharacters = 10000;

// The count follows displayed characters, not bytes: five letters, a sprite, a space, three
// letters and a newline, with the tags adding none. Whole lines are appended, so the text ends at
// 910 lines, or 10,010 characters.
std::string LongText() {
  std::string s;
  int n = 0;
  while (n < kCharacters) {
    s += "glyph<sprite=0> <link=\"id\">tag</link>\n";  // 11 characters
    n += 11;
  }
  return s;
}

// Needs a live World, which both callers create first. The oversized rectangle leaves room for the
// text, and the forced update fills textInfo at once, without a frame being run.
Ref<TextMeshProUGUI> MakeText() {
  auto t = GameObject::Create("Long")->AddComponent<TextMeshProUGUI>();
  t->rectTransform()->set_sizeDelta(Vector2(100000, 100000));
  t->set_fontSize(10);
  t->set_text(LongText());
  t->ForceMeshUpdate();
  return t;
}

// Drives the demo's coroutine by hand. The world is never stepped, so whatever wait the coroutine
// yields costs no time and each MoveNext runs straight on to the next yield.
template <class Demo>
void BM_GlyphDemoPass(benchmark::State& state) {
  World world;
  auto text = MakeText();
  auto demo = text->gameObject()->template AddComponent<Demo>();
  IEnumerator pass = [&] {
    // Picks the coroutine at compile time: a demo without CycleColours must have AnimateVertices.
    if constexpr (requires { demo->CycleColours(); }) return demo->CycleColours();
    else return demo->AnimateVertices();
  }();
  pass.MoveNext();  // the first pass takes the copies
  for (auto _ : state) pass.MoveNext();
  state.counters["characters"] = text->textInfo().characterCount;
  state.counters["materials"] = static_cast<double>(text->textInfo().meshInfo.size());
}
BENCHMARK_TEMPLATE(BM_GlyphDemoPass, game::GlyphColourCycler)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GlyphDemoPass, game::GlyphShakeDemo)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GlyphDemoPass, game::GlyphShakeGroupDemo)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GlyphDemoPass, game::GlyphJitterDemo)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GlyphDemoPass, game::GlyphZoomDemo)->Unit(benchmark::kMicrosecond);

// 0: character, 1: word, 2: line, 3: link.
void BM_HitTest(benchmark::State& state) {
  World world;
  auto text = MakeText();
  const TMP_TextInfo& info = text->textInfo();
  std::vector<Vector3> points;
  // The stride of 97 shares no factor with the 11-character line, so the samples move through
  // every position in it: 0, then 9, then 7. Some therefore land on spaces and sprites as well as
  // letters.
  for (int i = 0; i < info.characterCount; i += 97) {
    const TMP_CharacterInfo& c = info.characterInfo[static_cast<size_t>(i)];
    // Glyph corners are in the text's own space, while the queries are given world points.
    points.push_back(text->transform()->TransformPoint(
        Vector3((c.bottomLeft.x + c.topRight.x) / 2, (c.bottomLeft.y + c.topLeft.y) / 2, 0)));
  }
  const Ref<Camera> none;
  size_t k = 0;
  int hits = 0;
  for (auto _ : state) {
    // Cycles through the points, so there must be at least one.
    const Vector3& p = points[k++ % points.size()];
    int r = -1;
    switch (state.range(0)) {
      case 0: r = TMP_TextUtilities::FindIntersectingCharacter(*text, p, none, true); break;
      case 1: r = TMP_TextUtilities::FindIntersectingWord(*text, p, none); break;
      case 2: r = TMP_TextUtilities::FindIntersectingLine(*text, p, none); break;
      default: r = TMP_TextUtilities::FindIntersectingLink(*text, p, none); break;
    }
    // Index 0 is a hit too; only a negative result counts as a miss.
    hits += r >= 0;
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hitShare"] = state.iterations() ? static_cast<double>(hits) / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_HitTest)->ArgName("kind")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace bench
BENCHMARK_MAIN();

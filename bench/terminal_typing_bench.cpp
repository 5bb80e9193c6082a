// The terminal typing a 10,000-character reply into an output that already holds 100,000
// characters, one character a frame: the time per typed character, with the output's
// layout rebuilt after every character (the default) and without, for an output that
// grows with its text (measuring the text dominates) and for a fixed one.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/apps/terminal/terminal_panel.h"

namespace bench {

using namespace engine;
using namespace game;

constexpr int kOutput = 100000;
constexpr int kReply = 10000;

Ref<GameObject> Child(const Ref<GameObject>& parent, const std::string& name) {
  Ref<GameObject> c = GameObject::Create(name);
  c->AddComponent<RectTransform>();
  if (parent) c->transform()->SetParent(parent->transform(), false);
  return c;
}

void TypeReply(benchmark::State& state) {
  World world(WorldOptions{0.01, 0});
  Ref<GameObject> root = Child(Ref<GameObject>(), "Terminal");
  root->SetActive(false);
  Ref<TerminalPanel> panel = root->AddComponent<TerminalPanel>();
  Ref<GameObject> out = Child(Child(root, "View"), "Output");
  panel->output = out->AddComponent<Text>();
  // A console that grows with its text, as a scrolling output does.
  if (state.range(1) != 0)
    out->AddComponent<ContentSizeFitter>()->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
  panel->input = Child(root, "Input")->AddComponent<InputField>();
  panel->showClock = false;
  panel->rebuildPerCharacter = state.range(0) != 0;
  root->SetActive(true);
  world.Step();

  std::string lines;
  while (static_cast<int>(lines.size()) < kOutput) lines += "line of earlier console output, number 0000\n";
  lines.resize(kOutput);
  std::string reply;
  while (static_cast<int>(reply.size()) < kReply) reply += "the generator hums; ";
  reply.resize(kReply);

  for (auto _ : state) {
    state.PauseTiming();
    panel->output->set_text(lines);
    panel->PrintLine(reply, true, 0.01f);  // the first character now, one more each frame
    state.ResumeTiming();
    for (int i = 1; i < kReply; ++i) world.Step();
  }
  state.counters["perCharacter"] =
      benchmark::Counter(static_cast<double>(kReply), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
  Log::Clear();
}
BENCHMARK(TypeReply)
    ->ArgNames({"rebuildPerCharacter", "fitted"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace bench

BENCHMARK_MAIN();

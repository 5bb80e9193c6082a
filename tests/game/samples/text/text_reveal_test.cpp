#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "game/samples/text/text_reveal.h"
#include "game/samples/text/text_samples_fixture.h"

using namespace engine;
using game::TextRevealDual;
using game::TextRevealLoop;

namespace textsamples {
namespace {

// What a text showed, each time its text or its limit changed, with the time since the
// first frame.
struct Shown {
  double at;
  std::string text;
  int limit;
};

std::vector<Shown> Watch(World& world, TMP_Text& t, double seconds) {
  std::vector<Shown> out;
  world.Step();  // the routine starts on this frame
  const double start = Time::timeAsDouble();
  out.push_back({0, t.text(), t.maxVisibleCharacters()});
  while (Time::timeAsDouble() - start < seconds - 1e-9) {
    world.Step();
    if (out.empty() || out.back().text != t.text() || out.back().limit != t.maxVisibleCharacters())
      out.push_back({Time::timeAsDouble() - start, t.text(), t.maxVisibleCharacters()});
  }
  return out;
}

// First time (after `from`) the text showed `text` with `limit`, or -1.
double FirstAt(const std::vector<Shown>& seen, const std::string& text, int limit, double from = 0) {
  for (const Shown& s : seen)
    if (s.at >= from - 1e-6 && s.text == text && s.limit == limit) return s.at;
  return -1;
}

Ref<TMP_Text> AddText(const std::string& text) {
  Ref<GameObject> go = GameObject::Create("Reveal");
  auto t = go->AddComponent<TextMeshPro>();
  t->set_text(text);
  return t;
}

// Frames of 1/100 s. A wait resumes on the first frame at or past its time; a wait of a
// float that lies just above its decimal (0.1f) may take one frame more.
void ExpectAfter(double measured, double expected) {
  EXPECT_GE(measured, expected - 1e-6);
  EXPECT_LT(measured, expected + 0.01 + 1e-6);
}

TEST(TextRevealLoop, TypesFlashesRestoresAndRestartsOnTheStatedTimes) {
  SampleWorld s(0.01);
  Ref<GameObject> go = GameObject::Create("Reveal");
  go->AddComponent<TextMeshPro>();
  go->SetActive(false);
  auto loop = go->AddComponent<TextRevealLoop>();
  loop->firstText = "abcdefghij";
  loop->secondText = "a longer second text";
  go->SetActive(true);
  TMP_Text& t = *loop->revealText;
  EXPECT_EQ(t.alignment(), TextAlignmentOptions::Top);
  const auto seen = Watch(s.world, t, 4.0);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().limit, 0);
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    ExpectAfter(FirstAt(seen, "abcdefghij", k), 0.05 * k);
  }
  ExpectAfter(FirstAt(seen, "a longer second text", 10), 1.5);  // still the first text's count
  ExpectAfter(FirstAt(seen, "abcdefghij", 10, 1.5), 2.5);
  ExpectAfter(FirstAt(seen, "abcdefghij", 0, 2.5), 3.55);
  ExpectAfter(FirstAt(seen, "abcdefghij", 1, 3.55), 3.6);
}

TEST(TextRevealLoop, AnEmptyFirstTextCyclesEveryThreeSecondsAndAHalfTenth) {
  SampleWorld s(0.01);
  Ref<GameObject> go = GameObject::Create("Reveal");
  go->AddComponent<TextMeshPro>();
  go->SetActive(false);
  auto loop = go->AddComponent<TextRevealLoop>();
  loop->firstText = "";
  loop->secondText = "second";
  go->SetActive(true);
  const auto seen = Watch(s.world, *loop->revealText, 7.5);
  std::vector<double> flashes;
  for (const Shown& e : seen)
    if (e.text == "second") flashes.push_back(e.at);
  ASSERT_EQ(flashes.size(), 3u);
  ExpectAfter(flashes[1] - flashes[0], 3.05);
  ExpectAfter(flashes[2] - flashes[1], 3.05);
  for (const Shown& e : seen) EXPECT_EQ(e.limit, 0);
}

// Runs a routine of another component without that component's own start.
class RoutineHost : public MonoBehaviour {
  ENGINE_OBJECT(RoutineHost, MonoBehaviour)
};
ENGINE_REGISTER(RoutineHost)

TEST(TextRevealDual, TypeByWordShowsWholeWordsAndHoldsTheFullText) {
  SampleWorld s(0.01);
  auto t = AddText("abc def ghijk");
  Ref<GameObject> other = GameObject::Create("Host");
  auto host = other->AddComponent<RoutineHost>();
  auto dual = other->AddComponent<TextRevealDual>();
  dual->set_enabled(false);  // its own character reveal stays off
  host->StartCoroutine(dual->TypeByWord(t));
  const auto seen = Watch(s.world, *t, 1.45);
  std::vector<int> limits;
  std::vector<double> times;
  for (const Shown& e : seen) {
    limits.push_back(e.limit);
    times.push_back(e.at);
  }
  EXPECT_EQ(limits, (std::vector<int>{0, 3, 7, 13, 0}));
  ASSERT_EQ(times.size(), 5u);
  ExpectAfter(times[2] - times[1], 0.1);
  ExpectAfter(times[3] - times[2], 0.1);
  ExpectAfter(times[4] - times[3], 1.1);
}

// Limits shown frame by frame while the routine types.
std::vector<int> LimitsPerFrame(World& w, TMP_Text& t, int frames) {
  std::vector<int> out;
  for (int i = 0; i < frames; ++i) {
    w.Step();
    out.push_back(t.maxVisibleCharacters());
  }
  return out;
}

TEST(TextRevealDual, TypesOneCharacterAFrameAndRecountsAfterAnyTextsChange) {
  SampleWorld s(0.25);  // the 1 s pause is four frames
  auto t = AddText("abc");
  auto dual = t->gameObject()->AddComponent<TextRevealDual>();
  auto bystander = AddText("x");
  // One more each frame; the pass after the last waits 1 s with the whole text shown.
  EXPECT_EQ(LimitsPerFrame(s.world, *t, 10), (std::vector<int>{0, 1, 2, 3, 3, 3, 3, 3, 0, 1}));
  EXPECT_EQ(TMPro_EventManager::TEXT_CHANGED_EVENT.count(), 1u);

  // Shorter than what is shown: the pass after its rebuild pauses at once.
  t->set_text("a");
  EXPECT_EQ(LimitsPerFrame(s.world, *t, 6), (std::vector<int>{2, 2, 2, 2, 2, 0}));

  // Another text's change marks the count dirty too, but only between enable and disable.
  dual->textDirty = false;
  TMPro_EventManager::TEXT_CHANGED_EVENT.Call(bystander.get());
  EXPECT_TRUE(dual->textDirty);
  dual->set_enabled(false);
  dual->textDirty = false;
  TMPro_EventManager::TEXT_CHANGED_EVENT.Call(bystander.get());
  EXPECT_FALSE(dual->textDirty);
  EXPECT_EQ(TMPro_EventManager::TEXT_CHANGED_EVENT.count(), 0u);
}

}  // namespace
}  // namespace textsamples

/*
 * Drives the beat components through a world stepped in fixed frames, feeding a chosen loudness
 * before every step through the static SpectrumAnalyzer level. A crossing of the threshold, up or
 * down, counts as a beat once the minimum interval has passed. A counting subclass checks on which
 * frames beats fall, and the flash and pulse tests then follow one beat to its target and back to
 * rest. The level must be set before the step, since that step is the one meant to see it.
 */
#include "game/apps/music/beat_trigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/ui/image.h"
#include "game/flow/spectrum_analyzer.h"

namespace beat_test {

using namespace engine;
using game::BeatColorFlash;
using game::BeatScalePulse;
using game::BeatTrigger;
using game::SpectrumAnalyzer;

class CountingBeat : public BeatTrigger {
  ENGINE_OBJECT(CountingBeat, BeatTrigger)
 public:
  void OnBeat() override {
    BeatTrigger::OnBeat();
    beatFrames.push_back(frame);
  }
  void OnUpdate() override {
    // Counted before the base update, which may call OnBeat, so recorded frames start at 1 and
    // match the position in the level list.
    ++frame;
    BeatTrigger::OnUpdate();
  }
  int frame = 0;
  std::vector<int> beatFrames;
};
ENGINE_REGISTER(CountingBeat)

// Frames of 0.1 s, one level per frame.
class BeatTest : public ::testing::Test {
 protected:
  BeatTest() : world(WorldOptions{0.1, 0}) {}
  void Frames(const std::vector<float>& levels) {
    for (float level : levels) {
      SpectrumAnalyzer::SetLevel(level);
      world.Step();
    }
  }
  World world;
};

TEST_F(BeatTest, ABeatFiresOnACrossingOnceTheIntervalHasPassed) {
  struct Case {
    const char* name;
    std::vector<float> levels;
    std::vector<int> beats;
  };
  // Threshold 0.5 and interval 0.15 s, so at 0.1 s a frame two beats are at least two frames
  // apart. In the first row the rise on frame 2 is too early and is dropped, not postponed: frame
  // 3 is silent although the level is still high, and the fall on frame 4 beats.
  const std::vector<Case> cases = {
      {"rise too early, then a fall", {0, 1, 1, 0}, {4}},
      {"stays above", {1, 1, 1, 1, 1, 1}, {}},
      {"rises apart", {0, 0, 1, 0, 0, 1}, {3, 6}},
      {"at the threshold is not above it", {0, 0, 0.5f, 0.5f, 0.5f}, {}},
      {"every crossing once the interval is past", {0, 0, 1, 1, 0, 0, 1, 1, 0}, {3, 5, 7, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<CountingBeat> beat = GameObject::Create(c.name)->AddComponent<CountingBeat>();
    beat->threshold = 0.5f;
    beat->minInterval = 0.15f;
    SpectrumAnalyzer::SetLevel(0);
    Frames(c.levels);
    EXPECT_EQ(beat->beatFrames, c.beats);
    Object::Destroy(beat->gameObject());
  }
}

// An empty palette flashes to opaque white; a duration of 0 reaches the target at once
// and the flash then rests (0 / 0 would leave it NaN and beating for ever).
TEST_F(BeatTest, AFlashReachesItsTargetAndEasesBackToRest) {
  for (float duration : {0.0f, -1.0f, 0.3f}) {
    SCOPED_TRACE(duration);
    GameObject& go = *GameObject::Create("Flash");
    Ref<Image> image = go.AddComponent<Image>();
    // Alpha starts at 0.5 while restColor has 1, so the last check shows the flash returning to
    // restColor and not to the colour it found.
    image->set_color(Color(0, 0, 0, 0.5f));
    Ref<BeatColorFlash> flash = go.AddComponent<BeatColorFlash>();
    flash->threshold = 0.5f;
    flash->pulseDuration = duration;
    flash->returnSpeed = 5.0f;
    flash->restColor = Color(0, 0, 0, 1);
    Frames({0, 0, 1});
    ASSERT_TRUE(flash->beating);
    bool sawWhite = false;
    // The bound of ten frames makes a flash that never ends fail instead of hang. The level stays
    // at 1, so no second crossing restarts it.
    for (int i = 0; i < 10 && flash->beating; ++i) {
      Frames({1});
      sawWhite = sawWhite || image->color() == Color(1, 1, 1, 1);
    }
    EXPECT_TRUE(sawWhite);
    EXPECT_FALSE(flash->beating);
    Frames(std::vector<float>(30, 1.0f));
    const Color c = image->color();
    EXPECT_FALSE(std::isnan(c.r));
    EXPECT_NEAR(c.r, 0.0f, 0.01f);
    EXPECT_NEAR(c.a, 1.0f, 0.01f);
    Object::Destroy(&go);
  }
}

TEST_F(BeatTest, APaletteFlashPicksOneOfItsColours) {
  GameObject& go = *GameObject::Create("Flash");
  Ref<Image> image = go.AddComponent<Image>();
  Ref<BeatColorFlash> flash = go.AddComponent<BeatColorFlash>();
  flash->threshold = 0.5f;
  flash->palette = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
  Frames({0, 0, 1, 1});
  // Compared through lastColorIndex, so either random pick passes; at() throws if the index lies
  // outside the palette.
  EXPECT_EQ(image->color(), flash->palette.at(static_cast<size_t>(flash->lastColorIndex)));
}

// A new beat restarts the pulse from the scale it has reached, not from rest.
TEST_F(BeatTest, AScalePulseRestartsFromTheCurrentScaleAndRestsAfterwards) {
  GameObject& go = *GameObject::Create("Pulse");
  Ref<BeatScalePulse> pulse = go.AddComponent<BeatScalePulse>();
  pulse->threshold = 0.5f;
  pulse->pulseDuration = 0.4f;
  pulse->returnSpeed = 10.0f;
  pulse->pulseScale = Vector3(3, 3, 3);
  pulse->restScale = Vector3(1, 1, 1);
  go.transform()->set_localScale(Vector3(1, 1, 1));
  Frames({0, 0, 1, 1, 1});  // beat on frame 3, two steps of the pulse since
  const float reached = go.transform()->localScale().x;
  // Two steps are 0.2 s of a 0.4 s pulse, so the scale must lie strictly between rest (1) and peak
  // (3).
  EXPECT_GT(reached, 1.0f);
  EXPECT_LT(reached, 3.0f);
  Frames({0});  // falls: a new beat
  EXPECT_GE(go.transform()->localScale().x, reached);
  // Six more frames are 0.6 s, longer than the 0.4 s pulse, and the level stays at 0, so nothing
  // beats again.
  Frames({0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(pulse->beating);
  Frames(std::vector<float>(30, 0.0f));
  EXPECT_NEAR(go.transform()->localScale().x, 1.0f, 0.01f);
}

}  // namespace beat_test

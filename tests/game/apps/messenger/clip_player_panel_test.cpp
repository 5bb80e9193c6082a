#include "game/apps/messenger/clip_player_panel.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_test_fixture.h"

namespace {

using namespace engine;
using namespace game;

// Ten frames a second, so clip positions are round numbers.
class ClipScene : public uitest::UiScene {
 public:
  ClipScene() : uitest::UiScene(0.1) {
    source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->set_playOnAwake(false);
  }

  struct Panel {
    Ref<ClipPlayerPanel> panel;
    Ref<Button> play, pause;
    Ref<Slider> slider;
    Ref<Image> cover, backdrop;
  };

  Panel AddPanel(const std::string& name, float clipSeconds, std::vector<Ref<Sprite>> covers = {}) {
    Panel p;
    Ref<RectTransform> rt = uitest::MakeRect(name, root(), Vector2(0, 0), Vector2(300, 60));
    GameObject& go = *rt->gameObject();
    go.SetActive(false);
    p.backdrop = go.AddComponent<Image>();
    p.cover = uitest::MakePanel("Cover", rt.get(), Vector2(-120, 0), Vector2(40, 40));
    p.play = uitest::MakePanel("PlayButton", rt.get(), Vector2(-80, 0), Vector2(30, 30))->gameObject()->AddComponent<Button>();
    p.pause = uitest::MakePanel("PauseButton", rt.get(), Vector2(-80, 0), Vector2(30, 30))->gameObject()->AddComponent<Button>();
    p.slider = uitest::MakeRect("Progress", rt.get(), Vector2(40, 0), Vector2(200, 8))->gameObject()->AddComponent<Slider>();
    p.panel = go.AddComponent<ClipPlayerPanel>();
    p.panel->playButton = p.play;
    p.panel->pauseButton = p.pause;
    p.panel->progressSlider = p.slider;
    p.panel->coverImage = p.cover;
    p.panel->backdropImage = p.backdrop;
    p.panel->covers = std::move(covers);
    p.panel->audioSource = source;
    p.panel->clip = AudioClip::Create(name + "Clip", static_cast<int>(clipSeconds * 1000), 1, 1000);
    go.SetActive(true);
    return p;
  }

  // A two-second clip, started and played for `seconds`.
  Panel PlayedFor(float seconds, bool pauseAtEnd) {
    Panel p = AddPanel("Voice", 2.0f);
    p.panel->pauseAtEnd = pauseAtEnd;
    world.Step();
    p.panel->Play();
    world.Step(static_cast<int>(seconds * 10.0f + 0.5f));
    return p;
  }

  static bool Playing(const Panel& p) {
    return p.pause->gameObject()->activeSelf() && !p.play->gameObject()->activeSelf() && p.panel->enabled();
  }
  static bool Idle(const Panel& p) {
    return p.play->gameObject()->activeSelf() && !p.pause->gameObject()->activeSelf() && !p.panel->enabled();
  }

  Ref<AudioSource> source;
};

TEST(ClipPlayerPanel, StartsIdleWithACoverDrawnFromTheList) {
  ClipScene s;
  std::vector<Ref<Sprite>> covers;
  for (int i = 0; i < 3; ++i)
    covers.push_back(Sprite::Create(nullptr, Rect(0, 0, 4, 4), Vector2(0.5f, 0.5f)));
  Random::InitState(7);
  const int expected = Random::Range(0, 3);
  Random::InitState(7);
  auto p = s.AddPanel("Voice", 2.0f, covers);
  p.slider->set_value(0.7f);
  s.world.Step();
  EXPECT_TRUE(ClipScene::Idle(p));
  EXPECT_FLOAT_EQ(p.slider->value(), 0.0f);
  EXPECT_EQ(p.cover->sprite(), covers[static_cast<size_t>(expected)]);
  EXPECT_EQ(p.backdrop->sprite(), p.cover->sprite());

  // Without covers the images keep what they had.
  auto bare = s.AddPanel("Bare", 1.0f);
  s.world.Step();
  EXPECT_TRUE(ClipScene::Idle(bare));
  EXPECT_FALSE(bare.cover->sprite());
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST(ClipPlayerPanel, PlayRunsTheSliderAlongTheClipUntilItEnds) {
  ClipScene s;
  auto p = s.AddPanel("Voice", 1.0f);
  s.world.Step();
  p.panel->Play();
  EXPECT_TRUE(ClipScene::Playing(p));
  EXPECT_EQ(s.source->clip(), p.panel->clip);
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_FLOAT_EQ(p.slider->maxValue(), 1.0f);

  s.world.Step(5);
  EXPECT_NEAR(p.slider->value(), 0.4f, 1e-4f);  // read before this frame's advance
  EXPECT_TRUE(ClipScene::Playing(p));
  s.world.Step(7);
  EXPECT_TRUE(ClipScene::Idle(p));  // the end is noticed although the source rewinds
  EXPECT_FLOAT_EQ(p.slider->value(), 1.0f);
  EXPECT_FALSE(s.source->isPlaying());
}

TEST(ClipPlayerPanel, PauseKeepsOrResetsThePositionByPauseAtEnd) {
  for (bool pauseAtEnd : {true, false}) {
    SCOPED_TRACE(pauseAtEnd ? "pause at end" : "stop at end");
    ClipScene s;
    auto p = s.PlayedFor(0.6f, pauseAtEnd);
    const float at = p.slider->value();
    ASSERT_GT(at, 0.3f);
    p.panel->Pause();
    EXPECT_TRUE(ClipScene::Idle(p));
    EXPECT_FALSE(s.source->isPlaying());
    s.world.Step(3);
    if (pauseAtEnd) {
      EXPECT_FLOAT_EQ(p.slider->value(), at);
      EXPECT_NEAR(s.source->time(), 0.6f, 1e-4f);  // held where it was
      p.panel->Play();  // the engine's play on a paused source resumes it
      EXPECT_NEAR(s.source->time(), 0.6f, 1e-4f);
    } else {
      EXPECT_FLOAT_EQ(p.slider->value(), 0.0f);
      EXPECT_FLOAT_EQ(s.source->time(), 0.0f);
      p.panel->Play();
      EXPECT_FLOAT_EQ(s.source->time(), 0.0f);
    }
    EXPECT_TRUE(s.source->isPlaying());
  }
}

TEST(ClipPlayerPanel, ASecondPlayerOnTheSameSourceResetsTheFirstOnTheNextFrame) {
  ClipScene s;
  auto first = s.AddPanel("First", 3.0f);
  auto second = s.AddPanel("Second", 3.0f);
  s.world.Step();
  first.panel->Play();
  s.world.Step(4);
  ASSERT_GT(first.slider->value(), 0.0f);

  second.panel->Play();
  EXPECT_TRUE(ClipScene::Playing(first));  // not until its next frame
  s.world.Step();
  EXPECT_TRUE(ClipScene::Idle(first));
  EXPECT_FLOAT_EQ(first.slider->value(), 0.0f);
  EXPECT_TRUE(ClipScene::Playing(second));
  EXPECT_EQ(s.source->clip(), second.panel->clip);
  EXPECT_TRUE(s.source->isPlaying());  // the first leaves the source to the second
}

// Only the clip running out ends the panel's play: a source paused or stopped by someone
// else keeps its own position, and the panel follows it.
TEST(ClipPlayerPanel, AnOutsidePauseOrStopIsFollowedNotTakenForTheEnd) {
  for (bool pauseAtEnd : {true, false}) {
    SCOPED_TRACE(pauseAtEnd ? "pause at end" : "stop at end");
    ClipScene s;
    auto p = s.PlayedFor(0.6f, pauseAtEnd);
    s.source->Pause();  // the desktop's mute, say
    s.world.Step(5);
    EXPECT_NEAR(s.source->time(), 0.6f, 1e-4f);  // not rewound
    EXPECT_NEAR(p.slider->value(), 0.6f, 1e-4f);
    EXPECT_TRUE(ClipScene::Playing(p));
    s.source->UnPause();
    s.world.Step(3);
    EXPECT_NEAR(p.slider->value(), 0.8f, 1e-4f);  // goes on from where it was held
    EXPECT_TRUE(ClipScene::Playing(p));

    s.source->Stop();
    s.world.Step(2);
    EXPECT_FLOAT_EQ(p.slider->value(), 0.0f);
    EXPECT_TRUE(ClipScene::Playing(p));
    EXPECT_FALSE(s.source->isPlaying());  // not restarted either
    p.panel->Play();
    s.world.Step(30);  // the whole clip from the start, then the end as usual
    EXPECT_TRUE(ClipScene::Idle(p));
    EXPECT_FLOAT_EQ(p.slider->value(), pauseAtEnd ? 2.0f : 0.0f);
  }
}

// The pause the panel relies on, at the source itself.
TEST(ClipPlayerPanel, TheAudioSourceHoldsItsPositionWhilePaused) {
  ClipScene s;
  Ref<AudioClip> a = AudioClip::Create("a", 2000, 1, 1000), b = AudioClip::Create("b", 2000, 1, 1000);
  s.source->set_clip(a);
  s.source->Play();
  s.world.Step(4);
  s.source->Pause();
  EXPECT_FALSE(s.source->isPlaying());
  s.world.Step(4);
  EXPECT_NEAR(s.source->time(), 0.4f, 1e-4f);
  s.source->UnPause();
  EXPECT_TRUE(s.source->isPlaying());
  s.world.Step(2);
  EXPECT_NEAR(s.source->time(), 0.6f, 1e-4f);

  s.source->Pause();
  s.source->set_clip(b);
  s.source->Play();  // another clip starts from the beginning
  EXPECT_TRUE(s.source->isPlaying());
  EXPECT_FLOAT_EQ(s.source->time(), 0.0f);
  s.source->Pause();
  s.source->Stop();
  s.source->UnPause();  // a stopped source stays stopped
  EXPECT_FALSE(s.source->isPlaying());
}

}  // namespace

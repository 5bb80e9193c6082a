// The pause key, the heads-up panels, the resume operation and the level's buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"
#include "engine/ui/image.h"
#include "game/flow/hud_panels.h"
#include "game/flow/level_buttons.h"
#include "game/flow/pause_menu.h"
#include "game/flow/quality_settings_applier.h"
#include "game/items/player_hands.h"
#include "game/items/player_view_marker.h"
#include "game/items/resume_action.h"
#include "game/items/sound_library.h"

namespace pause_test {

using namespace engine;
using namespace game;

// Runs one scaled wait of a second and notes when it ended, so a test can measure how long a pause
// held it up.
class Waiter : public MonoBehaviour {
  ENGINE_OBJECT(Waiter, MonoBehaviour)
 public:
  // -1 means the wait is still running; the tests take any value from 0 up as finished.
  double endedAt = -1;
  IEnumerator Wait() {
    co_yield WaitForSeconds(1.0f);
    // Stamped in unscaled time, which runs on during a pause, so that the delay caused by the
    // pause can be measured at all.
    endedAt = Time::unscaledTimeAsDouble();
  }
  static void Declare(Declaration<Waiter>&) {}
};
ENGINE_REGISTER(Waiter)

class PauseFixture : public ::testing::Test {
 protected:
  // Can be called again in the middle of a test to change the platform; the data path stays in the
  // test's own temporary folder.
  void Configure(RuntimePlatform platform) {
    ApplicationConfig c;
    c.persistentDataPath = dir_.str();
    c.platform = platform;
    Application::Configure(c);
  }
  void SetUp() override {
    // Escape pauses only on Windows, so that is the default here, and the platform test switches
    // away from it.
    Configure(RuntimePlatform::WindowsPlayer);
    auto lib = GameObject::Create("Sounds")->AddComponent<SoundLibrary>();
    lib->uiClipA = AudioClip::Create("click A", 4410, 1, 44100);
    lib->uiClipB = AudioClip::Create("click B", 4410, 1, 44100);
    auto cam = GameObject::Create("Camera");
    // The marker and the audio source share this object. Clicks counts plays whose source is named
    // "Camera", so renaming the object would break the counts.
    cam->AddComponent<PlayerViewMarker>();
    click = cam->AddComponent<AudioSource>();
    settings = GameObject::Create("Settings")->AddComponent<QualitySettingsApplier>();
    auto hud = GameObject::Create("Hud");
    for (int i = 0; i < 16; ++i) {
      panels.push_back(GameObject::Create("panel" + std::to_string(i + 1)));
      panels.back()->SetActive(i % 2 == 0);  // a mix, so a stray switch shows
    }
    huds = hud->AddComponent<HudPanels>();
    // Pointers to the sixteen members let a loop fill them: panels[i] goes into panel i + 1, which
    // is why panel14 is panels[13] throughout the tests.
    Ref<GameObject>* fields[] = {&huds->panel1,  &huds->panel2,  &huds->panel3,  &huds->panel4,
                                 &huds->panel5,  &huds->panel6,  &huds->panel7,  &huds->panel8,
                                 &huds->panel9,  &huds->panel10, &huds->panel11, &huds->panel12,
                                 &huds->panel13, &huds->panel14, &huds->panel15, &huds->panel16};
    for (int i = 0; i < 16; ++i) *fields[i] = panels[static_cast<size_t>(i)];
    // panel14 is the one a pause shows. It has to start hidden, or finding it active would prove
    // nothing.
    panels[13]->SetActive(false);
    pause = GameObject::Create("Pause")->AddComponent<PauseMenu>();
    resume = GameObject::Create("Resume")->AddComponent<ResumeAction>();
    // Lets the components start before a test presses a key or calls Resume.
    world.Step();
  }
  // The configuration is global to the process, so the chosen platform would otherwise reach the
  // next test.
  void TearDown() override { Application::Reset(); }

  // Turns each time into a press and a release 0.05 s later: 0.1 and 0.3 give events at 0.1, 0.15,
  // 0.3 and 0.35. Times are unscaled, and they should be given in rising order, since the events
  // are queued as they come.
  void PressEscapeAt(std::vector<double> times) {
    std::vector<InputEvent> events;
    for (double t : times) {
      for (bool down : {true, false}) {
        InputEvent e;
        e.time = t + (down ? 0.0 : 0.05);
        e.key = KeyCode::Escape;
        e.down = down;
        events.push_back(e);
      }
    }
    InputService::Current()->PlayScript(events);
  }
  // Counts the plays of one clip from the camera's source and ignores sounds from other objects.
  size_t Clicks(const std::string& clip) const {
    size_t n = 0;
    for (const auto& r : AudioSource::playLog())
      if (r.clip == clip && r.source == "Camera") ++n;
    return n;
  }

  // Declared before the world, so it is destroyed after it and the folder outlasts the objects.
  test::TempDir dir_;
  World world;
  Ref<AudioSource> click;
  Ref<QualitySettingsApplier> settings;
  std::vector<Ref<GameObject>> panels;
  Ref<HudPanels> huds;
  Ref<PauseMenu> pause;
  Ref<ResumeAction> resume;
};

// A second Escape does not resume. It clicks again and shows the panel again, while time stays
// stopped.
TEST_F(PauseFixture, EscapeOnWindowsPausesAndASecondEscapeOnlyClicksAgain) {
  PressEscapeAt({0.1, 0.3});
  // Stops at the first press, before the one at 0.3 has its turn; the limit of 30 steps keeps a
  // failure from running on.
  world.RunUntil([&] { return settings->paused; }, 30);
  EXPECT_TRUE(panels[13]->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  ASSERT_EQ(Clicks("click A"), 1u);
  EXPECT_FLOAT_EQ(AudioSource::playLog().back().volume, 0.5f);
  EXPECT_FALSE(AudioSource::playLog().back().loop);

  // Hidden by hand, so the second Escape has to switch it on again for the check below to pass.
  panels[13]->SetActive(false);
  // The second press must arrive although the time scale is 0: at 60 steps a second, 20 steps
  // cover about 0.33 s and pass the 0.3 mark.
  world.Step(20);
  EXPECT_EQ(Clicks("click A"), 2u);
  EXPECT_TRUE(panels[13]->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(PauseFixture, EscapeIsIgnoredOnEveryOtherPlatform) {
  for (RuntimePlatform p : {RuntimePlatform::LinuxPlayer, RuntimePlatform::OSXPlayer, RuntimePlatform::Android}) {
    SCOPED_TRACE(RuntimePlatformName(p));
    Configure(p);
    // The world runs on from platform to platform, so the press is placed relative to the current
    // time; a fixed time would soon lie in the past.
    PressEscapeAt({Time::unscaledTime() + 0.05});
    world.Step(12);
    EXPECT_FALSE(settings->paused);
    EXPECT_FALSE(panels[13]->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Clicks("click A"), 0u);
  }
}

TEST_F(PauseFixture, ShowPanelSwitchesItsFivePanelsAndNoOthers) {
  std::vector<bool> before;
  // The starting states are mixed, so each of the other panels is compared with its own earlier
  // state.
  for (auto& p : panels) before.push_back(p->activeSelf());
  // Off and then on, so whatever state a panel started in, one of the two calls has to change it.
  for (bool show : {false, true}) {
    huds->ShowPanel(show);
    for (size_t i = 0; i < panels.size(); ++i) {
      const int n = static_cast<int>(i) + 1;
      const bool switched = n == 4 || n == 5 || n == 11 || n == 12 || n == 13;
      EXPECT_EQ(panels[i]->activeSelf(), switched ? show : before[i]) << "panel" << n;
    }
  }
}

TEST_F(PauseFixture, AScaledWaitStopsWhilePausedAndEndsAfterTheResume) {
  // Started at 0.4 s of play, so 0.4 s before Escape at 0.8 s; resumed 2 s later.
  world.RunUntil([] { return Time::unscaledTime() >= 0.4f; }, 100);
  auto waiter = GameObject::Create("Waiter")->AddComponent<Waiter>();
  waiter->StartCoroutine(waiter->Wait());
  PressEscapeAt({Time::unscaledTime() + 0.4});
  world.RunUntil([&] { return settings->paused; }, 100);
  const double pausedAt = Time::unscaledTimeAsDouble();
  world.RunUntil([&] { return Time::unscaledTimeAsDouble() >= pausedAt + 2.0; }, 300);
  // About 2.4 s of unscaled time have passed since the one-second wait began, yet it hasn't ended.
  EXPECT_LT(waiter->endedAt, 0);
  const double resumedAt = Time::unscaledTimeAsDouble();
  resume->Resume();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(panels[13]->activeSelf());
  EXPECT_EQ(Clicks("click B"), 1u);
  world.RunUntil([&] { return waiter->endedAt >= 0; }, 100);
  // 0.4 s of the wait had run before the pause, so 0.6 s remain after the resume. The tolerance is
  // one and a half frames, since both ends fall on frame boundaries.
  EXPECT_NEAR(waiter->endedAt - resumedAt, 0.6, 1.5 / 60);
}

// Goes through all four combinations. Only the option together with simple controls clears the
// flag; either one alone leaves it set.
TEST_F(PauseFixture, ResumeClearsThePauseFlagOnlyWithItsOptionAndSimpleControls) {
  struct Case {
    bool option, simple, stillPaused;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, true}, Case{false, true, true},
                        Case{true, true, false}}) {
    SCOPED_TRACE(std::to_string(c.option) + std::to_string(c.simple));
    // Set by hand, because the last case clears it and each case has to begin paused.
    settings->paused = true;
    settings->simpleControls = c.simple;
    resume->clearOption = c.option;
    resume->Resume();
    EXPECT_EQ(settings->paused, c.stillPaused);
  }
}

// A tool that reports itself ready, or not.
class ReadyTool : public InteractableItem {
  ENGINE_OBJECT(ReadyTool, InteractableItem)
 public:
  // Set by the test to steer what IsReadyToAct reports.
  bool ready = false;
  int used = 0;
  bool IsReadyToAct() const override { return ready; }
  // Counts the calls, so the test can tell one use from none or several.
  void Use() override { ++used; }
  static void Declare(Declaration<ReadyTool>&) {}
};
ENGINE_REGISTER(ReadyTool)

TEST_F(PauseFixture, TheUseButtonShowsOnlyWhileTheHeldToolIsReady) {
  auto hands = GameObject::Create("Hands")->AddComponent<PlayerHands>();
  auto buttonObject = GameObject::Create("UseButton");
  auto image = buttonObject->AddComponent<Image>();
  auto button = buttonObject->AddComponent<ToolUseButton>();
  auto tool = GameObject::Create("Tool")->AddComponent<ReadyTool>();
  auto plain = GameObject::Create("Cup")->AddComponent<InteractableItem>();
  struct Case {
    const char* name;
    Ref<InteractableItem> held;
    bool ready, shown;
  };
  for (const Case& c : {Case{"no tool", nullptr, true, false}, Case{"not ready", tool, false, false},
                        Case{"ready", tool, true, true}, Case{"an item that is no tool", plain, true, false}}) {
    SCOPED_TRACE(c.name);
    hands->tool = c.held;
    // The tool is ready even in the cases where it isn't held, so a button that asked any tool but
    // the held one would wrongly show.
    tool->ready = c.ready;
    world.Step();
    EXPECT_EQ(image->enabled(), c.shown);
    // Image and click target go together: if only the image were off, the invisible button would
    // still catch clicks.
    EXPECT_EQ(image->raycastTarget(), c.shown);
  }
  // The last case left the plain item in the hand. The tool is put back, still ready, and a single
  // click must use it exactly once.
  hands->tool = tool;
  button->Click();
  EXPECT_EQ(tool->used, 1);
}

}  // namespace pause_test

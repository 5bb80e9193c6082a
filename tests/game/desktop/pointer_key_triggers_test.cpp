/*
 * Feeds pointer moves, key changes and passing frames to small input components and counts the
 * events they raise. The pointer tests go through UiScene, which steps its world while pressing
 * and releasing; the key tests set InputState by hand and step the world themselves, since a key
 * change is noticed in the next frame. Logs, opened addresses and the time scale are shared by the
 * whole process, so a test that depends on one clears or restores it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/io/application.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/desktop/kit/double_click_detector.h"
#include "game/desktop/kit/hover_exit_relay.h"
#include "game/desktop/kit/key_shortcuts.h"
#include "game/desktop/kit/link_button.h"
#include "game/desktop/kit/ui_sounds.h"

namespace {

using namespace engine;
using namespace game;
using uitest::MakePanel;

// Counts over the whole log, so a caller has to clear the log first to count its own warnings.
int Warnings() {
  int n = 0;
  for (const auto& r : Log::records())
    if (r.type == LogType::Warning) ++n;
  return n;
}

// A 200 x 100 icon at the canvas centre; frames of 1/60 s.
class DoubleClickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    icon = MakePanel("Icon", scene.root(), Vector2(0, 0), Vector2(200, 100))->gameObject();
    detector = icon->AddComponent<DoubleClickDetector>();
    detector->onDoubleClick.AddListener(std::function<void()>([this] { ++doubles; }));
    detector->onClick.AddListener(std::function<void()>([this] { ++singles; }));
    // The pointer moves last, when the detector is in place to notice that it entered the icon.
    scene.MoveTo(0, 0);
  }
  // Two presses `gapFrames` frames apart (press to press).
  void TwoClicks(int gapFrames) {
    // Press and Release account for two frames of the gap, so a gap of 15 waits 13 more. The gap
    // must be at least 2.
    scene.Press();
    scene.Release();
    scene.world.Step(gapFrames - 2);
    scene.Press();
    scene.Release();
  }
  uitest::UiScene scene;
  Ref<GameObject> icon;
  Ref<DoubleClickDetector> detector;
  int doubles = 0, singles = 0;
};

TEST_F(DoubleClickTest, TwoClicksWithinTheIntervalFireOnceAndSlowerOnesStartANewWait) {
  struct Case {
    int gapFrames;
    int doubles;
  };
  // The two cases enclose the accepted interval: 15 / 60 = 0.25 s counts as a double click, 21 /
  // 60 = 0.35 s does not.
  for (Case c : {Case{15, 1}, Case{21, 0}}) {  // 0.25 s and 0.35 s
    doubles = 0;
    // A wait left over from an earlier case would pair with this case's first click.
    detector->waitingSecondClick = false;
    TwoClicks(c.gapFrames);
    EXPECT_EQ(doubles, c.doubles) << c.gapFrames << " frames apart";
    // A double click ends the wait. A second click that comes too late counts as the first of a
    // new pair, so the wait is on again.
    EXPECT_EQ(detector->waitingSecondClick, c.doubles == 0) << c.gapFrames << " frames apart";
    // Half a second is longer than the interval, so nothing carries over into the next case.
    scene.world.Step(30);
  }
  EXPECT_EQ(singles, 0);  // single clicks are off
}

TEST_F(DoubleClickTest, AClickOutsideIsIgnoredAndSingleClicksPassOnWhenEnabled) {
  scene.Press();
  scene.Release();
  // The icon reaches 100 units sideways and 50 up, so this press misses it. It comes soon after
  // the first, which leaves its position as the reason it does not count.
  scene.MoveTo(400, 300);
  scene.Press();
  scene.Release();
  EXPECT_EQ(doubles, 0);
  EXPECT_FALSE(detector->pointerInside);

  // Lets the wait from the first click run out before the next pair begins.
  scene.world.Step(30);
  detector->singleClickEnabled = true;
  scene.MoveTo(0, 0);
  // 12 frames are 0.2 s, so the pair makes one double click, yet both clicks are also passed on as
  // single ones.
  TwoClicks(12);
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(singles, 2);
}

TEST(KeyShortcuts, HoldFiresEveryFrameOfItsStateAndPressFiresOnTheDownFrame) {
  World world;
  Ref<GameObject> go = GameObject::Create("Keys");
  Ref<KeyHoldShortcut> hold = go->AddComponent<KeyHoldShortcut>();
  hold->key = static_cast<int>(KeyCode::Space);
  Ref<KeyPressShortcut> press = go->AddComponent<KeyPressShortcut>();
  press->key = static_cast<int>(KeyCode::Space);
  Ref<KeyPressShortcut> any = go->AddComponent<KeyPressShortcut>();
  any->key = static_cast<int>(KeyCode::Space);
  // This shortcut keeps Space as its key too, so the later press of A shows that the flag
  // overrides it.
  any->anyKey = true;
  int held = 0, released = 0, pressed = 0, anyPressed = 0;
  hold->onHeld.AddListener(std::function<void()>([&] { ++held; }));
  hold->onReleased.AddListener(std::function<void()>([&] { ++released; }));
  press->onPressed.AddListener(std::function<void()>([&] { ++pressed; }));
  any->onPressed.AddListener(std::function<void()>([&] { ++anyPressed; }));

  // With the key up, onReleased fires in both frames; it follows the state of the key, not the
  // moment of letting go.
  world.Step(2);
  EXPECT_EQ(released, 2);
  InputState::SetKey(KeyCode::Space, true);
  // Three frames with the key down give three held events but one press, counted in the first of
  // them.
  world.Step(3);
  EXPECT_EQ(held, 3);
  EXPECT_TRUE(hold->held);
  EXPECT_EQ(pressed, 1);
  // Space goes up and A goes down in the same frame: one more release, no press for Space, and a
  // second press for the any-key shortcut.
  InputState::SetKey(KeyCode::Space, false);
  InputState::SetKey(KeyCode::A, true);
  world.Step();
  EXPECT_EQ(released, 3);
  EXPECT_FALSE(hold->held);
  // The released field reads false even in a frame in which onReleased fired, so it cannot stand
  // in for the event.
  EXPECT_FALSE(hold->released);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(anyPressed, 2);  // any key ignores `key`
}

// A hover panel whose trigger is relayed: the trigger itself is switched off, so the
// event system does not reach it, yet the relay's calls still run its listeners.
TEST(HoverExitRelay, TheExitReachesTheTriggerOnlyAfterATenthOfASecondAway) {
  uitest::UiScene scene(0.02);
  Ref<GameObject> panel = MakePanel("Panel", scene.root(), Vector2(0, 0), Vector2(200, 100))->gameObject();
  MakePanel("Part", panel->transform().get(), Vector2(60, 0), Vector2(60, 60));
  Ref<EventTrigger> trigger = panel->AddComponent<EventTrigger>();
  int enters = 0, exits = 0, clicks = 0;
  // The listener adds to the caller's counter by reference, so a counter must live as long as
  // events can be sent.
  auto entry = [&](EventTriggerType id, int& count) {
    EventTrigger::Entry e;
    e.eventID = id;
    e.callback.AddListener(std::function<void(BaseEventData*)>([&count](BaseEventData*) { ++count; }));
    trigger->triggers().push_back(e);
  };
  entry(EventTriggerType::PointerEnter, enters);
  entry(EventTriggerType::PointerExit, exits);
  entry(EventTriggerType::PointerClick, clicks);
  Ref<HoverExitRelay> relay = panel->AddComponent<HoverExitRelay>();
  // In its first frame the relay finds the trigger on its own object, which the test never
  // assigned, and switches it off.
  scene.world.Step();
  EXPECT_FALSE(trigger->enabled());
  EXPECT_EQ(relay->trigger, trigger);

  scene.MoveTo(-50, 0);
  EXPECT_EQ(enters, 1);  // once: through the relay, not also from the event system
  scene.Click(-50, 0);
  EXPECT_EQ(clicks, 1);
  // Out and back within the delay: no exit.
  scene.MoveTo(400, 0);
  // Two frames are 0.04 s, within the delay. The ten frames after the return would be ample for a
  // pending exit to fire, so the return must have cancelled it.
  scene.world.Step(2);
  scene.MoveTo(-50, 0);
  scene.world.Step(10);
  EXPECT_EQ(exits, 0);
  // The return is relayed as a new enter although no exit was sent in between, so enters and exits
  // need not pair up.
  EXPECT_EQ(enters, 2);
  // Out for good: one exit after 0.1 s.
  scene.MoveTo(400, 0);
  // Three frames make 0.06 s, short of the delay; the next four bring it to 0.14 s and past it.
  scene.world.Step(3);
  EXPECT_EQ(exits, 0);
  scene.world.Step(4);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

class UiSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Ref<GameObject> go = GameObject::Create("Sounds");
    go->AddComponent<AudioSource>();
    sounds = go->AddComponent<UiSounds>();
    // One clip per list leaves no choice of sound, so the play log can be compared word for word.
    sounds->clickSounds = {AudioClip::Create("click", 441, 1, 44100)};
    sounds->keySounds = {AudioClip::Create("key", 441, 1, 44100)};
    world.Step();
  }
  // The second step gives the key a frame in the up state, so that the next tap counts as a new
  // press.
  void Tap(KeyCode key) {
    InputState::SetKey(key, true);
    world.Step();
    InputState::SetKey(key, false);
    world.Step();
  }
  // A space follows each name, the last one included, which the expected strings have to match.
  std::string Played() const {
    std::string s;
    for (const auto& r : AudioSource::playLog()) s += r.clip + " ";
    return s;
  }
  World world;
  Ref<UiSounds> sounds;
};

TEST_F(UiSoundsTest, MouseButtonsClickOtherKeysTypeAndPauseOrAnEmptyListIsSilent) {
  Tap(KeyCode::Mouse1);
  Tap(KeyCode::B);
  EXPECT_EQ(Played(), "click key ");

  // A time scale of zero stands for a paused game. It is set back right after the tap, or the
  // later taps would be silent for the wrong reason.
  Time::set_timeScale(0.0f);
  Tap(KeyCode::Mouse0);
  Time::set_timeScale(1.0f);
  // An empty list must mean silence, not a failed pick from it.
  sounds->keySounds.clear();
  Tap(KeyCode::C);
  sounds->SetSoundsOn(false);
  EXPECT_FALSE(sounds->enabled());
  Tap(KeyCode::Mouse0);
  EXPECT_EQ(Played(), "click key ");
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST(LinkButton, OpensOnlyWebAddressesAndWarnsOnceForAnyOther) {
  struct Case {
    const char* address;
    bool opened;
  };
  // The scheme has to be http or https, in either case, with a host after it. Another scheme, an
  // empty host, a space or an empty string is refused.
  const Case cases[] = {
      {"https://example.com/page", true}, {"HTTP://example.com", true},    {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},     {"https://", false},             {"https:///path", false},
      {"https://a.com/x y", false},       {"ftp://example.com", false},    {"", false},
  };
  for (const Case& c : cases) {
    // A new world, an emptied log and the reset below keep each case's counts at 0 or 1.
    World world;
    Log::Clear();
    Ref<LinkButton> link = GameObject::Create("Link")->AddComponent<LinkButton>();
    link->OpenLink(c.address);
    EXPECT_EQ(Application::openedUrls().size(), c.opened ? 1u : 0u) << c.address;
    EXPECT_EQ(Warnings(), c.opened ? 0 : 1) << c.address;
    Application::Reset();
  }
}

}  // namespace

// The on-screen touch controls the input state reads: the joystick, the pads and the look
// area, driven through the event system, and the shot counter and message logger.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/player/message_logger.h"
#include "game/player/player_input_state.h"
#include "game/player/touch_drag_pad.h"
#include "game/player/touch_look_area.h"
#include "game/player/touch_shot_counter.h"
#include "game/player/virtual_joystick.h"

using namespace engine;
using uitest::MakePanel;
using uitest::MakeRect;
using uitest::UiScene;

namespace game {

// Notes in its Update what a pad's pulses say, so a test sees what a polling reader sees.
class PulseReader : public MonoBehaviour {
  ENGINE_OBJECT(PulseReader, MonoBehaviour)

 public:
  // Must be assigned before the first Step, because Update reads it without a null check.
  Ref<TouchDragPad> pad;
  // One entry per frame, in order: P for a press pulse, R for a release pulse, a dash where there
  // is none. Both pulses in the same frame give "PR".
  std::vector<std::string> seen;
  void Update() override {
    seen.push_back(std::string(pad->WasPressed() ? "P" : "-") + (pad->WasReleased() ? "R" : "-"));
  }
};
ENGINE_REGISTER(PulseReader)

namespace {

// A joystick of radius 65 at the canvas centre, two levels below the canvas, with its knob.
Ref<VirtualJoystick> MakeJoystick(UiScene& ui) {
  Ref<RectTransform> panel = MakeRect("Panel", ui.root(), Vector2(0, 0), Vector2(600, 600));
  Ref<RectTransform> group = MakeRect("Group", panel.get(), Vector2(0, 0), Vector2(600, 600));
  Ref<Image> base = MakePanel("Joystick", group.get(), Vector2(0, 0), Vector2(300, 300));
  // The visibility test reads this group's alpha, blocksRaycasts and interactable to tell which
  // state the joystick is in.
  base->gameObject()->AddComponent<CanvasGroup>();
  // The knob starts under the canvas root, not under the joystick, so the first test can tell that
  // the joystick itself takes it as a child.
  Ref<RectTransform> knob = MakeRect("Knob", ui.root(), Vector2(0, 0), Vector2(40, 40));
  auto stick = base->gameObject()->AddComponent<VirtualJoystick>();
  stick->knob = knob;
  return stick;
}

// Builds a 100 by 100 panel centred at the given canvas point with the group and event trigger a
// pad works with. The trigger is left empty here; the pad fills it, so callers step the world once
// before they send pointer input.
Ref<TouchDragPad> MakePad(UiScene& ui, const std::string& name, Vector2 at) {
  Ref<Image> image = MakePanel(name, ui.root(), at, Vector2(100, 100));
  image->gameObject()->AddComponent<CanvasGroup>();
  image->gameObject()->AddComponent<EventTrigger>();
  auto pad = image->gameObject()->AddComponent<TouchDragPad>();
  pad->canvas = ui.canvas;
  return pad;
}

// Carries just a screen position, for calling a handler directly instead of going through the
// event system. Canvas points have to pass through UiScene::Screen first.
PointerEventData At(Vector2 screen) {
  PointerEventData e;
  e.set_position(screen);
  return e;
}

// Each case presses at a canvas point and compares the knob's place, cut to the radius of 65, with
// the value, which is that place divided by 65.
TEST(VirtualJoystickTest, ThePointerPlacesTheKnobInsideItsCircleAndTheValueFollows) {
  UiScene ui;
  auto stick = MakeJoystick(ui);
  // The joystick looks up its canvas and adopts the knob during this step, so the checks below
  // would fail without it.
  ui.world.Step();
  ASSERT_TRUE(stick->referenceRect);
  EXPECT_EQ(stick->referenceRect.get(), ui.canvas->rectTransform());  // found two levels up
  EXPECT_EQ(stick->knob->parentPtr(), stick->transform().get());

  struct Case {
    const char* what;
    Vector2 pointer, knob, value;
  };
  // For the diagonal, (100, 100) has a length of about 141.42, so the knob is scaled by 65 /
  // 141.42 to 45.9619 on each axis, and 45.9619 / 65 gives 0.7071. Inside the circle nothing is
  // cut: 32.5 / 65 is 0.5.
  const Case cases[] = {
      {"twice the radius right: on the rim", {130, 0}, {65, 0}, {1, 0}},
      {"half the radius right: scaled", {32.5f, 0}, {32.5f, 0}, {0.5f, 0}},
      {"exactly on the rim: normalised", {0, -65}, {0, -65}, {0, -1}},
      {"diagonal beyond the rim", {100, 100}, {45.9619f, 45.9619f}, {0.7071f, 0.7071f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.MoveTo(c.pointer.x, c.pointer.y);
    ui.Press();
    EXPECT_TRUE(stick->IsPressed());
    EXPECT_NEAR(stick->knob->anchoredPosition().x, c.knob.x, 1e-3f);
    EXPECT_NEAR(stick->knob->anchoredPosition().y, c.knob.y, 1e-3f);
    EXPECT_NEAR(stick->GetValue().x, c.value.x, 1e-4f);
    EXPECT_NEAR(stick->GetValue().y, c.value.y, 1e-4f);
    ui.Release();
    ui.world.Step(60);  // back to the centre
  }
  EXPECT_EQ(UiScene::Problems(), "");
}

// Repeats the drag at short and very long frames. A return that moves by speed times frame time
// could jump past the centre in a single long frame, so the knob's height is checked after every
// step.
TEST(VirtualJoystickTest, DraggingRaisesItsEventsAndTheKnobReturnsWithoutOvershootingOnLongFrames) {
  for (double dt : {1.0 / 60.0, 0.2, 0.5}) {
    SCOPED_TRACE(dt);
    UiScene ui(dt);
    auto stick = MakeJoystick(ui);
    std::vector<std::string> events;
    stick->Pressed.Add(Delegate<VirtualJoystick*, Vector2>(
        [&](VirtualJoystick*, Vector2 v) { events.push_back("pressed " + std::to_string(v.x)); }, nullptr));
    stick->Dragged.Add(Delegate<VirtualJoystick*, Vector2>(
        [&](VirtualJoystick*, Vector2 v) { events.push_back("dragged " + std::to_string(v.y)); }, nullptr));
    stick->Released.Add(Delegate<VirtualJoystick*>([&](VirtualJoystick*) { events.push_back("released"); }, nullptr));
    ui.MoveTo(0, 0);
    ui.Press();
    // 200 is far beyond the radius of 65, so the knob stops at the rim and the dragged event
    // reports a y of exactly 1.
    ui.MoveTo(0, 200);
    EXPECT_TRUE(stick->dragging);
    EXPECT_NEAR(stick->GetValue().y, 1.0f, 1e-6f);
    ui.Release();
    EXPECT_EQ(events, (std::vector<std::string>{"pressed 0.000000", "dragged 1.000000", "released"}));
    EXPECT_FALSE(stick->dragging);
    // The cap of 120 steps keeps a return that never ends from hanging the test; the check after
    // the loop then reports it.
    for (int i = 0; i < 120 && stick->returning; ++i) {
      ui.world.Step();
      EXPECT_GE(stick->knob->anchoredPosition().y, 0.0f);  // never past the centre
      EXPECT_LE(stick->knob->anchoredPosition().y, 65.0f);
    }
    EXPECT_FALSE(stick->returning);
    EXPECT_LT(stick->GetValue().magnitude(), 1e-5f);
  }
}

// The group's alpha tells the states apart: 0.5 at rest, 1 while pressed and 0 when hidden.
TEST(VirtualJoystickTest, ItsGroupShowsPressAndVisibilityAndANewPressStopsTheReturn) {
  UiScene ui;
  auto stick = MakeJoystick(ui);
  auto group = stick->GetComponent<CanvasGroup>();
  ui.world.Step();
  EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
  ui.MoveTo(60, 0);
  ui.Press();
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  // No frame runs between this release and the next press, so the return has been started but has
  // not moved the knob yet. If the press did not cancel it, the five steps below would pull the
  // knob away from 60.
  ui.Release();
  ui.Press();  // at once: the knob stays where the pointer is
  EXPECT_FALSE(stick->returning);
  ui.world.Step(5);
  EXPECT_NEAR(stick->knob->anchoredPosition().x, 60.0f, 1e-3f);
  // Sent while the pointer is still down, so hiding has to win over the bright pressed state. A
  // hidden joystick must also stop taking raycasts, or it would catch touches unseen.
  stick->SendMessage("SetVisible", std::any(false));
  ui.world.Step();
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_FALSE(group->blocksRaycasts());
  EXPECT_FALSE(group->interactable());

  // Without a canvas above it the press fails in the runtime's way.
  Log::Clear();
  stick->referenceRect = nullptr;
  // The handler is called directly so that its exception reaches the check below.
  PointerEventData e = At(UiScene::Screen(0, 0));
  EXPECT_THROW(stick->OnPointerDown(e), NullReferenceException);
}

TEST(VirtualJoystickTest, TurnTowardsValueTurnsOnlyForANonZeroValue) {
  // A frame of 0.1 s keeps the turn factor simple: the second call's speed of 10 times 0.1 is 1,
  // which reaches the target heading at once.
  World world(WorldOptions{0.1, 0});
  auto body = GameObject::Create("Body");
  auto stick = GameObject::Create("Stick")->AddComponent<VirtualJoystick>();
  world.Step();
  stick->TurnTowardsValue(*body->transform(), 5.0f);
  EXPECT_NEAR(body->transform()->eulerAngles().y, 0.0f, 1e-4f);
  stick->knobPosition = Vector2(65, 0);  // full right: towards +x
  stick->TurnTowardsValue(*body->transform(), 10.0f);  // factor 1: all the way
  EXPECT_NEAR(body->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

TEST(TouchDragPadTest, PressAndReleaseWithinOneFramePulseOnceEachAndToggleOnce) {
  UiScene ui;
  auto pad = MakePad(ui, "Pad", Vector2(0, 0));
  auto reader = GameObject::Create("Reader")->AddComponent<PulseReader>();
  reader->pad = pad;
  ui.world.Step();
  EXPECT_EQ(pad->eventTrigger->triggers().size(), 3u);
  EXPECT_FLOAT_EQ(pad->GetComponent<CanvasGroup>()->alpha(), 0.5f);

  // Both handlers run before the next frame, as with a very quick tap. The pad has to keep the two
  // pulses until a frame has seen them, although it is no longer held by then.
  PointerEventData e = At(UiScene::Screen(0, 0));
  pad->OnDown(e);
  pad->OnUp(e);
  ui.world.Step(2);
  EXPECT_FALSE(pad->IsHeld());
  EXPECT_TRUE(pad->IsToggled());
  // The first entry is from the step before the tap, the second from the frame that sees both
  // pulses, and the third shows that they last a single frame.
  EXPECT_EQ(reader->seen, (std::vector<std::string>{"--", "PR", "--"}));

  // Through the pointer: held and bright while down, a second press toggles back.
  ui.MoveTo(0, 0);
  ui.Press();
  EXPECT_TRUE(pad->IsHeld());
  ui.world.Step();
  EXPECT_FLOAT_EQ(pad->GetComponent<CanvasGroup>()->alpha(), 1.0f);
  ui.Release();
  ui.world.Step();
  EXPECT_FALSE(pad->IsToggled());
  EXPECT_EQ(UiScene::Problems(), "");
}

// The pointer moves 2 screen units in a frame of 0.02 s, which is 100 units per second. At time
// scale 0 the frame time is 0, and dividing by it would give infinity or NaN, so the velocity has
// to come out as zero instead.
TEST(TouchDragPadTest, DragVelocityIsScreenUnitsPerSecondAndZeroWhenTimeStands) {
  UiScene ui(0.02);
  auto pad = MakePad(ui, "Pad", Vector2(0, 0));
  auto area = MakePanel("Area", ui.root(), Vector2(300, 0), Vector2(100, 100))->gameObject();
  area->AddComponent<CanvasGroup>();
  area->AddComponent<EventTrigger>();
  auto look = area->AddComponent<TouchLookArea>();
  ui.world.Step();
  // The look area stays fully transparent, unlike a pad, which rests at an alpha of 0.5.
  EXPECT_FLOAT_EQ(area->GetComponent<CanvasGroup>()->alpha(), 0.0f);

  struct Case {
    const char* what;
    float timeScale;
    Vector2 velocity;
  };
  const Case cases[] = {{"running", 1.0f, {100, 0}}, {"time scale 0", 0.0f, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Time::set_timeScale(c.timeScale);
    PointerEventData down = At(Vector2(10, 10)), moved = At(Vector2(12, 10));
    pad->OnDown(down);
    look->OnDown(down);
    pad->OnDrag(moved);
    look->OnDrag(moved);
    ui.world.Step();
    for (const Vector2& v : {pad->dragVelocity, look->dragVelocity}) {
      EXPECT_FALSE(std::isnan(v.x));
      EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
    }
    // The delta turns the velocity back into one frame's movement: 100 times 0.02 is 2 units while
    // time runs, and 0 when it stands.
    EXPECT_NEAR(pad->GetDragDelta().x, c.velocity.x * 0.02f * c.timeScale, 1e-4f);
    // Both controls are let go so that the next case starts from rest. The pad drops its velocity
    // right in the handler, before another frame runs.
    pad->OnUp(down);
    look->OnEndDrag(down);
    EXPECT_EQ(pad->dragVelocity, Vector2::zero());
    EXPECT_FALSE(look->IsHeld());
    ui.world.Step();
  }
  Time::set_timeScale(1.0f);
}

TEST(TouchDragPadTest, AFollowingPadTracksTheFingerAndGoesHomeOnRelease) {
  UiScene ui;
  auto pad = MakePad(ui, "Pad", Vector2(-200, -100));
  pad->followPointer = true;
  ui.world.Step();
  ui.MoveTo(-200, -100);
  ui.Press();
  ui.MoveTo(-150, -60);
  ui.world.Step();
  // While following, the pad is compared in screen coordinates, where the finger is. Its home is
  // checked further down as an anchored position, the form in which MakePad placed it.
  EXPECT_NEAR(pad->transform()->position().x, UiScene::Screen(-150, -60).x, 1e-3f);
  EXPECT_NEAR(pad->transform()->position().y, UiScene::Screen(-150, -60).y, 1e-3f);
  ui.Release();
  ui.world.Step();
  EXPECT_NEAR(pad->rectTransform->anchoredPosition().x, -200.0f, 1e-3f);
  EXPECT_NEAR(pad->rectTransform->anchoredPosition().y, -100.0f, 1e-3f);
}

// Counts log records whose whole text matches; a record that merely contains the text is not
// counted.
int Count(const std::string& text) {
  int n = 0;
  for (const auto& r : Log::records())
    if (r.text == text) ++n;
  return n;
}

// Gives the log times of matching records in the order they were logged, so that neighbouring
// entries can be subtracted to get the firing interval.
std::vector<double> TimesOf(const std::string& text) {
  std::vector<double> out;
  for (const auto& r : Log::records())
    if (r.text == text) out.push_back(r.time);
  return out;
}

// Runs the whole chain: the pads feed PlayerInputState, the counter polls that, and the results
// are read from the log and the recorded labels.
TEST(TouchShotCounterTest, HoldingTheLookPadFiresTheMagazineThenClicksAndTheActionPadReloads) {
  UiScene ui(0.01);
  auto look = MakePad(ui, "LookPad", Vector2(-200, 0));
  auto action = MakePad(ui, "ActionPad", Vector2(200, 0));
  auto input = GameObject::Create("Player")->AddComponent<PlayerInputState>();
  input->controls.lookPad = look;
  input->controls.actionPad = action;
  auto counter = GameObject::Create("Counter")->AddComponent<TouchShotCounter>();
  counter->input = input;
  ui.world.Step();
  EXPECT_EQ(counter->magazineSize, 15);

  // A release of the action pad while full starts no reload.
  ui.Click(200, 0);
  ui.world.Step();
  EXPECT_EQ(Count(TouchShotCounter::kReloadStartMessage), 0);

  // Drops what the click above logged, so the counts and times below belong to the burst and the
  // one reload.
  Log::Clear();
  ui.MoveTo(-200, 0);
  ui.Press();
  // At about 0.155 s apart, fifteen shots span 14 intervals or roughly 2.2 s, which leaves enough
  // of the 3 s for several empty clicks.
  ui.world.Step(300);  // 3 s held
  ui.Release();
  const std::vector<double> shots = TimesOf(TouchShotCounter::kShotMessage);
  const std::vector<double> empty = TimesOf(TouchShotCounter::kEmptyMessage);
  ASSERT_EQ(shots.size(), 15u);
  ASSERT_GE(empty.size(), 3u);
  // Frames are 0.01 s long, so a 0.155 s interval shows up as 0.15 or 0.16. The tolerance is that
  // half frame of 0.005 plus a little for rounding.
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 0.155, 0.0051) << i;
  EXPECT_NEAR(empty[0] - shots.back(), 0.155, 0.0051);
  EXPECT_NEAR(empty[1] - empty[0], 0.155, 0.0051);
  EXPECT_EQ(counter->shots, 0);
  EXPECT_TRUE(GUI::Recorded(GuiCall::Kind::Label, std::string(TouchShotCounter::kLabelText) + "0"));

  // Reload: 1 s after the action pad's release the magazine is full again.
  ui.Click(200, 0);
  ui.world.Step();
  EXPECT_TRUE(counter->reloading);
  // 90 frames are 0.9 s, still short of the reload time, and the magazine must read 0 until the
  // end rather than fill up gradually. The 15 frames after that bring it to 1.05 s.
  ui.world.Step(90);
  EXPECT_EQ(counter->shots, 0);
  ui.world.Step(15);
  EXPECT_EQ(counter->shots, 15);
  EXPECT_FALSE(counter->reloading);
  EXPECT_EQ(Count(TouchShotCounter::kReloadStartMessage), 1);
  EXPECT_EQ(Count(TouchShotCounter::kReloadDoneMessage), 1);
  EXPECT_TRUE(GUI::Recorded(GuiCall::Kind::Label, std::string(TouchShotCounter::kLabelText) + "15"));
  EXPECT_EQ(UiScene::Problems(), "");
}

TEST(MessageLoggerTest, TheFixedTextGetsItsReplyAndOthersAreWrapped) {
  World world;
  auto logger = GameObject::Create("Messages")->AddComponent<MessageLogger>();
  Log::Clear();
  // The argument travels in a std::any, which keeps its exact type, so it is made a std::string
  // here; a bare literal would arrive as a const char pointer.
  logger->SendMessage("OnMessage", std::string(MessageLogger::kGreeting));
  logger->SendMessage("OnMessage", std::string("the door"));
  EXPECT_EQ(Count(MessageLogger::kGreetingReply), 1);
  EXPECT_EQ(Count(std::string(MessageLogger::kPrefix) + "the door" + MessageLogger::kSuffix), 1);
}

}  // namespace
}  // namespace game

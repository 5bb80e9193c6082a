// The virtual input layer: the facade and its two back-ends, and the on-screen controls
// of the touch rig that register and drive its records.
#include <gtest/gtest.h>

#include <any>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "engine/ui/slider.h"
#include "engine/ui/standalone_input_module.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/player/axis_step_button.h"
#include "game/player/desktop_input_backend.h"
#include "game/player/drag_stick.h"
#include "game/player/input_event_relay.h"
#include "game/player/input_relay.h"
#include "game/player/tilt_axis_input.h"
#include "game/player/touch_controls_rig.h"
#include "game/player/touch_input_backend.h"

using namespace engine;
using uitest::MakePanel;
using uitest::UiScene;

namespace game {
namespace {

// Exercises the static input facade over its desktop and touch back-ends, then the on-screen
// controls that reach their axis and button records through it. A test chooses the back-end, feeds
// device state through InputState or calls the facade, steps the world so that components and
// button edges advance, and reads the facade back. The choice of back-end and the registries are
// reached through static calls, so a world has to exist before a switch. InputState is static as
// well, which is why both fixtures reset it on the way out. Components register records when they
// come alive and remove them when disabled, so several tests configure them on an inactive object
// first.
class InputRelayTest : public ::testing::Test {
 protected:
  InputRelayTest() : world_(WorldOptions{0.02, 0}) {}
  ~InputRelayTest() override { InputState::Reset(); }
  void Touch() { InputRelay::SwitchBackend(InputBackendKind::Touch); }
  World world_;
};

TEST_F(InputRelayTest, EveryWorldStartsOnTheDesktopBackEndWhichAnswersFromTheEngine) {
  EXPECT_EQ(&InputRelay::active(), &InputRelay::desktopBackend());
  // The three device values go in before the Step and are read after it, in the frame where the
  // jump button first counts as down. That is why held and pressed are both true at once.
  InputState::SetAxis(InputRelay::kHorizontal, 0.5f);
  InputState::SetButton(InputRelay::kJump, true);
  InputState::SetMousePosition(Vector2(30, 40));
  world_.Step();
  EXPECT_FLOAT_EQ(InputRelay::GetAxis(InputRelay::kHorizontal), 0.5f);
  EXPECT_FLOAT_EQ(InputRelay::GetRawAxis(InputRelay::kHorizontal), 0.5f);
  EXPECT_TRUE(InputRelay::IsButtonHeld(InputRelay::kJump));
  EXPECT_TRUE(InputRelay::WasButtonPressed(InputRelay::kJump));
  EXPECT_EQ(InputRelay::PointerPosition(), Vector3(30, 40, 0));

  // Its registry keeps records but never answers from them; each setter refuses alike.
  auto axis = std::make_shared<RelayAxis>("Virtual");
  // The record holds 0.7, yet the read by name below gives 0: the desktop back-end keeps the
  // record for lookups such as HasAxis but takes its values from the engine's input.
  axis->SetValue(0.7f);
  InputRelay::RegisterAxis(axis);
  EXPECT_TRUE(InputRelay::HasAxis("Virtual"));
  EXPECT_EQ(InputRelay::GetAxis("Virtual"), 0.0f);
  // Neither "Fire" nor "X" has been registered, so the refusal cannot depend on a record being
  // there.
  const std::function<void()> setters[] = {
      [] { InputRelay::PressButton("Fire"); },   [] { InputRelay::ReleaseButton("Fire"); },
      [] { InputRelay::AxisToPlusOne("X"); },    [] { InputRelay::AxisToMinusOne("X"); },
      [] { InputRelay::AxisToZero("X"); },       [] { InputRelay::SetAxisValue("X", 0.3f); },
  };
  for (const auto& set : setters) {
    try {
      set();
      // ADD_FAILURE records the failure without leaving the loop, so one setter that goes through
      // does not hide the result of those after it.
      ADD_FAILURE() << "a setter went through";
    } catch (const engine::Exception& e) {
      EXPECT_EQ(e.type(), "Exception");
      // The text of what() is the type name, a colon and a space, then the message, so the
      // constant has to be prefixed before the two can match.
      EXPECT_EQ(std::string(e.what()), std::string("Exception: ") + DesktopInputBackend::kSetterMessage);
    }
  }
}

// No button is registered here, so the first press makes the record. Each row then relies on the
// state left by the rows before it, and their order matters: the release in the fourth row shows
// as released in the fifth and is gone in the sixth.
TEST_F(InputRelayTest, TouchButtonEdgesHoldForTheFrameAfterTheirRecording) {
  Touch();
  struct Frame {
    const char* act;  // "p" press, "r" release, "" nothing, before the frame's checks
    bool held, pressed, released;
  };
  // Frame by frame: a press in N reads as pressed in N + 1 only; a second press while
  // held records nothing; a release without a press still reads as released.
  const Frame frames[] = {
      {"p", true, false, false}, {"", true, true, false},  {"p", true, false, false},
      {"r", false, false, false}, {"", false, false, true}, {"r", false, false, false},
      {"", false, false, true},  {"", false, false, false},
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(n++);
    // The step has to come before the act. The checks then run in the same frame as the press or
    // release, where held has already changed but the edge is not yet visible; acting before the
    // step would show each edge one row early.
    world_.Step();
    if (std::string(f.act) == "p") InputRelay::PressButton(InputRelay::kJump);
    if (std::string(f.act) == "r") InputRelay::ReleaseButton(InputRelay::kJump);
    EXPECT_EQ(InputRelay::IsButtonHeld(InputRelay::kJump), f.held);
    EXPECT_EQ(InputRelay::WasButtonPressed(InputRelay::kJump), f.pressed);
    EXPECT_EQ(InputRelay::WasButtonReleased(InputRelay::kJump), f.released);
  }
  auto button = InputRelay::touchBackend().FindButton(InputRelay::kJump);
  // Stops the test on a missing record, which the call below would otherwise dereference.
  ASSERT_TRUE(button);
  // A record can take itself out: after this the facade no longer knows the name, although the
  // test still holds the object.
  button->Deregister();
  EXPECT_FALSE(InputRelay::HasButton(InputRelay::kJump));
}

TEST_F(InputRelayTest, TouchAxesAreMadeOnDemandAndDuplicatesKeepTheFirstRecord) {
  Touch();
  EXPECT_FALSE(InputRelay::HasAxis("Unknown"));
  // Reading is what makes the record. HasAxis just above only looks, so the same question gets the
  // opposite answer after this line.
  EXPECT_EQ(InputRelay::GetAxis("Unknown"), 0.0f);
  EXPECT_TRUE(InputRelay::HasAxis("Unknown"));

  struct Set {
    void (*fn)(const std::string&);
    float value;
  };
  // Plain function pointers are enough because the three setters share one signature. All write to
  // "Steer", so each pass must replace the value left by the one before.
  const Set sets[] = {{InputRelay::AxisToPlusOne, 1.0f}, {InputRelay::AxisToMinusOne, -1.0f}, {InputRelay::AxisToZero, 0.0f}};
  for (const Set& s : sets) {
    s.fn("Steer");
    EXPECT_EQ(InputRelay::GetAxis("Steer", true), s.value);
  }
  InputRelay::SetAxisValue("", 0.25f);  // an empty name is an ordinary key
  EXPECT_EQ(InputRelay::GetAxis(""), 0.25f);

  auto first = std::make_shared<RelayAxis>("Shared");
  auto second = std::make_shared<RelayAxis>("Shared");
  // Clears earlier messages so that the text looked for below can only come from these
  // registrations.
  Log::Clear();
  InputRelay::RegisterAxis(first);
  InputRelay::RegisterAxis(second);
  EXPECT_TRUE(Log::Contains(LogType::Error, "There is already a virtual axis named Shared registered."));
  // The rejected record can still be written to, but nothing reads it by name: 9.0 must not
  // appear, and the 0.5 written to the first record must.
  second->SetValue(9.0f);
  first->SetValue(0.5f);
  EXPECT_EQ(InputRelay::FindAxis("Shared"), first);
  EXPECT_EQ(InputRelay::GetAxis("Shared"), 0.5f);
  InputRelay::RegisterButton(std::make_shared<RelayButton>("B"));
  InputRelay::RegisterButton(std::make_shared<RelayButton>("B"));
  EXPECT_TRUE(Log::Contains(LogType::Error, "There is already a virtual button named B registered."));

  // Records stay with the back-end that was active when they were registered.
  InputRelay::SwitchBackend(InputBackendKind::Desktop);
  // The facade asks the active back-end alone, so "Shared" disappears from view with the switch
  // even though the touch registry was not emptied.
  EXPECT_FALSE(InputRelay::HasAxis("Shared"));
  InputRelay::SwitchBackend(static_cast<InputBackendKind>(2));
  EXPECT_EQ(&InputRelay::active(), &InputRelay::desktopBackend());
  InputRelay::UnregisterAxis("never there");  // nothing happens

  // Reached directly while the desktop is active, the touch back-end keeps what it makes.
  EXPECT_EQ(InputRelay::touchBackend().ReadAxis("Direct", false), 0.0f);
  EXPECT_TRUE(InputRelay::touchBackend().HasAxis("Direct"));
  EXPECT_FALSE(InputRelay::desktopBackend().HasAxis("Direct"));
}

TEST_F(InputRelayTest, ThePointerIsWrittenCoordinateByCoordinateAndOnlyTheTouchBackEndReportsIt) {
  InputState::SetMousePosition(Vector2(1, 2));
  world_.Step();
  // Unlike the button and axis setters, the pointer setters do not throw on the desktop. They fill
  // its virtual pointer, while PointerPosition goes on reporting the mouse.
  InputRelay::SetPointerX(5);
  InputRelay::SetPointerY(7);
  EXPECT_EQ(InputRelay::desktopBackend().virtualPointer(), Vector3(5, 7, 0));
  EXPECT_EQ(InputRelay::PointerPosition(), Vector3(1, 2, 0));
  Touch();
  InputRelay::SetPointerZ(3);
  InputRelay::SetPointerX(4);
  // The y of 0 shows that each back-end has its own pointer: the 7 written earlier went to the
  // desktop's and is not carried over by the switch.
  EXPECT_EQ(InputRelay::PointerPosition(), Vector3(4, 0, 3));
}

TEST_F(InputRelayTest, StepButtonsOnOneNameShareARecordThatDisablingEitherRemoves) {
  Touch();
  auto a = GameObject::Create("Left")->AddComponent<AxisStepButton>();
  auto b = GameObject::Create("Right")->AddComponent<AxisStepButton>();
  world_.Step();
  // The same object, not just the same name: the second button takes up the record it finds
  // instead of registering a duplicate, so both move one value.
  EXPECT_EQ(a->axis, b->axis);
  EXPECT_EQ(InputRelay::FindAxis("Horizontal"), a->axis);
  a->OnPress();  // 3 x 0.02 per pointer event
  EXPECT_NEAR(InputRelay::GetAxis("Horizontal"), 0.06f, 1e-6f);
  b->targetValue = -1.0f;
  b->OnPress();
  // From the 0.06 left by the other button, two steps of 0.06 towards -1 give 0.00 and then -0.06.
  b->OnPress();
  EXPECT_NEAR(InputRelay::GetAxis("Horizontal"), -0.06f, 1e-6f);
  b->OnRelease();
  // Releasing moves the value back towards 0 by the same step, so one call from -0.06 arrives
  // there.
  EXPECT_NEAR(InputRelay::GetAxis("Horizontal"), 0.0f, 1e-6f);
  b->set_enabled(false);
  EXPECT_FALSE(InputRelay::HasAxis("Horizontal"));
  auto never = GameObject::Create("Never");
  // The component is added to an object that is never active, so it never obtains its axis record
  // and a press has nothing to work on.
  never->SetActive(false);
  auto idle = never->AddComponent<AxisStepButton>();
  EXPECT_THROW(idle->OnPress(), NullReferenceException);
}

TEST_F(InputRelayTest, EventRelaysAndSlidersSetTheirNamesWhileTheTouchBackEndIsActive) {
  auto relay = GameObject::Create("Relay")->AddComponent<InputEventRelay>();
  relay->name = "Fire";
  Log::Clear();
  // Guard catches the exception from the callback and logs it, so the refusal is checked through
  // the log rather than with a throw expectation.
  World::Guard(relay.get(), [&] { relay->OnButtonDown(); });  // desktop: refused and logged
  EXPECT_TRUE(Log::Contains(LogType::Error, DesktopInputBackend::kSetterMessage));

  Touch();
  relay->OnButtonDown();
  EXPECT_TRUE(InputRelay::IsButtonHeld("Fire"));
  relay->OnButtonUp();
  EXPECT_FALSE(InputRelay::IsButtonHeld("Fire"));
  // "Fire" now serves as an axis after serving as a button. The two kinds of record are looked up
  // separately, so the shared name causes no clash.
  relay->OnAxisPositive();
  EXPECT_EQ(InputRelay::GetAxis("Fire"), 1.0f);
  relay->OnAxisNegative();
  EXPECT_EQ(InputRelay::GetAxis("Fire"), -1.0f);
  relay->OnAxisNeutral();
  EXPECT_EQ(InputRelay::GetAxis("Fire"), 0.0f);

  auto slider = GameObject::Create("Slider")->AddComponent<SliderAxisInput>();
  slider->axisName = "Throttle";
  // The slider's 0 to 1 is stretched to -1 to 1, as in 0.5 x 2 - 1 = 0. Naming std::pair in the
  // first entry gives the braced entries after it their type.
  for (auto [v, axis] : {std::pair{0.0f, -1.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}}) {
    slider->OnValueChanged(v);
    EXPECT_EQ(InputRelay::GetAxis("Throttle"), axis) << v;
  }
}

class StickTest : public ::testing::Test {
 protected:
  // The ui member is built before this body runs, so its world already exists when the back-end is
  // switched.
  StickTest() { InputRelay::SwitchBackend(InputBackendKind::Touch); }
  ~StickTest() override { InputState::Reset(); }
  UiScene ui;
};

TEST_F(StickTest, ADragStickFollowsThePointerWithinItsTravelInWholeUnits) {
  auto image = MakePanel("Stick", ui.root(), Vector2(0, 0), Vector2(50, 50));
  auto stick = image->gameObject()->AddComponent<DragStick>();
  ui.world.Step();
  // Read after the Step, once the stick has recorded its resting place. Offsets in the cases are
  // measured from here.
  const Vector3 start = stick->startPosition;
  struct Case {
    const char* what;
    int travel, axisUse;
    float dx, dy;
    float moved, horizontal, vertical;
  };
  const float far = std::numeric_limits<float>::max();
  // The offset is limited to the travel, cut to a whole number and divided by the travel: -37.6
  // becomes -37 and reads -0.37. The limit must come before the conversion to int, which is
  // undefined for a float as large as the far pointer's. A travel of 0 would otherwise divide 0 by
  // 0.
  const Case cases[] = {
      {"250 right: stops at the travel", 100, 0, 250, 0, 100, 1, 0},
      {"0.9 right: truncated to 0", 100, 0, 0.9f, 0, 0, 0, 0},
      {"-37.6 down: whole units", 100, 0, 0, -37.6f, 0, 0, -0.37f},
      {"a far pointer clamps, not overflows", 100, 0, far, -far, 100, 1, -1},
      {"no travel: stays and reads 0", 0, 0, 50, 50, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stick->travel = c.travel;
    PointerEventData e;
    e.set_position(Vector2(start.x + c.dx, start.y + c.dy));
    stick->OnDrag(e);
    EXPECT_NEAR(stick->transform()->position().x - start.x, c.moved, 1e-3f);
    EXPECT_NEAR(InputRelay::GetAxis("Horizontal"), c.horizontal, 1e-5f);
    EXPECT_NEAR(InputRelay::GetAxis("Vertical"), c.vertical, 1e-5f);
    // Letting go returns the stick to its start and zeroes its axes, so every case begins from
    // rest.
    stick->OnPointerUp(e);
    EXPECT_EQ(stick->transform()->position(), start);
    EXPECT_EQ(InputRelay::GetAxis("Horizontal"), 0.0f);
  }
  // Also clears the way for the second stick: with "Vertical" gone, the later check that it makes
  // no such record means something.
  image->gameObject()->SetActive(false);
  EXPECT_FALSE(InputRelay::HasAxis("Horizontal"));
  EXPECT_FALSE(InputRelay::HasAxis("Vertical"));

  // Horizontal only: no vertical record, and the vertical offset is ignored.
  auto single = MakePanel("Single", ui.root(), Vector2(200, 0), Vector2(50, 50))->gameObject();
  // Inactive while axisUse is set, because the stick decides which records to register when it
  // becomes active.
  single->SetActive(false);
  auto h = single->AddComponent<DragStick>();
  h->axisUse = 1;
  single->SetActive(true);
  ui.world.Step();
  EXPECT_TRUE(InputRelay::HasAxis("Horizontal"));
  EXPECT_FALSE(InputRelay::HasAxis("Vertical"));
  PointerEventData e;
  // 50 units right against a travel of 100 give 0.5; the 80 units up must move nothing.
  e.set_position(Vector2(h->startPosition.x + 50, h->startPosition.y + 80));
  h->OnDrag(e);
  EXPECT_EQ(h->transform()->position().y, h->startPosition.y);
  EXPECT_NEAR(InputRelay::GetAxis("Horizontal"), 0.5f, 1e-6f);
}

TEST_F(StickTest, ATouchPadGivesTheUnitDirectionToItsFinger) {
  auto pad = MakePanel("Pad", ui.root(), Vector2(0, 0), Vector2(200, 200))->gameObject()->AddComponent<TouchPadInput>();
  ui.world.Step();
  const Vector2 centre = UiScene::Screen(0, 0);
  struct Case {
    const char* what;
    int centreMode;
    float hGain, vGain;
    Vector2 press, finger;
    float horizontal, vertical;
  };
  // The direction is finger minus centre, times the gains, scaled to length 1. So (3, 4) has
  // length 5 and gives 0.6 and 0.8; gains of 2 and 0 turn it into (6, 0), hence (1, 0). With
  // centreMode 1 the press is the centre: (50, 40) - (50, 50) = (0, -10), hence (0, -1).
  const Case cases[] = {
      {"3 right, 4 up of the pad", 0, 1, 1, {0, 0}, {3, 4}, 0.6f, 0.8f},
      {"gains turn but do not lengthen", 0, 2, 0, {0, 0}, {3, 4}, 1.0f, 0.0f},
      {"centred at the press", 1, 1, 1, {50, 50}, {50, 40}, 0.0f, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pad->centreMode = c.centreMode;
    pad->horizontalGain = c.hGain;
    pad->verticalGain = c.vGain;
    InputState::SetTouch(0, centre + c.press);
    ui.world.Step();
    // The pad remembers the id of the touch that pressed it and follows that finger until it
    // lifts, when the id goes back to -1.
    EXPECT_EQ(pad->pointerId, 0);
    InputState::SetTouch(0, centre + c.finger);
    ui.world.Step(2);
    EXPECT_NEAR(InputRelay::GetAxis("Horizontal"), c.horizontal, 1e-5f);
    EXPECT_NEAR(InputRelay::GetAxis("Vertical"), c.vertical, 1e-5f);
    InputState::EndTouch(0);
    ui.world.Step();
    EXPECT_EQ(pad->pointerId, -1);
    EXPECT_EQ(InputRelay::GetAxis("Horizontal"), 0.0f);
    ui.world.Step();
  }
  // A right mouse press names no touch: nothing is read and nothing fails.
  ui.MoveTo(0, 0);
  ui.Press(1);
  ui.world.Step(2);
  // Mouse buttons carry negative pointer ids, so this one matches no touch and must not be used to
  // look one up.
  EXPECT_EQ(pad->pointerId, -2);
  EXPECT_EQ(UiScene::Problems(), "");
  pad->set_enabled(false);
  EXPECT_FALSE(InputRelay::HasAxis("Horizontal"));
}

TEST_F(StickTest, TiltMapsTheDeviceAngleToAnAxisOrThePointerScaledByTheScreenWidth) {
  auto go = GameObject::Create("Tilt");
  go->SetActive(false);
  auto tilt = go->AddComponent<TiltAxisInput>();
  // The name is set before activation because the axis is registered under it at that moment.
  tilt->mapping.axisName = "Steer";
  go->SetActive(true);
  struct Case {
    const char* what;
    int tiltAxis;
    float fullScale, shift;
    Vector3 accel;
    float value;
  };
  // The sideways angle is atan2(x, -y): for 0.2216 over 1 it is about 12.5 degrees, and 12.5 / 25
  // = 0.5. Results are held within -1 to 1, so the 84 degrees of the third case read 1. In the
  // pitched case z replaces x, and the large x is ignored. With no acceleration there is no angle
  // to take, and the shift of 10 is not applied either.
  const Case cases[] = {
      {"flat: angle 0", 0, 25, 0, {0, -1, 0}, 0.0f},
      {"rolled 12.5 degrees", 0, 25, 0, {0.2216f, -1, 0}, 0.5f},
      {"beyond full scale", 0, 25, 0, {1, -0.1f, 0}, 1.0f},
      {"pitched, about the sideways axis", 1, 25, 0, {0.9f, -1, -0.2216f}, -0.5f},
      {"shifted by its zero angle", 0, 25, 12.5f, {0, -1, 0}, 0.5f},
      {"no full scale: always -1", 0, 0, 0, {0.5f, -1, 0}, -1.0f},
      {"another tilt axis: none", 7, 25, 0, {0.5f, -1, 0}, 0.0f},
      {"no acceleration", 0, 25, 10, {0, 0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tilt->tiltAxis = c.tiltAxis;
    tilt->fullScaleAngle = c.fullScale;
    tilt->zeroAngleShift = c.shift;
    InputState::SetAcceleration(c.accel);
    ui.world.Step();
    EXPECT_NEAR(InputRelay::GetAxis("Steer"), c.value, 2e-3f);
  }
  go->SetActive(false);
  EXPECT_FALSE(InputRelay::HasAxis("Steer"));

  auto pointerObject = GameObject::Create("Pointer");
  pointerObject->SetActive(false);
  auto pointer = pointerObject->AddComponent<TiltAxisInput>();
  pointer->mapping.kind = 2;
  pointerObject->SetActive(true);
  pointer->tiltAxis = 0;
  InputState::SetAcceleration(Vector3(0.2216f, -1, 0));
  ui.world.Step();
  // Half of full scale times a width of 1920 is 960. The tolerance of 2 covers the rounding of
  // 0.2216, which gives slightly less than 12.5 degrees.
  EXPECT_NEAR(InputRelay::PointerPosition().y, 0.5f * 1920.0f, 2.0f);
  EXPECT_FALSE(InputRelay::HasAxis(""));
}

TEST(TouchControlsRigTest, TheRigHidesItsChildrenAndMakesAnEventSystemWhenThereIsNone) {
  World world;
  auto rig = GameObject::Create("Rig");
  auto a = GameObject::Create("A");
  auto b = GameObject::Create("B");
  auto grandchild = GameObject::Create("C");
  a->transform()->SetParent(rig->transform());
  b->transform()->SetParent(rig->transform());
  grandchild->transform()->SetParent(a->transform());
  // The children are hidden while the component is being added, before any step.
  auto component = rig->AddComponent<TouchControlsRig>();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  // Only direct children are switched. The grandchild keeps its own flag and is hidden through its
  // parent, so showing the parent brings it back.
  EXPECT_TRUE(grandchild->activeSelf());
  world.Step();
  auto made = GameObject::Find(TouchControlsRig::kEventSystemName);
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->GetComponent<EventSystem>());
  EXPECT_TRUE(made->GetComponent<StandaloneInputModule>());
  rig->SendMessage("EnableControlRig", std::any(true));
  EXPECT_TRUE(a->activeSelf() && b->activeSelf());

  // A second rig finds the event system there is.
  GameObject::Create("Rig 2")->AddComponent<TouchControlsRig>();
  world.Step();
  int systems = 0;
  // Counts over the whole world, since looking the object up by name could not reveal a second
  // one.
  world.ForEachObject([&](GameObject& g) { systems += g.GetComponent<EventSystem>() ? 1 : 0; });
  EXPECT_EQ(systems, 1);
}

}  // namespace
}  // namespace game

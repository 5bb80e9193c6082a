/*
 * Checks what game code reads from Input, when it sees a change, and how key codes map to names
 * and saved data. InputState setters queue changes and World::Step makes them current, so the
 * tests set, step and then read; script replay feeds the same state at scripted times. KeyProbe
 * reads from inside Update, while the other tests read after the step has finished. The key code
 * tests at the end need no World.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/input/input_state.h"

using namespace engine;

namespace input_test {

// Records, frame by frame, what game code sees of one key during Update.
class KeyProbe : public MonoBehaviour {
  ENGINE_OBJECT(KeyProbe, MonoBehaviour)

 public:
  KeyCode key = KeyCode::W;
  // Frame numbers, not counts, so a test can tell exactly when an edge was seen. A frame with a
  // press shows up in both downFrames and heldFrames.
  std::vector<int> downFrames, upFrames, heldFrames;
  void Update() override {
    // Reading during Update shows that the edge is already in place when game code runs in that
    // frame.
    if (Input::GetKeyDown(key)) downFrames.push_back(Time::frameCount());
    if (Input::GetKeyUp(key)) upFrames.push_back(Time::frameCount());
    if (Input::GetKey(key)) heldFrames.push_back(Time::frameCount());
  }
};
ENGINE_DEFINE_TYPE(KeyProbe)

}  // namespace input_test

namespace {

using input_test::KeyProbe;

// One way of pressing something and the three ways of reading it, so one sequence of checks can
// run over keys, mouse buttons and named buttons alike.
struct Pressable {
  const char* name;
  std::function<void(bool)> set;
  std::function<bool()> held, down, up;
};

// Several rows read by a different route from the one they set: a KeyCode through its input name,
// or a mouse button through its KeyCode. The "Left Shift" spelling also shows that this lookup
// ignores case.
std::vector<Pressable> Pressables() {
  return {
      {"key", [](bool v) { InputState::SetKey(KeyCode::W, v); }, [] { return Input::GetKey(KeyCode::W); },
       [] { return Input::GetKeyDown(KeyCode::W); }, [] { return Input::GetKeyUp(KeyCode::W); }},
      {"key by name", [](bool v) { InputState::SetKey(KeyCode::LeftShift, v); },
       [] { return Input::GetKey("left shift"); }, [] { return Input::GetKeyDown("left shift"); },
       [] { return Input::GetKeyUp("Left Shift"); }},
      {"mouse button", [](bool v) { InputState::SetMouseButton(1, v); },
       [] { return Input::GetMouseButton(1); }, [] { return Input::GetMouseButtonDown(1); },
       [] { return Input::GetMouseButtonUp(1); }},
      {"mouse button as key", [](bool v) { InputState::SetMouseButton(0, v); },
       [] { return Input::GetKey(KeyCode::Mouse0); }, [] { return Input::GetKeyDown(KeyCode::Mouse0); },
       [] { return Input::GetKeyUp(KeyCode::Mouse0); }},
      {"named button", [](bool v) { InputState::SetButton("Fire1", v); },
       [] { return Input::GetButton("Fire1"); }, [] { return Input::GetButtonDown("Fire1"); },
       [] { return Input::GetButtonUp("Fire1"); }},
  };
}

TEST(Input, DownAndUpLastExactlyOneFrame) {
  for (const Pressable& p : Pressables()) {
    SCOPED_TRACE(p.name);
    // A new World for each row keeps keys and edges of the previous row out of this one.
    World world;
    // Calls the readers afresh on each use and returns held, down and up in that order.
    auto state = [&] { return std::vector<bool>{p.held(), p.down(), p.up()}; };
    using V = std::vector<bool>;
    p.set(true);
    EXPECT_EQ(state(), (V{false, false, false})) << "visible only from the next frame";
    world.Step();
    EXPECT_EQ(state(), (V{true, true, false}));
    p.set(true);  // held again: no new edge
    world.Step();
    EXPECT_EQ(state(), (V{true, false, false}));
    p.set(false);
    world.Step();
    EXPECT_EQ(state(), (V{false, false, true}));
    world.Step();
    EXPECT_EQ(state(), (V{false, false, false}));
    // Pressed and released between two frames: both edges in one frame, not held.
    p.set(true);
    // The queue must keep both changes. If it kept just the final state, a tap shorter than a
    // frame would be lost.
    p.set(false);
    world.Step();
    EXPECT_EQ(state(), (V{false, true, true}));
    world.Step();
    EXPECT_EQ(state(), (V{false, false, false}));
  }
}

TEST(Input, AnyKeyTypedTextScrollAndAxes) {
  World world;
  InputState::SetKey(KeyCode::A, true);
  InputState::TypeText("ab");
  // Text typed within one frame is joined in order, and the scroll amounts below add up: 1 + 2 =
  // 3.
  InputState::TypeText("c");
  InputState::AddScroll(Vector2(0, 1));
  InputState::AddScroll(Vector2(0, 2));
  InputState::SetAxis("Horizontal", -1.0f);
  InputState::SetMousePosition(Vector2(10, 20));
  world.Step();
  EXPECT_TRUE(Input::anyKey());
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_EQ(Input::inputString(), "abc");
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
  world.Step();
  // Typed text and scroll are per frame; axes and the pointer keep their values.
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
  // An axis or button that nothing has set reads as 0 or false rather than failing.
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
  EXPECT_FALSE(Input::GetButton("Jump"));
  InputState::SetKey(KeyCode::A, false);
  world.Step();
  EXPECT_FALSE(Input::anyKey());
}

TEST(Input, RefusesUnknownNamesAndIndexes) {
  World world;
  // Shift keys are named by side, as in "left shift", so the bare word matches nothing and throws.
  EXPECT_THROW(Input::GetKey("shift"), ArgumentException);
  // Mouse buttons run from 0 to 6, so 7 is one past the end.
  EXPECT_THROW(Input::GetMouseButton(7), ArgumentException);
  EXPECT_THROW(InputState::SetMouseButton(-1, true), ArgumentException);
  // A numeric code outside the known range reads as not pressed, where an unknown name throws.
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999)));
}

TEST(Input, ANewWorldStartsWithNothingPressed) {
  {
    World world;
    InputState::SetKey(KeyCode::W, true);
    InputState::SetAxis("Horizontal", 1);
    world.Step();
    InputState::SetKey(KeyCode::E, true);  // still queued when the world goes
  }
  World world;
  // Without this step the check on E would prove nothing, since a leftover queued press would not
  // have been applied yet.
  world.Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKey(KeyCode::E));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST(InputScriptReplay, EventsApplyAtTheFirstFrameAtOrPastTheirTime) {
  World world;  // 1/60 s frames
  auto probe = GameObject::Create("probe")->AddComponent<KeyProbe>();
  InputService::Current()->PlayScript(
      ParseInputScript("0.05 key down W\n"     // exactly frame 3
                       "0.06 axis Speed 2\n"   // between frames 3 and 4: frame 4
                       "0.2 key up W\n"        // frame 12
                       "1.0 type \"late\"\n",  // sixty sixtieths: frame 60, not 61
                       "s.txt"));
  // At 60 frames a second, 0.06 s is frame 3.6, so Speed changes at frame 4 and has long been in
  // place after 11.
  world.Step(11);
  EXPECT_EQ(Input::GetAxis("Speed"), 2.0f);
  // Brings the total to 59 frames, the last one before the text is due.
  world.Step(48);
  EXPECT_EQ(Input::inputString(), "");
  // Frame 60 is exactly 1 s. Rounding in sums of 1/60 must not push the event to frame 61.
  world.Step();
  EXPECT_EQ(Input::inputString(), "late");
  EXPECT_EQ(probe->downFrames, std::vector<int>{3});
  EXPECT_EQ(probe->upFrames, std::vector<int>{12});
  // The list ends at 11 because the release arrives at frame 12, and that frame already counts as
  // not held.
  EXPECT_EQ(probe->heldFrames, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_TRUE(InputService::Current()->scriptFinished());
}

TEST(InputScriptReplay, FollowsUnscaledTime) {
  World world(WorldOptions{0.1, 0});
  // Scaled time stands still from here on, so the event can arrive only if the script follows real
  // frame time.
  Time::set_timeScale(0.0f);
  InputService::Current()->PlayScript(ParseInputScript("0.25 key down Space", "s"));
  // Two frames of 0.1 s reach 0.2, short of 0.25; the third reaches 0.3 and delivers the key.
  world.Step(2);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  world.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

// The number is pinned along with the names because saved scene data may hold a key as its number,
// so changing a value would change old data.
struct NameCase {
  KeyCode key;
  int value;
  const char* name;
  const char* inputName;
};

TEST(KeyCodes, EngineValuesAndNames) {
  // Printable keys use their character codes: 53 is the digit 5 and 119 is a lower-case w. The
  // last row follows from blocks of 20 buttons: 330 + 8 * 20 + 19 = 509.
  const std::vector<NameCase> cases = {
      {KeyCode::Backspace, 8, "Backspace", "backspace"},
      {KeyCode::Return, 13, "Return", "return"},
      {KeyCode::Space, 32, "Space", "space"},
      {KeyCode::Alpha5, 53, "Alpha5", "5"},
      {KeyCode::W, 119, "W", "w"},
      {KeyCode::Delete, 127, "Delete", "delete"},
      {KeyCode::Keypad7, 263, "Keypad7", "[7]"},
      {KeyCode::UpArrow, 273, "UpArrow", "up"},
      {KeyCode::PageDown, 281, "PageDown", "page down"},
      {KeyCode::F15, 296, "F15", "f15"},
      {KeyCode::RightShift, 303, "RightShift", "right shift"},
      {KeyCode::LeftControl, 306, "LeftControl", "left ctrl"},
      {KeyCode::LeftAlt, 308, "LeftAlt", "left alt"},
      {KeyCode::Mouse0, 323, "Mouse0", "mouse 0"},
      {KeyCode::Mouse6, 329, "Mouse6", "mouse 6"},
      {KeyCode::JoystickButton0, 330, "JoystickButton0", "joystick button 0"},
      {KeyCode::Joystick8Button19, 509, "Joystick8Button19", "joystick 8 button 19"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(c.key), c.value);
    EXPECT_EQ(KeyCodeName(c.key), c.name);
    EXPECT_STREQ(KeyInputName(c.key), c.inputName);
    KeyCode back = KeyCode::None;
    EXPECT_TRUE(ParseKeyCode(c.name, &back));
    EXPECT_EQ(back, c.key);
    // Reset so that the second lookup can't pass on the result of the first.
    back = KeyCode::None;
    EXPECT_TRUE(KeyCodeFromInputName(c.inputName, &back));
    EXPECT_EQ(back, c.key);
  }
  KeyCode k = KeyCode::None;
  // An alias is accepted on reading and gives the same key as its main name.
  EXPECT_TRUE(ParseKeyCode("RightMeta", &k));
  EXPECT_EQ(k, KeyCode::RightCommand);
  // KeyCode names are case sensitive; "w" is an input name, which belongs to the other lookup.
  EXPECT_FALSE(ParseKeyCode("w", &k));
  // A value without a name is written as its digits.
  EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(320)), "320");
  EXPECT_EQ(KeyInputName(KeyCode::None), nullptr);
}

class NoRefs : public LoadContext {
 public:
  // The codec needs a context, but a key code refers to no object, so returning null is enough.
  Object* Resolve(const Json&, const TypeInfo&) override { return nullptr; }
};

TEST(KeyCodes, SceneDataHoldsANameOrTheEngineNumber) {
  NoRefs ctx;
  KeyCode k = KeyCode::None;
  FieldCodec<KeyCode>::Load(k, Json("LeftShift"), ctx);
  EXPECT_EQ(k, KeyCode::LeftShift);
  FieldCodec<KeyCode>::Load(k, Json(32), ctx);
  EXPECT_EQ(k, KeyCode::Space);
  // The key was loaded from the number 32, yet it is saved by name.
  EXPECT_EQ(FieldCodec<KeyCode>::Save(k), Json("Space"));
  // The three refusals are a name that doesn't exist, a number beyond the last key and a value of
  // the wrong type.
  EXPECT_THROW(FieldCodec<KeyCode>::Load(k, Json("Shift"), ctx), DataError);
  EXPECT_THROW(FieldCodec<KeyCode>::Load(k, Json(600), ctx), DataError);
  EXPECT_THROW(FieldCodec<KeyCode>::Load(k, Json(true), ctx), DataError);
}

}  // namespace

/*
 * Checks how raw device state turns into what a game reads: axes and buttons built from a settings
 * table, touches, acceleration, cursor and screen. Tests feed InputState, or play a script that
 * does the same job, then step the World and read back through Input. The step matters because
 * queued changes aren't visible before it. Some tests also replace the settings table or the
 * resource root, which is shared state, so the root is put back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/input/input_settings.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"

using namespace engine;

namespace {

// One row of the axis test: keys held down, an optional value set by axis name, and the reading
// expected after one frame.
struct AxisCase {
  std::string name;
  std::vector<KeyCode> keys;
  std::string axis;
  // 0 means that no value is set at all, since the test skips SetAxis for it.
  float scripted;  // set by name as well
  float expected;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class KeyAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(KeyAxisTest, ReadsMinusOneZeroOrOneAtOnce) {
  World world;
  const AxisCase& c = GetParam();
  for (KeyCode k : c.keys) InputState::SetKey(k, true);
  if (c.scripted != 0) InputState::SetAxis(c.axis, c.scripted);
  // One step must take the axis from 0 to its full value. There is no ramp, so the smoothed and
  // raw readings agree.
  world.Step();
  EXPECT_EQ(Input::GetAxis(c.axis), c.expected);
  EXPECT_EQ(Input::GetAxisRaw(c.axis), c.expected);
}

// A and D give -1 + 1 = 0. S with the down arrow stays at -1 rather than -2, and W with a scripted
// 1 stays at 1 rather than 2. Speed isn't in the table, so its 2 passes through unclamped and W
// doesn't affect it. Row names become test names, hence the underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyAxisTest,
    ::testing::Values(AxisCase{"d", {KeyCode::D}, "Horizontal", 0, 1},
                      AxisCase{"a", {KeyCode::A}, "Horizontal", 0, -1},
                      AxisCase{"a_and_d_cancel", {KeyCode::A, KeyCode::D}, "Horizontal", 0, 0},
                      AxisCase{"right_arrow", {KeyCode::RightArrow}, "Horizontal", 0, 1},
                      AxisCase{"w", {KeyCode::W}, "Vertical", 0, 1},
                      AxisCase{"s_and_down_arrow", {KeyCode::S, KeyCode::DownArrow}, "Vertical", 0, -1},
                      AxisCase{"key_and_script_stay_in_range", {KeyCode::W}, "Vertical", 1, 1},
                      AxisCase{"script_alone", {}, "Vertical", 0.5f, 0.5f},
                      AxisCase{"unlisted_name_reads_what_was_set", {KeyCode::W}, "Speed", 2, 2},
                      AxisCase{"nothing", {}, "Horizontal", 0, 0}),
    [](const ::testing::TestParamInfo<AxisCase>& i) { return i.param.name; });

TEST(InputSettingsTest, ButtonsFromKeysPressForExactlyOneFrame) {
  World world;
  // No button is set by name here; Space reaches Jump through the settings table.
  InputState::SetKey(KeyCode::Space, true);
  world.Step();
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  world.Step();
  EXPECT_TRUE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButtonDown("Jump"));
  InputState::SetKey(KeyCode::Space, false);
  world.Step();
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  world.Step();
  EXPECT_FALSE(Input::GetButtonUp("Jump"));
  // A second key of the same button pressed while the first is held is no new press.
  InputState::SetMouseButton(0, true);
  world.Step();
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  // The left mouse button and left control both feed Fire1, which acts as one button: pressed when
  // the first goes down, released when the last comes up.
  InputState::SetKey(KeyCode::LeftControl, true);
  world.Step();
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  // Control is still held, so Fire1 stays held and no release is reported.
  InputState::SetMouseButton(0, false);
  world.Step();
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonUp("Fire1"));
}

TEST(InputSettingsTest, MouseAxesReadThisFramesMovementTimesSensitivity) {
  World world;
  // Gives the pointer a known position one frame earlier, so the next movement is measured from
  // (100, 100).
  InputState::SetMousePosition(Vector2(100, 100));
  world.Step();
  InputState::SetMousePosition(Vector2(110, 95));
  InputState::AddScroll(Vector2(0, 2));
  world.Step();
  // The pointer moved by (10, -5) and the readings are 1 and -0.5, a factor of 0.1. The scroll of
  // 2 is scaled to 0.2 in the same way.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
  // A frame without movement brings these axes back to 0; they report change, not position.
  world.Step();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST(InputSettingsTest, ProjectFileAndMalformedTables) {
  // The root is shared by the whole process, so it is kept here and restored once the bad tables
  // are done.
  const std::string saved = Resources::root();
  World world;
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  InputSettings::Reload();
  for (const char* name : {"Horizontal", "Vertical", "Jump", "Mouse X", "Mouse Y", "Mouse ScrollWheel"})
    EXPECT_TRUE(InputSettings::Has(name)) << name;

  const std::string dir = ::testing::TempDir() + "/input_bad";
  std::filesystem::create_directories(dir + "/project");
  // The four tables fail in different ways: broken JSON, an unknown key, an entry without a name
  // and an unknown mouse axis. Whichever it is, the built-in axes must take over instead of a
  // half-read table.
  for (const char* bad : {"[1, 2", R"({"axes": [{"name": "X", "positive": "no such key"}]})",
                          R"({"axes": [{"positive": "w"}]})", R"({"axes": [{"name": "M", "mouse": "z"}]})"}) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Reload reads it.
    std::ofstream(dir + "/project/input.json") << bad;
    // Without this, the error from the previous table would satisfy the check for the next.
    Log::Clear();
    Resources::SetRoot(dir);
    InputSettings::Reload();
    EXPECT_TRUE(Log::Contains(LogType::Error, "using the built-in input axes")) << bad;
    EXPECT_TRUE(InputSettings::Has("Horizontal"));
  }
  EXPECT_TRUE(std::filesystem::exists(dir + "/project/input.json"));
  Resources::SetRoot(saved);

  std::string error;
  // Two entries share the name Lean. E gives +1, inverted to -1, and moving the mouse by 0.5 at
  // sensitivity 1 gives 0.5. The value further from 0 wins; the entries aren't added up.
  ASSERT_TRUE(InputSettings::LoadFromJson(Json::parse(R"({"axes": [
      {"name": "Lean", "negative": "q", "positive": "e", "invert": true},
      {"name": "Lean", "mouse": "x", "sensitivity": 1}]})"), &error)) << error;
  InputState::SetKey(KeyCode::E, true);
  InputState::SetMousePosition(Vector2(0.5f, 0));
  world.Step();
  EXPECT_EQ(Input::GetAxis("Lean"), -1.0f);  // inverted key entry is further from 0
  // Loading a table replaces the earlier one entirely, so axes it doesn't list are gone.
  EXPECT_FALSE(InputSettings::Has("Horizontal"));
}

TEST(InputTouchTest, FingersBeginMoveRestAndEnd) {
  World world;
  EXPECT_EQ(Input::touchCount(), 0);
  InputState::SetTouch(0, Vector2(10, 10));
  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase(), TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position(), Vector2(10, 10));
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase(), TouchPhase::Stationary);
  // Two moves within one frame merge into one. The finger goes from 10 to 15, and the delta of 5
  // is measured from the previous frame, not from the position at 12.
  InputState::SetTouch(0, Vector2(12, 10));
  InputState::SetTouch(0, Vector2(15, 10));
  InputState::SetTouch(3, Vector2(50, 60));
  world.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase(), TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition(), Vector2(5, 0));
  // The argument of GetTouch is a position in the list, not a finger id: finger 3 sits at index 1.
  EXPECT_EQ(Input::GetTouch(1).fingerId(), 3);
  // Takes effect on the reading at once, without a step, and the second finger is back as soon as
  // it is enabled again.
  Input::set_multiTouchEnabled(false);
  EXPECT_EQ(Input::touchCount(), 1);
  Input::set_multiTouchEnabled(true);
  InputState::EndTouch(0);
  // The extra argument makes the touch end as Canceled instead of Ended.
  InputState::EndTouch(3, true);
  // A finished touch stays listed for this one frame so the game can see how it ended; the next
  // step removes it.
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase(), TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase(), TouchPhase::Canceled);
  world.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), ArgumentException);
}

TEST(InputDeviceTest, AccelerationCursorAndScreenStartFreshInEveryWorld) {
  {
    // The inner block destroys this World before the next is created, so the readings after it
    // show what carries over.
    World world;
    InputState::SetAcceleration(Vector3(0, -1, 0));
    // Acceleration waits for the next step, while the cursor and screen settings below can be read
    // back at once.
    EXPECT_EQ(Input::acceleration(), Vector3::zero());
    world.Step();
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0));
    Cursor::set_visible(false);
    Cursor::set_lockState(CursorLockMode::Locked);
    Screen::SetResolution(800, 600, false);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    EXPECT_FALSE(Screen::fullScreen());
    // A zero width is refused.
    EXPECT_THROW(Screen::SetResolution(0, 600, true), ArgumentException);
  }
  World world;
  EXPECT_EQ(Input::acceleration(), Vector3::zero());
  EXPECT_TRUE(Cursor::visible());
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
  EXPECT_TRUE(Screen::fullScreen());
}

TEST(InputScriptTouchTest, ScriptsDriveTouchesAndAcceleration) {
  // With frames of 0.1 s, the three steps deliver the lines due at 0.1, 0.2 and 0.3. Both lines at
  // 0.3 arrive in the same frame.
  World world(WorldOptions{0.1, 0});
  InputService::Current()->PlayScript(ParseInputScript("0.1 touch down 2 5 6\n"
                                                       "0.2 touch move 2 8 6\n"
                                                       "0.3 touch up 2\n"
                                                       "0.3 accel 0.5 -1 0\n",
                                                       "t.txt"));
  world.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId(), 2);
  world.Step();
  // 8 - 5 gives the 3 in x.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition(), Vector2(3, 0));
  world.Step();
  EXPECT_EQ(Input::GetTouch(0).phase(), TouchPhase::Ended);
  EXPECT_EQ(Input::acceleration(), Vector3(0.5f, -1, 0));
  struct Bad {
    const char* line;
    const char* message;
  };
  // These lines lack a coordinate, use an unknown action or give a negative finger. Part of the
  // message is enough here, unlike in the tests that pin the full text.
  for (const Bad& b : {Bad{"1 touch down 0 5", "incomplete event"}, Bad{"1 touch slide 0", "expected 'down'"},
                       Bad{"1 touch up -1", "bad finger"}, Bad{"1 accel 0 1", "incomplete event"}}) {
    try {
      ParseInputScript(b.line, "bad.txt");
      ADD_FAILURE() << b.line;
    } catch (const ParseError& e) {
      EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace

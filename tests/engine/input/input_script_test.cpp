#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct GoodCase {
  const char* name;
  const char* line;
  InputEvent expected;
};

InputEvent Ev(double t, InputEventKind kind) {
  InputEvent e;
  e.time = t;
  e.kind = kind;
  return e;
}
InputEvent KeyEv(double t, bool down, KeyCode k) {
  InputEvent e = Ev(t, InputEventKind::Key);
  e.down = down;
  e.key = k;
  return e;
}
InputEvent Named(InputEvent e, const std::string& name, float x = 0, float y = 0, bool down = false) {
  e.name = name;
  e.x = x;
  e.y = y;
  e.down = down;
  return e;
}

TEST(InputScript, ReadsEveryKindOfEvent) {
  InputEvent mouseDown = Ev(0.5, InputEventKind::MouseButton);
  mouseDown.down = true;
  mouseDown.mouseButton = 1;
  InputEvent typed = Ev(2, InputEventKind::Type);
  typed.text = "say \"hi\"\\\n#not a comment";
  const std::vector<GoodCase> cases = {
      {"key by KeyCode name", "0.25 key down LeftShift", KeyEv(0.25, true, KeyCode::LeftShift)},
      {"key by input name", "1 key up \"left shift\"", KeyEv(1, false, KeyCode::LeftShift)},
      {"key alias", "1 key down LeftApple", KeyEv(1, true, KeyCode::LeftCommand)},
      {"axis with a quoted name", "1.0 axis \"Mouse X\" -0.5",
       Named(Ev(1, InputEventKind::Axis), "Mouse X", -0.5f)},
      {"button", "3 button down Fire1", Named(Ev(3, InputEventKind::Button), "Fire1", 0, 0, true)},
      {"mouse move", "0 mouse move 320 240.5", Named(Ev(0, InputEventKind::MouseMove), "", 320, 240.5f)},
      {"mouse button by name", "0.5 mouse down right", mouseDown},
      {"scroll", "4 scroll 0 -1", Named(Ev(4, InputEventKind::Scroll), "", 0, -1)},
      {"typed text with escapes", "2 type \"say \\\"hi\\\"\\\\\\n#not a comment\"", typed},
      {"click with a trailing comment", "5 click Canvas/Menu/Start   # the start button",
       Named(Ev(5, InputEventKind::Click), "Canvas/Menu/Start")},
      {"click on a quoted path", "5 click \"Canvas/Main Menu/Start\"",
       Named(Ev(5, InputEventKind::Click), "Canvas/Main Menu/Start")},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<InputEvent> events = ParseInputScript(std::string("# header\n\n") + c.line + "\r\n", "t.txt");
    ASSERT_EQ(events.size(), 1u);
    const InputEvent& e = events[0];
    const InputEvent& x = c.expected;
    EXPECT_EQ(e.time, x.time);
    EXPECT_EQ(e.kind, x.kind);
    EXPECT_EQ(e.down, x.down);
    EXPECT_EQ(e.key, x.key);
    EXPECT_EQ(e.mouseButton, x.mouseButton);
    EXPECT_EQ(e.name, x.name);
    EXPECT_EQ(e.text, x.text);
    EXPECT_EQ(e.x, x.x);
    EXPECT_EQ(e.y, x.y);
    EXPECT_EQ(e.file, "t.txt");
    EXPECT_EQ(e.line, 3);
  }
}

TEST(InputScript, KeepsOrderAndAllowsEqualTimes) {
  auto events = ParseInputScript(
      "\xEF\xBB\xBF"
      "0 key down W\n0 key up W\n1.5 key down A",
      "s");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_TRUE(events[0].down);
  EXPECT_FALSE(events[1].down);
  EXPECT_EQ(events[2].key, KeyCode::A);
  EXPECT_EQ(events[2].line, 3);
  EXPECT_TRUE(ParseInputScript("", "empty").empty());
}

TEST(InputScript, RefusesBadLinesNamingFileAndLine) {
  struct Bad {
    const char* text;
    const char* message;
  };
  const std::vector<Bad> cases = {
      {"soon key down W", "in.txt:1: bad time 'soon'"},
      {"-1 key down W", "in.txt:1: negative time '-1'"},
      {"nan key down W", "in.txt:1: bad time 'nan'"},
      {"2 key down W\n1 key up W", "in.txt:2: time 1 is before the previous event's"},
      {"1", "in.txt:1: missing event after the time"},
      {"1 jump", "in.txt:1: unknown event kind 'jump'"},
      {"1 beep 0.8", "in.txt:1: unknown event kind 'beep'"},
      {"1 say \"hello\"", "in.txt:1: unknown event kind 'say'"},
      {"1 key press W", "in.txt:1: expected 'down' or 'up' after 'key', got 'press'"},
      {"1 key down Wx", "in.txt:1: unknown key 'Wx'"},
      {"1 key down", "in.txt:1: incomplete event; expected '<time> key down|up <KeyCode>'"},
      {"1 key down W W", "in.txt:1: unexpected 'W' after the event"},
      {"1 axis Mouse X 0.5", "in.txt:1: unexpected '0.5' after the event; quote names that contain spaces"},
      {"1 axis Horizontal lots", "in.txt:1: bad axis value 'lots'"},
      {"1 axis Horizontal 1e39", "in.txt:1: axis value out of range '1e39'"},
      {"1 mouse down 7", "in.txt:1: bad mouse button '7' (0 to 6, left, right or middle)"},
      {"1 mouse drag 1 2", "in.txt:1: expected 'move', 'down' or 'up' after 'mouse', got 'drag'"},
      {"1 type \"open", "in.txt:1: unterminated quote"},
      {"1 type \"a\\qb\"", "in.txt:1: unknown escape \\q in quoted text"},
      {"1 type \"a\"b", "in.txt:1: expected a blank after the closing quote"},
      {"1 click \"\"", "in.txt:1: empty object path"},
      {"\n\n# fine\n1 scroll 1", "in.txt:4: incomplete event; expected '<time> scroll <dx> <dy>'"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseInputScript(c.text, "in.txt");
      ADD_FAILURE() << "no error";
    } catch (const ParseError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.file(), "in.txt");
    }
  }
}

}  // namespace

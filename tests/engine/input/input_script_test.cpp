/*
 * Checks the parser that turns script text into InputEvent values, the file loader in front of it,
 * and the hook for adding line kinds. Good lines are compared field by field and bad ones by the
 * ParseError text, which carries file name and line number. The last test follows a custom kind
 * the whole way, from registration through parsing to delivery by InputService while a World
 * steps.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "tests/engine/io/temp_dir.h"

using namespace engine;

namespace {

// Fields that expected leaves unset keep their InputEvent defaults, so the comparison also catches
// a parser that writes to a field its kind doesn't use.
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
// Replaces down, x and y as well as name, so a down flag set earlier is lost unless it is passed
// again.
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
  // After unescaping, the text is say "hi", a backslash, a line break, then #not a comment. Inside
  // quotes a # is ordinary text and doesn't start a comment.
  typed.text = "say \"hi\"\\\n#not a comment";
  // An event with a single number keeps it in x, so the axis row expects -0.5 there and 0 in y.
  // Key rows accept a KeyCode name, a quoted input name or an alias, and all end as a KeyCode.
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
    // Exact comparison works because times such as 0.25 and 0.5 have exact binary values.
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
  // The text opens with a UTF-8 byte order mark, which has to be skipped or the first time would
  // be unreadable. The literal is split because \xBF followed directly by 0 would be taken as one
  // longer hex escape.
  auto events = ParseInputScript(
      "\xEF\xBB\xBF"
      "0 key down W\n0 key up W\n1.5 key down A",
      "s");
  ASSERT_EQ(events.size(), 3u);
  // With both events at time 0, file order decides: the press must stay ahead of the release.
  EXPECT_TRUE(events[0].down);
  EXPECT_FALSE(events[1].down);
  EXPECT_EQ(events[2].key, KeyCode::A);
  EXPECT_EQ(events[2].line, 3);
  // Empty text is a valid script with no events, not an error.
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
      {"1 shout \"hello\"", "in.txt:1: unknown event kind 'shout'"},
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
      // Reached when nothing was thrown. It records a failure without leaving the test, so later
      // cases still run.
      ADD_FAILURE() << "no error";
    } catch (const ParseError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.file(), "in.txt");
    }
  }
}

// Errors quote the offending input, so a 10 MiB word would otherwise produce a message of the same
// size. The quote stops after 40 characters and adds three dots.
TEST(InputScript, AHugeTokenIsEchoedOnlyAsAShortPrefix) {
  const std::string huge(10 << 20, 'x');
  const std::string echoed = std::string(40, 'x') + "...";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1 key down " + huge, "in.txt:1: unknown key '" + echoed + "'"},
      {"1 " + huge, "in.txt:1: unknown event kind '" + echoed + "'"},
      {huge + " key down W", "in.txt:1: bad time '" + echoed + "'"},
      {"1 key down W " + huge, "in.txt:1: unexpected '" + echoed + "' after the event"},
      {"1 ads " + huge, "in.txt:1: unknown ads callback '" + echoed + "'"},
  };
  for (auto& [text, message] : cases) {
    SCOPED_TRACE(message);
    try {
      ParseInputScript(text, "in.txt");
      ADD_FAILURE() << "no error";
    } catch (const ParseError& e) {
      // Some messages go on after the quoted word, so just the start is compared and the length
      // check bounds the rest.
      EXPECT_EQ(std::string(e.what()).substr(0, message.size()), message);
      EXPECT_LT(std::string(e.what()).size(), 400u);
    }
  }
  // Short text is quoted whole, and a cut never splits a character.
  EXPECT_EQ(EchoInput("Wx"), "Wx");
  // 43 characters stay whole because 40 plus the three dots is just as long, so cutting would save
  // nothing.
  EXPECT_EQ(EchoInput(std::string(43, 'a')), std::string(43, 'a'));
  // The two-byte character fills bytes 40 and 41, so a cut at 40 would split it. The cut moves
  // back to 39 instead.
  EXPECT_EQ(EchoInput(std::string(39, 'a') + "\xc3\xa9" + std::string(10, 'b')), std::string(39, 'a') + "...");
}

TEST(InputScript, OnlyARegularFileIsReadAsAScript) {
  test::TempDir dir;
  const std::string fifo = dir / "script.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  // A FIFO with no writer would block a plain read for ever.
  EXPECT_THROW(LoadInputScript(fifo), IOException);
  // This device never reaches an end, so reading it whole would not finish. The directory below is
  // refused for the same reason as the FIFO: it isn't a regular file.
  EXPECT_THROW(LoadInputScript("/dev/zero"), IOException);
  EXPECT_THROW(LoadInputScript(dir.str()), IOException);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  const std::string file = dir / "script.txt";
  test::WriteBytes(file, "0.5 key down W\n");
  ASSERT_EQ(LoadInputScript(file).size(), 1u);
}

// A service's own line kind, registered here as a service registers its own.
TEST(InputScript, AServicesLineKindParsesItsWordsAndIsDeliveredAtItsTime) {
  // Static because the registered handler appends to it and outlives this test body; a local
  // vector would be left dangling.
  static std::vector<std::string> delivered;
  // Registering a name twice throws, as checked below, so the static initialiser makes sure it
  // happens once even if the test is repeated in one process.
  static const bool registered = [] {
    RegisterInputScriptLineKind(
        "probe", {[](const std::vector<std::string>& words, InputEvent& e, std::string* error) {
                    // The words are those after the kind, with quotes already removed, so "a b"
                    // arrives as one word. Returning false makes the parser throw with this text
                    // behind the file and line.
                    if (words.size() != 1) {
                      *error = "expected 'probe <word>'";
                      return false;
                    }
                    e.name = words[0];
                    return true;
                  },
                  [](const InputEvent& e) { delivered.push_back(e.name + "@" + std::to_string(e.line)); }});
    return true;
  }();
  ASSERT_TRUE(registered);
  // A name already registered, built-in kinds and the empty name are all refused.
  for (const char* taken : {"probe", "key", "click", "ads", ""})
    EXPECT_THROW(RegisterInputScriptLineKind(taken, {}), std::logic_error) << taken;

  auto events = ParseInputScript("0.5 probe \"a b\"\n1 probe c\n", "p.txt");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, InputEventKind::Service);
  EXPECT_EQ(events[0].service, "probe");
  EXPECT_EQ(events[0].name, "a b");
  try {
    ParseInputScript("1 probe", "p.txt");
    ADD_FAILURE() << "no error";
  } catch (const ParseError& e) {
    EXPECT_EQ(std::string(e.what()), "p.txt:1: expected 'probe <word>'");
  }

  // The vector outlasts a run, so entries from a repeated run must go first.
  delivered.clear();
  // Frames fall at 0.25, 0.5, 0.75 and 1.0 s. The first step delivers nothing, the second delivers
  // the event due at 0.5, and two more reach the one due at 1.
  World w(WorldOptions{0.25});
  InputService::Current()->PlayScript(std::move(events));
  w.Step();
  EXPECT_TRUE(delivered.empty());
  w.Step();
  EXPECT_EQ(delivered, (std::vector<std::string>{"a b@1"}));
  w.Step(2);
  EXPECT_EQ(delivered, (std::vector<std::string>{"a b@1", "c@2"}));
}

}  // namespace

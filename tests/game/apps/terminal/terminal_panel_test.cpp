/*
 * Drives a terminal panel the way a user would, by submitting lines and pressing Enter, and
 * compares the whole output text and the list of actions that ran. TerminalScene builds its
 * objects switched off, so a test registers commands and sets flags first and then calls Start,
 * which activates the panel and runs one frame. Delays elapse as the test steps the world, so
 * every wait is a number of 0.05-second frames. Output starts empty and each printed line brings
 * its own leading newline, which is why the expected strings begin with one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/apps/terminal/terminal_panel.h"
#include "game/desktop/shell/system_clock.h"
#include "support/log_problems.h"

namespace terminaltest {
namespace {

using namespace engine;
using namespace game;

// A terminal on 0.05-second frames, without a clock unless a test adds one.
struct TerminalScene {
  // Declared first, so the world exists before the constructor creates objects and outlives the
  // references declared below it.
  World world{WorldOptions{0.05, 0}};
  Ref<TerminalPanel> panel;
  Ref<EventSystem> events;
  std::vector<std::string> actions;

  TerminalScene() {
    // The log and the preferences are static and shared between tests, so both are emptied before
    // anything here can read or write them.
    Log::Clear();
    PlayerPrefs::DeleteAll();
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Ref<GameObject> root = GameObject::Create("Terminal");
    root->AddComponent<RectTransform>();
    // The root is switched off before the panel is added, so the output and input references can
    // be filled in before Start activates it.
    root->SetActive(false);
    panel = root->AddComponent<TerminalPanel>();
    Ref<GameObject> view = Child(root, "View");
    Ref<GameObject> out = Child(view, "Output");
    panel->output = out->AddComponent<Text>();
    Ref<GameObject> in = Child(root, "Input");
    panel->input = in->AddComponent<InputField>();
    panel->input->set_textComponent(Child(in, "Text")->AddComponent<Text>());
  }
  static Ref<GameObject> Child(const Ref<GameObject>& parent, const std::string& name) {
    Ref<GameObject> c = GameObject::Create(name);
    c->AddComponent<RectTransform>();
    c->transform()->SetParent(parent->transform(), false);
    return c;
  }
  // The returned reference points into panel->commands, so finish with it before adding another
  // command, which may move the elements.
  TerminalCommand& Command(const std::string& line, const std::string& reply, float replyDelay, float actionDelay) {
    panel->AddCommand();
    TerminalCommand& c = panel->commands.back();
    c.command = line;
    c.reply = reply;
    c.replyDelay = replyDelay;
    c.actionDelay = actionDelay;
    // The listener records the typed line and captures this, so the scene must stay where it was
    // built. Two commands with the same line record the same entry; tests tell them apart by their
    // replies and by the number of entries.
    c.action.AddListener(std::function<void()>([this, line] { actions.push_back(line); }));
    return c;
  }
  void Start() {
    panel->gameObject()->SetActive(true);
    world.Step();
  }
  // Calls SubmitInput directly instead of pressing Enter, so it works while the panel component is
  // still disabled, as it is right after Start.
  void Submit(const std::string& line) {
    panel->input->set_text(line);
    panel->SubmitInput();
  }
  const std::string& Out() const { return panel->output->text(); }
  // The search resumes one character after each hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST(TerminalPanel, EachPendingReplyAndActionKeepsTheCommandThatStartedIt) {
  TerminalScene s;
  s.panel->showClock = false;
  s.Command("alpha", "reply A", 1.0f, 1.0f);
  s.Command("beta", "reply B", 0.3f, 0.3f);
  s.Start();
  s.Submit("alpha");
  s.world.Step(2);  // 0.1 s
  s.Submit("beta");
  // Beta was submitted at 0.1 s with a delay of 0.3 s, so it is due at 0.4 s. The checks at 0.35 s
  // and 0.45 s stand a frame to either side, so rounding of the frame time cannot decide the
  // result.
  s.world.Step(5);  // 0.35 s
  EXPECT_EQ(s.Count(s.Out(), "reply"), 0u);
  s.world.Step(2);  // 0.45 s
  EXPECT_EQ(s.Count(s.Out(), "reply B"), 1u);
  EXPECT_EQ(s.actions, std::vector<std::string>{"beta"});
  // Alpha is due at 1.0 s, although beta was submitted and answered in the meantime; sharing one
  // pending command between them would print the wrong reply here.
  s.world.Step(10);  // 0.95 s
  EXPECT_EQ(s.Count(s.Out(), "reply A"), 0u);
  s.world.Step(2);  // 1.05 s
  EXPECT_EQ(s.Count(s.Out(), "reply A"), 1u);
  EXPECT_EQ(s.Count(s.Out(), "reply B"), 1u);
  EXPECT_EQ(s.actions, (std::vector<std::string>{"beta", "alpha"}));
  // One more second shows that neither reply nor action comes a second time.
  s.world.Step(20);
  EXPECT_EQ(s.Out(), "\nalpha\nbeta\nreply B\nreply A");
  EXPECT_EQ(s.actions.size(), 2u);
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(TerminalPanel, LinesAreMatchedExactlyFirstCommandFirstAndOthersGetTheError) {
  struct Case {
    const char* name;
    const char* line;
    const char* output;  // after the delays
    std::vector<std::string> actions;
  };
  const std::vector<Case> cases = {
      {"no reply and no delay: the action at once, only the echo", "ping", "\nping", {"ping"}},
      {"two commands match: only the first", "open", "\nopen\nfirst", {"open"}},
      {"case counts", "PING", "\nPING\nUnknown command: PING", {}},
  };
  // A fresh scene for each case keeps the output and the recorded actions of one line out of the
  // next.
  for (const Case& c : cases) {
    TerminalScene s;
    s.panel->showClock = false;
    // The reply is empty, so its half-second delay must end without printing even a blank line.
    s.Command("ping", "", 0.5f, 0.0f);
    s.Command("open", "first", 0.0f, 0.0f);
    s.Command("open", "second", 0.0f, 0.0f);
    s.Start();
    s.Submit(c.line);
    // With an action delay of zero the action runs inside SubmitInput, so it is checked before the
    // world is stepped.
    if (std::string(c.line) == "ping") {
      EXPECT_EQ(s.actions, c.actions) << c.name;  // before any frame
    }
    s.world.Step(20);
    EXPECT_EQ(s.Out(), c.output) << c.name;
    EXPECT_EQ(s.actions, c.actions) << c.name;
    // The field is emptied after an unknown line as well as after a matched one.
    EXPECT_EQ(s.panel->input->text(), "") << c.name;
  }
}

TEST(TerminalPanel, AReplyPendingOverAnUnmatchedLineStillPrintsItsOwnReply) {
  TerminalScene s;
  s.panel->showClock = false;
  s.Command("status", "all good", 0.5f, 0.0f);
  s.Start();
  // The reply is due after 0.5 s, while the error for the next line prints at once, so the error
  // comes first in the output although its line was typed second.
  s.Submit("status");
  s.Submit("nonsense");
  s.world.Step(20);
  EXPECT_EQ(s.Out(), "\nstatus\nnonsense\nUnknown command: nonsense\nall good");
}

TEST(TerminalPanel, TypedRepliesComeACharacterAtATimeAndPrintLineCutsThem) {
  TerminalScene s;
  s.panel->showClock = false;
  s.panel->typeReplies = true;
  s.panel->characterDelay = 0.1f;  // two frames a character
  s.Command("hi", "hello", 0.0f, 0.0f);
  s.Start();
  s.Submit("hi");
  s.world.Step(3);
  // How many characters have appeared after three frames is left open beyond the first one, so the
  // text is kept and the later expectations are built on it.
  const std::string partial = s.Out();
  EXPECT_EQ(partial.substr(0, 5), "\nhi\nh");
  EXPECT_LT(partial.size(), std::string("\nhi\nhello").size());
  s.panel->PrintLine("alert", false, 0.0f);
  // Twenty frames are one second, more than the 0.4 s that the four characters after "h" would
  // need, so their absence shows that the typing was stopped and not just slow.
  s.world.Step(20);
  EXPECT_EQ(s.Out(), partial + "\nalert");  // the rest of the reply is dropped

  // A reply due while another is typed: the first is finished at once, nothing mixes.
  s.Command("quick", "XYZ", 0.3f, 0.0f);
  s.Command("long", "abcdefgh", 0.0f, 0.0f);
  s.Submit("quick");
  s.Submit("long");
  s.world.Step(60);
  EXPECT_EQ(s.Out(), partial + "\nalert\nquick\nlong\nabcdefgh\nXYZ");
}

TEST(TerminalPanel, TheClockStampPadsHoursMinutesAndSecondsInTheClockColour) {
  struct Case {
    const char* name;
    int hour, minute;
    float seconds;
    const char* stamp;
  };
  const Case cases[] = {
      {"hour 7", 7, 30, 12.0f, "<color=#00FF00>07:30:12</color> "},
      {"hour 12", 12, 5, 40.0f, "<color=#00FF00>12:05:40</color> "},
      {"one-character seconds", 23, 59, 3.0f, "<color=#00FF00>23:59:03</color> "},
  };
  TerminalScene s;
  Ref<SystemClock> clock = GameObject::Create("Clock")->AddComponent<SystemClock>();
  clock->saveToPreferences = false;
  // A speed of zero keeps the clock at the values each case sets.
  clock->speed = 0.0f;
  s.Start();
  EXPECT_EQ(s.panel->ClockStamp(), "");  // showClock without a clock
  s.panel->clock = clock;
  for (const Case& c : cases) {
    clock->hour = c.hour;
    clock->minute = c.minute;
    clock->seconds = c.seconds;
    EXPECT_EQ(s.panel->ClockStamp(), c.stamp) << c.name;
  }
  // A channel of 0.5 is 127.5 out of 255 and rounds up to 128, which is 80 in hexadecimal.
  s.panel->clockColor = Color(1.0f, 0.5f, 0.0f, 1.0f);
  EXPECT_EQ(s.panel->ClockStamp().substr(0, 15), "<color=#FF8000>");
  s.panel->showClock = false;
  EXPECT_EQ(s.panel->ClockStamp(), "");

  s.panel->showClock = true;
  s.Submit("x");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // error for the unknown line "x" may follow. The clock still holds the time of the last case.
  EXPECT_EQ(s.Out().rfind("\n<color=#FF8000>23:59:03</color> x", 0), 0u);
}

TEST(TerminalPanel, EnterSubmitsOnlyANonEmptyLineWhileThePanelIsEnabledAndTheInputSelected) {
  TerminalScene s;
  s.panel->showClock = false;
  s.Command("go", "", 0.0f, 0.0f);
  s.Start();
  EXPECT_FALSE(s.panel->enabled());  // scene data enables it when the terminal opens
  // The key is held for one frame and released for another, so that each call counts as a new
  // press.
  auto enter = [&] {
    InputState::SetKey(KeyCode::Return, true);
    s.world.Step();
    InputState::SetKey(KeyCode::Return, false);
    s.world.Step();
  };
  s.events->SetSelectedGameObject(s.panel->input->gameObject());
  s.panel->input->set_text("go");
  enter();
  EXPECT_TRUE(s.actions.empty());  // still disabled
  s.panel->set_enabled(true);
  s.panel->input->set_text("");
  enter();
  EXPECT_EQ(s.Out(), "");
  s.panel->input->set_text("go");
  // Nothing is selected now, so Enter must leave the line in the field; the last press below
  // submits that same text without setting it again.
  s.events->SetSelectedGameObject(Ref<GameObject>());
  enter();
  EXPECT_TRUE(s.actions.empty());
  s.events->SetSelectedGameObject(s.panel->input->gameObject());
  enter();
  EXPECT_EQ(s.actions, std::vector<std::string>{"go"});
  EXPECT_EQ(s.Out(), "\ngo");
}

TEST(TerminalPanel, ResetAndClearStartFromTheHeaderAndARelayPrintsItsText) {
  TerminalScene s;
  s.panel->showClock = false;
  s.Start();
  s.panel->ResetConsole();
  EXPECT_EQ(s.Out(), TerminalPanel::kDefaultHeader);
  Ref<TerminalTriggerRelay> relay = GameObject::Create("Relay")->AddComponent<TerminalTriggerRelay>();
  relay->terminal = s.panel;
  int raised = 0;
  relay->onTrigger.AddListener(std::function<void()>([&] { ++raised; }));
  // One call both raises the event and prints the relay's default text as a new line on its
  // terminal.
  relay->Trigger();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(s.Out(), std::string(TerminalPanel::kDefaultHeader) + "\n" + TerminalTriggerRelay::kDefaultText);
  s.panel->ClearScreen();
  EXPECT_EQ(s.Out(), TerminalPanel::kDefaultHeader);
}

}  // namespace
}  // namespace terminaltest

/*
 * Runs a command console. Update passes Enter to SubmitInput, which echoes the line, looks for its
 * command and either starts the reply and action or prints an error. Text reaches the output
 * through Append, at once or character by character through TypeOut. Typed text shares one buffer,
 * pendingText with the position typed_, so one text is typed at a time and StopTyping settles the
 * old one before another begins. Layout and scrolling follow each printed line, because the new
 * text changes the output's height.
 */
#include "game/apps/terminal/terminal_panel.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/math/color_utility.h"
#include "engine/math/float_format.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_rebuilder.h"

using namespace engine;

namespace game {

namespace {

// The stamp's pieces: a colour tag around hours, minutes and seconds of two digits each.
constexpr const char* kColorStart = "<color=#";
constexpr const char* kColorStartEnd = ">";
constexpr const char* kFieldSeparator = ":";
constexpr const char* kColorClose = "</color> ";
constexpr const char* kSecondsFormat = "F0";

// Pads a single digit: "7" becomes "07", while "12" stays as it is.
std::string TwoDigits(const std::string& digits) { return digits.size() == 1 ? "0" + digits : digits; }

}  // namespace

void TerminalCommand::Declare(Declaration<TerminalCommand>& d) {
  d.Field("command", &TerminalCommand::command)
      .Field("reply", &TerminalCommand::reply)
      .Field("replyDelay", &TerminalCommand::replyDelay)
      .Field("actionDelay", &TerminalCommand::actionDelay)
      .Field("action", &TerminalCommand::action);
}

// The routines are registered under the same constants that StartCoroutine and StopCoroutine use,
// so a routine added here needs a constant too, and a place in StopAll.
void TerminalPanel::Declare(Declaration<TerminalPanel>& d) {
  d.Field("commands", &TerminalPanel::commands)
      .Field("unmatchedText", &TerminalPanel::unmatchedText)
      .Field("headerText", &TerminalPanel::headerText)
      .Field("textColor", &TerminalPanel::textColor)
      .Field("typeReplies", &TerminalPanel::typeReplies)
      .Field("rebuildPerCharacter", &TerminalPanel::rebuildPerCharacter)
      .Field("characterDelay", &TerminalPanel::characterDelay)
      .Field("input", &TerminalPanel::input)
      .Field("output", &TerminalPanel::output)
      .Field("scrollbar", &TerminalPanel::scrollbar)
      .Field("showClock", &TerminalPanel::showClock)
      .Field("clock", &TerminalPanel::clock)
      .Field("clockColor", &TerminalPanel::clockColor)
      .Field("currentInput", &TerminalPanel::currentInput)
      .Field("matchIndex", &TerminalPanel::matchIndex)
      .Field("pendingText", &TerminalPanel::pendingText)
      .Field("outputRect", &TerminalPanel::outputRect)
      .Field("outputParentRect", &TerminalPanel::outputParentRect)
      .Method("ResetConsole", &TerminalPanel::ResetConsole)
      .Method("ClearScreen", &TerminalPanel::ClearScreen)
      .Method("ApplyColor", &TerminalPanel::ApplyColor)
      .Method("StopAll", &TerminalPanel::StopAll)
      .Method("AddCommand", &TerminalPanel::AddCommand)
      .Method("SubmitInput", &TerminalPanel::SubmitInput)
      .Routine(kScrollRoutine, &TerminalPanel::ScrollDown)
      .Routine(kTypeRoutine, &TerminalPanel::TypeOut)
      .Routine(kReplyRoutine, &TerminalPanel::Reply)
      .Routine(kActionRoutine, &TerminalPanel::DelayedAction);
}

ENGINE_REGISTER(TerminalPanel)

void TerminalPanel::Start() {
  outputRect = output->GetComponent<RectTransform>();
  // The parent is optional: without one outputParentRect stays null, and Rebuild skips it.
  if (const Ref<Transform> parent = output->transform()->parent())
    outputParentRect = parent->GetComponent<RectTransform>();
  // Scene data enables the panel when the terminal opens; only then does Enter submit.
  set_enabled(false);
}

void TerminalPanel::Update() {
  // An empty line is never submitted from the keyboard, so Enter on it prints nothing.
  if (input->text().empty()) return;
  const Ref<EventSystem> events = EventSystem::current();
  // Enter counts only while this console's field is the selected object, so typing elsewhere
  // cannot submit a line left here.
  if (!events || events->currentSelectedGameObject() != input->gameObject()) return;
  if (!input->isFocused()) input->ActivateInputField();
  if (Input::GetKeyDown(KeyCode::Return)) SubmitInput();
}

void TerminalPanel::Append(const std::string& text) {
  if (text.empty()) return;
  output->set_text(output->text() + text);
}

std::string TerminalPanel::ClockStamp() const {
  // The empty stamp is dropped by Append, so callers need no check of their own.
  if (!showClock || !clock) return {};
  // At 9:05 and 7 seconds in pure green this builds "<color=#00FF00>09:05:07</color> ". The
  // closing piece ends in a space that parts the stamp from the line's text.
  std::string stamp = kColorStart + ColorUtility::ToHtmlStringRGB(clockColor) + kColorStartEnd;
  stamp += TwoDigits(std::to_string(clock->hour)) + kFieldSeparator;
  stamp += TwoDigits(std::to_string(clock->minute)) + kFieldSeparator;
  stamp += TwoDigits(FormatFloat(clock->seconds, kSecondsFormat));
  return stamp + kColorClose;
}

void TerminalPanel::Rebuild(const Ref<RectTransform>& rect) {
  if (rect) LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

// The output goes first: its parent is laid out around the size the output has just taken.
void TerminalPanel::RebuildLayouts() {
  Rebuild(outputRect);
  Rebuild(outputParentRect);
}

void TerminalPanel::ScrollToBottom() {
  if (scrollbar) scrollbar->set_value(0.0f);
}

void TerminalPanel::ApplyColor() {
  if (const Ref<Text> t = input->textComponent()) t->set_color(textColor);
  output->set_color(textColor);
}

// Starts the output afresh with a stamp before the header, whereas ClearScreen shows the bare
// header and leaves the input line alone.
void TerminalPanel::ResetConsole() {
  output->set_text("");
  input->set_text("");
  ApplyColor();
  AppendStamp();
  Append(headerText);
  input->ActivateInputField();
  StartCoroutine(kScrollRoutine);
}

void TerminalPanel::ClearScreen() {
  output->set_text(headerText);
  RebuildLayouts();
  StartCoroutine(kScrollRoutine);
}

void TerminalPanel::StopAll() {
  StopCoroutine(kScrollRoutine);
  StopCoroutine(kTypeRoutine);
  StopCoroutine(kReplyRoutine);
  StopCoroutine(kActionRoutine);
}

// Adds an entry with the defaults: command "help", no reply, no delays. Growing the vector can
// move its entries, so a pointer from MatchedCommand must not be kept across this call.
void TerminalPanel::AddCommand() { commands.emplace_back(); }

const TerminalCommand* TerminalPanel::MatchedCommand() const {
  // Covers both -1, meaning no match, and an index that no longer fits because the list has become
  // shorter since the submission.
  if (matchIndex < 0 || matchIndex >= static_cast<int>(commands.size())) return nullptr;
  return &commands[static_cast<size_t>(matchIndex)];
}

void TerminalPanel::SubmitInput() {
  currentInput = input->text();
  matchIndex = -1;
  // What the last reply had still to type is dropped, so its characters cannot run into the line
  // echoed below.
  StopTyping(false);
  for (size_t i = 0; i < commands.size(); ++i) {
    // The whole line must match, including case and spaces. Of two entries with the same command
    // the first one answers.
    if (commands[i].command == currentInput) {
      matchIndex = static_cast<int>(i);
      break;
    }
  }
  Append(kLineBreak);
  AppendStamp();
  Append(currentInput);
  if (const TerminalCommand* match = MatchedCommand()) {
    const float actionDelay = match->actionDelay;
    // Reply finds its command through matchIndex, so the index has to be set before this start. An
    // empty reply prints no line at all, but the action below still comes.
    if (!match->reply.empty()) StartCoroutine(kReplyRoutine, match->replyDelay);
    // A delay of zero raises the action within this call, before the input is cleared; any other
    // value leaves it to the routine.
    if (actionDelay != 0.0f) {
      StartCoroutine(kActionRoutine, actionDelay);
    } else {
      const UnityEvent<> action = match->action;  // a listener may change the commands
      action.Invoke();
    }
  } else {
    Append(kLineBreak);
    AppendStamp();
    // An unmatched "foo" prints "Unknown command: foo" with the default text.
    Append(unmatchedText + ": " + currentInput);
  }
  input->set_text("");
  RebuildLayouts();
  StartCoroutine(kScrollRoutine);
  // Scrolls now, and the routine started above scrolls again after its short wait, when the layout
  // has had time to settle.
  ScrollToBottom();
}

void TerminalPanel::PrintLine(const std::string& text, bool typed, float secondsPerCharacter) {
  Append(kLineBreak);
  AppendStamp();
  // The typing in progress ends here; the rest of its text is dropped.
  StopTyping(false);
  // StartTyping would print the rest of an earlier text, but the call above has already marked
  // that text as finished, so nothing is left to print.
  if (typed) StartTyping(text, secondsPerCharacter);
  else Append(text);
  RebuildLayouts();
  StartCoroutine(kScrollRoutine);
}

void TerminalPanel::StopTyping(bool printRest) {
  StopCoroutine(kTypeRoutine);
  // With "Ready" pending and two characters typed, this appends "ady".
  if (printRest && typed_ < pendingText.size()) Append(pendingText.substr(typed_));
  // Marks the text as fully handled, so a second StopTyping appends nothing.
  typed_ = pendingText.size();
}

void TerminalPanel::StartTyping(const std::string& text, float secondsPerCharacter) {
  // Has to come before pendingText is replaced, since the rest of the old text is cut from it.
  StopTyping(true);
  pendingText = text;
  typed_ = 0;
  StartCoroutine(kTypeRoutine, secondsPerCharacter);
}

IEnumerator TerminalPanel::TypeOut(float secondsPerCharacter) {
  while (typed_ < pendingText.size()) {
    // The position moves on before the wait, so a StopTyping during the pause neither repeats nor
    // loses a character.
    Append(std::string(1, pendingText[typed_++]));
    if (rebuildPerCharacter) Rebuild(outputRect);
    ScrollToBottom();
    co_yield WaitForSeconds(secondsPerCharacter);
  }
  // The parent is laid out once at the end rather than per character.
  Rebuild(outputParentRect);
}

IEnumerator TerminalPanel::ScrollDown() {
  co_yield WaitForSeconds(kScrollWait);
  Rebuild(outputRect);
  ScrollToBottom();
}

IEnumerator TerminalPanel::Reply(float delay) {
  // Taken now: a later submission must not change which command this routine answers.
  const TerminalCommand* match = MatchedCommand();
  // A copy, because the command list may change or move during the wait.
  const std::string reply = match ? match->reply : std::string();
  co_yield WaitForSeconds(delay);
  // Two replies typed at once would mix their characters: the earlier one is finished
  // before this reply's line starts.
  StopTyping(true);
  Append(kLineBreak);
  AppendStamp();
  if (typeReplies) StartTyping(reply, characterDelay);
  else Append(reply);
  RebuildLayouts();
  StartCoroutine(kScrollRoutine);
}

IEnumerator TerminalPanel::DelayedAction(float delay) {
  const TerminalCommand* match = MatchedCommand();
  // Copied before the wait for the same reason as the reply. Without a match the event is empty
  // and raising it does nothing.
  const UnityEvent<> action = match ? match->action : UnityEvent<>();
  co_yield WaitForSeconds(delay);
  // Only this routine ends: other commands' pending actions still come.
  action.Invoke();
}

void TerminalTriggerRelay::Declare(Declaration<TerminalTriggerRelay>& d) {
  d.Field("terminal", &TerminalTriggerRelay::terminal)
      .Field("text", &TerminalTriggerRelay::text)
      .Field("typed", &TerminalTriggerRelay::typed)
      .Field("characterDelay", &TerminalTriggerRelay::characterDelay)
      .Field("onTrigger", &TerminalTriggerRelay::onTrigger)
      .Method("Trigger", &TerminalTriggerRelay::Trigger);
}

ENGINE_REGISTER(TerminalTriggerRelay)

void TerminalTriggerRelay::Trigger() {
  // Listeners run before the line is printed, so whatever they print into the terminal stands
  // above it.
  onTrigger.Invoke();
  terminal->PrintLine(text, typed, characterDelay);
}

}  // namespace game

#pragma once
// The in-game computer's command console: a typed line is echoed into the output and
// matched against the configured commands; a match prints its reply after its delay (at
// once or typed out) and raises its action, at once or after a delay of its own; other
// lines print an error. Output lines may start with a coloured stamp of the in-game clock.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/math/color.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "game/desktop/shell/system_clock.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class TerminalPanel : public engine::MonoBehaviour {
  ENGINE_OBJECT(TerminalPanel, engine::MonoBehaviour)

 public:
  struct TerminalCommand {
    static constexpr const char* kDefaultCommand = "help";

    std::string command = kDefaultCommand;
    std::string reply;
    float replyDelay = 0.0f;
    float actionDelay = 0.0f;
    engine::UnityEvent<> action;

    static void Declare(engine::Declaration<TerminalCommand>& d);
  };

  static constexpr const char* kDefaultUnmatched = "Unknown command";
  static constexpr const char* kDefaultHeader = "Terminal ready.";
  static constexpr const char* kLineBreak = "\n";
  static constexpr const char* kScrollRoutine = "ScrollDown";
  static constexpr const char* kTypeRoutine = "TypeOut";
  static constexpr const char* kReplyRoutine = "Reply";
  static constexpr const char* kActionRoutine = "DelayedAction";
  static constexpr float kScrollWait = 0.02f;

  std::vector<TerminalCommand> commands;
  std::string unmatchedText = kDefaultUnmatched;
  std::string headerText = kDefaultHeader;
  engine::Color textColor = engine::Color::white();
  bool typeReplies = false;
  bool rebuildPerCharacter = true;
  float characterDelay = 0.03f;
  engine::Ref<engine::InputField> input;
  engine::Ref<engine::Text> output;
  engine::Ref<engine::Scrollbar> scrollbar;
  bool showClock = true;
  engine::Ref<SystemClock> clock;
  engine::Color clockColor{0.0f, 255.0f, 0.0f, 1.0f};
  std::string currentInput;
  int matchIndex = -1;
  std::string pendingText;
  engine::Ref<engine::RectTransform> outputRect;
  engine::Ref<engine::RectTransform> outputParentRect;

  void Start() override;
  void Update() override;

  void ResetConsole();
  void ClearScreen();
  void ApplyColor();
  void StopAll();
  void AddCommand();
  void SubmitInput();
  void PrintLine(const std::string& text, bool typed, float secondsPerCharacter);

  engine::IEnumerator ScrollDown();
  engine::IEnumerator TypeOut(float secondsPerCharacter);
  engine::IEnumerator Reply(float delay);
  engine::IEnumerator DelayedAction(float delay);

  // The stamp the output gets before a line; empty without clock or with showClock off.
  std::string ClockStamp() const;

  static void Declare(engine::Declaration<TerminalPanel>& d);

 private:
  void Append(const std::string& text);
  void AppendStamp() { Append(ClockStamp()); }
  void RebuildLayouts();
  void Rebuild(const engine::Ref<engine::RectTransform>& rect);
  void ScrollToBottom();
  // Ends the typing in progress, printing what it had left or dropping it.
  void StopTyping(bool printRest);
  // Types `text` out, after printing at once what an earlier typing had left.
  void StartTyping(const std::string& text, float secondsPerCharacter);
  // The command a routine starting now works for: the latest submission's match.
  const TerminalCommand* MatchedCommand() const;

  size_t typed_ = 0;  // characters of pendingText already in the output
};

using TerminalCommand = TerminalPanel::TerminalCommand;

// Prints a fixed text into a terminal when a scene event triggers it.
class TerminalTriggerRelay : public engine::MonoBehaviour {
  ENGINE_OBJECT(TerminalTriggerRelay, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultText = "Signal received.";

  engine::Ref<TerminalPanel> terminal;
  std::string text = kDefaultText;
  bool typed = false;
  float characterDelay = 0.1f;
  engine::UnityEvent<> onTrigger;

  void Trigger();

  static void Declare(engine::Declaration<TerminalTriggerRelay>& d);
};

}  // namespace game

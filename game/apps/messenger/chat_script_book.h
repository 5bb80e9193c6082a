#pragma once
// What the messenger knows about one conversation in advance: the history shown at
// start, the replies a contact gives to expected texts, and the reply choices. Authored
// as data assets (data/assets/Chat/); the game never writes them, except the `enabled`
// flag of reply steps, which scene events switch while the game runs.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/data/declare.h"
#include "engine/data/scriptable_object.h"
#include "engine/ui/sprite.h"

namespace game {

enum class ChatMessageKind { Text = 0, Notice = 1, Voice = 2, Picture = 3, ExtraNotice = 4 };

enum class ChatSpeaker { Player = 0, Contact = 1, Nobody = 2 };

struct ChatHistoryMessage {
  static constexpr const char* kDefaultText = "Message";
  static constexpr const char* kDefaultTime = "12:00";

  ChatMessageKind kind = ChatMessageKind::Text;
  ChatSpeaker side = ChatSpeaker::Player;
  // A picture's title; a notice's text.
  std::string text = kDefaultText;
  // Shown as authored, never computed.
  std::string time = kDefaultTime;
  engine::Ref<engine::AudioClip> clip;
  engine::Ref<engine::Sprite> image;

  static void Declare(engine::Declaration<ChatHistoryMessage>& d);
};

struct ScriptedReplyStep {
  static constexpr const char* kDefaultName = "Step";
  static constexpr const char* kDefaultExpected = "Hello";
  static constexpr const char* kDefaultReply = "Hi";

  std::string stepName = kDefaultName;
  // Matched exactly (case-sensitive) against the sent text without its line breaks.
  std::string expectedText = kDefaultExpected;
  std::string replyText = kDefaultReply;
  float typingDelay = 1.0f;
  float typingDuration = 1.5f;
  // A disabled step that matches still wins the match, so nothing answers.
  bool enabled = true;

  static void Declare(engine::Declaration<ScriptedReplyStep>& d);
};

struct ReplyOption {
  static constexpr const char* kDefaultLabel = "Option";
  static constexpr const char* kDefaultPlayerText = "Okay";
  static constexpr const char* kDefaultReply = "Alright";

  // Names the button; the first hook registered under it fires on a click.
  std::string hookName;
  std::string label = kDefaultLabel;
  std::string playerText = kDefaultPlayerText;
  // Empty: the dialogue ends at this option.
  std::string replyText = kDefaultReply;
  float typingDelay = 1.0f;
  float typingDuration = 1.5f;
  std::string nextTrigger;

  static void Declare(engine::Declaration<ReplyOption>& d);
};

struct ReplyChoiceStep {
  static constexpr const char* kDefaultTrigger = "Choice";
  static constexpr const char* kDefaultMessage = "What do you say?";

  std::string trigger = kDefaultTrigger;
  ChatSpeaker speaker = ChatSpeaker::Player;
  // Empty: the options appear at once and nothing is posted.
  std::string message = kDefaultMessage;
  float typingDelay = 1.0f;
  float typingDuration = 1.5f;
  std::vector<ReplyOption> options;

  static void Declare(engine::Declaration<ReplyChoiceStep>& d);
};

class ChatScriptBook : public engine::ScriptableObject {
  ENGINE_OBJECT(ChatScriptBook, engine::ScriptableObject)

 public:
  bool extraFlag = false;
  bool scriptedReplies = false;
  bool replyChoices = false;
  // Needs at least one message: the last one is the contact entry's preview.
  std::vector<ChatHistoryMessage> history;
  std::vector<ScriptedReplyStep> replySteps;
  std::vector<ReplyChoiceStep> choiceSteps;

  // The first step expecting `text` (enabled or not), or -1.
  int FindReplyStep(const std::string& text) const;
  // The first choice step triggered by `text`, or -1.
  int FindChoiceStep(const std::string& text) const;

  static void Declare(engine::Declaration<ChatScriptBook>& d);
};

}  // namespace game

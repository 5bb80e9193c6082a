#pragma once
// The messenger of the in-game computer: a contact list, one conversation panel per
// contact filled from its chat script book, one shared input that sends with Enter or a
// send button, bubbles stamped with the computer clock's time, unread markers and
// desktop notifications for messages that arrive off screen, and the chat log.
//
// Scripted replies and reply choices (messenger_screen_replies.cpp) post through the same
// operations. Every reply flow keeps its own matched step and typing bubble, so flows of
// different contacts, or of one contact sent twice, never read each other's state.
//
// Start builds everything, replays the chat log and disables the component; the scene
// enables it (usually when the messenger's window opens). While disabled no sound plays
// and Enter is not read. It belongs on an object that is active at load and stays so
// (beside the window, not inside it): Start has to run before the window first opens.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/apps/messenger/messenger_contact.h"

namespace game {

class ChatHistoryFile;
class ChatScriptBook;
class NotificationSender;
class SystemClock;
struct ReplyOption;

// A named scene action a ChatEventHook registered; fired when an option of that name is
// clicked.
struct ChatHookEntry {
  std::string name;
  engine::UnityEvent<> onFire;

  static void Declare(engine::Declaration<ChatHookEntry>& d);
};

class MessengerScreen : public engine::MonoBehaviour {
  ENGINE_OBJECT(MessengerScreen, engine::MonoBehaviour)

 public:
  // Child names inside the prefabs.
  static constexpr const char* kContentChild = "Content";
  static constexpr const char* kPictureChild = "Picture";
  static constexpr const char* kTitleChild = "Title";
  static constexpr const char* kNameLabelChild = "Name";
  static constexpr const char* kPreviewChild = "Preview";
  static constexpr const char* kTimeChild = "Time";
  static constexpr const char* kMessageTextChild = "Message";
  static constexpr const char* kTextTimeChild = "Time";
  static constexpr const char* kMediaTimeChild = "Time";
  static constexpr const char* kNoticeTextChild = "NoticeText";
  // Appended to a contact's name under the contact list: the entry's two indicators.
  static constexpr const char* kFirstIndicatorPath = "/Status/Online";
  static constexpr const char* kSecondIndicatorPath = "/Status/Offline";
  // Appended to a contact's name under the conversations: the panel's content child.
  static constexpr const char* kContentPath = "/Content";
  // Animator states.
  static constexpr const char* kConversationOpenState = "ConversationOpen";
  static constexpr const char* kConversationCloseState = "ConversationClose";
  static constexpr const char* kChoicesShownState = "ChoicesShown";
  static constexpr const char* kChoicesHiddenState = "ChoicesHidden";
  static constexpr const char* kCloseConversationLater = "CloseConversationLater";
  // The header line: its own text + prefix + first name + suffix.
  static constexpr const char* kHeaderPrefix = " ";
  static constexpr const char* kHeaderSuffix = ".";
  // Removed from a sent text before it is matched against scripts.
  static constexpr const char* kLineBreak = "\n";
  static constexpr const char* kTimeSeparator = ":";
  static constexpr const char* kPaddedTimeSeparator = ":0";
  static constexpr const char* kDefaultVoiceNotice = "Sent you a voice message";
  static constexpr const char* kDefaultPictureNoticePrefix = "Sent you a picture: ";
  static constexpr const char* kNewContactName = "NewContact";
  static constexpr const char* kHookMissingScreen = "ChatEventHook has no messenger screen to register with";
  static constexpr float kCloseDelay = 0.5f;

  engine::Ref<engine::Transform> contactListParent;
  engine::Ref<engine::Transform> conversationsParent;
  engine::Ref<engine::GameObject> conversationPrefab;
  engine::Ref<engine::GameObject> contactEntryPrefab;
  engine::Ref<engine::GameObject> outgoingTextPrefab;
  engine::Ref<engine::GameObject> incomingTextPrefab;
  engine::Ref<engine::GameObject> outgoingVoicePrefab;
  engine::Ref<engine::GameObject> incomingVoicePrefab;
  engine::Ref<engine::GameObject> outgoingPicturePrefab;
  engine::Ref<engine::GameObject> incomingPicturePrefab;
  engine::Ref<engine::GameObject> typingPrefab;
  engine::Ref<engine::GameObject> noticePrefab;
  engine::Ref<engine::GameObject> headerPrefab;
  engine::Ref<engine::InputField> input;
  engine::Ref<SystemClock> clock;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Animator> choicesAnimator;
  engine::Ref<engine::Transform> choicesParent;
  engine::Ref<engine::GameObject> optionButtonPrefab;
  engine::Ref<NotificationSender> notifier;
  engine::Ref<ChatHistoryFile> chatLog;
  engine::Ref<engine::GameObject> openConversation;
  std::vector<MessengerContact> contacts;
  std::vector<engine::Ref<engine::GameObject>> conversationPanels;
  std::vector<ChatHookEntry> hooks;
  engine::Ref<engine::AudioClip> sendSound;
  engine::Ref<engine::AudioClip> receiveSound;
  bool choicesEnabled = true;
  bool notificationsEnabled = true;
  bool moveEntryToTop = true;
  bool logEnabled = false;
  std::string voiceNoticeText = kDefaultVoiceNotice;
  std::string pictureNoticePrefix = kDefaultPictureNoticePrefix;
  int currentContactIndex = 0;
  std::string openTitle;
  std::string timeText;
  int choiceStepIndex = 0;
  int chosenOptionIndex = 0;
  int choiceContactIndex = 0;
  bool refreshTimeBeforeChoice = true;
  bool choicesPending = false;
  engine::Ref<engine::GameObject> closingConversation;
  engine::Ref<engine::Button> firstContactButton;
  engine::UnityEvent<> onMessageSent;
  // The typing indicator shown last; each flow removes its own.
  engine::Ref<engine::GameObject> typingBubble;
  bool enterSends = false;
  bool muteNextSend = false;
  int replyStepIndex = 0;
  std::string replyInput;
  std::string choiceInput;
  std::string savedInput;

  void Start() override;
  void OnEnable() override;
  void Update() override;

  void BuildContacts();
  // The click listener of every entry.
  void OpenConversation(const engine::Ref<engine::Button>& button, const engine::Ref<engine::GameObject>& entry,
                        const engine::Ref<engine::Text>& nameLabel);
  void OpenFirstConversation();
  // Posts the input's text into `conversation` (empty: the open one). False when nothing
  // was posted: an empty input, or no conversation to post into (the input then keeps
  // its text).
  bool SendMessage(const engine::Ref<engine::Transform>& conversation, bool outgoing);
  void SendFromButton();
  void SendText(const engine::Ref<engine::Transform>& conversation, int contactIndex, const std::string& text);
  void PostContactReply(const engine::Ref<engine::Transform>& conversation, int contactIndex,
                        const std::string& text);
  void PostIncomingText(const engine::Ref<engine::Transform>& conversation, int contactIndex,
                        const std::string& text, const std::string& time);
  void PostOutgoingText(const engine::Ref<engine::Transform>& conversation, int contactIndex,
                        const std::string& text, const std::string& time);
  void PostIncomingVoice(const engine::Ref<engine::Transform>& conversation, int contactIndex,
                         const engine::Ref<engine::AudioClip>& clip, const std::string& time);
  void PostOutgoingVoice(const engine::Ref<engine::Transform>& conversation, int contactIndex,
                         const engine::Ref<engine::AudioClip>& clip, const std::string& time);
  void PostIncomingPicture(const engine::Ref<engine::Transform>& conversation, int contactIndex,
                           const engine::Ref<engine::Sprite>& sprite, const std::string& title,
                           const std::string& caption, const std::string& time);
  void PostOutgoingPicture(const engine::Ref<engine::Transform>& conversation, int contactIndex,
                           const engine::Ref<engine::Sprite>& sprite, const std::string& title,
                           const std::string& caption, const std::string& time);
  void PostNotice(const engine::Ref<engine::Transform>& container, int contactIndex, const std::string& text);
  void PostFromSender(const engine::Ref<engine::Transform>& container, const std::string& text,
                      const std::string& senderTitle);
  // Rebuilds one logged text bubble (the chat log calls it at start).
  void ReplayMessage(const std::string& contactName, const std::string& text, const std::string& time,
                     bool outgoing);
  void UpdateContactEntry(const std::string& contactName, const std::string& preview, bool markUnread);
  void UpdateTimeText();
  void SetContactStatus(int status, const std::string& contactName);
  void ShowContact(std::string contactName);
  void SetInputEnabled(bool value);
  void AddContact();
  engine::IEnumerator CloseConversationLater();

  // Scripted replies and reply choices.
  // Matches replyInput against the contact's steps (the first one expecting it, if it
  // is enabled); with check set (after a send) starts that step's reply flow, with check
  // clear posts its reply at once. No match of this contact's does nothing.
  void RunReplyStep(int contactIndex, bool check);
  void ShowChoices(const std::string& contactName, const std::string& trigger);
  void EnableReplyStep(std::string stepName);
  void DisableReplyStep(std::string stepName);
  // The second half of an option flow, after the button's own wait: removes the flow's
  // indicator after the option's typing time, posts the answer, shows the next step.
  engine::IEnumerator OptionAnswerWait(int contactIndex, int stepIndex, int optionIndex,
                                       engine::Ref<engine::GameObject> bubble);
  // A typing indicator in the contact's conversation (null when it has no content
  // child); typingBubble follows the last one shown.
  engine::Ref<engine::GameObject> ShowTypingBubble(int contactIndex);
  static void RemoveTypingBubble(engine::Ref<engine::GameObject>& bubble);
  // The option at (contact, step, option), or null when any index is out of range.
  const ReplyOption* OptionAt(int contactIndex, int stepIndex, int optionIndex) const;

  // The contact's book, or null for a bad index or a contact without one.
  ChatScriptBook* BookOf(int contactIndex) const;
  // The first contact named `contactName`, or -1.
  int ContactIndexOf(const std::string& contactName) const;
  // The contact's panel under conversationsParent, or null.
  engine::Ref<engine::Transform> PanelOf(int contactIndex) const;
  // The content child of a panel, or null.
  static engine::Ref<engine::Transform> ContentOf(const engine::Ref<engine::Transform>& panel);

  static void Declare(engine::Declaration<MessengerScreen>& d);

 private:
  struct ReplyFlow {
    int contact = 0;
    int step = 0;
    std::string input;
  };
  // What a running flow has left in the scene. A flow cut short (routines stop when the
  // object is deactivated) would otherwise leave its indicator for good and, for a reply
  // step, Enter blocked for good; OnEnable clears up after such flows.
  struct FlowTrace {
    std::weak_ptr<int> life;
    engine::Ref<engine::GameObject> bubble;
    bool blocksEnter = false;
  };
  // The returned token lives in the flow's routine; the trace outlives it.
  std::shared_ptr<int> BeginFlow(std::shared_ptr<FlowTrace>& trace, bool blocksEnter);
  void SweepFlows();
  std::vector<std::shared_ptr<FlowTrace>> flows_;

  bool InputSelected() const;
  engine::Ref<engine::Transform> ResolveConversation(const engine::Ref<engine::Transform>& conversation,
                                                     int contactIndex) const;
  engine::Ref<engine::GameObject> AddBubble(const engine::Ref<engine::GameObject>& prefab,
                                            const engine::Ref<engine::Transform>& parent) const;
  void FillTextBubble(const engine::Ref<engine::GameObject>& bubble, const std::string& text,
                      const std::string& time) const;
  void FillVoiceBubble(const engine::Ref<engine::GameObject>& bubble, const engine::Ref<engine::AudioClip>& clip,
                       const std::string& time);
  void FillPictureBubble(const engine::Ref<engine::GameObject>& bubble, const engine::Ref<engine::Sprite>& sprite,
                         const std::string& title, const std::string& caption, const std::string& time) const;
  // Whether an arrival in `conversation` goes to a notification rather than a sound.
  bool ArrivesOffScreen(const engine::Ref<engine::Transform>& conversation) const;
  void Notify(const std::string& title, const std::string& body);
  void SignalArrival(const engine::Ref<engine::Transform>& conversation, const std::string& body);
  void PlaySendSound();
  void PlayReceiveSound();
  // One line per text bubble posted, so a run shows the conversation.
  void Announce(const std::string& conversation, bool sent, const std::string& text, const std::string& time) const;
  void Log(const std::string& conversation, bool sent, const std::string& text, const std::string& time);
  void PostReplyStep(const ReplyFlow& flow);
  engine::IEnumerator ReplyFlowWait(ReplyFlow flow);
  engine::IEnumerator ChoiceFlowWait(int contactIndex, int stepIndex, bool contactSays);
  static void RebuildLayout(const engine::Ref<engine::GameObject>& bubble);
};

}  // namespace game

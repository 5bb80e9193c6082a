/*
 * Builds a small messenger scene in code, with templates, contacts, an input field and the chat
 * log component, and drives it as a player would. The MessengerRig constructor wires the scene
 * from ContactSpec values, and Start() then runs the first frame. After that Open() picks a
 * conversation, Send() types into it, and Bubbles(), EntryOrder() and Preview() read the outcome
 * back from the scene tree. UseDataFolder() has to run before Start(), since it decides where the
 * log file lies. The file is what one rig hands to the next; the scene goes away with its rig.
 */
#pragma once
// A messenger built in code with a chat log next to it, for the chat log's replay tests
// and its benchmark (no googletest in here). Each rig is one start of the game: build it,
// Start() it, and build another over the same folder to restart.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/scriptable_object.h"
#include "engine/io/application.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/apps/messenger/chat_contact_entry.h"
#include "game/apps/messenger/chat_history_file.h"
#include "game/apps/messenger/chat_script_book.h"
#include "game/apps/messenger/messenger_screen.h"

namespace chatlogtest {

using namespace engine;
using namespace game;

struct ContactSpec {
  std::string name;
  // History texts, alternating player and contact, the player first.
  std::vector<std::string> history;
  // Left empty, the contact gets no scripted replies: the rig switches them on only when there is
  // at least one step.
  std::vector<ScriptedReplyStep> replySteps{};
};

// One message as the scene shows it, read from the labels and not from the log. Equality covers
// direction, text and time, so a wrong time fails a comparison too.
struct Bubble {
  bool outgoing;
  std::string text;
  std::string time;
  bool operator==(const Bubble&) const = default;
};

// Points the data path at "<folder>/Game_Data", so the log lands in "<folder>/ChatLogs".
inline void UseDataFolder(const std::string& folder) {
  // The product name and the data folder belong together: the log's root drops a last folder
  // called "<productName>_Data". With "Game" and "Game_Data" that leaves "<folder>/"; change one
  // alone and the log lands elsewhere than LogPathIn() says.
  ApplicationConfig c;
  c.persistentDataPath = folder + "/persistent";
  c.dataPath = folder + "/Game_Data";
  c.productName = "Game";
  Application::Configure(c);
}

inline std::string LogPathIn(const std::string& folder) { return folder + "/ChatLogs/chat_history.txt"; }

class MessengerRig {
 public:
  static constexpr const char* kOutgoing = "OutgoingText";
  static constexpr const char* kIncoming = "IncomingText";

  // Only builds and wires. The file is touched in Start(), so a test can still write a log, or
  // change the parts, after constructing the rig.
  explicit MessengerRig(const std::vector<ContactSpec>& specs, bool logEnabled = true)
      : world_(std::make_unique<World>(WorldOptions{0.1, 0})) {
    Ref<GameObject> canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->transform().get();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    // Templates live under an inactive holder: they get no callbacks, their copies do.
    Ref<GameObject> templates = Rect("Templates", canvas)->gameObject();
    templates->SetActive(false);
    Transform* t = templates->transform().get();
    Ref<GameObject> conversation = Rect("Conversation", t)->gameObject();
    // Bubbles() looks for this child under the contact's conversation, so the template has to
    // carry it.
    Rect(MessengerScreen::kContentChild, conversation->transform().get());
    Ref<GameObject> entry = Rect("Entry", t)->gameObject();
    entry->AddComponent<Image>();
    entry->AddComponent<Button>();
    Ref<ChatContactEntry> entryPart = entry->AddComponent<ChatContactEntry>();
    // Unlike the preview and time labels below, this one is not assigned to the entry part; it is
    // there under its agreed child name.
    Label(MessengerScreen::kNameLabelChild, entry);
    entryPart->previewLabel = Label(MessengerScreen::kPreviewChild, entry);
    entryPart->timeLabel = Label(MessengerScreen::kTimeChild, entry);
    Ref<GameObject> unread = Rect("Unread", entry->transform().get())->gameObject();
    unread->SetActive(false);
    entryPart->unreadMarker = unread;

    Ref<GameObject> root = Rect("Messenger", canvas)->gameObject();
    screen = root->AddComponent<MessengerScreen>();
    log = root->AddComponent<ChatHistoryFile>();
    // The two parts point at each other: the messenger hands its messages to the log, and the log
    // replays its records into the messenger.
    log->messenger = screen;
    screen->chatLog = log;
    screen->logEnabled = logEnabled;
    screen->notificationsEnabled = false;
    screen->conversationPrefab = conversation;
    screen->contactEntryPrefab = entry;
    // The template names matter: Bubbles() tells the direction of a copy by the start of its name.
    screen->outgoingTextPrefab = TextBubble(kOutgoing, t);
    screen->incomingTextPrefab = TextBubble(kIncoming, t);
    screen->typingPrefab = Rect("Typing", t)->gameObject();
    screen->noticePrefab = Rect("Notice", t)->gameObject();
    Label(MessengerScreen::kNoticeTextChild, screen->noticePrefab);
    screen->contactListParent = Rect("Contacts", root->transform().get());
    screen->conversationsParent = Rect("Conversations", root->transform().get());

    Ref<GameObject> inputObject = Rect("Input", root->transform().get())->gameObject();
    input = inputObject->AddComponent<InputField>();
    input->set_textComponent(Label("Text", inputObject));
    screen->input = input;

    for (const ContactSpec& spec : specs) {
      MessengerContact c;
      c.name = spec.name;
      c.firstName = spec.name;
      c.lastName = "Doe";
      // A book of its own for each contact, because the history and reply steps are written into
      // it below.
      c.book = ScriptableObject::CreateInstance<ChatScriptBook>();
      for (size_t i = 0; i < spec.history.size(); ++i) {
        ChatHistoryMessage m;
        m.side = i % 2 ? ChatSpeaker::Contact : ChatSpeaker::Player;
        m.text = spec.history[i];
        // Gives "8:00", "8:01" and so on, which the tests expect for history bubbles. It reads as
        // a time for up to ten texts; an eleventh would get "8:010".
        m.time = "8:0" + std::to_string(i);
        c.book->history.push_back(m);
      }
      c.book->replySteps = spec.replySteps;
      c.book->scriptedReplies = !spec.replySteps.empty();
      screen->contacts.push_back(c);
    }
  }

  // Members are destroyed in reverse order, so world_, declared last, would go before the three
  // references. They are released by hand first, and nothing here still refers to the scene when
  // the world goes down.
  ~MessengerRig() {
    screen = nullptr;
    log = nullptr;
    input = nullptr;
    world_.reset();
  }

  World& world() { return *world_; }

  // The frame in which the messenger starts, builds its contacts and replays the log;
  // the scene then enables it, as opening its window would.
  void Start() {
    world_->Step();
    screen->set_enabled(true);
  }

  // Clicks the contact's entry in the list, which is found by the contact's name. Needs Start()
  // first, as the entries do not exist before it, and a name from the specs.
  void Open(const std::string& contact) {
    Ref<Transform> entry = screen->contactListParent->Find(contact);
    entry->GetComponent<Button>()->onClick().Invoke();
  }

  // Goes to the conversation that is open, so call Open() first.
  void Send(const std::string& text, const std::string& time) {
    screen->timeText = time;  // no clock here: the send keeps the time text it finds
    input->set_text(text);
    screen->SendMessage(nullptr, true);
  }

  // Walks the conversation's content from top to bottom and skips children that are not text
  // bubbles, such as notices. An unknown contact gives an empty list.
  std::vector<Bubble> Bubbles(const std::string& contact) const {
    std::vector<Bubble> out;
    Ref<Transform> content = screen->conversationsParent->Find(contact + MessengerScreen::kContentPath);
    for (int i = 0; content && i < content->childCount(); ++i) {
      Ref<Transform> b = content->GetChild(i);
      const bool outgoing = b->name().starts_with(kOutgoing);
      if (!outgoing && !b->name().starts_with(kIncoming)) continue;
      out.push_back({outgoing, TextOf(b, MessengerScreen::kMessageTextChild), TextOf(b, MessengerScreen::kTextTimeChild)});
    }
    return out;
  }

  // Child order is the order on screen, top entry first.
  std::vector<std::string> EntryOrder() const {
    std::vector<std::string> out;
    for (int i = 0; i < screen->contactListParent->childCount(); ++i)
      out.push_back(screen->contactListParent->GetChild(i)->name());
    return out;
  }

  std::string Preview(const std::string& contact) const {
    return TextOf(screen->contactListParent->Find(contact), MessengerScreen::kPreviewChild);
  }

  Ref<MessengerScreen> screen;
  Ref<ChatHistoryFile> log;
  Ref<InputField> input;

 private:
  static Ref<RectTransform> Rect(const std::string& name, Transform* parent) {
    Ref<GameObject> go = GameObject::Create(name);
    Ref<RectTransform> rt = go->AddComponent<RectTransform>();
    rt->SetParent(Ref<Transform>(parent), false);
    rt->set_sizeDelta(Vector2(100.0f, 20.0f));
    return rt;
  }
  static Ref<Text> Label(const std::string& name, const Ref<GameObject>& parent) {
    return Rect(name, parent->transform().get())->gameObject()->AddComponent<Text>();
  }
  static Ref<GameObject> TextBubble(const std::string& name, Transform* parent) {
    Ref<GameObject> bubble = Rect(name, parent)->gameObject();
    Label(MessengerScreen::kMessageTextChild, bubble);
    Label(MessengerScreen::kTextTimeChild, bubble);
    return bubble;
  }
  static std::string TextOf(const Ref<Transform>& root, const char* child) {
    Ref<Transform> t = root ? root->Find(child) : nullptr;
    Ref<Text> text = t ? t->GetComponent<Text>() : nullptr;
    return text ? text->text() : std::string("<none>");
  }

  std::unique_ptr<World> world_;
};

}  // namespace chatlogtest

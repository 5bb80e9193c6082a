/*
 * Assembles a working messenger in code, drives it frame by frame and turns its object tree into
 * plain values that tests can compare. The constructor wires up every part, contacts are added
 * next, and Start comes after them because the screen builds itself from its contact list. Open,
 * TypeAndEnter and RunTo then advance the world, while Bubbles, Options, EntryOrder and
 * Notifications read the children under the screen's parents afresh on each call. Preferences, the
 * sound log and key state are shared by the whole process, so the rig clears them on the way in or
 * out.
 */
#pragma once
// The messenger as the game ships its parts: the bubble, entry, panel and option prefabs
// of data/prefabs, on a screen-space canvas with a clock, a notification area and an
// input, built in code so each test picks its contacts and books. Start() is the frame
// in which the messenger builds and disables itself; the rig then enables it, as opening
// its window does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/data/resources.h"
#include "engine/data/scriptable_object.h"
#include "engine/input/input_state.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/apps/messenger/chat_contact_entry.h"
#include "game/apps/messenger/chat_script_book.h"
#include "game/apps/messenger/messenger_screen.h"
#include "game/desktop/shell/animator_state_toggles.h"
#include "game/desktop/shell/notification_area.h"
#include "game/desktop/shell/notification_sender.h"
#include "game/desktop/shell/system_clock.h"

namespace messengertest {

using namespace engine;
using namespace game;
using uitest::MakeRect;

// A conversation's history: texts alternating contact and player, the contact first.
inline Ref<ChatScriptBook> Book(const std::vector<std::string>& texts) {
  Ref<ChatScriptBook> book = ScriptableObject::CreateInstance<ChatScriptBook>();
  for (size_t i = 0; i < texts.size(); ++i) {
    ChatHistoryMessage m;
    m.side = i % 2 == 0 ? ChatSpeaker::Contact : ChatSpeaker::Player;
    m.text = texts[i];
    // The index becomes the last digit of the minute: three texts get 8:10, 8:11 and 8:12. Beyond
    // ten texts the result is no longer a clock time, as index 10 gives "8:110".
    m.time = "8:1" + std::to_string(i);
    book->history.push_back(m);
  }
  return book;
}

// The expected text doubles as the step's name. Fields not set here, such as enabled, keep the
// defaults of ScriptedReplyStep.
inline ScriptedReplyStep Step(const std::string& expected, const std::string& reply, float delay = 1.0f,
                              float duration = 1.5f) {
  ScriptedReplyStep s;
  s.stepName = expected;
  s.expectedText = expected;
  s.replyText = reply;
  s.typingDelay = delay;
  s.typingDuration = duration;
  return s;
}

// A snapshot by value, so one taken earlier stays usable after the objects it describes have
// changed or gone.
struct Bubble {
  std::string kind;  // the prefab's name: "MessengerOutgoingText", "MessengerTyping"...
  std::string text;  // the message text, or the notice text
  std::string time;
  // All three fields take part, so an expected bubble must state its time too.
  bool operator==(const Bubble&) const = default;
};

// Lets a failed comparison print the bubble readably. It has to be in Bubble's own namespace for
// gtest to find it.
inline std::ostream& operator<<(std::ostream& os, const Bubble& b) {
  return os << "{" << b.kind << ", \"" << b.text << "\", \"" << b.time << "\"}";
}

// These must equal the prefab names, since Bubbles derives the kind from the name of the cloned
// object.
inline const char* kOut = "MessengerOutgoingText";
inline const char* kIn = "MessengerIncomingText";
inline const char* kTyping = "MessengerTyping";

class MessengerRig : public uitest::UiScene {
 public:
  MessengerRig() {
    // Has to come before the first Prefab or Load call below, which look names up under this root.
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    // Stored preferences and the play log outlive a world. Without clearing them, an earlier
    // test's chat log or sounds would show up in this one.
    PlayerPrefs::DeleteAll();
    AudioSource::ClearPlayLog();

    clock = GameObject::Create("SystemClock")->AddComponent<SystemClock>();
    clock->saveToPreferences = false;
    clock->checkEvents = false;
    // A speed of zero holds the clock at 9:05, so messages sent during a test carry that time
    // however long it runs.
    clock->speed = 0.0f;
    clock->twelveHourMode = false;
    clock->hour = 9;
    clock->minute = 5;

    Ref<RectTransform> popups = MakeRect("Notifications", root(), Vector2(700, -400), Vector2(340, 200));
    area = popups->gameObject()->AddComponent<NotificationArea>();
    area->popupParent = popups;
    area->popupPrefab = Prefab("MessengerNotificationPopup");
    notifier = GameObject::Create("Notifier")->AddComponent<NotificationSender>();
    notifier->area = area;
    notifier->playSound = false;

    Ref<RectTransform> window = MakeRect("Window", root(), Vector2(0, 0), Vector2(1100, 700));
    // Plays filters the sound log by this object name, so the two must change together.
    Ref<RectTransform> appRect = MakeRect("MessengerApp", root(), Vector2(0, 0), Vector2(10, 10));
    speaker = appRect->gameObject()->AddComponent<AudioSource>();
    speaker->set_playOnAwake(false);
    screen = appRect->gameObject()->AddComponent<MessengerScreen>();
    MessengerScreen& s = *screen;
    s.contactListParent = MakeRect("Contacts", window.get(), Vector2(-400, 0), Vector2(300, 660));
    s.conversationsParent = MakeRect("Conversations", window.get(), Vector2(150, 40), Vector2(780, 540));
    s.conversationPrefab = Prefab("MessengerConversation");
    s.contactEntryPrefab = Prefab("MessengerContactEntry");
    s.outgoingTextPrefab = Prefab("MessengerOutgoingText");
    s.incomingTextPrefab = Prefab("MessengerIncomingText");
    s.outgoingVoicePrefab = Prefab("MessengerOutgoingVoice");
    s.incomingVoicePrefab = Prefab("MessengerIncomingVoice");
    s.outgoingPicturePrefab = Prefab("MessengerOutgoingPicture");
    s.incomingPicturePrefab = Prefab("MessengerIncomingPicture");
    s.typingPrefab = Prefab("MessengerTyping");
    s.noticePrefab = Prefab("MessengerNotice");
    s.optionButtonPrefab = Prefab("MessengerOptionButton");
    s.clock = clock;
    s.audioSource = speaker;
    s.notifier = notifier;
    s.sendSound = Resources::Load<AudioClip>("Chat/SendSound");
    s.receiveSound = Resources::Load<AudioClip>("Chat/ReceiveSound");
    // TypeAndEnter relies on this to send with the Return key.
    s.enterSends = true;

    Ref<RectTransform> inputRect = MakeRect("Input", window.get(), Vector2(150, -320), Vector2(600, 40));
    inputRect->gameObject()->AddComponent<Image>();
    input = inputRect->gameObject()->AddComponent<InputField>();
    input->set_textComponent(
        MakeRect("Text", inputRect.get(), Vector2(0, 0), Vector2(600, 40))->gameObject()->AddComponent<Text>());
    s.input = input;

    Ref<RectTransform> choices = MakeRect("Choices", window.get(), Vector2(150, -260), Vector2(600, 60));
    // Two bare states of a quarter second each, named by the screen's own constants, which are
    // also what tests pass to ChoicesIn.
    Ref<AnimatorController> c = AnimatorController::Create();
    c->AddState(MessengerScreen::kChoicesHiddenState, 0.25f);
    c->AddState(MessengerScreen::kChoicesShownState, 0.25f);
    choicesAnimator = choices->gameObject()->AddComponent<Animator>();
    // Keeps the panel's current state when its object is switched off, instead of starting over
    // when it is enabled again.
    choicesAnimator->set_keepAnimatorStateOnDisable(true);
    choicesAnimator->set_runtimeAnimatorController(c);
    s.choicesAnimator = choicesAnimator;
    s.choicesParent = MakeRect("Options", choices.get(), Vector2(0, 0), Vector2(600, 60));
  }

  // Key state is static, so a key still held here would otherwise reach the next test.
  ~MessengerRig() { InputState::Reset(); }

  static Ref<GameObject> Prefab(const std::string& name) {
    Ref<GameObject> p = Resources::Load<GameObject>(name);
    // A missing prefab is reported by name but does not stop the test, and the null is passed on.
    EXPECT_TRUE(p) << "no prefab " << name;
    return p;
  }

  // The name is also the key by which Entry, Panel and Bubbles find the contact, so it must be
  // unique. The returned reference points into the screen's list; use it before adding another
  // contact, which may move the elements.
  MessengerContact& AddContact(const std::string& name, const Ref<ChatScriptBook>& book) {
    MessengerContact c;
    c.name = name;
    c.firstName = name;
    c.lastName = "Doe";
    c.book = book;
    screen->contacts.push_back(c);
    return screen->contacts.back();
  }

  // The order matters: the first frame ends with the screen disabled, so enabling it before the
  // step would be undone.
  void Start() {
    world.Step();
    screen->set_enabled(true);
  }

  void Open(const std::string& contact) {
    // Calls the button's click handler directly, with no pointer involved. The contact must
    // already have an entry, as the result of the lookup is not checked.
    Entry(contact)->GetComponent<Button>()->onClick().Invoke();
    world.Step();
  }

  // Selects the input, types the text in one frame and presses Enter in the next.
  void TypeAndEnter(const std::string& text) {
    input->Select();
    InputState::TypeText(text);
    world.Step();
    // Pressed one frame after the typing, so that the field already holds the text when Return is
    // seen.
    InputState::SetKey(KeyCode::Return, true);
    world.Step();
    // The release gets a frame of its own, so the next call is seen as a new key press and not as
    // a key still held.
    InputState::SetKey(KeyCode::Return, false);
    world.Step();
  }

  // Runs frames until `seconds` of game time have passed since the rig's world began.
  void RunTo(float seconds) {
    // The small tolerance absorbs rounding in the summed frame times: a clock at 1.99995 counts as
    // 2 and does not cost an extra frame. Targets are absolute, so RunTo(2) followed by RunTo(3)
    // runs one more second.
    world.RunUntil([seconds] { return Time::time() >= seconds - 1e-4f; }, 100000);
  }

  Ref<Transform> Entry(const std::string& contact) const { return screen->contactListParent->Find(contact); }
  Ref<Transform> Panel(const std::string& contact) const { return screen->conversationsParent->Find(contact); }

  static std::string TextOf(const Ref<Transform>& root, const char* child) {
    Ref<Transform> t = root ? root->Find(child) : nullptr;
    Ref<Text> text = t ? t->GetComponent<Text>() : nullptr;
    // The marker covers a missing root, child or Text component, and keeps those apart from a text
    // that is present but empty.
    return text ? text->text() : std::string("<none>");
  }

  // What the conversation holds, in order; objects on their way out are left out.
  std::vector<Bubble> Bubbles(const std::string& contact) const {
    std::vector<Bubble> out;
    // The path constant is appended without a separator, so it has to bring its own leading slash.
    Ref<Transform> content = screen->conversationsParent->Find(contact + MessengerScreen::kContentPath);
    // The content is tested first, so an unknown contact yields an empty list and not a crash.
    for (int i = 0; content && i < content->childCount(); ++i) {
      Ref<Transform> b = content->GetChild(i);
      if (b->gameObject()->destroyPending()) continue;
      std::string kind = b->name();
      // Clones carry a suffix: "MessengerTyping(Clone)" becomes "MessengerTyping", which then
      // equals kTyping.
      if (auto pos = kind.find("(Clone)"); pos != std::string::npos) kind = kind.substr(0, pos);
      std::string text = b->Find(MessengerScreen::kMessageTextChild) ? TextOf(b, MessengerScreen::kMessageTextChild)
                         : b->Find(MessengerScreen::kNoticeTextChild) ? TextOf(b, MessengerScreen::kNoticeTextChild)
                                                                       : std::string();
      std::string time = b->Find(MessengerScreen::kTextTimeChild) ? TextOf(b, MessengerScreen::kTextTimeChild) : "";
      out.push_back({kind, text, time});
    }
    return out;
  }
  size_t Count(const std::string& contact, const std::string& kind) const {
    size_t n = 0;
    for (auto& b : Bubbles(contact)) n += b.kind == kind;
    return n;
  }

  std::string Preview(const std::string& contact) const { return TextOf(Entry(contact), MessengerScreen::kPreviewChild); }
  bool Unread(const std::string& contact) const {
    // Looks at the marker's own switch, so the answer does not depend on whether the objects above
    // it are active.
    return Entry(contact)->GetComponent<ChatContactEntry>()->unreadMarker->activeSelf();
  }
  // Sibling order is the list order, so the first name is the entry at the top.
  std::vector<std::string> EntryOrder() const {
    std::vector<std::string> out;
    for (int i = 0; i < screen->contactListParent->childCount(); ++i)
      out.push_back(screen->contactListParent->GetChild(i)->name());
    return out;
  }

  // Sounds of the messenger's own source with this clip.
  int Plays(const Ref<AudioClip>& clip) const {
    int n = 0;
    // The log holds plays from other sources as well, hence the check on the source name. Clips
    // are matched by name, so two clips of the same name would be counted together.
    for (auto& r : AudioSource::playLog()) n += r.source == "MessengerApp" && r.clip == clip->name();
    return n;
  }
  int SendSounds() const { return Plays(screen->sendSound); }
  int ReceiveSounds() const { return Plays(screen->receiveSound); }

  // Titles of the notification popups shown, oldest first.
  std::vector<std::string> Notifications() const {
    // Unlike Bubbles and Options, this does not skip popups that are about to be destroyed.
    std::vector<std::string> out;
    for (int i = 0; i < area->popupParent->childCount(); ++i)
      out.push_back(TextOf(area->popupParent->GetChild(i), NotificationArea::kTitleChild));
    return out;
  }

  // The option buttons now under the choices panel, by label.
  std::vector<std::string> Options() const {
    std::vector<std::string> out;
    for (int i = 0; i < screen->choicesParent->childCount(); ++i) {
      Ref<Transform> b = screen->choicesParent->GetChild(i);
      // Buttons of an earlier choice stay children until their destruction is carried out, so they
      // are skipped to avoid mixing old and new options.
      if (!b->gameObject()->destroyPending()) out.push_back(TextOf(b, "Label"));
    }
    return out;
  }
  // Returns the first live button with this label. When there is none, the test is marked failed
  // but goes on with a null, which the caller must not click.
  Ref<Button> Option(const std::string& label) const {
    for (int i = 0; i < screen->choicesParent->childCount(); ++i) {
      Ref<Transform> b = screen->choicesParent->GetChild(i);
      if (!b->gameObject()->destroyPending() && TextOf(b, "Label") == label) return b->GetComponent<Button>();
    }
    ADD_FAILURE() << "no option " << label;
    return nullptr;
  }

  bool ChoicesIn(const char* state) const { return InAnimatorState(*choicesAnimator, state); }

  Ref<SystemClock> clock;
  Ref<NotificationArea> area;
  Ref<NotificationSender> notifier;
  Ref<AudioSource> speaker;
  Ref<MessengerScreen> screen;
  Ref<InputField> input;
  Ref<Animator> choicesAnimator;
};

}  // namespace messengertest

/*
 * Posts chat messages as prefab bubbles into one panel per contact and keeps contact entries,
 * sounds, notifications and the log in step with them. BuildContacts has to come first, because it
 * makes the panels and entries that later calls find by contact name; Start runs it and then
 * replays the log. A player's send takes its text from the input field and may set off scripted
 * replies and choices, and a contact's scripted reply borrows that same path. The other post
 * methods build their bubbles directly and bypass both the input field and the script. The open
 * conversation and the current contact index decide where a send goes and whether an arrival needs
 * a notification.
 */
#include "game/apps/messenger/messenger_screen.h"

#include <functional>
#include <utility>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/data/instantiate.h"
#include "engine/input/input.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/selectable.h"
#include "game/apps/messenger/chat_contact_entry.h"
#include "game/apps/messenger/chat_history_file.h"
#include "game/apps/messenger/chat_script_book.h"
#include "game/apps/messenger/clip_player_panel.h"
#include "game/apps/messenger/picture_viewer_button.h"
#include "game/desktop/shell/clock_widget.h"
#include "game/desktop/shell/notification_sender.h"
#include "game/desktop/shell/system_clock.h"

using namespace engine;

namespace game {

void MessengerContact::Declare(Declaration<MessengerContact>& d) {
  d.Field("name", &MessengerContact::name)
      .Field("firstName", &MessengerContact::firstName)
      .Field("lastName", &MessengerContact::lastName)
      .Field("picture", &MessengerContact::picture)
      .Field("book", &MessengerContact::book)
      .Field("status", &MessengerContact::status)
      .Field("showStatus", &MessengerContact::showStatus)
      .Field("visible", &MessengerContact::visible);
}

void ChatHookEntry::Declare(Declaration<ChatHookEntry>& d) {
  d.Field("name", &ChatHookEntry::name).Field("onFire", &ChatHookEntry::onFire);
}

// The quoted names are the keys data is bound by, so changing one cuts off the values stored under
// it. CloseConversationLater has to be declared as a routine, since OpenConversation starts and
// stops it by name.
void MessengerScreen::Declare(Declaration<MessengerScreen>& d) {
  d.Field("contactListParent", &MessengerScreen::contactListParent)
      .Field("conversationsParent", &MessengerScreen::conversationsParent)
      .Field("conversationPrefab", &MessengerScreen::conversationPrefab)
      .Field("contactEntryPrefab", &MessengerScreen::contactEntryPrefab)
      .Field("outgoingTextPrefab", &MessengerScreen::outgoingTextPrefab)
      .Field("incomingTextPrefab", &MessengerScreen::incomingTextPrefab)
      .Field("outgoingVoicePrefab", &MessengerScreen::outgoingVoicePrefab)
      .Field("incomingVoicePrefab", &MessengerScreen::incomingVoicePrefab)
      .Field("outgoingPicturePrefab", &MessengerScreen::outgoingPicturePrefab)
      .Field("incomingPicturePrefab", &MessengerScreen::incomingPicturePrefab)
      .Field("typingPrefab", &MessengerScreen::typingPrefab)
      .Field("noticePrefab", &MessengerScreen::noticePrefab)
      .Field("headerPrefab", &MessengerScreen::headerPrefab)
      .Field("input", &MessengerScreen::input)
      .Field("clock", &MessengerScreen::clock)
      .Field("audioSource", &MessengerScreen::audioSource)
      .Field("choicesAnimator", &MessengerScreen::choicesAnimator)
      .Field("choicesParent", &MessengerScreen::choicesParent)
      .Field("optionButtonPrefab", &MessengerScreen::optionButtonPrefab)
      .Field("notifier", &MessengerScreen::notifier)
      .Field("chatLog", &MessengerScreen::chatLog)
      .Field("openConversation", &MessengerScreen::openConversation)
      .Field("contacts", &MessengerScreen::contacts)
      .Field("conversationPanels", &MessengerScreen::conversationPanels)
      .Field("hooks", &MessengerScreen::hooks)
      .Field("sendSound", &MessengerScreen::sendSound)
      .Field("receiveSound", &MessengerScreen::receiveSound)
      .Field("choicesEnabled", &MessengerScreen::choicesEnabled)
      .Field("notificationsEnabled", &MessengerScreen::notificationsEnabled)
      .Field("moveEntryToTop", &MessengerScreen::moveEntryToTop)
      .Field("logEnabled", &MessengerScreen::logEnabled)
      .Field("voiceNoticeText", &MessengerScreen::voiceNoticeText)
      .Field("pictureNoticePrefix", &MessengerScreen::pictureNoticePrefix)
      .Field("currentContactIndex", &MessengerScreen::currentContactIndex)
      .Field("openTitle", &MessengerScreen::openTitle)
      .Field("timeText", &MessengerScreen::timeText)
      .Field("choiceStepIndex", &MessengerScreen::choiceStepIndex)
      .Field("chosenOptionIndex", &MessengerScreen::chosenOptionIndex)
      .Field("choiceContactIndex", &MessengerScreen::choiceContactIndex)
      .Field("refreshTimeBeforeChoice", &MessengerScreen::refreshTimeBeforeChoice)
      .Field("choicesPending", &MessengerScreen::choicesPending)
      .Field("closingConversation", &MessengerScreen::closingConversation)
      .Field("firstContactButton", &MessengerScreen::firstContactButton)
      .Field("onMessageSent", &MessengerScreen::onMessageSent)
      .Field("typingBubble", &MessengerScreen::typingBubble)
      .Field("enterSends", &MessengerScreen::enterSends)
      .Field("muteNextSend", &MessengerScreen::muteNextSend)
      .Field("replyStepIndex", &MessengerScreen::replyStepIndex)
      .Field("replyInput", &MessengerScreen::replyInput)
      .Field("choiceInput", &MessengerScreen::choiceInput)
      .Field("savedInput", &MessengerScreen::savedInput)
      .Method("BuildContacts", &MessengerScreen::BuildContacts)
      .Method("OpenFirstConversation", &MessengerScreen::OpenFirstConversation)
      .Method("SendFromButton", &MessengerScreen::SendFromButton)
      .Method("UpdateTimeText", &MessengerScreen::UpdateTimeText)
      .Method("ShowContact", &MessengerScreen::ShowContact)
      .Method("SetInputEnabled", &MessengerScreen::SetInputEnabled)
      .Method("AddContact", &MessengerScreen::AddContact)
      .Method("EnableReplyStep", &MessengerScreen::EnableReplyStep)
      .Method("DisableReplyStep", &MessengerScreen::DisableReplyStep)
      .Routine(kCloseConversationLater, &MessengerScreen::CloseConversationLater);
}

ENGINE_REGISTER(MessengerScreen)

namespace {

// For parts a prefab must have: a missing child or Text throws with the child's name in the
// message, so a broken prefab can be traced.
Ref<Text> TextAt(const Ref<Transform>& root, const char* child) {
  Ref<Transform> t = root->Find(child);
  if (!t) throw NullReferenceException(std::string("no child '") + child + "' under '" + root->name() + "'");
  Ref<Text> text = t->GetComponent<Text>();
  if (!text) throw NullReferenceException(std::string("child '") + child + "' has no Text");
  return text;
}

void SetTextAt(const Ref<GameObject>& root, const char* child, const std::string& value) {
  TextAt(root->transform(), child)->set_text(value);
}

// Optional parts of a panel or entry: only shown when the prefab has them.
void SetSpriteIfPresent(const Ref<Transform>& root, const char* child, const Ref<Sprite>& sprite) {
  if (Ref<Transform> t = root->Find(child))
    if (Ref<Image> image = t->GetComponent<Image>()) image->set_sprite(sprite);
}

// Both a null object and an object without an Animator are accepted, so prefabs without animations
// work too.
void PlayIfPresent(const Ref<GameObject>& go, const char* state) {
  if (!go) return;
  if (Ref<Animator> a = go->GetComponent<Animator>()) a->Play(state);
}

// Detached first, so a lookup by name in this frame never meets what is going away.
void DestroyChildren(const Ref<Transform>& parent) {
  // The loop walks a copy, because detaching a child changes the parent's own list while it is
  // being read.
  std::vector<Ref<Transform>> children(parent->children().begin(), parent->children().end());
  for (auto& c : children) {
    c->SetParent(nullptr, false);
    Object::Destroy(c->gameObject());
  }
}

// Drops each kLineBreak in one pass from left to right, so "Hel", a break and "lo" come out as
// "Hello" and can match an expected text exactly. The constant must not be empty, or `i` would
// never advance.
std::string WithoutLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::string br = MessengerScreen::kLineBreak;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, br.size(), br) == 0) {
      i += br.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

// ---- start-up ----------------------------------------------------------------------

void MessengerScreen::Start() {
  // Must come before the replay, which looks up the panels and entries built here.
  BuildContacts();
  if (chatLog) chatLog->LoadAndReplay();
  // Until something enables the screen again, Update does not run, and PlaySendSound and
  // PlayReceiveSound stay silent because they test enabled().
  set_enabled(false);
}

void MessengerScreen::OnEnable() {
  SweepFlows();
  // While the first contact is marked hidden, enabling the screen forgets the open conversation. A
  // send without a target then stops at the warning in SendMessage and keeps the typed text, until
  // a conversation is opened again.
  if (!contacts.empty() && !contacts[0].visible) {
    currentContactIndex = 0;
    openConversation = nullptr;
  }
  // Pending choices belong to one contact, so they are brought back only if that contact is the
  // current one.
  if (choicesPending && currentContactIndex == choiceContactIndex && choicesAnimator)
    choicesAnimator->Play(kChoicesShownState);
}

// Rebuilds everything from `contacts`: old panels and entries go first, then each contact gets one
// panel and one entry. Panels are pushed in contact order, so an index into conversationPanels is
// also an index into contacts.
void MessengerScreen::BuildContacts() {
  conversationPanels.clear();
  DestroyChildren(contactListParent);
  DestroyChildren(conversationsParent);
  for (size_t i = 0; i < contacts.size(); ++i) {
    const MessengerContact& c = contacts[i];
    Ref<GameObject> panel = Instantiate(conversationPrefab, conversationsParent);
    // Panel and entry both carry the contact's name, and lookups go by it. Names therefore have to
    // be unique: with a duplicate, the searches stop at the first match.
    panel->set_name(c.name);
    // Built while inactive: the bubbles wake when the conversation is first opened.
    panel->SetActive(false);
    conversationPanels.push_back(panel);
    Ref<Transform> content = ContentOf(panel->transform());
    if (!content) throw NullReferenceException("conversation prefab has no '" + std::string(kContentChild) + "' child");
    if (headerPrefab) {
      Ref<GameObject> header = Instantiate(headerPrefab, content);
      Ref<Text> t = header->GetComponentInChildren<Text>(true);
      // The prefab's own label text is kept and the contact's first name is appended to it.
      t->set_text(t->text() + kHeaderPrefix + c.firstName + kHeaderSuffix);
    }
    // Whatever its kind, the last history message supplies the entry's preview and time. A voice
    // message left at its defaults, for example, previews as "Message" at "12:00".
    const ChatHistoryMessage* last = nullptr;
    if (c.book) {
      for (const ChatHistoryMessage& m : c.book->history) {
        last = &m;
        // Nobody counts as not from the contact, so a text, voice or picture with that side gets
        // the outgoing look, as one from Player does.
        const bool fromContact = m.side == ChatSpeaker::Contact;
        switch (m.kind) {
          case ChatMessageKind::Text:
            FillTextBubble(Instantiate(fromContact ? incomingTextPrefab : outgoingTextPrefab, content), m.text,
                           m.time);
            break;
          case ChatMessageKind::Voice: {
            // Without an incoming prefab the outgoing one stands in. With neither, no bubble is
            // made, yet the message still counts as the last one for the preview.
            Ref<GameObject> prefab = fromContact && incomingVoicePrefab ? incomingVoicePrefab : outgoingVoicePrefab;
            if (prefab) FillVoiceBubble(Instantiate(prefab, content), m.clip, m.time);
            break;
          }
          case ChatMessageKind::Picture: {
            Ref<GameObject> prefab =
                fromContact && incomingPicturePrefab ? incomingPicturePrefab : outgoingPicturePrefab;
            if (prefab) FillPictureBubble(Instantiate(prefab, content), m.image, m.text, c.DisplayName(), m.time);
            break;
          }
          // Notice and ExtraNotice both end here; their authored time is not shown in the
          // conversation.
          default:
            SetTextAt(Instantiate(noticePrefab, content), kNoticeTextChild, m.text);
            break;
        }
      }
    }

    Ref<GameObject> entry = Instantiate(contactEntryPrefab, contactListParent);
    // Has to precede the SetContactStatus calls below, which find the entry's indicators through
    // this name.
    entry->set_name(c.name);
    Ref<Transform> et = entry->transform();
    SetSpriteIfPresent(et, kPictureChild, c.picture);
    Ref<Text> nameLabel = TextAt(et, kNameLabelChild);
    nameLabel->set_text(c.DisplayName());
    // A contact without history shows an empty preview.
    TextAt(et, kPreviewChild)->set_text(last ? last->text : std::string());
    TextAt(et, kTimeChild)->set_text(last ? last->time : std::string());

    // With showStatus off, or with AsPrefab, neither call is made and the indicators keep their
    // prefab state.
    if (c.showStatus) {
      if (c.status == ContactStatus::Offline) SetContactStatus(0, c.name);
      else if (c.status == ContactStatus::Online) SetContactStatus(1, c.name);
    }

    Ref<Button> button = entry->GetComponent<Button>();
    if (!button) throw NullReferenceException("contact entry prefab has no Button");
    // The listener checks this reference before using it, so a click that comes after the screen
    // is gone does nothing.
    Ref<MessengerScreen> self(this);
    button->onClick().AddListener(std::function<void()>([self, button, entry, nameLabel] {
      if (self) self->OpenConversation(button, entry, nameLabel);
    }));

    panel->SetActive(false);
    // A button that is already set is kept; otherwise the first entry built supplies it for
    // OpenFirstConversation.
    if (!firstContactButton) firstContactButton = button;
    // A hidden contact is still built in full, so ShowContact has nothing to do but activate the
    // entry.
    if (!c.visible) entry->SetActive(false);
  }
}

// ---- conversations -----------------------------------------------------------------

void MessengerScreen::OpenConversation(const Ref<Button>&, const Ref<GameObject>& entry, const Ref<Text>& nameLabel) {
  // Panel and entry share the contact's name, so equal names mean this conversation is already
  // open and its opening animation must not restart.
  if (openConversation && openConversation->name() == entry->name()) return;
  // Going from A to B and back to A within kCloseDelay must not let the first, still waiting close
  // switch A off again.
  StopCoroutine(kCloseConversationLater);
  if (openConversation && openConversation->activeInHierarchy()) {
    closingConversation = openConversation;
    PlayIfPresent(closingConversation, kConversationCloseState);
    if (closingConversation) StartCoroutine(kCloseConversationLater);
  }
  // The panel is found by name and not by the entry's place in the list, because
  // UpdateContactEntry can move entries to the top. The index found serves for contacts as well.
  int index = -1;
  for (size_t i = 0; i < conversationPanels.size(); ++i)
    if (conversationPanels[i] && conversationPanels[i]->name() == entry->name()) {
      index = static_cast<int>(i);
      break;
    }
  if (index >= 0) {
    openConversation = conversationPanels[static_cast<size_t>(index)];
    currentContactIndex = index;
  }
  const int shown = index >= 0 ? index : 0;
  openConversation->SetActive(true);
  const MessengerContact& contact = At(contacts, shown);
  Ref<Transform> panel = openConversation->transform();
  SetSpriteIfPresent(panel, kPictureChild, contact.picture);
  if (Ref<Transform> title = panel->Find(kTitleChild))
    if (Ref<Text> t = title->GetComponent<Text>()) t->set_text(contact.DisplayName());
  PlayIfPresent(openConversation, kConversationOpenState);
  // The choice area is shared by all conversations. With choices pending for contact 2, opening
  // contact 1 plays the hidden state and opening contact 2 plays the shown state again.
  if (choicesPending && choicesAnimator)
    choicesAnimator->Play(shown != choiceContactIndex ? kChoicesHiddenState : kChoicesShownState);
  if (Ref<ChatContactEntry> e = entry->GetComponent<ChatContactEntry>()) e->SetUnread(false);
  // Holds the label as displayed, first and last name together, such as "New Contact" for the
  // defaults. PostFromSender compares its sender title with this text.
  openTitle = nameLabel->text();
}

// The old panel stays active for kCloseDelay so that its closing state can be seen. It is tested
// after the wait because BuildContacts may have destroyed it in the meantime.
IEnumerator MessengerScreen::CloseConversationLater() {
  co_yield WaitForSeconds(kCloseDelay);
  if (closingConversation) closingConversation->SetActive(false);
}

// Goes through the button's click event, so it takes the same path as a real click. Nothing
// happens if there is no contact or the first one is marked hidden.
void MessengerScreen::OpenFirstConversation() {
  if (!firstContactButton || contacts.empty() || !contacts[0].visible) return;
  firstContactButton->onClick().Invoke();
  // Plays the opening state even when the click changed nothing because that conversation was
  // already open.
  PlayIfPresent(openConversation, kConversationOpenState);
}

// ---- sending -----------------------------------------------------------------------

bool MessengerScreen::InputSelected() const {
  // The event system's selection and the selectables' own are kept apart by the engine
  // layer; a pointer press sets only the latter, so either counts.
  GameObject* go = input->gameObjectPtr();
  if (Ref<EventSystem> es = EventSystem::current(); es && es->currentSelectedGameObject().get() == go) return true;
  Ref<Selectable> selected = Selectable::currentSelected();
  return selected && selected->gameObjectPtr() == go;
}

void MessengerScreen::Update() {
  if (!input || input->text().empty() || !InputSelected()) return;
  // The field can be selected without having focus; activating it lets the player go on typing.
  if (!input->isFocused()) input->ActivateInputField();
  if (enterSends && Input::GetKeyDown(KeyCode::Return)) {
    // The field is cleared here only after a successful send, so a text refused because no
    // conversation is open stays in place.
    if (SendMessage(nullptr, true)) input->set_text("");
  }
}

// Sends whatever the input field holds; SendText and PostContactReply put their text there first.
// `outgoing` sets the direction in the log, the console line and the unread mark, while the look
// of the bubble comes from outgoingTextPrefab alone. False means that nothing was posted.
bool MessengerScreen::SendMessage(const Ref<Transform>& conversation, bool outgoing) {
  Ref<Transform> conv = conversation;
  // A null conversation stands for the open one, which is how the button and the Enter key send.
  if (!conv && openConversation) conv = openConversation->transform();
  const std::string text = input->text();
  // Refuses an empty text and a single space, and clears the field. Two spaces are not caught and
  // would be posted.
  if (text.empty() || text == MessengerContact::kNameSeparator) {
    input->set_text("");
    return false;
  }
  if (!conv) {
    // Nothing to post into yet: keep the player's text rather than lose it.
    Debug::LogWarning("No conversation is open; the message stays in the input", this);
    return false;
  }
  if (openConversation) {
    Ref<Transform> content = ContentOf(conv);
    if (!content) throw NullReferenceException("conversation '" + conv->name() + "' has no content child");
    Ref<GameObject> bubble = AddBubble(outgoingTextPrefab, content);
    // Comes before the bubble is filled, because the bubble, the log record and the contact entry
    // all take their time from timeText.
    UpdateTimeText();
    FillTextBubble(bubble, text, timeText);
    if (logEnabled && chatLog) Log(conv->name(), outgoing, text, timeText);
    RebuildLayout(bubble);
    Announce(conv->name(), outgoing, text, timeText);
  }
  const int ci = currentContactIndex;
  ChatScriptBook* book = BookOf(ci);
  if (book && book->scriptedReplies && openConversation) {
    // Expected texts are compared exactly, so line breaks in the sent text would prevent a match.
    replyInput = WithoutLineBreaks(text);
    RunReplyStep(ci, true);
  }
  // Looked up afresh once the reply step has run, in place of the pointer taken before it. A
  // non-null book also proves that `ci` is a valid index for the access below.
  book = BookOf(ci);
  if (book && choicesEnabled && openConversation && book->replyChoices) {
    choiceInput = WithoutLineBreaks(text);
    ShowChoices(contacts[static_cast<size_t>(ci)].name, choiceInput);
  }
  // PostContactReply sets the mute, since a contact's message gets a receive sound or a
  // notification of its own. The flag covers one send and is reset below.
  if (!muteNextSend) PlaySendSound();
  // A message that is not outgoing comes from the contact and may mark the entry unread; the
  // player's own never does.
  UpdateContactEntry(conv->name(), text, !outgoing);
  onMessageSent.Invoke();
  input->set_text(savedInput);
  muteNextSend = false;
  return true;
}

void MessengerScreen::SendFromButton() { SendMessage(nullptr, true); }

void MessengerScreen::SendText(const Ref<Transform>& conversation, int contactIndex, const std::string& text) {
  Ref<Transform> conv = ResolveConversation(conversation, contactIndex);
  // SendMessage builds a bubble only while a conversation is open, so with none open the target
  // takes that role. Its panel is not activated by this.
  if (!openConversation && conv) openConversation = conv->gameObject();
  // The input field carries the scripted text through SendMessage, so the player's unfinished text
  // waits in savedInput, and SendMessage writes it back after posting.
  savedInput = input->text();
  input->set_text(text);
  // An empty text posts nothing; the player's own text comes back all the same.
  if (!SendMessage(conv, true)) input->set_text(savedInput);
}

void MessengerScreen::PostContactReply(const Ref<Transform>& conversation, int contactIndex,
                                       const std::string& text) {
  Ref<Transform> conv = ResolveConversation(conversation, contactIndex);
  if (!openConversation && conv) openConversation = conv->gameObject();
  bool posted = false;
  {
    // The contact's bubble goes through the player's send; the prefab comes back even
    // when the send fails part way.
    Ref<GameObject> outgoing = outgoingTextPrefab;
    struct Restore {
      Ref<GameObject>& slot;
      Ref<GameObject> value;
      ~Restore() { slot = value; }
    } restore{outgoingTextPrefab, outgoing};
    // SendMessage reads this member for its bubble, so the swap alone gives the message the
    // contact's look.
    outgoingTextPrefab = incomingTextPrefab;
    muteNextSend = true;
    savedInput = input->text();
    input->set_text(text);
    // False logs the text as received and lets it mark the entry unread. The script checks in
    // SendMessage still run, so a contact's reply can itself match a reply step or trigger a
    // choice.
    posted = SendMessage(conv, false);
  }
  if (!posted) {
    // Nothing was sent, so nothing may stay muted or overwritten.
    muteNextSend = false;
    input->set_text(savedInput);
    return;
  }
  // The send sound was muted above, so the arrival is signalled here: a notification if the
  // conversation is out of view, else the receive sound.
  if (ArrivesOffScreen(conv)) {
    for (const MessengerContact& c : contacts)
      if (c.name == conv->name() && c.firstName != openTitle) {
        Notify(c.DisplayName(), text);
        break;
      }
  } else {
    PlayReceiveSound();
  }
}

// ---- the post family ---------------------------------------------------------------

void MessengerScreen::PostIncomingText(const Ref<Transform>& conversation, int contactIndex,
                                       const std::string& text, const std::string& time) {
  // Nothing on this path touches the input field or the script, so a text posted this way sets off
  // no reply. Unlike in the voice and picture posts, an empty `time` is shown as it is.
  Ref<Transform> conv = ResolveConversation(conversation, contactIndex);
  Ref<GameObject> bubble = AddBubble(incomingTextPrefab, ContentOf(conv));
  FillTextBubble(bubble, text, time);
  RebuildLayout(bubble);
  Announce(conv->name(), false, text, time);
  SignalArrival(conv, text);
  if (logEnabled && chatLog) Log(conv->name(), false, text, time);
  UpdateContactEntry(conv->name(), text, true);
}

// Posts as the player without consulting the reply steps or choices, so a scene can add a line
// that gets no scripted answer. It plays the send sound and leaves the unread marker alone.
void MessengerScreen::PostOutgoingText(const Ref<Transform>& conversation, int contactIndex,
                                       const std::string& text, const std::string& time) {
  Ref<Transform> conv = ResolveConversation(conversation, contactIndex);
  Ref<GameObject> bubble = AddBubble(outgoingTextPrefab, ContentOf(conv));
  FillTextBubble(bubble, text, time);
  RebuildLayout(bubble);
  Announce(conv->name(), true, text, time);
  PlaySendSound();
  if (logEnabled && chatLog) Log(conv->name(), true, text, time);
  UpdateContactEntry(conv->name(), text, false);
}

void MessengerScreen::PostIncomingVoice(const Ref<Transform>& conversation, int contactIndex,
                                        const Ref<AudioClip>& clip, const std::string& time) {
  Ref<Transform> conv = ResolveConversation(conversation, contactIndex);
  // The entry's name comes from the index and not from the conversation, so contactIndex must be
  // valid even when a conversation is passed.
  const std::string name = At(contacts, contactIndex).name;
  Ref<GameObject> bubble = AddBubble(incomingVoicePrefab, ContentOf(conv));
  // An empty time means now, so the clock is read before timeText is used.
  if (time.empty()) UpdateTimeText();
  FillVoiceBubble(bubble, clip, time.empty() ? timeText : time);
  RebuildLayout(bubble);
  SignalArrival(conv, voiceNoticeText);
  // The entry previews the clip's name, while a notification shows the general voiceNoticeText.
  // Voice messages add no log record.
  UpdateContactEntry(name, clip->name(), true);
}

void MessengerScreen::PostOutgoingVoice(const Ref<Transform>& conversation, int contactIndex,
                                        const Ref<AudioClip>& clip, const std::string& time) {
  Ref<Transform> conv = ResolveConversation(conversation, contactIndex);
  const std::string name = At(contacts, contactIndex).name;
  Ref<GameObject> bubble = AddBubble(outgoingVoicePrefab, ContentOf(conv));
  if (time.empty()) UpdateTimeText();
  FillVoiceBubble(bubble, clip, time.empty() ? timeText : time);
  RebuildLayout(bubble);
  PlaySendSound();
  UpdateContactEntry(name, clip->name(), false);
}

void MessengerScreen::PostIncomingPicture(const Ref<Transform>& conversation, int contactIndex,
                                          const Ref<Sprite>& sprite, const std::string& title,
                                          const std::string& caption, const std::string& time) {
  Ref<Transform> conv = ResolveConversation(conversation, contactIndex);
  const std::string name = At(contacts, contactIndex).name;
  Ref<GameObject> bubble = AddBubble(incomingPicturePrefab, ContentOf(conv));
  if (time.empty()) UpdateTimeText();
  FillPictureBubble(bubble, sprite, title, caption, time.empty() ? timeText : time);
  RebuildLayout(bubble);
  // For the title "Beach" a notification shows the prefix followed by "Beach", while the entry
  // below previews the bare title. Pictures add no log record either.
  SignalArrival(conv, pictureNoticePrefix + title);
  UpdateContactEntry(name, title, true);
}

void MessengerScreen::PostOutgoingPicture(const Ref<Transform>& conversation, int contactIndex,
                                          const Ref<Sprite>& sprite, const std::string& title,
                                          const std::string& caption, const std::string& time) {
  Ref<Transform> conv = ResolveConversation(conversation, contactIndex);
  const std::string name = At(contacts, contactIndex).name;
  Ref<GameObject> bubble = AddBubble(outgoingPicturePrefab, ContentOf(conv));
  if (time.empty()) UpdateTimeText();
  FillPictureBubble(bubble, sprite, title, caption, time.empty() ? timeText : time);
  RebuildLayout(bubble);
  PlaySendSound();
  UpdateContactEntry(name, title, false);
}

// A notice has no sender, so it makes no sound and changes neither the log nor a contact entry.
void MessengerScreen::PostNotice(const Ref<Transform>& container, int contactIndex, const std::string& text) {
  Ref<Transform> parent = container ? container : PanelOf(contactIndex);
  Ref<GameObject> notice = AddBubble(noticePrefab, parent);
  SetTextAt(notice, kNoticeTextChild, text);
  RebuildLayout(notice);
}

// For senders who need not be contacts: the bubble goes straight into `container`, with no contact
// lookup, log record or entry update.
void MessengerScreen::PostFromSender(const Ref<Transform>& container, const std::string& text,
                                     const std::string& senderTitle) {
  Ref<GameObject> bubble = AddBubble(incomingTextPrefab, container);
  UpdateTimeText();
  FillTextBubble(bubble, text, timeText);
  // The title has to equal the open entry's label exactly, or a notification is shown even for a
  // visible container. With notifications off, the sound branch is taken every time.
  if (notificationsEnabled && (!container->gameObject()->activeInHierarchy() || openTitle != senderTitle)) {
    Notify(senderTitle, text);
  } else if (audioSource && receiveSound) {
    audioSource->PlayOneShot(receiveSound);
  }
}

// Restores one logged message with its recorded time. It writes no log record, which would
// otherwise double the log at each start, and it makes no sound and shows no notification.
void MessengerScreen::ReplayMessage(const std::string& contactName, const std::string& text,
                                    const std::string& time, bool outgoing) {
  if (contacts.empty()) {
    Debug::LogWarning("A logged message for '" + contactName + "' has no contact to go to", this);
    return;
  }
  int index = ContactIndexOf(contactName);
  // A record whose contact no longer exists goes to the first contact and is not dropped.
  if (index < 0) index = 0;
  Ref<Transform> panel = PanelOf(index);
  if (!panel) throw NullReferenceException("no conversation panel for '" + contacts[static_cast<size_t>(index)].name + "'");
  UpdateContactEntry(contacts[static_cast<size_t>(index)].name, text, !outgoing);
  Ref<GameObject> bubble = AddBubble(outgoing ? outgoingTextPrefab : incomingTextPrefab, ContentOf(panel));
  FillTextBubble(bubble, text, time);
  RebuildLayout(bubble);
}

// ---- entries, time, status ----------------------------------------------------------

void MessengerScreen::UpdateContactEntry(const std::string& contactName, const std::string& preview,
                                         bool markUnread) {
  Ref<Transform> t = contactListParent->Find(contactName);
  if (!t) return;
  Ref<ChatContactEntry> entry = t->GetComponent<ChatContactEntry>();
  if (!entry) return;
  entry->SetPreview(preview, timeText);
  // The marker needs another conversation to be open; with none open it stays as it was. Nothing
  // here clears it: that happens when the entry is opened.
  if (openConversation && openConversation->name() != contactName && markUnread && entry->unreadMarker)
    entry->unreadMarker->SetActive(true);
  // From here on the order of the list no longer follows the contact indices, which is why entries
  // are looked up by name.
  if (moveEntryToTop) t->SetAsFirstSibling();
}

void MessengerScreen::UpdateTimeText() {
  // Without a clock the previous timeText stays in use.
  if (!clock) return;
  const std::string minute = std::to_string(clock->minute);
  // A minute below 10 has one digit and takes the padded separator: 9 and 5 are joined by
  // kPaddedTimeSeparator, 9 and 15 by kTimeSeparator. The hour is never padded.
  std::string text = std::to_string(clock->hour) + (minute.size() == 1 ? kPaddedTimeSeparator : kTimeSeparator) + minute;
  if (clock->twelveHourMode) {
    // The half of the day is read from the saved preferences, not worked out from the hour. A
    // value other than 0 or 1 adds no suffix.
    const int half = PlayerPrefs::GetInt(SystemClock::kAfternoonKey);
    if (half == 1) text += ClockWidget::kAfternoonSuffix;
    else if (half == 0) text += ClockWidget::kMorningSuffix;
  }
  timeText = text;
}

void MessengerScreen::SetContactStatus(int status, const std::string& contactName) {
  // Other values, such as AsPrefab with 2, change nothing.
  if (status != 0 && status != 1) return;
  // The indicators are optional parts of the entry.
  Ref<Transform> first = contactListParent->Find(contactName + kFirstIndicatorPath);
  Ref<Transform> second = contactListParent->Find(contactName + kSecondIndicatorPath);
  // Exactly one indicator is meant to be on: status 1 activates the first and switches off the
  // second, and status 0 does the reverse.
  if (first) first->gameObject()->SetActive(status == 1);
  if (second) second->gameObject()->SetActive(status == 0);
}

void MessengerScreen::ShowContact(std::string contactName) {
  if (Ref<Transform> t = contactListParent->Find(contactName)) t->gameObject()->SetActive(true);
}

// Governs sending with the Enter key alone; typing and SendFromButton are unaffected.
void MessengerScreen::SetInputEnabled(bool value) { enterSends = value; }

// Appends data only: the contact has no panel or entry until BuildContacts runs again. Calling it
// twice adds two contacts of the same name, and name lookups then find the first.
void MessengerScreen::AddContact() {
  MessengerContact c;
  c.name = kNewContactName;
  contacts.push_back(std::move(c));
}

// ---- helpers -----------------------------------------------------------------------

ChatScriptBook* MessengerScreen::BookOf(int contactIndex) const {
  // Null covers both an index out of range and a contact without a book, so callers need a single
  // test.
  if (contactIndex < 0 || static_cast<size_t>(contactIndex) >= contacts.size()) return nullptr;
  return contacts[static_cast<size_t>(contactIndex)].book.get();
}

int MessengerScreen::ContactIndexOf(const std::string& contactName) const {
  for (size_t i = 0; i < contacts.size(); ++i)
    if (contacts[i].name == contactName) return static_cast<int>(i);
  return -1;
}

Ref<Transform> MessengerScreen::PanelOf(int contactIndex) const {
  // Searches the live children by name, so a contact added since the last BuildContacts yields
  // null.
  if (!conversationsParent || contactIndex < 0 || static_cast<size_t>(contactIndex) >= contacts.size()) return nullptr;
  return conversationsParent->Find(contacts[static_cast<size_t>(contactIndex)].name);
}

Ref<Transform> MessengerScreen::ContentOf(const Ref<Transform>& panel) {
  // Passes null through, so a failed panel lookup surfaces in AddBubble as an exception with a
  // clear message.
  if (!panel) return nullptr;
  return panel->Find(kContentChild);
}

Ref<Transform> MessengerScreen::ResolveConversation(const Ref<Transform>& conversation, int contactIndex) const {
  // A conversation given by the caller wins, and the index is not looked at.
  if (conversation) return conversation;
  return PanelOf(contactIndex);
}

Ref<GameObject> MessengerScreen::AddBubble(const Ref<GameObject>& prefab, const Ref<Transform>& parent) const {
  if (!parent) throw NullReferenceException("no conversation to put the message in");
  return Instantiate(prefab, parent);
}

void MessengerScreen::FillTextBubble(const Ref<GameObject>& bubble, const std::string& text,
                                     const std::string& time) const {
  Ref<Transform> t = bubble->transform();
  TextAt(t, kMessageTextChild)->set_text(text);
  TextAt(t, kTextTimeChild)->set_text(time);
}

void MessengerScreen::FillVoiceBubble(const Ref<GameObject>& bubble, const Ref<AudioClip>& clip,
                                      const std::string& time) {
  // Created on first need and shared by all voice bubbles, so starting one clip takes the source
  // from another, whose panel then returns to its play button.
  if (!audioSource) audioSource = gameObject()->AddComponent<AudioSource>();
  Ref<ClipPlayerPanel> player = bubble->GetComponent<ClipPlayerPanel>();
  player->audioSource = audioSource;
  player->clip = clip;
  SetTextAt(bubble, kMediaTimeChild, time);
}

void MessengerScreen::FillPictureBubble(const Ref<GameObject>& bubble, const Ref<Sprite>& sprite,
                                        const std::string& title, const std::string& caption,
                                        const std::string& time) const {
  // The prefab must carry this component with its image assigned, as neither is checked here.
  Ref<PictureViewerButton> button = bubble->GetComponent<PictureViewerButton>();
  button->title = title;
  button->caption = caption;
  button->picture = sprite;
  button->image->set_sprite(sprite);
  SetTextAt(bubble, kMediaTimeChild, time);
}

bool MessengerScreen::ArrivesOffScreen(const Ref<Transform>& conversation) const {
  // With notifications off nothing counts as off screen, so arrivals fall back to the receive
  // sound.
  if (!notificationsEnabled) return false;
  // Being active is not enough: during kCloseDelay the conversation just left is still active but
  // no longer the open one, so its arrivals are notified.
  return !conversation->gameObject()->activeInHierarchy() || !openConversation ||
         openConversation->name() != conversation->name();
}

void MessengerScreen::Notify(const std::string& title, const std::string& body) {
  // The notifier must be set whenever notifications are enabled. The same sender serves each
  // notification, so all its texts are overwritten before Show.
  NotificationSender& n = *notifier;
  n.title = title;
  n.buttonPopupText = body;
  n.body = body;
  n.Show();
}

void MessengerScreen::SignalArrival(const Ref<Transform>& conversation, const std::string& body) {
  if (ArrivesOffScreen(conversation)) {
    // The title comes from the contact, so an off-screen arrival in a conversation that matches no
    // contact gives neither notification nor sound.
    const int index = ContactIndexOf(conversation->name());
    if (index >= 0) Notify(contacts[static_cast<size_t>(index)].DisplayName(), body);
  } else {
    PlayReceiveSound();
  }
}

void MessengerScreen::PlaySendSound() {
  if (enabled() && audioSource && sendSound) audioSource->PlayOneShot(sendSound);
}

void MessengerScreen::PlayReceiveSound() {
  if (enabled() && audioSource && receiveSound) audioSource->PlayOneShot(receiveSound);
}

// Callers test logEnabled and chatLog beforehand; neither is checked here.
void MessengerScreen::Log(const std::string& conversation, bool sent, const std::string& text,
                          const std::string& time) {
  chatLog->Append(conversation, ChatHistoryFile::kTextKind,
                  sent ? ChatHistoryFile::kSentWord : ChatHistoryFile::kReceivedWord, text, time);
}

void MessengerScreen::Announce(const std::string& conversation, bool sent, const std::string& text,
                               const std::string& time) const {
  Debug::Log(conversation + ": " + (sent ? "sent" : "received") + " \"" + text + "\" at " + time, this);
}

// Posted bubbles need their final size in the frame they appear.
void MessengerScreen::RebuildLayout(const Ref<GameObject>& bubble) {
  if (!bubble) return;
  // An object whose transform is not a RectTransform has no layout to rebuild and is passed over.
  if (RectTransform* rt = AsRect(bubble->transform().get())) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

}  // namespace game

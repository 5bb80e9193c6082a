// The messenger's main road: contacts and conversations built at start, sending with
// Enter, time texts, entries, unread markers, notifications and the post family.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/apps/messenger/clip_player_panel.h"
#include "game/apps/messenger/picture_viewer_button.h"
#include "tests/game/apps/messenger/messenger_fixture.h"

using namespace messengertest;

namespace {

// Ann's last message is the contact's, Ben's the player's.
struct TwoContacts : MessengerRig {
  TwoContacts() {
    // Book alternates the sides, starting with the contact, and counts minutes from 8:10: three
    // texts end with the contact's at 8:12, two with the player's at 8:11.
    AddContact("ann", Book({"Are you up?", "Yes", "Call me"}));
    AddContact("ben", Book({"Lunch?", "Sure"}));
  }
};

TEST(MessengerStart, BuildsAnEntryAndAnInactivePanelPerContactAndDisablesItself) {
  TwoContacts rig;
  // Has to be set before the first step, which builds the conversations. It puts one bubble in
  // front of the history, so ann's three messages give four bubbles.
  rig.screen->headerPrefab = MessengerRig::Prefab("MessengerHeader");
  rig.world.Step();

  EXPECT_FALSE(rig.screen->enabled());
  EXPECT_EQ(rig.EntryOrder(), (std::vector<std::string>{"ann", "ben"}));
  ASSERT_EQ(rig.screen->conversationPanels.size(), 2u);
  for (auto& panel : rig.screen->conversationPanels) EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(rig.screen->conversationPanels[1]->name(), "ben");

  // The entry shows the last history message and its time whichever side wrote it: ann's is the
  // contact's, ben's the player's own.
  EXPECT_EQ(rig.Preview("ann"), "Call me");
  EXPECT_EQ(MessengerRig::TextOf(rig.Entry("ann"), MessengerScreen::kTimeChild), "8:12");
  EXPECT_EQ(rig.Preview("ben"), "Sure");
  EXPECT_EQ(MessengerRig::TextOf(rig.Entry("ben"), MessengerScreen::kNameLabelChild), "ben Doe");

  const std::vector<Bubble> ann = rig.Bubbles("ann");
  ASSERT_EQ(ann.size(), 4u);
  EXPECT_EQ(ann[0].kind, "MessengerHeader");
  EXPECT_EQ(MessengerRig::TextOf(rig.Panel("ann")->Find("Content/MessengerHeader(Clone)"), "Label"),
            "This is the start of your conversation with ann.");
  EXPECT_EQ(ann[1], (Bubble{kIn, "Are you up?", "8:10"}));
  EXPECT_EQ(ann[2], (Bubble{kOut, "Yes", "8:11"}));
  EXPECT_EQ(ann[3], (Bubble{kIn, "Call me", "8:12"}));
  // History counts as read, even where the contact had the last word.
  EXPECT_FALSE(rig.Unread("ann"));
  EXPECT_TRUE(rig.screen->firstContactButton == rig.Entry("ann")->GetComponent<Button>());
}

TEST(MessengerStart, HistoryKindsBecomeTheirBubblesAndHiddenContactsStayHidden) {
  MessengerRig rig;
  Ref<ChatScriptBook> book = Book({});
  // Each message gets a clip and an image whatever its kind, so the bubble that comes out can
  // depend on the kind alone.
  auto add = [&](ChatMessageKind kind, ChatSpeaker side, const std::string& text) {
    ChatHistoryMessage m;
    m.kind = kind;
    m.side = side;
    m.text = text;
    m.time = "7:00";
    m.clip = Resources::Load<AudioClip>("Chat/VoiceNote");
    m.image = Resources::Load<Sprite>("Chat/AlexPicture");
    book->history.push_back(m);
  };
  add(ChatMessageKind::Notice, ChatSpeaker::Player, "Yesterday");
  add(ChatMessageKind::Voice, ChatSpeaker::Contact, "voice");
  add(ChatMessageKind::Picture, ChatSpeaker::Player, "Beach");
  add(ChatMessageKind::ExtraNotice, ChatSpeaker::Contact, "Today");
  // A value cast from 7 is expected to come out as a notice with its text, not to be dropped.
  add(static_cast<ChatMessageKind>(7), ChatSpeaker::Contact, "Odd kind");
  MessengerContact& c = rig.AddContact("cat", book);
  c.visible = false;
  rig.screen->audioSource = nullptr;  // made on the screen's object for the voice bubble
  rig.world.Step();

  // Each bubble is flattened to "kind:text". Voice and picture bubbles have no message text, so
  // theirs end at the colon; the picture's "Beach" is checked below as the title of its viewer
  // button.
  std::vector<std::string> kinds;
  for (auto& b : rig.Bubbles("cat")) kinds.push_back(b.kind + ":" + b.text);
  EXPECT_EQ(kinds, (std::vector<std::string>{"MessengerNotice:Yesterday", "MessengerIncomingVoice:",
                                             "MessengerOutgoingPicture:", "MessengerNotice:Today",
                                             "MessengerNotice:Odd kind"}));
  // No header prefab is set here, so child positions equal history positions: GetChild(1) belongs
  // to history[1], the voice message, and GetChild(2) to history[2], the picture.
  Ref<Transform> content = rig.Panel("cat")->Find(MessengerScreen::kContentChild);
  Ref<ClipPlayerPanel> voice = content->GetChild(1)->GetComponent<ClipPlayerPanel>();
  ASSERT_TRUE(rig.screen->audioSource);
  // The voice bubble plays through the source the screen has just made for itself, not through one
  // of its own.
  EXPECT_TRUE(voice->audioSource == rig.screen->audioSource);
  EXPECT_TRUE(rig.screen->audioSource->gameObject() == rig.screen->gameObject());
  EXPECT_TRUE(voice->clip == book->history[1].clip);
  EXPECT_EQ(MessengerRig::TextOf(content->GetChild(1), MessengerScreen::kMediaTimeChild), "7:00");
  Ref<PictureViewerButton> picture = content->GetChild(2)->GetComponent<PictureViewerButton>();
  EXPECT_EQ(picture->title, "Beach");
  // A picture from the history is captioned with the contact's full name, even though this one is
  // on the player's side.
  EXPECT_EQ(picture->caption, "cat Doe");
  EXPECT_TRUE(picture->picture == book->history[2].image);
  EXPECT_TRUE(picture->image->sprite() == book->history[2].image);
  // Hiding a contact affects the entry in the list; the conversation above was built all the same,
  // so ShowContact has nothing left to build.
  EXPECT_FALSE(rig.Entry("cat")->gameObject()->activeSelf());

  rig.screen->ShowContact("cat");
  EXPECT_TRUE(rig.Entry("cat")->gameObject()->activeSelf());
}

// With no last message to copy, the preview has to be empty text and the conversation must hold no
// bubble.
TEST(MessengerStart, ABookWithoutHistoryShowsAnEmptyPreview) {
  MessengerRig rig;
  rig.AddContact("new", Book({}));
  rig.world.Step();
  EXPECT_EQ(rig.Preview("new"), "");
  EXPECT_TRUE(rig.Bubbles("new").empty());
}

TEST(MessengerStatus, IndicatorsFollowTheStatusAndOtherValuesLeaveThem) {
  MessengerRig rig;
  rig.AddContact("on", Book({"x"})).status = ContactStatus::Online;
  rig.AddContact("off", Book({"x"})).status = ContactStatus::Offline;
  rig.AddContact("asis", Book({"x"})).status = ContactStatus::AsPrefab;
  MessengerContact& quiet = rig.AddContact("quiet", Book({"x"}));
  quiet.status = ContactStatus::Offline;
  // The status is Offline, yet the prefab's online indicator must stay: showStatus false means the
  // status is not applied at all.
  quiet.showStatus = false;
  rig.world.Step();

  // Joins both indicators into one string, so a wrong state with both on ("online/offline") or
  // both off ("-/-") fails as well.
  auto shown = [&](const std::string& name) {
    return std::string(rig.Entry(name)->Find("Status/Online")->gameObject()->activeSelf() ? "online" : "-") + "/" +
           (rig.Entry(name)->Find("Status/Offline")->gameObject()->activeSelf() ? "offline" : "-");
  };
  // The prefab shows the online indicator and hides the offline one.
  EXPECT_EQ(shown("on"), "online/-");
  EXPECT_EQ(shown("off"), "-/offline");
  EXPECT_EQ(shown("asis"), "online/-");
  EXPECT_EQ(shown("quiet"), "online/-");
  // Status 0 switches a contact to offline while the messenger runs. The 5 below matches no
  // status, so the offline indicator from this call has to remain.
  rig.screen->SetContactStatus(0, "on");
  EXPECT_EQ(shown("on"), "-/offline");
  rig.screen->SetContactStatus(5, "on");
  EXPECT_EQ(shown("on"), "-/offline");
}

// One clock setting and the text it must give.
struct TimeCase {
  const char* name;
  int hour, minute;
  bool twelveHour;
  int afternoon;  // the clock's saved half; -1: never saved
  const char* expected;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class MessengerTimeText : public ::testing::TestWithParam<TimeCase> {};

TEST_P(MessengerTimeText, IsTheClocksTimeWithPaddedMinutesAndTheHalfSuffix) {
  const TimeCase& c = GetParam();
  MessengerRig rig;
  rig.clock->hour = c.hour;
  rig.clock->minute = c.minute;
  rig.clock->twelveHourMode = c.twelveHour;
  // With -1 the key is left unwritten, which is a case of its own: the reader's default decides
  // the half of the day.
  if (c.afternoon >= 0) PlayerPrefs::SetInt(SystemClock::kAfternoonKey, c.afternoon);
  rig.screen->UpdateTimeText();
  EXPECT_EQ(rig.screen->timeText, c.expected);
}

// The hour is not padded (0 gives "0:00"), the minute is (5 gives "05"). Midnight saves a 1 as its
// half but gets no suffix, because twelve-hour mode is off. With the mode on, 1 gives PM, 0 or an
// unset key gives AM, and 2 gives no suffix.
INSTANTIATE_TEST_SUITE_P(Cases, MessengerTimeText,
                         ::testing::Values(TimeCase{"OneDigitMinute", 9, 5, false, -1, "9:05"},
                                           TimeCase{"TwoDigitMinute", 10, 30, false, -1, "10:30"},
                                           TimeCase{"Midnight", 0, 0, false, 1, "0:00"},
                                           TimeCase{"Afternoon", 9, 5, true, 1, "9:05 PM"},
                                           TimeCase{"Morning", 11, 59, true, 0, "11:59 AM"},
                                           TimeCase{"NeverSavedReadsAsMorning", 7, 0, true, -1, "7:00 AM"},
                                           TimeCase{"OtherSavedValueNoSuffix", 7, 0, true, 2, "7:00"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing clock must neither crash the update nor blank the text; the last known time is kept.
TEST(MessengerTimeText, WithoutAClockTheTextStaysAsItWas) {
  MessengerRig rig;
  rig.screen->clock = nullptr;
  rig.screen->timeText = "earlier";
  rig.screen->UpdateTimeText();
  EXPECT_EQ(rig.screen->timeText, "earlier");
}

TEST(MessengerSend, EnterPostsTheTypedTextWithTheClocksTimeAndTheSendSoundOnce) {
  TwoContacts rig;
  rig.Start();
  rig.Open("ben");
  rig.Open("ann");
  // Opening conversations, here ben and then ann, does not reorder the list; that is left to
  // messages, as the check after the send shows.
  ASSERT_EQ(rig.EntryOrder(), (std::vector<std::string>{"ann", "ben"}));
  int sent = 0;
  rig.screen->onMessageSent.AddListener(std::function<void()>([&] { ++sent; }));
  rig.Open("ben");
  rig.TypeAndEnter("hi");

  const std::vector<Bubble> ben = rig.Bubbles("ben");
  // Two history messages plus the one just sent.
  ASSERT_EQ(ben.size(), 3u);
  EXPECT_EQ(ben.back(), (Bubble{kOut, "hi", "9:05"}));
  EXPECT_EQ(rig.SendSounds(), 1);
  EXPECT_EQ(rig.ReceiveSounds(), 0);
  EXPECT_EQ(rig.Preview("ben"), "hi");
  EXPECT_EQ(MessengerRig::TextOf(rig.Entry("ben"), MessengerScreen::kTimeChild), "9:05");
  // A sent message moves its contact to the top: "ann, ben" becomes "ben, ann".
  EXPECT_EQ(rig.EntryOrder(), (std::vector<std::string>{"ben", "ann"}));
  EXPECT_EQ(rig.input->text(), "");
  EXPECT_FALSE(rig.Unread("ben"));
  EXPECT_EQ(sent, 1);
  EXPECT_TRUE(rig.Notifications().empty());
  EXPECT_EQ(rig.Bubbles("ann").size(), 3u);

  // Enter again on the now empty input posts nothing.
  InputState::SetKey(KeyCode::Return, true);
  rig.world.Step();
  // Releasing the key and stepping once more ends the press, so the checks below cover one
  // complete extra Enter.
  InputState::SetKey(KeyCode::Return, false);
  rig.world.Step();
  EXPECT_EQ(rig.Bubbles("ben").size(), 3u);
  EXPECT_EQ(rig.SendSounds(), 1);
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

// The three conditions Enter depends on: the screen's enterSends flag, the selection of the input
// and the enabled state of the screen.
struct QuietEnter {
  const char* name;
  bool enterSends;
  bool selected;
  bool enabled;
};
void PrintTo(const QuietEnter& c, std::ostream* os) { *os << c.name; }

class MessengerEnterIgnored : public ::testing::TestWithParam<QuietEnter> {};

TEST_P(MessengerEnterIgnored, WhenSendingIsOffTheInputIsNotSelectedOrTheScreenIsDisabled) {
  const QuietEnter& c = GetParam();
  TwoContacts rig;
  rig.Start();
  rig.Open("ann");
  rig.screen->enterSends = c.enterSends;
  // Comes after Open, so the conversation is open and a block can't be put down to a missing one.
  rig.screen->set_enabled(c.enabled);
  rig.input->set_text("draft");
  if (c.selected) rig.input->Select();
  else Selectable::ClearSelection();
  InputState::SetKey(KeyCode::Return, true);
  rig.world.Step();
  EXPECT_EQ(rig.Bubbles("ann").size(), 3u);
  // A blocked Enter must also leave the draft alone; emptying the input without posting would lose
  // the player's text.
  EXPECT_EQ(rig.input->text(), "draft");
  EXPECT_EQ(rig.SendSounds(), 0);
}

// Each row turns off one condition and leaves the other two on, which shows that any one of them
// is enough to block the send.
INSTANTIATE_TEST_SUITE_P(Cases, MessengerEnterIgnored,
                         ::testing::Values(QuietEnter{"SendingOff", false, true, true},
                                           QuietEnter{"InputNotSelected", true, false, true},
                                           QuietEnter{"ScreenDisabled", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessengerSend, AnEmptyOrSeparatorInputPostsNothingAndIsEmptied) {
  for (const char* text : {"", " "}) {
    TwoContacts rig;
    rig.Start();
    rig.Open("ann");
    // The mute lasts for one posted message. A refused send must not use it up, or the message it
    // was meant for would be heard; hence the check that it is still set at the end.
    rig.screen->muteNextSend = true;
    rig.input->set_text(text);
    // The false result tells the caller that nothing was posted. The input is emptied regardless,
    // so a lone " " doesn't stay behind in front of the next text.
    EXPECT_FALSE(rig.screen->SendMessage(nullptr, true));
    EXPECT_EQ(rig.input->text(), "");
    EXPECT_EQ(rig.Bubbles("ann").size(), 3u);
    EXPECT_EQ(rig.SendSounds(), 0);
    EXPECT_EQ(rig.Preview("ann"), "Call me");
    EXPECT_TRUE(rig.screen->muteNextSend);
  }
}

TEST(MessengerSend, BeforeAnyConversationIsOpenTheTextStaysInTheInput) {
  TwoContacts rig;
  rig.Start();
  rig.TypeAndEnter("too early");
  EXPECT_EQ(rig.input->text(), "too early");
  // ann is contact 0, the one an index still at its start value would point to; the text must not
  // land there by accident.
  EXPECT_EQ(rig.Bubbles("ann").size(), 3u);
  EXPECT_EQ(rig.SendSounds(), 0);
  // Unlike an empty input, this refusal is logged as a problem, and the text is kept so that it
  // can still be sent once a conversation is open.
  EXPECT_NE(uitest::UiScene::Problems().find("No conversation is open"), std::string::npos);
}

TEST(MessengerSend, TheSendButtonLeavesTheSavedTextWhileEnterEmptiesTheInput) {
  TwoContacts rig;
  rig.Start();
  rig.Open("ann");
  rig.input->set_text("by button");
  // After a button send the input receives the saved text, which is still empty at this point.
  rig.screen->SendFromButton();
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kOut, "by button", "9:05"}));
  EXPECT_EQ(rig.input->text(), "");  // nothing was ever saved

  // An option's line goes through SendText, which keeps the player's draft.
  rig.input->set_text("my draft");
  rig.screen->SendText(nullptr, 0, "scripted line");
  // SendText stores the input's "my draft", posts its own line and puts the draft back, so
  // scripted lines can arrive while the player is typing.
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kOut, "scripted line", "9:05"}));
  EXPECT_EQ(rig.input->text(), "my draft");
  rig.input->set_text("another");
  rig.screen->SendFromButton();
  // The draft saved by SendText is still stored, so sending "another" by button brings "my draft"
  // back once more.
  EXPECT_EQ(rig.input->text(), "my draft");
  // Two sends by button and one scripted line.
  EXPECT_EQ(rig.SendSounds(), 3);

  // An empty scripted line posts nothing and gives the draft back.
  rig.input->set_text("kept");
  rig.screen->SendText(nullptr, 0, "");
  EXPECT_EQ(rig.input->text(), "kept");
  // Three history messages and three posted ones; the empty line added none.
  EXPECT_EQ(rig.Bubbles("ann").size(), 6u);
}

TEST(MessengerArrival, AMessageForAClosedConversationMarksItUnreadAndNotifiesOnce) {
  TwoContacts rig;
  rig.Start();
  rig.Open("ann");
  // With no conversation passed, the contact index chooses it: 1 is ben, while ann's conversation
  // is open.
  rig.screen->PostIncomingText(nullptr, 1, "Where are you?", "9:06");
  rig.world.Step();

  EXPECT_EQ(rig.Bubbles("ben").back(), (Bubble{kIn, "Where are you?", "9:06"}));
  EXPECT_TRUE(rig.Unread("ben"));
  EXPECT_FALSE(rig.Unread("ann"));
  // The notification's title is the contact's full name; the message itself goes to the body and
  // the popup text.
  EXPECT_EQ(rig.Notifications(), (std::vector<std::string>{"ben Doe"}));
  EXPECT_EQ(rig.notifier->body, "Where are you?");
  EXPECT_EQ(rig.notifier->buttonPopupText, "Where are you?");
  // A closed conversation gets the notification instead of the receive sound, so one message does
  // not announce itself twice.
  EXPECT_EQ(rig.ReceiveSounds(), 0);
  EXPECT_EQ(rig.EntryOrder(), (std::vector<std::string>{"ben", "ann"}));

  rig.Open("ben");
  EXPECT_FALSE(rig.Unread("ben"));

  // In the open conversation: the receive sound instead.
  rig.screen->PostIncomingText(nullptr, 1, "Here", "9:07");
  EXPECT_EQ(rig.ReceiveSounds(), 1);
  // The count is still the one from the first message, so the second produced no notification.
  EXPECT_EQ(rig.Notifications().size(), 1u);
  EXPECT_FALSE(rig.Unread("ben"));
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST(MessengerArrival, NoMarkerBeforeAnyConversationWasOpenedAndNoNotificationsWhenOff) {
  TwoContacts rig;
  rig.Start();
  rig.screen->PostIncomingText(nullptr, 0, "early", "9:00");
  // The marker needs some other conversation to be open. Before the first Open there is none, so
  // the entry stays unmarked although a notification is raised.
  EXPECT_FALSE(rig.Unread("ann"));
  EXPECT_EQ(rig.Notifications().size(), 1u);

  rig.screen->notificationsEnabled = false;
  rig.Open("ben");
  rig.screen->PostIncomingText(nullptr, 0, "later", "9:01");
  // Turning notifications off silences the notice, not the marker: ann is marked because ben's
  // conversation is the open one.
  EXPECT_TRUE(rig.Unread("ann"));
  EXPECT_EQ(rig.Notifications().size(), 1u);
  EXPECT_EQ(rig.ReceiveSounds(), 1);
}

TEST(MessengerArrival, AContactReplyIsTheContactsBubbleWithoutTheSendSound) {
  TwoContacts rig;
  rig.Start();
  rig.Open("ann");
  rig.input->set_text("typing...");
  rig.screen->PostContactReply(nullptr, 1, "On my way");
  EXPECT_EQ(rig.Bubbles("ben").back(), (Bubble{kIn, "On my way", "9:05"}));
  // The outgoing prefab, the mute flag and the input also serve the player's own sends. A reply
  // must hand all three back unchanged, or the player's next message would look like the
  // contact's, go unheard or lose its draft.
  EXPECT_TRUE(rig.screen->outgoingTextPrefab == MessengerRig::Prefab("MessengerOutgoingText"));
  EXPECT_EQ(rig.SendSounds(), 0);
  EXPECT_FALSE(rig.screen->muteNextSend);
  EXPECT_TRUE(rig.Unread("ben"));
  EXPECT_EQ(rig.Notifications(), (std::vector<std::string>{"ben Doe"}));
  EXPECT_EQ(rig.input->text(), "typing...");

  // The player's next send is heard again.
  rig.TypeAndEnter("ok");
  EXPECT_EQ(rig.SendSounds(), 1);

  // In the open conversation the reply sounds instead of notifying.
  rig.screen->PostContactReply(nullptr, 0, "Good");
  EXPECT_EQ(rig.ReceiveSounds(), 1);
  EXPECT_EQ(rig.Notifications().size(), 1u);
}

TEST(MessengerArrival, VoiceAndPictureMessagesShowTheirPartsAndNotifyWithTheirTexts) {
  TwoContacts rig;
  rig.Start();
  rig.Open("ann");
  // Moves the clock away from 9:05, so a time taken from it can be told apart.
  rig.clock->minute = 42;
  Ref<AudioClip> clip = Resources::Load<AudioClip>("Chat/VoiceNote");
  Ref<Sprite> sprite = Resources::Load<Sprite>("Chat/SamPicture");

  rig.screen->PostIncomingVoice(nullptr, 1, clip, "");
  Ref<Transform> content = rig.Panel("ben")->Find(MessengerScreen::kContentChild);
  Ref<Transform> voice = content->GetChild(content->childCount() - 1);
  EXPECT_TRUE(voice->GetComponent<ClipPlayerPanel>()->clip == clip);
  EXPECT_TRUE(voice->GetComponent<ClipPlayerPanel>()->audioSource == rig.speaker);
  // The empty time passed above is filled from the clock, giving 9:42; the picture below brings
  // "8:00" and keeps it.
  EXPECT_EQ(MessengerRig::TextOf(voice, MessengerScreen::kMediaTimeChild), "9:42");
  // Preview and notification differ for voice: the entry shows the clip's name, the notification a
  // fixed text of the screen.
  EXPECT_EQ(rig.Preview("ben"), clip->name());
  EXPECT_EQ(rig.notifier->body, rig.screen->voiceNoticeText);

  rig.screen->PostIncomingPicture(nullptr, 1, sprite, "Sunset", "from ben", "8:00");
  Ref<Transform> picture = content->GetChild(content->childCount() - 1);
  Ref<PictureViewerButton> button = picture->GetComponent<PictureViewerButton>();
  EXPECT_EQ(button->title, "Sunset");
  EXPECT_EQ(button->caption, "from ben");
  EXPECT_TRUE(button->image->sprite() == sprite);
  EXPECT_EQ(MessengerRig::TextOf(picture, MessengerScreen::kMediaTimeChild), "8:00");
  // For a picture, the notification is the prefix followed by the title, and the preview is the
  // title alone, as "Me" shows below.
  EXPECT_EQ(rig.notifier->body, rig.screen->pictureNoticePrefix + "Sunset");
  EXPECT_EQ(rig.Notifications().size(), 2u);
  EXPECT_TRUE(rig.Unread("ben"));

  rig.screen->PostOutgoingVoice(nullptr, 0, clip, "9:50");
  rig.screen->PostOutgoingPicture(nullptr, 0, sprite, "Me", "", "9:51");
  EXPECT_EQ(rig.SendSounds(), 2);
  EXPECT_EQ(rig.Preview("ann"), "Me");
  // The player's own voice and picture messages play the send sound and raise no notification, so
  // the count stays at the two incoming ones.
  EXPECT_EQ(rig.Notifications().size(), 2u);
}

TEST(MessengerPosts, NoticesAndSenderPostsTouchNeitherEntriesNorTheLog) {
  TwoContacts rig;
  rig.Start();
  rig.Open("ann");
  rig.screen->PostNotice(nullptr, 1, "ben left");
  Ref<Transform> panel = rig.Panel("ben");
  // A notice is added to the panel itself, not to its content child, so it is found as the panel's
  // last child.
  Ref<Transform> notice = panel->GetChild(panel->childCount() - 1);
  EXPECT_EQ(MessengerRig::TextOf(notice, MessengerScreen::kNoticeTextChild), "ben left");
  EXPECT_EQ(rig.Preview("ben"), "Sure");

  Ref<Transform> annContent = rig.Panel("ann")->Find(MessengerScreen::kContentChild);
  // The sender's name decides how the post is announced: "ann Doe" equals the open conversation's
  // title and gives the receive sound. "Someone" does not match and gives a notification, although
  // both bubbles go into the same open conversation.
  rig.screen->PostFromSender(annContent, "system text", "ann Doe");
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kIn, "system text", "9:05"}));
  EXPECT_EQ(rig.ReceiveSounds(), 1);
  rig.screen->PostFromSender(annContent, "from elsewhere", "Someone");
  EXPECT_EQ(rig.Notifications(), (std::vector<std::string>{"Someone"}));
  EXPECT_EQ(rig.Preview("ann"), "Call me");
}

TEST(MessengerConversations, OpeningSwitchesPanelsAndClosesTheOldOneHalfASecondLater) {
  TwoContacts rig;
  rig.Start();
  rig.Open("ann");
  Ref<GameObject> ann = rig.Panel("ann")->gameObject();
  Ref<GameObject> ben = rig.Panel("ben")->gameObject();
  EXPECT_TRUE(ann->activeSelf());
  EXPECT_TRUE(rig.screen->openConversation == ann);
  EXPECT_EQ(rig.screen->openTitle, "ann Doe");
  EXPECT_EQ(MessengerRig::TextOf(ann->transform(), MessengerScreen::kTitleChild), "ann Doe");
  EXPECT_TRUE(InAnimatorState(*ann->GetComponent<Animator>(), MessengerScreen::kConversationOpenState));

  rig.Open("ben");
  EXPECT_EQ(rig.screen->currentContactIndex, 1);
  EXPECT_TRUE(ben->activeSelf());
  // Both panels are active for a moment, so that ann's closing animation can be seen; she is
  // deactivated only afterwards.
  EXPECT_TRUE(ann->activeSelf());
  EXPECT_TRUE(InAnimatorState(*ann->GetComponent<Animator>(), MessengerScreen::kConversationCloseState));
  // 0.6 s lies just past the half second after which the old panel is switched off.
  rig.RunTo(Time::time() + 0.6f);
  EXPECT_FALSE(ann->activeSelf());
  EXPECT_TRUE(ben->activeSelf());

  // The open one again: nothing happens, so it is not closed either.
  rig.Open("ben");
  // Had reopening ben started a close of the panel it was leaving, ben itself would be inactive by
  // now.
  rig.RunTo(Time::time() + 0.6f);
  EXPECT_FALSE(ann->activeSelf());
  EXPECT_TRUE(ben->activeSelf());
  EXPECT_TRUE(InAnimatorState(*ben->GetComponent<Animator>(), MessengerScreen::kConversationOpenState));
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST(MessengerConversations, OpenFirstConversationOpensTheFirstVisibleContact) {
  TwoContacts rig;
  rig.Start();
  rig.screen->OpenFirstConversation();
  EXPECT_TRUE(rig.screen->openConversation == rig.Panel("ann")->gameObject());

  TwoContacts hidden;
  // Set before Start. With contact 0 hidden nothing opens, although ben, the second contact, is
  // visible.
  hidden.screen->contacts[0].visible = false;
  hidden.Start();
  hidden.screen->OpenFirstConversation();
  EXPECT_FALSE(hidden.screen->openConversation);
}

TEST(MessengerReplay, LoggedMessagesGoToTheirConversationsOrTheFirstAndReorderEntries) {
  TwoContacts rig;
  rig.Start();
  // A time that differs from the logged ones, so the bubbles prove that they show the time they
  // were logged with.
  rig.screen->timeText = "7:00";
  rig.screen->ReplayMessage("ben", "old question", "6:00", true);
  rig.screen->ReplayMessage("gone", "from a removed contact", "6:01", false);
  EXPECT_EQ(rig.Bubbles("ben").back(), (Bubble{kOut, "old question", "6:00"}));
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kIn, "from a removed contact", "6:01"}));
  // ben's message lifts ben to the top; the unknown name "gone" then falls back to the first
  // contact, ann, who is lifted above ben.
  EXPECT_EQ(rig.EntryOrder(), (std::vector<std::string>{"ann", "ben"}));
  EXPECT_EQ(rig.Preview("ann"), "from a removed contact");
  // Replaying is silent: these messages were announced when they first arrived.
  EXPECT_EQ(rig.SendSounds() + rig.ReceiveSounds(), 0);
  EXPECT_TRUE(rig.Notifications().empty());
}

TEST(MessengerEnable, AHiddenFirstContactResetsTheOpenConversation) {
  TwoContacts rig;
  rig.Start();
  rig.Open("ben");
  rig.screen->set_enabled(false);
  rig.screen->contacts[0].visible = false;
  // Enabling checks the first contact again. As it is hidden now, the open conversation is dropped
  // and the index goes from ben's 1 back to 0.
  rig.screen->set_enabled(true);
  EXPECT_FALSE(rig.screen->openConversation);
  EXPECT_EQ(rig.screen->currentContactIndex, 0);
}

TEST(MessengerContacts, AddContactAppendsANewlyNamedRecord) {
  MessengerRig rig;
  // Works on the contact list alone; the screen has not been started.
  rig.screen->AddContact();
  ASSERT_EQ(rig.screen->contacts.size(), 1u);
  EXPECT_EQ(rig.screen->contacts[0].name, MessengerScreen::kNewContactName);
  EXPECT_NE(rig.screen->contacts[0].name, MessengerContact::kDefaultName);
  EXPECT_TRUE(rig.screen->contacts[0].visible);
}

}  // namespace

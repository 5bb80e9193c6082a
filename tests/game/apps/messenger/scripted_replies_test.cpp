// Scripted replies after a typing indicator, reply choices whose options chain into
// further steps, and the hooks options fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/apps/messenger/chat_event_hook.h"
#include "game/apps/messenger/reply_option_button.h"
#include "tests/game/apps/messenger/messenger_fixture.h"

using namespace messengertest;

namespace {

// The default history is one message from the contact, so in these tests a count of incoming
// bubbles starts at 1.
Ref<ChatScriptBook> Replying(std::vector<ScriptedReplyStep> steps, const std::vector<std::string>& history = {"hey"}) {
  Ref<ChatScriptBook> book = Book(history);
  book->scriptedReplies = true;
  book->replySteps = std::move(steps);
  return book;
}

ReplyOption Option(const std::string& hook, const std::string& label, const std::string& line,
                   const std::string& reply, const std::string& next = "") {
  ReplyOption o;
  o.hookName = hook;
  o.label = label;
  o.playerText = line;
  o.replyText = reply;
  o.nextTrigger = next;
  return o;
}

// Builds one choice step: the text that triggers it, who speaks its message, and the options
// offered with it.
ReplyChoiceStep Choice(const std::string& trigger, ChatSpeaker speaker, const std::string& message,
                       std::vector<ReplyOption> options) {
  ReplyChoiceStep s;
  s.trigger = trigger;
  s.speaker = speaker;
  s.message = message;
  s.options = std::move(options);
  return s;
}

TEST(ScriptedReply, TypingShowsAfterTheDelayAndTheReplyAfterTheDurationWithEnterBlocked) {
  MessengerRig rig;
  rig.AddContact("ann", Replying({Step("hi", "Hello you")}));
  rig.Start();
  rig.Open("ann");
  rig.TypeAndEnter("hi");
  const float sent = Time::time();
  ASSERT_EQ(rig.Bubbles("ann").back(), (Bubble{kOut, "hi", "9:05"}));
  // Enter is blocked from the send on, not from the moment the indicator appears.
  EXPECT_FALSE(rig.screen->enterSends);

  // The checks bracket the step's default timing: the indicator appears between 0.9 and 1.1 s
  // after the send, the reply between 2.4 and 2.6 s.
  rig.RunTo(sent + 0.9f);
  EXPECT_EQ(rig.Count("ann", kTyping), 0u);
  rig.RunTo(sent + 1.1f);
  EXPECT_EQ(rig.Count("ann", kTyping), 1u);
  EXPECT_TRUE(rig.screen->typingBubble);

  // Enter does not send while the contact types; the text waits in the input.
  rig.TypeAndEnter("wait");
  EXPECT_EQ(rig.Count("ann", kOut), 1u);
  EXPECT_EQ(rig.input->text(), "wait");

  // The clock moves on while the contact types, so "9:06" in the reply proves that the time is
  // read when the reply is posted, not when the flow starts.
  rig.clock->minute = 6;
  rig.RunTo(sent + 2.4f);
  EXPECT_EQ(rig.Count("ann", kIn), 1u);  // the history's only message
  rig.RunTo(sent + 2.6f);
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kIn, "Hello you", "9:06"}));
  EXPECT_EQ(rig.Count("ann", kTyping), 0u);
  EXPECT_TRUE(rig.screen->enterSends);
  EXPECT_EQ(rig.ReceiveSounds(), 1);
  EXPECT_TRUE(rig.Notifications().empty());
  EXPECT_EQ(rig.Preview("ann"), "Hello you");
  EXPECT_FALSE(rig.Unread("ann"));

  // A step answers again whenever its text comes again.
  rig.input->set_text("");
  rig.TypeAndEnter("hi");
  rig.RunTo(Time::time() + 2.6f);
  // One history message and two replies.
  EXPECT_EQ(rig.Count("ann", kIn), 3u);
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST(ScriptedReply, AReplyToAConversationLeftMeanwhileNotifiesAndMarksItUnread) {
  MessengerRig rig;
  rig.AddContact("ann", Replying({Step("hi", "Hello you")}));
  rig.AddContact("ben", Book({"yo"}));
  rig.Start();
  rig.Open("ann");
  rig.TypeAndEnter("hi");
  // Leaving ann before the indicator shows must not redirect the flow: the reply still goes to her
  // conversation, not to the open one.
  rig.Open("ben");
  rig.RunTo(Time::time() + 2.6f);
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kIn, "Hello you", "9:05"}));
  EXPECT_EQ(rig.Notifications(), (std::vector<std::string>{"ann Doe"}));
  EXPECT_EQ(rig.notifier->body, "Hello you");
  EXPECT_TRUE(rig.Unread("ann"));
  // The conversation is closed when the reply arrives, so it notifies instead of sounding.
  EXPECT_EQ(rig.ReceiveSounds(), 0);
}

// A book setup in which sending "hi" must get no answer.
struct SilentCase {
  const char* name;
  bool scriptedReplies;
  std::vector<ScriptedReplyStep> steps;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

class ScriptedReplySilent : public ::testing::TestWithParam<SilentCase> {};

// The send itself stays whole: sound, entry, empty input, and Enter works right after.
TEST_P(ScriptedReplySilent, NothingAnswersAndTheSendIsComplete) {
  const SilentCase& c = GetParam();
  MessengerRig rig;
  Ref<ChatScriptBook> book = Replying(c.steps);
  book->scriptedReplies = c.scriptedReplies;
  rig.AddContact("ann", book);
  rig.Start();
  rig.Open("ann");
  rig.TypeAndEnter("hi");
  EXPECT_EQ(rig.SendSounds(), 1);
  EXPECT_EQ(rig.Preview("ann"), "hi");
  EXPECT_EQ(rig.input->text(), "");
  EXPECT_TRUE(rig.screen->enterSends);
  // Well beyond the 2.6 s by which a default step would have answered.
  rig.RunTo(Time::time() + 5.0f);
  // Just the history's "hey".
  EXPECT_EQ(rig.Count("ann", kIn), 1u);
  EXPECT_EQ(rig.Count("ann", kTyping), 0u);
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

ScriptedReplyStep Disabled(ScriptedReplyStep s) {
  s.enabled = false;
  return s;
}

// The search stops at the first step with the sent text, even a disabled one: in
// DisabledStepWinsOverALaterOne the enabled second "hi" is not reached. The comparison is exact,
// so "hi" does not find "Hi".
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedReplySilent,
    ::testing::Values(SilentCase{"EmptyReplyList", true, {}},
                      SilentCase{"NoStepExpectsTheText", true, {Step("bye", "x")}},
                      SilentCase{"ScriptedRepliesOff", false, {Step("hi", "x")}},
                      SilentCase{"DisabledStep", true, {Disabled(Step("hi", "x"))}},
                      SilentCase{"DisabledStepWinsOverALaterOne", true, {Disabled(Step("hi", "x")), Step("hi", "y")}},
                      SilentCase{"CaseMatters", true, {Step("Hi", "x")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptedReply, TheFirstOfTwoStepsWithTheSameTextAnswersAndLineBreaksAreIgnored) {
  MessengerRig rig;
  rig.AddContact("ann", Replying({Step("hi there", "first"), Step("hi there", "second")}));
  rig.Start();
  rig.Open("ann");
  // Without its line break the text reads "hi there" and matches. The break is dropped for the
  // comparison alone; the bubble keeps it, as checked below.
  rig.input->set_text("hi\n there");
  rig.screen->SendFromButton();
  rig.RunTo(Time::time() + 2.6f);
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kIn, "first", "9:05"}));
  EXPECT_EQ(rig.Bubbles("ann")[1], (Bubble{kOut, "hi\n there", "9:05"}));
  EXPECT_EQ(rig.Count("ann", kIn), 2u);
}

TEST(ScriptedReply, StepsAreSwitchedByNameInTheCurrentContactsBook) {
  MessengerRig rig;
  rig.AddContact("ann", Replying({Step("hi", "first")}));
  rig.AddContact("ben", Replying({Step("hi", "ben's")}));
  rig.Start();
  rig.Open("ann");
  // Acts on the contact whose conversation is open, so ben's step with the same name stays
  // enabled.
  rig.screen->DisableReplyStep("hi");
  // An unknown name changes nothing and needs no check by the caller.
  rig.screen->DisableReplyStep("no such step");
  // The switch is stored in the book itself, so it lasts until EnableReplyStep turns the step on
  // again.
  EXPECT_FALSE(rig.screen->contacts[0].book->replySteps[0].enabled);
  EXPECT_TRUE(rig.screen->contacts[1].book->replySteps[0].enabled);
  rig.TypeAndEnter("hi");
  rig.RunTo(Time::time() + 2.6f);
  EXPECT_EQ(rig.Count("ann", kIn), 1u);

  rig.screen->EnableReplyStep("hi");
  rig.TypeAndEnter("hi");
  rig.RunTo(Time::time() + 2.6f);
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kIn, "first", "9:05"}));
}

// Ann's third step leaves the last match at index 2; Ben has one step. A send to Ben that
// matches nothing must not look at a step 2 of Ben's (there is none), and the send must
// finish whole: sound, entry and an empty input, so the next Enter does not post it again.
TEST(ScriptedReply, AnEarlierMatchOfAnotherContactIsNeverReused) {
  MessengerRig rig;
  rig.AddContact("ann", Replying({Step("a", "A"), Step("b", "B"), Step("c", "C")}));
  rig.AddContact("ben", Replying({Step("hello", "Hi")}));
  rig.Start();
  rig.Open("ann");
  rig.TypeAndEnter("c");
  rig.RunTo(Time::time() + 2.6f);
  // Confirms the starting point: the match index really is left at 2, beyond the end of ben's
  // single step.
  ASSERT_EQ(rig.screen->replyStepIndex, 2);
  ASSERT_EQ(rig.Bubbles("ann").back(), (Bubble{kIn, "C", "9:05"}));

  rig.Open("ben");
  rig.TypeAndEnter("unknown");
  // ann's "c" and ben's "unknown".
  EXPECT_EQ(rig.SendSounds(), 2);
  EXPECT_EQ(rig.Preview("ben"), "unknown");
  EXPECT_EQ(rig.input->text(), "");
  InputState::SetKey(KeyCode::Return, true);
  rig.world.Step();
  InputState::SetKey(KeyCode::Return, false);
  rig.RunTo(Time::time() + 3.0f);
  // The second Enter found an empty input, so "unknown" was posted once.
  EXPECT_EQ(rig.Count("ben", kOut), 1u);
  EXPECT_EQ(rig.Count("ben", kIn), 1u);
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

// Two flows at once, of two contacts: each posts its own step's reply in its own
// conversation and removes its own indicator.
TEST(ScriptedReply, OverlappingFlowsKeepTheirOwnStepsAndTypingBubbles) {
  MessengerRig rig;
  // The unused step puts "slow" at index 1 while ben's "fast" is at index 0, so a flow that read a
  // shared index later on would post the wrong reply.
  rig.AddContact("ann", Replying({Step("x", "unused"), Step("slow", "ann's answer", 1.0f, 3.0f)}));
  rig.AddContact("ben", Replying({Step("fast", "ben's answer", 0.5f, 1.0f)}));
  rig.Start();
  rig.Open("ann");
  rig.TypeAndEnter("slow");  // Ann types from 1.0 s to 4.0 s
  const float t0 = Time::time();
  rig.Open("ben");
  rig.input->set_text("fast");
  rig.screen->SendFromButton();  // the button sends while Enter is blocked
  // A moment inside both typing spans: ann's runs from 1.0 to 4.0 s, ben's lasts one second and
  // starts half a second after his own send.
  rig.RunTo(t0 + 1.5f);
  EXPECT_EQ(rig.Count("ann", kTyping), 1u);
  EXPECT_EQ(rig.Count("ben", kTyping), 1u);

  // By now both flows are over, ben's first although it started second, so neither may have
  // removed the other's indicator.
  rig.RunTo(t0 + 4.5f);
  EXPECT_EQ(rig.Bubbles("ben").back(), (Bubble{kIn, "ben's answer", "9:05"}));
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kIn, "ann's answer", "9:05"}));
  EXPECT_EQ(rig.Count("ann", kTyping), 0u);
  EXPECT_EQ(rig.Count("ben", kTyping), 0u);
  // The history message and exactly one reply in each conversation.
  EXPECT_EQ(rig.Count("ann", kIn), 2u);
  EXPECT_EQ(rig.Count("ben", kIn), 2u);
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

// The first flow types from 0.5 to 2.5 s, the second, sent at about 1.0 s, from 1.5 to 3.5 s. At
// 2.0 s both indicators show, at 4.0 s neither does.
TEST(ScriptedReply, TheSameTextSentTwiceShowsTwoIndicatorsThatBothGo) {
  MessengerRig rig;
  rig.AddContact("ann", Replying({Step("hi", "hello", 0.5f, 2.0f)}));
  rig.Start();
  rig.Open("ann");
  rig.TypeAndEnter("hi");
  rig.RunTo(Time::time() + 1.0f);
  rig.input->set_text("hi");
  rig.screen->SendFromButton();
  rig.RunTo(Time::time() + 1.0f);
  EXPECT_EQ(rig.Count("ann", kTyping), 2u);
  rig.RunTo(Time::time() + 2.0f);
  EXPECT_EQ(rig.Count("ann", kTyping), 0u);
  EXPECT_EQ(rig.Count("ann", kIn), 3u);
}

// Routines stop when the messenger's object is deactivated; the flows cut short that way
// take their indicators with them and do not keep Enter blocked.
TEST(ScriptedReply, FlowsCutShortByDeactivationLeaveNoIndicatorAndEnterWorksAgain) {
  MessengerRig rig;
  Ref<ChatScriptBook> book = Replying({Step("hi", "Hello you")});
  book->replyChoices = true;
  // The same text triggers a reply step and a choice step, so two flows are running when the
  // object is deactivated.
  book->choiceSteps = {Choice("hi", ChatSpeaker::Contact, "Question?", {})};
  rig.AddContact("ann", book);
  rig.Start();
  rig.Open("ann");
  rig.TypeAndEnter("hi");
  rig.RunTo(Time::time() + 1.5f);
  ASSERT_EQ(rig.Count("ann", kTyping), 2u);
  ASSERT_FALSE(rig.screen->enterSends);

  rig.screen->gameObject()->SetActive(false);
  // Long enough for both flows to have posted if they were still running.
  rig.RunTo(Time::time() + 3.0f);
  rig.screen->gameObject()->SetActive(true);
  rig.world.Step();
  EXPECT_EQ(rig.Count("ann", kTyping), 0u);
  // Neither the reply nor the question arrives after reactivation; what is left is the history
  // message.
  EXPECT_EQ(rig.Count("ann", kIn), 1u);
  EXPECT_TRUE(rig.screen->enterSends);
  rig.TypeAndEnter("again");
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kOut, "again", "9:05"}));
}

// ---- reply choices ------------------------------------------------------------------

struct ChoiceRig : MessengerRig {
  // Contacts must be added before Start builds their conversations. Tests begin with ann's
  // conversation open, and ben is there to switch to.
  explicit ChoiceRig(std::vector<ReplyChoiceStep> steps) {
    book = Book({"hey"});
    book->replyChoices = true;
    book->choiceSteps = std::move(steps);
    AddContact("ann", book);
    AddContact("ben", Book({"yo"}));
    Start();
    Open("ann");
  }
  // Kept so that a test can still change ann's book after the messenger has started.
  Ref<ChatScriptBook> book;
};

// "Yes" gets an answer and leads on to the trigger "torch"; "No" has neither answer nor next step,
// so it ends the dialogue.
ReplyChoiceStep Basement() {
  return Choice("hi", ChatSpeaker::Contact, "Check the basement?",
                {Option("Yes", "Go", "I'll go", "Take a torch", "torch"), Option("No", "Stay", "No way", "")});
}

TEST(ReplyChoices, AContactStepTypesThenPostsItsMessageAndOffersTheOptions) {
  ChoiceRig rig({Basement()});
  rig.TypeAndEnter("hi");
  const float t0 = Time::time();
  // The buttons are built as soon as the trigger is sent, but the choices count as pending only
  // once the contact's message is posted.
  EXPECT_EQ(rig.Options(), (std::vector<std::string>{"Go", "Stay"}));
  Ref<ReplyOptionButton> first = rig.Option("Go")->GetComponent<ReplyOptionButton>();
  // The button's object takes the option's hook name, while the label is what the player reads.
  EXPECT_EQ(first->gameObject()->name(), "Yes");
  EXPECT_EQ(first->contactIndex, 0);
  EXPECT_EQ(first->optionIndex, 0);
  EXPECT_TRUE(first->conversation == rig.Panel("ann"));
  EXPECT_EQ(rig.Option("Stay")->GetComponent<ReplyOptionButton>()->optionIndex, 1);
  EXPECT_FALSE(rig.screen->choicesPending);

  rig.RunTo(t0 + 1.1f);
  EXPECT_EQ(rig.Count("ann", kTyping), 1u);
  rig.RunTo(t0 + 2.6f);
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kIn, "Check the basement?", "9:05"}));
  EXPECT_EQ(rig.Count("ann", kTyping), 0u);
  EXPECT_TRUE(rig.screen->choicesPending);
  // The panel slides in with the message, so the player is not offered answers to a question that
  // isn't there yet.
  EXPECT_TRUE(rig.ChoicesIn(MessengerScreen::kChoicesShownState));
  EXPECT_EQ(rig.ReceiveSounds(), 1);

  // Away and back: the panel hides and shows again.
  rig.Open("ben");
  // The options belong to ann's conversation, so they must not stay on screen over ben's.
  EXPECT_TRUE(rig.ChoicesIn(MessengerScreen::kChoicesHiddenState));
  rig.Open("ann");
  EXPECT_TRUE(rig.ChoicesIn(MessengerScreen::kChoicesShownState));
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST(ReplyChoices, APlayerStepPostsItsMessageAsThePlayersAfterTheIndicator) {
  ChoiceRig rig({Choice("hi", ChatSpeaker::Player, "I should ask", {Option("", "Ask", "Where?", "")})});
  rig.TypeAndEnter("hi");
  rig.RunTo(Time::time() + 2.6f);
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kOut, "I should ask", "9:05"}));
  // The typed "hi" and the step's own message; as the player's, the latter plays the send sound.
  EXPECT_EQ(rig.SendSounds(), 2);
  EXPECT_TRUE(rig.screen->choicesPending);
}

TEST(ReplyChoices, AStepWithoutAMessageOffersItsOptionsAtOnceAndPostsNothing) {
  // Two ways to have nothing to say: an empty message from the contact, and a text whose speaker
  // is Nobody.
  for (auto step : {Choice("hi", ChatSpeaker::Contact, "", {Option("", "A", "a", "")}),
                    Choice("hi", ChatSpeaker::Nobody, "unsaid", {Option("", "A", "a", "")})}) {
    ChoiceRig rig({step});
    rig.TypeAndEnter("hi");
    EXPECT_EQ(rig.Options(), (std::vector<std::string>{"A"}));
    rig.RunTo(Time::time() + 3.0f);
    EXPECT_EQ(rig.Count("ann", kIn), 1u);
    EXPECT_EQ(rig.Count("ann", kTyping), 0u);
    // The options exist, but without a posted message the choices do not become pending and the
    // panel isn't shown in this flow.
    EXPECT_FALSE(rig.screen->choicesPending);
    EXPECT_FALSE(rig.ChoicesIn(MessengerScreen::kChoicesShownState));
  }
}

TEST(ReplyChoices, AnOptionPostsTheLineThenTheAnswerThenTheNextStepAndFiresItsFirstHook) {
  ChoiceRig rig({Basement(), Choice("torch", ChatSpeaker::Nobody, "", {Option("", "Got it", "Got it", "Good")})});
  int first = 0, second = 0;
  // Two hooks share one name, each with its own counter, to show that an option fires the first
  // match and not both. The pointer is captured by value because the loop variable is gone when
  // the hook fires.
  for (int* counter : {&first, &second}) {
    Ref<ChatEventHook> hook = GameObject::Create("Hook")->AddComponent<ChatEventHook>();
    hook->screen = rig.screen;
    hook->hookName = "Yes";
    hook->onFire.AddListener(std::function<void()>([counter] { ++*counter; }));
  }
  // The hooks register with the screen when they start, so a step has to pass before they are
  // counted or fired.
  rig.world.Step();
  ASSERT_EQ(rig.screen->hooks.size(), 2u);
  rig.TypeAndEnter("hi");
  rig.RunTo(Time::time() + 2.6f);
  ASSERT_TRUE(rig.screen->choicesPending);
  rig.input->set_text("half typed");

  rig.Option("Go")->onClick().Invoke();
  const float clicked = Time::time();
  rig.world.Step();
  EXPECT_TRUE(rig.ChoicesIn(MessengerScreen::kChoicesHiddenState));
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kOut, "I'll go", "9:05"}));
  EXPECT_EQ(rig.input->text(), "half typed");
  // The typed "hi" and the option's line.
  EXPECT_EQ(rig.SendSounds(), 2);
  EXPECT_FALSE(rig.screen->choicesPending);
  EXPECT_EQ(rig.screen->chosenOptionIndex, 0);
  // The hook fires with the click, without waiting for the contact's answer.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(rig.Options(), (std::vector<std::string>{"Go", "Stay"}));  // clicking leaves them

  rig.RunTo(clicked + 1.1f);
  EXPECT_EQ(rig.Count("ann", kTyping), 1u);
  // The answer follows the same rhythm as a scripted reply: indicator after about one second, text
  // about a second and a half later.
  rig.RunTo(clicked + 2.6f);
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kIn, "Take a torch", "9:05"}));
  EXPECT_EQ(rig.Count("ann", kTyping), 0u);
  EXPECT_EQ(rig.SendSounds(), 2);  // the answer is muted
  // The step's question and the answer.
  EXPECT_EQ(rig.ReceiveSounds(), 2);
  // Once the answer is posted, the option's next trigger "torch" runs the second step, whose
  // single option replaces the old two.
  EXPECT_EQ(rig.Options(), (std::vector<std::string>{"Got it"}));
  EXPECT_EQ(rig.screen->choiceStepIndex, 1);
  EXPECT_EQ(uitest::UiScene::Problems(), "");
}

TEST(ReplyChoices, AnOptionWithoutAnAnswerEndsTheDialogueButStillFiresItsHook) {
  ChoiceRig rig({Basement()});
  bool fired = false;
  Ref<ChatEventHook> hook = GameObject::Create("Hook")->AddComponent<ChatEventHook>();
  hook->screen = rig.screen;
  hook->hookName = "No";
  hook->onFire.AddListener(std::function<void()>([&] { fired = true; }));
  rig.TypeAndEnter("hi");
  rig.RunTo(Time::time() + 2.6f);
  const size_t before = rig.Bubbles("ann").size();
  rig.Option("Stay")->onClick().Invoke();
  rig.RunTo(Time::time() + 4.0f);
  EXPECT_TRUE(fired);
  // The player's line is the one new bubble, even after four seconds.
  EXPECT_EQ(rig.Bubbles("ann").size(), before + 1);
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kOut, "No way", "9:05"}));
  EXPECT_EQ(rig.Count("ann", kTyping), 0u);
  // No next step ran, so the old buttons are still in place.
  EXPECT_EQ(rig.Options(), (std::vector<std::string>{"Go", "Stay"}));
}

TEST(ReplyChoices, ANewStepShownBeforeTheOptionsFirstWaitEndsCancelsItsAnswer) {
  ChoiceRig rig({Basement(), Choice("again", ChatSpeaker::Nobody, "", {Option("", "Other", "o", "")})});
  rig.TypeAndEnter("hi");
  rig.RunTo(Time::time() + 2.6f);
  rig.Option("Go")->onClick().Invoke();
  // Still inside the first wait, which ends when the indicator appears about one second after the
  // click.
  rig.RunTo(Time::time() + 0.5f);
  rig.screen->ShowChoices("ann", "again");  // replaces (destroys) the clicked button
  rig.RunTo(Time::time() + 4.0f);
  // The player's line was posted at the click and stays. The answer is given up together with the
  // button that was waiting to post it.
  EXPECT_EQ(rig.Bubbles("ann").back(), (Bubble{kOut, "I'll go", "9:05"}));
  EXPECT_EQ(rig.Count("ann", kTyping), 0u);
  EXPECT_EQ(rig.Options(), (std::vector<std::string>{"Other"}));
}

TEST(ReplyChoices, ATextMatchingAReplyStepAndATriggerRunsBothFlows) {
  ChoiceRig rig({Basement()});
  // Switched on after the start: the book is consulted when a text is sent, so the change takes
  // effect at once.
  rig.book->scriptedReplies = true;
  rig.book->replySteps = {Step("hi", "Oh, hi")};
  rig.TypeAndEnter("hi");
  rig.RunTo(Time::time() + 1.5f);
  EXPECT_EQ(rig.Count("ann", kTyping), 2u);
  // Together 2.7 s after the send, just past the time at which both flows post.
  rig.RunTo(Time::time() + 1.2f);
  std::vector<Bubble> b = rig.Bubbles("ann");
  ASSERT_GE(b.size(), 2u);
  std::vector<std::string> last = {b[b.size() - 2].text, b.back().text};
  // Both flows end at about the same time and their order is not part of the rule, so the two
  // texts are sorted before comparing.
  std::sort(last.begin(), last.end());
  EXPECT_EQ(last, (std::vector<std::string>{"Check the basement?", "Oh, hi"}));
  EXPECT_EQ(rig.Count("ann", kTyping), 0u);
  EXPECT_TRUE(rig.screen->choicesPending);
}

TEST(ReplyChoices, ChoicesAreOffWithoutTheAnimatorOrTheMessengersFlag) {
  {
    ChoiceRig rig({Basement()});
    rig.screen->choicesEnabled = false;
    rig.TypeAndEnter("hi");
    EXPECT_TRUE(rig.Options().empty());
  }
  {
    ChoiceRig rig({Basement()});
    // Without the animator the whole step is skipped, its message included: after three seconds
    // the history's bubble is still the only incoming one.
    rig.screen->choicesAnimator = nullptr;
    rig.TypeAndEnter("hi");
    rig.RunTo(Time::time() + 3.0f);
    EXPECT_TRUE(rig.Options().empty());
    EXPECT_EQ(rig.Count("ann", kIn), 1u);
  }
}

TEST(ChatEventHook, WithoutAScreenItLogsAnErrorAndRegistersNothing) {
  MessengerRig rig;
  Ref<ChatEventHook> hook = GameObject::Create("Lonely")->AddComponent<ChatEventHook>();
  hook->hookName = "x";
  // The hook tries to register on this step; a screen exists in the scene, but the hook was not
  // given it and must not look for one itself.
  rig.world.Step();
  EXPECT_TRUE(rig.screen->hooks.empty());
  // Compares the whole problem text, so a second message or a repeat of the same error would fail
  // too.
  EXPECT_EQ(uitest::UiScene::Problems(), std::string(MessengerScreen::kHookMissingScreen) + "\n");
}

}  // namespace

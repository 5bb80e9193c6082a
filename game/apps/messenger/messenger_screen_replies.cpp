// The scripted side of MessengerScreen: reply steps answered after a typing indicator,
// and reply choices whose options chain into dialogue trees.
//
// Each flow (a reply step, a choice step's message, an option's answer) carries the
// contact, step and option it started with and its own typing bubble. Reading shared
// indices when a wait ends would let a later send, or another contact's, redirect the
// flow to a step of the wrong book (an index out of range in the middle of a send) and
// orphan the first of two indicators.
#include <string>

#include "engine/core/log.h"
#include "engine/data/instantiate.h"
#include "game/apps/messenger/chat_history_file.h"
#include "game/apps/messenger/chat_script_book.h"
#include "game/apps/messenger/messenger_screen.h"
#include "game/apps/messenger/reply_option_button.h"
#include "game/desktop/shell/notification_sender.h"

using namespace engine;

namespace game {

namespace {

// Checks the index and hands back a pointer into the book's own vector, null for a null book, a
// negative index or one past the end. With 3 steps, 0 to 2 pass and -1 or 3 give null. The pointer
// holds only while the vector is not resized, so flows keep the index and look the step up again
// after a wait.
const ScriptedReplyStep* ReplyStepAt(const ChatScriptBook* book, int step) {
  if (!book || step < 0 || static_cast<size_t>(step) >= book->replySteps.size()) return nullptr;
  return &book->replySteps[static_cast<size_t>(step)];
}

const ReplyChoiceStep* ChoiceStepAt(const ChatScriptBook* book, int step) {
  if (!book || step < 0 || static_cast<size_t>(step) >= book->choiceSteps.size()) return nullptr;
  return &book->choiceSteps[static_cast<size_t>(step)];
}

}  // namespace

// A bad contact gives a null book and a bad step a null step, so the failures of all three indices
// end in the same null here.
const ReplyOption* MessengerScreen::OptionAt(int contactIndex, int stepIndex, int optionIndex) const {
  const ReplyChoiceStep* step = ChoiceStepAt(BookOf(contactIndex), stepIndex);
  if (!step || optionIndex < 0 || static_cast<size_t>(optionIndex) >= step->options.size()) return nullptr;
  return &step->options[static_cast<size_t>(optionIndex)];
}

// ---- reply steps -------------------------------------------------------------------

void MessengerScreen::RunReplyStep(int contactIndex, bool check) {
  ChatScriptBook* book = BookOf(contactIndex);
  if (!book) return;
  const int found = book->FindReplyStep(replyInput);
  // Nothing of this contact's matches: no earlier match (maybe another book's) is reused.
  if (found < 0) return;
  // A disabled match ends the search: no later step expecting the same text is tried.
  if (!book->replySteps[static_cast<size_t>(found)].enabled) return;
  replyStepIndex = found;
  // The input is copied into the flow because replyInput is shared and may change before the wait
  // ends; PostReplyStep compares against this copy.
  ReplyFlow flow{contactIndex, found, replyInput};
  if (!check) {
    PostReplyStep(flow);
    return;
  }
  enterSends = false;
  StartCoroutine(ReplyFlowWait(std::move(flow)));
}

// Runs two waits, then posts. With a typingDelay of 1 and a typingDuration of 2, the indicator
// appears after 1 second and the reply after 3. A step that has vanished counts as zero wait, and
// PostReplyStep then drops the reply.
IEnumerator MessengerScreen::ReplyFlowWait(ReplyFlow flow) {
  std::shared_ptr<FlowTrace> trace;
  // Nothing reads this token, but it must stay a local of the routine: its destruction together
  // with the routine is what tells SweepFlows that the flow has ended.
  const std::shared_ptr<int> life = BeginFlow(trace, true);
  const ScriptedReplyStep* step = ReplyStepAt(BookOf(flow.contact), flow.step);
  co_yield WaitForSeconds(step ? step->typingDelay : 0.0f);
  // Looked up again because the pointer taken before the wait may no longer be valid.
  step = ReplyStepAt(BookOf(flow.contact), flow.step);
  const float duration = step ? step->typingDuration : 0.0f;
  trace->bubble = ShowTypingBubble(flow.contact);
  co_yield WaitForSeconds(duration);
  enterSends = true;
  // Cleared once Enter is released, so a sweep after this point counts the flow neither as
  // blocking nor as cut short.
  trace->blocksEnter = false;
  RemoveTypingBubble(trace->bubble);
  PostReplyStep(flow);
}

void MessengerScreen::PostReplyStep(const ReplyFlow& flow) {
  ChatScriptBook* book = BookOf(flow.contact);
  // The conditions are tested at posting time, after any wait: the book must still have scripted
  // replies on, and the step must still expect the text the flow started with. Otherwise nothing
  // is posted. A non-null book also means the contact index is valid for the lookup in contacts
  // below.
  if (!book || !book->scriptedReplies) return;
  const ScriptedReplyStep* step = ReplyStepAt(book, flow.step);
  if (!step || step->expectedText != flow.input) return;
  const std::string reply = step->replyText;
  const MessengerContact& contact = contacts[static_cast<size_t>(flow.contact)];

  Ref<Transform> panel = PanelOf(flow.contact);
  Ref<Transform> content = ContentOf(panel);
  if (!content && openConversation) {
    // The panel is replaced along with its content, so the log, the announcement and the
    // off-screen test below refer to the conversation that really received the bubble. The contact
    // entry is still updated under the contact's own name.
    panel = openConversation->transform();
    content = ContentOf(panel);
  }
  if (!content) {
    Debug::LogWarning("No conversation to post the reply of '" + contact.name + "' in", this);
    return;
  }
  Ref<GameObject> bubble = Instantiate(incomingTextPrefab, content);
  // Refreshed before the bubble is filled, so that bubble, announcement and log line carry the
  // same time.
  UpdateTimeText();
  FillTextBubble(bubble, reply, timeText);
  RebuildLayout(bubble);
  Announce(panel->name(), false, reply, timeText);
  if (logEnabled && chatLog)
    chatLog->Append(panel->name(), ChatHistoryFile::kTextKind, ChatHistoryFile::kReceivedWord, reply, timeText);
  if (ArrivesOffScreen(panel)) {
    Notify(contact.DisplayName(), reply);
  } else {
    PlayReceiveSound();
  }
  UpdateContactEntry(contact.name, reply, true);
}

void MessengerScreen::EnableReplyStep(std::string stepName) {
  if (ChatScriptBook* book = BookOf(currentContactIndex))
    for (auto& step : book->replySteps)
      if (step.stepName == stepName) {
        step.enabled = true;
        return;
      }
}

// Affects matching from now on. A reply flow already waiting still posts, since PostReplyStep does
// not look at the enabled flag. As when enabling, the first step of that name in the current
// contact's book changes, and an unknown name does nothing.
void MessengerScreen::DisableReplyStep(std::string stepName) {
  if (ChatScriptBook* book = BookOf(currentContactIndex))
    for (auto& step : book->replySteps)
      if (step.stepName == stepName) {
        step.enabled = false;
        return;
      }
}

// ---- typing bubbles ----------------------------------------------------------------

Ref<GameObject> MessengerScreen::ShowTypingBubble(int contactIndex) {
  if (!typingPrefab || !conversationsParent || contactIndex < 0 ||
      static_cast<size_t>(contactIndex) >= contacts.size())
    return nullptr;
  // The path is built from the contact's name: a contact named "Mia" is looked up as
  // "Mia/Content".
  Ref<Transform> content =
      conversationsParent->Find(contacts[static_cast<size_t>(contactIndex)].name + kContentPath);
  if (!content) return nullptr;
  Ref<GameObject> bubble = Instantiate(typingPrefab, content);
  typingBubble = bubble;
  return bubble;
}

// Takes the caller's reference and nulls it, so a second call, or a later sweep of the same trace,
// finds nothing left to destroy.
void MessengerScreen::RemoveTypingBubble(Ref<GameObject>& bubble) {
  if (bubble) Object::Destroy(bubble);
  bubble = nullptr;
}

std::shared_ptr<int> MessengerScreen::BeginFlow(std::shared_ptr<FlowTrace>& trace, bool blocksEnter) {
  SweepFlows();
  auto life = std::make_shared<int>(0);
  trace = std::make_shared<FlowTrace>();
  // The trace holds the token weakly; a strong reference here would keep it alive through flows_
  // and the flow would never look ended.
  trace->life = life;
  trace->blocksEnter = blocksEnter;
  flows_.push_back(trace);
  return life;
}

// Drops the traces whose routine is gone. One that ran to its end has a null bubble and
// blocksEnter clear, so it is merely erased; one cut short loses its indicator and may release
// Enter.
void MessengerScreen::SweepFlows() {
  bool cut = false, blocking = false;
  // The index advances only past a kept trace, because erasing shifts the next one into the
  // current position.
  for (size_t i = 0; i < flows_.size();) {
    FlowTrace& t = *flows_[i];
    if (!t.life.expired()) {
      blocking = blocking || t.blocksEnter;
      ++i;
      continue;
    }
    RemoveTypingBubble(t.bubble);
    cut = cut || t.blocksEnter;
    flows_.erase(flows_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // With one reply flow cut and another still waiting, both flags are true and Enter is left
  // alone: the waiting flow releases it when it finishes.
  if (cut && !blocking) enterSends = true;
}

// ---- reply choices -----------------------------------------------------------------

void MessengerScreen::ShowChoices(const std::string& contactName, const std::string& trigger) {
  if (!choicesAnimator || !choicesParent) return;
  const int u = ContactIndexOf(contactName);
  if (u < 0) return;
  ChatScriptBook* book = BookOf(u);
  if (!book) return;
  const int k = book->FindChoiceStep(trigger);
  // Up to here nothing has changed, so an unknown contact or trigger leaves the present options in
  // place.
  if (k < 0) return;
  choiceStepIndex = k;
  choiceContactIndex = u;
  // Walks a copy of the child list, so that destroying children cannot disturb the iteration.
  for (Transform* child : std::vector<Transform*>(choicesParent->children()))
    Object::Destroy(child->gameObject());

  const ReplyChoiceStep& step = book->choiceSteps[static_cast<size_t>(k)];
  // The message is posted by its own flow after the typing waits, while the option buttons below
  // are created without waiting for it.
  if (!step.message.empty() && step.speaker == ChatSpeaker::Player) StartCoroutine(ChoiceFlowWait(u, k, false));
  else if (!step.message.empty() && step.speaker == ChatSpeaker::Contact) StartCoroutine(ChoiceFlowWait(u, k, true));

  Ref<Transform> panel = PanelOf(u);
  for (size_t i = 0; i < step.options.size(); ++i) {
    const ReplyOption& option = step.options[i];
    Ref<GameObject> button = Instantiate(optionButtonPrefab, choicesParent);
    if (Ref<Transform> label = button->transform()->Find(ReplyOptionButton::kLabelChild))
      if (Ref<Text> text = label->GetComponent<Text>()) text->set_text(option.label);
    Ref<ReplyOptionButton> rob = button->GetComponent<ReplyOptionButton>();
    rob->conversation = panel;
    rob->contactIndex = u;
    rob->optionIndex = static_cast<int>(i);
    rob->screen = Ref<MessengerScreen>(this);
    button->set_name(option.hookName);
  }
}

IEnumerator MessengerScreen::ChoiceFlowWait(int contactIndex, int stepIndex, bool contactSays) {
  std::shared_ptr<FlowTrace> trace;
  const std::shared_ptr<int> life = BeginFlow(trace, false);
  const ReplyChoiceStep* step = ChoiceStepAt(BookOf(contactIndex), stepIndex);
  co_yield WaitForSeconds(step ? step->typingDelay : 0.0f);
  step = ChoiceStepAt(BookOf(contactIndex), stepIndex);
  const float duration = step ? step->typingDuration : 0.0f;
  trace->bubble = ShowTypingBubble(contactIndex);
  co_yield WaitForSeconds(duration);
  RemoveTypingBubble(trace->bubble);
  // With the flag clear, the message is stamped with whatever timeText last held.
  if (refreshTimeBeforeChoice) UpdateTimeText();
  step = ChoiceStepAt(BookOf(contactIndex), stepIndex);
  if (!step) co_return;
  const std::string message = step->message;
  Ref<Transform> panel = PanelOf(contactIndex);
  if (contactSays) PostIncomingText(panel, contactIndex, message, timeText);
  else PostOutgoingText(panel, contactIndex, message, timeText);
  // Here the shared indices are read on purpose: the options on display belong to the latest
  // ShowChoices call, and they are revealed only if that contact is the current one.
  // choicesPending is set either way.
  if (currentContactIndex == choiceContactIndex && choicesAnimator) choicesAnimator->Play(kChoicesShownState);
  choicesPending = true;
}

IEnumerator MessengerScreen::OptionAnswerWait(int contactIndex, int stepIndex, int optionIndex,
                                              Ref<GameObject> bubble) {
  std::shared_ptr<FlowTrace> trace;
  const std::shared_ptr<int> life = BeginFlow(trace, false);
  // The indicator was created before this routine began; handing it to the trace lets a sweep
  // remove it if the wait is cut short.
  trace->bubble = std::move(bubble);
  const ReplyOption* option = OptionAt(contactIndex, stepIndex, optionIndex);
  co_yield WaitForSeconds(option ? option->typingDuration : 0.0f);
  RemoveTypingBubble(trace->bubble);
  option = OptionAt(contactIndex, stepIndex, optionIndex);
  // The indicator is already gone by now, so leaving early strands nothing.
  if (!option) co_return;
  // Copied: posting runs the matchers, which may show another step.
  const std::string reply = option->replyText;
  const std::string next = option->nextTrigger;
  PostContactReply(PanelOf(contactIndex), contactIndex, reply);
  // Runs after the answer is posted, so the next step follows it in the conversation. An empty
  // trigger ends the dialogue tree.
  if (!next.empty()) ShowChoices(contacts[static_cast<size_t>(contactIndex)].name, next);
}

}  // namespace game

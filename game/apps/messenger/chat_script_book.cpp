/*
 * Declares the fields of the messenger's script data and finds scripted steps by text. Both
 * finders scan their list from the front for an exact match and give back a position in it, or -1,
 * so the order of the lists decides between steps with equal texts. A position holds only as long
 * as its list is not reordered or shortened before it.
 */
#include "game/apps/messenger/chat_script_book.h"

using namespace engine;

namespace game {

void ChatHistoryMessage::Declare(Declaration<ChatHistoryMessage>& d) {
  d.Field("kind", &ChatHistoryMessage::kind)
      .Field("side", &ChatHistoryMessage::side)
      .Field("text", &ChatHistoryMessage::text)
      .Field("time", &ChatHistoryMessage::time)
      .Field("clip", &ChatHistoryMessage::clip)
      .Field("image", &ChatHistoryMessage::image);
}

void ScriptedReplyStep::Declare(Declaration<ScriptedReplyStep>& d) {
  d.Field("stepName", &ScriptedReplyStep::stepName)
      .Field("expectedText", &ScriptedReplyStep::expectedText)
      .Field("replyText", &ScriptedReplyStep::replyText)
      .Field("typingDelay", &ScriptedReplyStep::typingDelay)
      .Field("typingDuration", &ScriptedReplyStep::typingDuration)
      .Field("enabled", &ScriptedReplyStep::enabled);
}

void ReplyOption::Declare(Declaration<ReplyOption>& d) {
  d.Field("hookName", &ReplyOption::hookName)
      .Field("label", &ReplyOption::label)
      .Field("playerText", &ReplyOption::playerText)
      .Field("replyText", &ReplyOption::replyText)
      .Field("typingDelay", &ReplyOption::typingDelay)
      .Field("typingDuration", &ReplyOption::typingDuration)
      .Field("nextTrigger", &ReplyOption::nextTrigger);
}

void ReplyChoiceStep::Declare(Declaration<ReplyChoiceStep>& d) {
  d.Field("trigger", &ReplyChoiceStep::trigger)
      .Field("speaker", &ReplyChoiceStep::speaker)
      .Field("message", &ReplyChoiceStep::message)
      .Field("typingDelay", &ReplyChoiceStep::typingDelay)
      .Field("typingDuration", &ReplyChoiceStep::typingDuration)
      .Field("options", &ReplyChoiceStep::options);
}

// Case and spaces count. With the expected texts "hi", "ok", "hi", a search for "hi" gives 0, and
// the third step is not reached. `enabled` plays no part in the match, so a step that is switched
// off can be returned too.
int ChatScriptBook::FindReplyStep(const std::string& text) const {
  for (size_t i = 0; i < replySteps.size(); ++i)
    if (replySteps[i].expectedText == text) return static_cast<int>(i);
  return -1;
}

// Works as FindReplyStep does, but on `trigger`; callers must test for -1 before using the result
// as an index.
int ChatScriptBook::FindChoiceStep(const std::string& text) const {
  for (size_t i = 0; i < choiceSteps.size(); ++i)
    if (choiceSteps[i].trigger == text) return static_cast<int>(i);
  return -1;
}

void ChatScriptBook::Declare(Declaration<ChatScriptBook>& d) {
  d.Field("extraFlag", &ChatScriptBook::extraFlag)
      .Field("scriptedReplies", &ChatScriptBook::scriptedReplies)
      .Field("replyChoices", &ChatScriptBook::replyChoices)
      .Field("history", &ChatScriptBook::history)
      .Field("replySteps", &ChatScriptBook::replySteps)
      .Field("choiceSteps", &ChatScriptBook::choiceSteps);
}

// Only the book is registered here; the four types above it just declare their fields.
ENGINE_REGISTER(ChatScriptBook)

}  // namespace game

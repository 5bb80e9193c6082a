// Chat script books as data assets: what a book file holds arrives in the records, and
// lookups find the first step of a text.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "game/apps/messenger/chat_script_book.h"

namespace {

using namespace engine;
using namespace game;

// Reads real shipped data, so editing the Alex or Sam book can fail this test without any code
// change. The ASSERT lines on sizes come before the indexing they protect.
TEST(ChatScriptBook, AShippedBookLoadsItsHistoryStepsAndChoices) {
  World world;
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  Ref<ChatScriptBook> book = Resources::Load<ChatScriptBook>("Chat/Alex");
  ASSERT_TRUE(book);
  EXPECT_TRUE(book->scriptedReplies);
  EXPECT_TRUE(book->replyChoices);
  EXPECT_FALSE(book->extraFlag);
  ASSERT_EQ(book->history.size(), 5u);
  EXPECT_EQ(book->history[0].kind, ChatMessageKind::Notice);
  EXPECT_EQ(book->history[3].kind, ChatMessageKind::Voice);
  // The clip is a reference to another asset, so a set clip shows that loading a book also
  // resolves what it points to.
  EXPECT_TRUE(book->history[3].clip);
  EXPECT_EQ(book->history.back().side, ChatSpeaker::Contact);
  EXPECT_EQ(book->history.back().time, "9:01");

  ASSERT_EQ(book->replySteps.size(), 2u);
  EXPECT_EQ(book->replySteps[0].expectedText, "hi");
  EXPECT_FLOAT_EQ(book->replySteps[0].typingDuration, 1.5f);
  ASSERT_EQ(book->choiceSteps.size(), 2u);
  const ReplyChoiceStep& step = book->choiceSteps[0];
  EXPECT_EQ(step.speaker, ChatSpeaker::Contact);
  ASSERT_EQ(step.options.size(), 2u);
  EXPECT_EQ(step.options[0].hookName, "AgreeBasement");
  EXPECT_EQ(step.options[0].nextTrigger, "flashlight");
  // An option may leave its reply text empty, and it arrives as an empty string.
  EXPECT_EQ(step.options[1].replyText, "");
  EXPECT_EQ(book->choiceSteps[1].speaker, ChatSpeaker::Nobody);

  EXPECT_TRUE(Resources::Load<ChatScriptBook>("Chat/Sam"));
}

TEST(ChatScriptBook, LookupsReturnTheFirstStepOfATextWhetherEnabledOrNot) {
  World world;
  ChatScriptBook book;
  ScriptedReplyStep a, b, c;
  a.expectedText = "x";
  b.expectedText = "y";
  b.enabled = false;
  c.expectedText = "y";
  book.replySteps = {a, b, c};
  // Steps 1 and 2 both expect "y". The disabled one at index 1 wins over the enabled one at index
  // 2, so a caller that cares must check enabled itself. Matching is case-sensitive, hence -1 for
  // "Y".
  EXPECT_EQ(book.FindReplyStep("y"), 1);
  EXPECT_EQ(book.FindReplyStep("Y"), -1);
  ReplyChoiceStep s, t;
  s.trigger = "go";
  t.trigger = "go";
  book.choiceSteps = {s, t};
  EXPECT_EQ(book.FindChoiceStep("go"), 0);
  EXPECT_EQ(book.FindChoiceStep(""), -1);
}

}  // namespace

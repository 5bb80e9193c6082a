// The spoken keywords in the killer's test level: the listener's recogniser and its
// reaction, the alert that touches nothing else, and a toggle's shown keyword.
#include "game/threats/voice_keywords.h"

#include <gtest/gtest.h>

#include "engine/core/exceptions.h"
#include "engine/input/speech.h"
#include "engine/ui/text.h"
#include "hearing_fixture.h"

namespace {

using namespace engine;
using namespace game;

// The base fixture supplies the world, the killer and the player. The tests speak through the
// shared speech service and judge the reaction by the destination the killer was last given, so no
// walking has to be simulated.
class VoiceKeywordsTest : public testing_support::HearingTest {
 protected:
  // Whether the killer was sent to the player.
  bool Say(const std::string& phrase, ConfidenceLevel confidence = ConfidenceLevel::High) {
    // Cleared first, so a destination left by an earlier phrase cannot count as a reaction to this
    // one.
    killer->hasLastDestination = false;
    SpeechService::Current().Hear(phrase, confidence);
    // Read straight after the phrase, without a step, so the reaction has to happen within the
    // Hear call.
    return killer->hasLastDestination && killer->lastDestination == player->transform()->position();
  }
};

TEST_F(VoiceKeywordsTest, EachKeywordSendsTheKillerToThePlayerAndShowsItsCaption) {
  auto o = GameObject::Create("Listener");
  auto listener = o->AddComponent<VoiceKeywordListener>();
  listener->caption = GameObject::Create("Caption")->AddComponent<Text>();
  listener->shownObject = GameObject::Create("Shown");
  listener->shownObject->SetActive(false);
  world.Step();
  const auto& made = SpeechService::Current().created();
  ASSERT_EQ(made.size(), 1u);
  // The order matters as well as the content, because one slot number picks both the keyword and
  // its caption.
  EXPECT_EQ(made[0].keywords, std::vector<std::string>(std::begin(VoiceKeywordListener::kKeywords),
                                                       std::end(VoiceKeywordListener::kKeywords)));
  EXPECT_EQ(made[0].minimumConfidence, ConfidenceLevel::Medium);

  struct Case {
    std::string phrase;
    ConfidenceLevel confidence;
    int slot;  // -1: not heard
  };
  const Case cases[] = {
      {"nobody", ConfidenceLevel::High, -1},
      {VoiceKeywordListener::kKeywords[2], ConfidenceLevel::Low, -1},
      {VoiceKeywordListener::kKeywords[2], ConfidenceLevel::Medium, 2},
      {VoiceKeywordListener::kKeywords[14], ConfidenceLevel::High, 14},
  };
  // The minimum is inclusive: the same keyword is ignored at Low and accepted at Medium. An
  // unknown phrase is ignored even at High.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    // Caption and object are reset for each case, or the reaction to one phrase would hide a
    // missing reaction to the next.
    listener->caption->set_text("");
    listener->shownObject->SetActive(false);
    EXPECT_EQ(Say(c.phrase, c.confidence), c.slot >= 0);
    EXPECT_EQ(listener->caption->text(), c.slot >= 0 ? VoiceKeywordListener::kCaptions[c.slot] : "");
    EXPECT_EQ(listener->shownObject->activeSelf(), c.slot >= 0);
  }

  // The alert from scene data touches nothing else.
  listener->caption->set_text("");
  listener->shownObject->SetActive(false);
  killer->hasLastDestination = false;
  listener->AlertKiller();
  EXPECT_TRUE(killer->hasLastDestination);
  EXPECT_EQ(listener->caption->text(), "");
  EXPECT_FALSE(listener->shownObject->activeSelf());

  // Destroyed, it hears no more.
  Object::Destroy(o);
  // The destruction gets a frame to take effect before the running recognisers are counted.
  world.Step();
  EXPECT_EQ(SpeechService::Current().RunningKeywordRecognizers(), 0);
}

TEST_F(VoiceKeywordsTest, TheTableKeepsItsOrderAndRefusesARepeatedKeyword) {
  KeywordTable table;
  table.Add("b", [] {});
  table.Add("a", [] {});
  // The keywords come back in the order they were added; a sorted table would give a before b.
  EXPECT_EQ(table.Keywords(), (std::vector<std::string>{"b", "a"}));
  EXPECT_THROW(table.Add("b", [] {}), ArgumentException);
}

TEST_F(VoiceKeywordsTest, TheSecondToggleShowsTheHeardKeywordAndItsObject) {
  auto toggle = GameObject::Create("Toggle")->AddComponent<VoiceCommandToggle2>();
  toggle->label = GameObject::Create("Label")->AddComponent<Text>();
  toggle->commonObject = GameObject::Create("Common");
  toggle->object1 = GameObject::Create("One");
  toggle->object2 = GameObject::Create("Two");
  toggle->object3 = GameObject::Create("Three");
  // All four start off, so whatever is active afterwards was switched on by the toggle.
  for (auto* obj : {&toggle->commonObject, &toggle->object1, &toggle->object2, &toggle->object3})
    (*obj)->SetActive(false);
  world.Step();
  // Its second keyword is the listener's first caption.
  ASSERT_STREQ(VoiceCommandToggle2::kKeywords[1], VoiceKeywordListener::kCaptions[0]);
  // False here does not mean unheard: the label below shows that the keyword arrived, but this
  // toggle does not send the killer.
  EXPECT_FALSE(Say(VoiceCommandToggle2::kKeywords[1]));
  EXPECT_EQ(toggle->label->text(), VoiceCommandToggle2::kKeywords[1]);
  EXPECT_TRUE(toggle->commonObject->activeSelf());
  EXPECT_FALSE(toggle->object1->activeSelf());
  // Keyword index 1 selects the second object. The common object comes on with it and the other
  // two stay off.
  EXPECT_TRUE(toggle->object2->activeSelf());
  EXPECT_FALSE(toggle->object3->activeSelf());
}

}  // namespace

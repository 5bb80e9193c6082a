// The messenger demo scene as shipped, driven by its input script through clicks, typed
// text and the Return key: a scripted reply, a reply choice with its hook, a notification
// for the conversation left, and a chat log that rebuilds everything at the next start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"
#include "engine/ui/text.h"
#include "game/apps/messenger/chat_contact_entry.h"
#include "game/apps/messenger/messenger_screen.h"
#include "support/log_problems.h"
#include "tests/game/apps/messenger/messenger_scene_test.h"

namespace {

using namespace engine;
using namespace game;
using testing_support::Line;
using testing_support::TextOf;

const std::string kWindow = "Canvas/Desktop/MessengerWindow/";

// Narrows the shared messenger fixture to the demo scene and leaves out picture lines, so that
// line counts cover text and typing only.
class MessengerDemo : public testing_support::MessengerSceneTest {
 protected:
  // With an empty script name nobody clicks or types, so whatever appears beyond the history must
  // come from the log.
  void Load(World&, bool withScript) { LoadScene("MessengerDemo", withScript ? "messenger_demo.txt" : ""); }
  // Texts and typing bubbles.
  std::vector<Line> Lines(const std::string& contact) const {
    std::vector<Line> lines = MessengerSceneTest::Lines(contact);
    std::erase_if(lines, [](const Line& l) { return l.kind == "picture"; });
    return lines;
  }
  size_t Typing(const std::string& contact) const {
    size_t n = 0;
    for (auto& l : Lines(contact)) n += l.kind == "typing";
    return n;
  }
  // The time is a point on the world's unscaled clock, not a duration. The frame limit ends the
  // run if that point is never reached, and the checks that follow then fail.
  static void RunTo(World& world, float t) {
    world.RunUntil([t] { return Time::unscaledTime() >= t; }, 100000);
  }
  static std::string Problems() { return testing_support::LogProblems(); }
};

TEST_F(MessengerDemo, TheScriptedConversationRunsThroughTheRealInput) {
  // Declared outside the block because the second start is compared with these after the first
  // world is gone.
  std::vector<Line> alexHistory, samHistory;
  {
    // The block destroys this world before the next one is made, which makes the second load a
    // real restart.
    World world;
    Load(world, true);
    world.Step();
    // Taken after the first frame, before the script has sent anything, so it holds the book's
    // history alone.
    alexHistory = Lines("alex");
    samHistory = Lines("sam");
    ASSERT_EQ(alexHistory.size(), 3u);  // a notice and a voice message are not text lines
    EXPECT_EQ(alexHistory.back(), (Line{"in", "Text me when you read this.", "9:01"}));
    EXPECT_FALSE(screen->enabled());

    RunTo(world, 2.55f);
    EXPECT_TRUE(screen->enabled());  // the window opened
    EXPECT_EQ(Lines("alex").back(), (Line{"out", "hi", "9:05"}));
    EXPECT_EQ(Plays(screen->sendSound->name()), 1);
    // Sending moves the contact's entry to the top of the list.
    EXPECT_EQ(screen->contactListParent->GetChild(0)->name(), "alex");
    EXPECT_EQ(TextOf(screen->contactListParent->Find("alex"), MessengerScreen::kPreviewChild), "hi");
    EXPECT_EQ(screen->input->text(), "");
    // Return does not send at this point, while answers are still due. By 5.1 both have arrived,
    // choices are pending and enterSends is true.
    EXPECT_FALSE(screen->enterSends);

    RunTo(world, 4.0f);
    // The text "hi" sets off a reply step and a choice step together, and each shows its own
    // typing bubble.
    EXPECT_EQ(Typing("alex"), 2u);  // the reply step's and the choice step's
    RunTo(world, 5.1f);
    std::vector<Line> alex = Lines("alex");
    ASSERT_GE(alex.size(), 2u);
    // The size check above keeps this index from wrapping below zero.
    EXPECT_EQ(alex[alex.size() - 2], (Line{"in", "Finally! Something is wrong with the building.", "9:05"}));
    EXPECT_EQ(alex.back(), (Line{"in", "Can you check the basement?", "9:05"}));
    EXPECT_EQ(Typing("alex"), 0u);
    EXPECT_TRUE(screen->choicesPending);
    EXPECT_TRUE(screen->enterSends);

    RunTo(world, 6.1f);
    EXPECT_EQ(Lines("alex").back(), (Line{"out", "Okay, I'll go and look.", "9:05"}));
    // Finding the light shows that the chosen option ran its hook as well as sending its text.
    EXPECT_TRUE(GameObject::Find("BasementLight"));

    RunTo(world, 8.6f);
    EXPECT_EQ(Lines("alex").back(), (Line{"in", "Take the flashlight from the desk.", "9:05"}));
    // Alex's line arrived while his conversation was not the open one, so it marks the entry
    // unread and raises a popup.
    EXPECT_TRUE(Unread("alex"));
    Ref<GameObject> popup = GameObject::Find("Canvas/Desktop/Notifications/MessengerNotificationPopup(Clone)");
    ASSERT_TRUE(popup);
    EXPECT_EQ(TextOf(popup->transform(), "Title"), "Alex Mercer");
    EXPECT_EQ(TextOf(popup->transform(), "Body"), "Take the flashlight from the desk.");
    EXPECT_TRUE(GameObject::Find(kWindow + "Choices/Options/GotFlashlight"));

    RunTo(world, 12.1f);
    EXPECT_EQ(Lines("sam").back(), (Line{"in", "Hey you. Still at work?", "9:05"}));
    // Four lines have come in by now, three from Alex and one from Sam, but the receive sound
    // played three times. An incoming line therefore does not always play it.
    EXPECT_EQ(Plays(screen->receiveSound->name()), 3);
    RunTo(world, 13.0f);
    EXPECT_FALSE(Unread("alex"));
    EXPECT_EQ(screen->openTitle, "Alex Mercer");
    EXPECT_EQ(Problems(), "");
  }

  // The next start rebuilds the logged texts after each conversation's history.
  World world;
  Load(world, false);
  world.Step();
  std::vector<Line> alex = Lines("alex"), sam = Lines("sam");
  // The five are "hi", two answers, the chosen reply and the flashlight line: 3 + 5 = 8. Index 3
  // is thus the first logged line, and no typing bubble is restored.
  ASSERT_EQ(alex.size(), alexHistory.size() + 5);
  EXPECT_EQ(std::vector<Line>(alex.begin(), alex.begin() + 3), alexHistory);
  EXPECT_EQ(alex[3], (Line{"out", "hi", "9:05"}));
  EXPECT_EQ(alex.back(), (Line{"in", "Take the flashlight from the desk.", "9:05"}));
  ASSERT_EQ(sam.size(), samHistory.size() + 2);
  EXPECT_EQ(sam.back(), (Line{"in", "Hey you. Still at work?", "9:05"}));
  EXPECT_EQ(screen->contactListParent->GetChild(0)->name(), "sam");  // the last replayed
  EXPECT_EQ(Problems(), "");
}

}  // namespace

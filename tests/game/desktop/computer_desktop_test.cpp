/*
 * Loads the DesktopDemo scene for the tests and checks the taskbar clock and the notification
 * popups on its live objects. SetUp clears the logs and saved preferences, loads the scene, steps
 * once and then looks up the area, the clock and the desktop canvas. That canvas begins inactive,
 * so a test calls ShowDesktop before it reads the taskbar or waits for a popup to time out. Sender
 * makes a fresh sender that finds the scene's area by type, and TearDown fails a test that leaves
 * a problem in the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/desktop/shell/animator_state_toggles.h"
#include "game/desktop/shell/clock_widget.h"
#include "game/desktop/shell/notification_area.h"
#include "game/desktop/shell/notification_sender.h"
#include "game/desktop/shell/screen_focus_interaction.h"
#include "game/desktop/shell/system_clock.h"
#include "support/log_problems.h"

namespace {

using namespace engine;
using namespace game;

std::string Problems() { return testing_support::LogProblems(); }

// Gives null both when the path finds no object and when the object has no Text, so assert the
// result before using it.
Ref<Text> TextAt(const std::string& path) {
  Ref<GameObject> go = GameObject::Find(path);
  return go ? go->GetComponent<Text>() : nullptr;
}

// The computer as shipped: its clock runs and shows on the taskbar, and a sender aimed
// at its notification corner puts working popups there.
class ComputerDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    // These stores are static, so entries from an earlier test would otherwise show up in the
    // problem check, the saved hour and the count of sounds.
    Log::Clear();
    PlayerPrefs::DeleteAll();
    AudioSource::ClearPlayLog();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("DesktopDemo", &error)) << error;
    world.Step();
    area = FindObjectOfType<NotificationArea>();
    clock = FindObjectOfType<SystemClock>();
    Ref<ScreenFocusInteraction> focus = FindObjectOfType<ScreenFocusInteraction>();
    // A fatal failure in SetUp keeps the test body from running, and here it also stops the next
    // line from going through a null reference.
    ASSERT_TRUE(focus);
    desktop = focus->screenCanvas->gameObject();
  }
  // The desktop canvas is hidden until the player enters the screen view.
  void ShowDesktop() {
    desktop->SetActive(true);
    world.Step();
  }
  void TearDown() override { EXPECT_EQ(Problems(), ""); }

  Ref<NotificationSender> Sender() {
    Ref<GameObject> go = GameObject::Create("TestSender");
    // The object is inactive while the component is added, so the sender wakes only once its sound
    // is set. The step after activation lets it start before a test uses it.
    go->SetActive(false);
    Ref<NotificationSender> s = go->AddComponent<NotificationSender>();
    s->sound = AudioClip::Create("ping", 4410, 1, 44100);
    go->SetActive(true);
    world.Step();
    return s;
  }
  // Uses the anchored position, so the stacking checks do not depend on where the corner lies on
  // the screen.
  static Vector2 Local(const Ref<GameObject>& go) { return AsRect(go->transform().get())->anchoredPosition(); }

  // Declared ahead of the references so that it is built before them and destroyed after them.
  World world;
  Ref<GameObject> desktop;
  Ref<NotificationArea> area;
  Ref<SystemClock> clock;
};

TEST_F(ComputerDesktop, TheTaskbarShowsTheComputersOwnTimeAndDate) {
  ASSERT_TRUE(clock);
  ShowDesktop();
  Ref<Text> time = TextAt("Computer/DesktopCanvas/Taskbar/ClockTime");
  Ref<Text> date = TextAt("Computer/DesktopCanvas/Taskbar/ClockDate");
  ASSERT_TRUE(time && date);
  EXPECT_EQ(time->text(), "11:00 PM");
  EXPECT_EQ(date->text(), "1/1/2019");
  // The stored hour is on the twelve-hour dial: 11, not 23, while the label reads 11:00 PM.
  EXPECT_EQ(PlayerPrefs::GetInt(SystemClock::kHourKey), 11);
  // By six seconds of game time the clock has moved on by exactly one minute, and the Text found
  // earlier shows it.
  world.RunUntil([] { return Time::time() >= 6.0f; }, 1000);
  EXPECT_EQ(time->text(), "11:01 PM");
}

TEST_F(ComputerDesktop, PopupsLandInTheCornerStackAndLeaveAgain) {
  ASSERT_TRUE(area);
  ShowDesktop();
  Ref<NotificationSender> s = Sender();
  EXPECT_TRUE(s->area == area.get());  // found by type
  // The test assigns no audio source, so one here means that the sender found it by itself.
  ASSERT_TRUE(s->audioSource);
  s->title = "Anna";
  s->body = "Are you there?";
  s->Show();
  s->title = "Anna";
  s->body = "Hello?";
  s->Show();
  world.Step();
  ASSERT_EQ(area->popupParent->childCount(), 2);
  Ref<GameObject> older = area->popupParent->GetChild(0)->gameObject();
  Ref<GameObject> newer = area->popupParent->GetChild(1)->gameObject();
  // popupBody belongs to the popup made last, hence the second message.
  EXPECT_EQ(area->popupBody->text(), "Hello?");
  EXPECT_EQ(Local(newer), Vector2(0, 0));
  // The newest popup takes the origin and pushes the older one up by 84 + 8 = 92 units.
  EXPECT_EQ(Local(older), Vector2(0, 84 + 8));
  ASSERT_EQ(AudioSource::playLog().size(), 2u);
  EXPECT_EQ(AudioSource::playLog()[0].source, "NotificationCenter");
  // Plain popups close on their own and are removed.
  world.RunUntil([] { return Time::time() >= 7.0f; }, 1000);
  EXPECT_EQ(area->popupParent->childCount(), 0);
}

TEST_F(ComputerDesktop, AButtonPopupLinesUpItsAnswersAndAClosingAnswerRemovesIt) {
  ShowDesktop();
  Ref<NotificationSender> s = Sender();
  int opened = 0;
  NotificationButton open;
  open.label = "Open";
  open.closesPopup = true;
  open.onClick.AddListener(std::function<void()>([&opened] { ++opened; }));
  NotificationButton later;
  later.label = "Later";
  s->buttons = {open, later};
  s->title = "Update";
  s->buttonPopupText = "Restart now?";
  s->ShowWithButtons();
  world.Step();
  ASSERT_EQ(area->buttonPopupParent->childCount(), 1);
  Ref<GameObject> popup = area->buttonPopupParent->GetChild(0)->gameObject();
  // Parented keeping the world position, then placed by its own stacking.
  EXPECT_EQ(Local(popup), Vector2(0, 0));
  EXPECT_EQ(popup->transform()->localScale(), Vector3::one());
  Ref<Transform> row = area->buttonRow;
  ASSERT_EQ(row->childCount(), 2);
  EXPECT_EQ(Local(row->GetChild(0)->gameObject()), Vector2(0, 0));
  // The first answer sits at the row's origin and the second starts 96 + 6 = 102 units to its
  // right.
  EXPECT_EQ(Local(row->GetChild(1)->gameObject()), Vector2(96 + 6, 0));

  row->GetChild(0)->gameObject()->GetComponent<Button>()->onClick().Invoke();
  EXPECT_EQ(opened, 1);
  world.Step();
  // One step after the answer the popup still exists and is playing its close state. Within 60
  // more steps its object is destroyed, and the reference then tests false.
  EXPECT_TRUE(InAnimatorState(*popup->GetComponent<Animator>(), NotificationArea::kPopupCloseState));
  world.Step(60);
  EXPECT_FALSE(popup);
}

TEST_F(ComputerDesktop, ANotificationWhileAwayIsHeardAndWaitsForThePlayer) {
  ASSERT_FALSE(desktop->activeSelf());
  area->animatorValue = 0.75f;
  Ref<NotificationSender> s = Sender();
  s->title = "Alarm";
  s->body = "Wake up";
  s->Show();
  world.Step();
  // The sound plays at once, although the canvas that holds the popup is inactive.
  ASSERT_EQ(AudioSource::playLog().size(), 1u);
  world.RunUntil([] { return Time::time() >= 10.0f; }, 1000);
  ASSERT_EQ(area->popupParent->childCount(), 1);  // its timer starts when it is seen
  ShowDesktop();
  Ref<GameObject> popup = area->popupParent->GetChild(0)->gameObject();
  EXPECT_TRUE(popup->activeInHierarchy());
  // The value was set on the area before the popup was made, and it has to reach an animator that
  // was inactive until now.
  EXPECT_FLOAT_EQ(popup->GetComponent<Animator>()->GetFloat(NotificationArea::kAnimatorParameter), 0.75f);
  // First seen at about 10 s, the popup gets some 7 s to close, much the same span as in the
  // corner test.
  world.RunUntil([] { return Time::time() >= 17.0f; }, 1000);
  EXPECT_EQ(area->popupParent->childCount(), 0);
}

}  // namespace

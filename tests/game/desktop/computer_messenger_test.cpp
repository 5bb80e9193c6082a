// The computer as shipped with its messenger, driven by the runner's input script: the
// messenger opens from its taskbar button, a typed "hi" goes out on Enter with the
// computer clock's time, Alex answers, Sam's photo opens in the picture viewer and Alex's
// last answer arrives as a notification in the computer's corner. The chat log brings
// the texts back at the next start.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/application.h"
#include "engine/io/player_prefs.h"
#include "engine/io/temp_dir.h"
#include "engine/ui/text.h"
#include "game/apps/pictures/picture_viewer.h"
#include "game/apps/messenger/chat_contact_entry.h"
#include "game/apps/messenger/chat_history_file.h"
#include "game/apps/messenger/messenger_screen.h"
#include "game/desktop/shell/animator_state_toggles.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/shell/notification_area.h"
#include "game/desktop/shell/notification_sender.h"
#include "game/desktop/shell/page_navigator.h"
#include "game/desktop/shell/screen_focus_interaction.h"
#include "game/desktop/shell/system_clock.h"
#include "game/desktop/shell/taskbar_button.h"
#include "support/log_problems.h"
#include "tests/game/apps/messenger/messenger_scene_test.h"

namespace {

using namespace engine;
using namespace game;
using testing_support::Line;
using testing_support::TextOf;

Ref<AppWindow> Window(const std::string& name) {
  for (auto& w : FindObjectsOfType<AppWindow>(true))
    if (w->gameObject()->name() == name) return w;
  return nullptr;
}

class ComputerMessenger : public testing_support::MessengerSceneTest {
 protected:
  void Load(bool withScript) { LoadScene("DesktopDemo", withScript ? "computer_messenger_demo.txt" : ""); }
  // Texts and pictures; typing bubbles come and go between the checks.
  std::vector<Line> Lines(const std::string& contact) const {
    std::vector<Line> lines = MessengerSceneTest::Lines(contact);
    std::erase_if(lines, [](const Line& l) { return l.kind == "typing"; });
    return lines;
  }
  static std::string ClockText() {
    return TextOf(GameObject::Find("Computer/DesktopCanvas/Taskbar")->transform(), "ClockTime");
  }
  static void RunTo(World& world, float t) {
    world.RunUntil([t] { return Time::unscaledTime() >= t; }, 100000);
  }
};

TEST_F(ComputerMessenger, TheScriptedVisitSendsReadsAndShowsAPicture) {
  std::vector<Line> alexHistory;
  {
    World world;
    PlayerPrefs::DeleteAll();
    Load(true);
    world.Step();

    // Start built both contacts, their closed conversations and the computer's own hookups.
    ASSERT_EQ(screen->contactListParent->childCount(), 2);
    EXPECT_EQ(screen->contactListParent->GetChild(0)->name(), "alex");
    EXPECT_EQ(screen->contactListParent->GetChild(1)->name(), "sam");
    ASSERT_EQ(screen->conversationPanels.size(), 2u);
    for (auto& panel : screen->conversationPanels) {
      ASSERT_TRUE(panel);
      EXPECT_FALSE(panel->activeSelf()) << panel->name();
    }
    EXPECT_EQ(TextOf(Entry("alex"), MessengerScreen::kPreviewChild), "Text me when you read this.");
    EXPECT_EQ(TextOf(Entry("sam"), MessengerScreen::kPreviewChild),
              "Someone was standing at the gate. Is that your building behind it?");
    alexHistory = Lines("alex");
    ASSERT_EQ(Lines("sam").size(), 5u);
    EXPECT_EQ(Lines("sam")[3], (Line{"picture", "", "21:40"}));
    EXPECT_FALSE(screen->enabled());
    Ref<AppWindow> messenger = Window("MessengerWindow");
    Ref<AppWindow> pictures = Window("PictureViewerWindow");
    ASSERT_TRUE(messenger && pictures);
    EXPECT_FALSE(messenger->isOpen);
    ASSERT_TRUE(messenger->taskbarButton && pictures->taskbarButton);
    EXPECT_EQ(messenger->taskbarButton->appKey, "Messenger");
    EXPECT_EQ(pictures->taskbarButton->appKey, "Pictures");
    EXPECT_TRUE(screen->clock == FindObjectOfType<SystemClock>());
    EXPECT_TRUE(screen->notifier->area == FindObjectOfType<NotificationArea>());

    // "hi" and Enter, after the taskbar button opened the window and Alex was clicked.
    RunTo(world, 3.85f);
    EXPECT_TRUE(FindObjectOfType<ScreenFocusInteraction>()->isViewing);
    EXPECT_TRUE(messenger->isOpen);
    EXPECT_TRUE(screen->enabled());
    const std::string now = ClockText();
    EXPECT_EQ(now, "11:00 PM");
    EXPECT_EQ(Lines("alex").back(), (Line{"out", "hi", now}));
    EXPECT_EQ(Lines("alex").size(), alexHistory.size() + 1);
    EXPECT_EQ(Plays(screen->sendSound->name()), 1);
    EXPECT_EQ(TextOf(Entry("alex"), MessengerScreen::kPreviewChild), "hi");
    EXPECT_EQ(TextOf(Entry("alex"), MessengerScreen::kTimeChild), now);
    EXPECT_EQ(screen->input->text(), "");

    // Alex answers in the open conversation: the receive sound, no notification.
    RunTo(world, 6.5f);
    std::vector<Line> alex = Lines("alex");
    ASSERT_GE(alex.size(), 2u);
    EXPECT_EQ(alex[alex.size() - 2].text, "Finally! Something is wrong with the building.");
    EXPECT_EQ(alex.back().text, "Can you check the basement?");
    EXPECT_EQ(Plays(screen->receiveSound->name()), 2);
    EXPECT_TRUE(screen->choicesPending);

    // Sam's photo opens the picture viewer in front of the messenger.
    RunTo(world, 8.1f);
    EXPECT_EQ(Lines("alex").back(), (Line{"out", "Okay, I'll go and look.", "11:01 PM"}));
    EXPECT_EQ(screen->openTitle, "Sam Reyes");
    EXPECT_TRUE(pictures->isOpen);
    EXPECT_TRUE(pictures->gameObject()->activeSelf());
    // Its title bar, added to the viewer's prefab here, runs along the window's top edge.
    Ref<Transform> bar = pictures->transform()->Find("TitleBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->position().y, pictures->transform()->position().y);
    Ref<Transform> windows = pictures->transform()->parent();
    EXPECT_EQ(pictures->transform()->GetSiblingIndex(), windows->childCount() - 1);
    Ref<PictureViewer> viewer = FindObjectOfType<PictureViewer>(true);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->titleLabel->text(), "The old mill");
    EXPECT_EQ(viewer->captionLabel->text(), "Sam Reyes");
    EXPECT_TRUE(viewer->pictureImage->sprite());
    EXPECT_EQ(At(viewer->pageNavigator->pages, viewer->pageNavigator->currentIndex).name, viewer->viewerPageName);
    EXPECT_TRUE(viewer->enabled());  // the window's opening turned the arrow keys on
    EXPECT_TRUE(InAnimatorState(*pictures->taskbarButton->animator, TaskbarButton::States::Opened));

    // Alex's answer to the choice arrives while Sam is open: a popup in the computer's corner.
    RunTo(world, 10.0f);
    EXPECT_EQ(Lines("alex").back().text, "Take the flashlight from the desk.");
    EXPECT_TRUE(Unread("alex"));
    Ref<NotificationArea> area = FindObjectOfType<NotificationArea>();
    ASSERT_EQ(area->popupParent->childCount(), 1);
    Ref<Transform> popup = area->popupParent->GetChild(0);
    EXPECT_EQ(TextOf(popup, "Title"), "Alex Mercer");
    EXPECT_EQ(TextOf(popup, "Body"), "Take the flashlight from the desk.");
    int notificationSounds = 0;
    for (auto& r : AudioSource::playLog()) notificationSounds += r.source == "NotificationCenter";
    EXPECT_EQ(notificationSounds, 1);

    EXPECT_EQ(testing_support::LogProblems(), "");
    ASSERT_TRUE(screen->chatLog);
    EXPECT_EQ(screen->chatLog->path, dir.str() + "/ChatLogs/chat_history.txt");
  }

  // The next start rebuilds the logged texts after Alex's history.
  World world;
  Load(false);
  world.Step();
  std::vector<Line> alex = Lines("alex");
  ASSERT_EQ(alex.size(), alexHistory.size() + 5);
  EXPECT_EQ(std::vector<Line>(alex.begin(), alex.begin() + static_cast<std::ptrdiff_t>(alexHistory.size())), alexHistory);
  EXPECT_EQ(alex[alexHistory.size()], (Line{"out", "hi", "11:00 PM"}));
  EXPECT_EQ(alex.back(), (Line{"in", "Take the flashlight from the desk.", "11:01 PM"}));
  EXPECT_EQ(TextOf(Entry("alex"), MessengerScreen::kPreviewChild), "Take the flashlight from the desk.");
  EXPECT_EQ(testing_support::LogProblems(), "");
}

}  // namespace

/*
 * Runs a loaded scene end to end against an input script and samples its state at chosen moments
 * of unscaled time. All checks share one run and one clock, so their order is fixed and the
 * shut-down comes last because it hides the desktop.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/player_prefs.h"
#include "game/apps/browser/browser_app.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/shell/context_menu_popup.h"
#include "game/desktop/shell/network_list.h"
#include "game/desktop/shell/notification_area.h"
#include "game/desktop/shell/timed_notification_trigger.h"
#include "support/log_problems.h"

namespace {

using namespace engine;
using namespace game;

// A missing object gives an empty Ref instead of a failure, so the test can check its lookups
// together in one assertion.
template <class T>
Ref<T> At(const std::string& path) {
  Ref<GameObject> go = GameObject::Find("Computer/DesktopCanvas/" + path);
  return go ? go->GetComponent<T>() : Ref<T>();
}

// The shipped computer driven by the network demo's script: the password, the download at
// the network's pace, the context menu's submenu, and the shut-down from the start menu.
TEST(NetworkDemo, ConnectsDownloadsUsesTheMenuAndShutsDown) {
  World world;
  // The network list restores a stored connection when it is built, so leftovers would have the
  // computer connected before the script enters the password.
  PlayerPrefs::DeleteAll();
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  Log::Clear();
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("DesktopDemo", &error)) << error;
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/network_demo.txt"));
  Ref<NetworkList> network = At<NetworkList>("NetworkPanel");
  Ref<TimedNotificationTrigger> download = At<TimedNotificationTrigger>("DownloadsPage/List/Report.pdf");
  Ref<ContextMenuPopup> popup = At<ContextMenuPopup>("ContextMenu");
  Ref<AppWindow> notes;  // inactive while closed
  // Passing true takes in inactive objects, which a closed window needs; the name then picks one
  // among the app windows.
  for (auto& w : FindObjectsOfType<AppWindow>(true))
    if (w->gameObject()->name() == "NotesWindow") notes = w;
  Ref<BrowserApp> browser = FindObjectOfType<BrowserApp>();
  ASSERT_TRUE(network && download && popup && notes && browser);
  // The shut-down deactivates this object. The Ref is taken now and still reaches it once it is
  // inactive.
  Ref<GameObject> desktop = notes->transform()->parent()->gameObject();
  Ref<NotificationArea> area = FindObjectOfType<NotificationArea>();

  // This moment and the next bracket the connection: still off at 2.4 s, on by 3.0 s with the
  // download already running.
  world.RunUntil([] { return Time::unscaledTime() >= 2.4f; }, 1000);
  EXPECT_FALSE(network->isConnected);
  world.RunUntil([] { return Time::unscaledTime() >= 3.0f; }, 1000);
  EXPECT_TRUE(network->isConnected);
  EXPECT_EQ(network->connectedIndex, 1);
  EXPECT_TRUE(download->running);
  world.RunUntil([] { return Time::unscaledTime() >= 4.9f; }, 1000);
  // The end of the download shows in three places that must agree: the trigger, the state stored
  // under the browser's key and one popup in the notification area.
  EXPECT_FALSE(download->running);
  EXPECT_EQ(PlayerPrefs::GetInt(browser->DownloadStateKey("Report.pdf")), 2);
  EXPECT_EQ(area->popupParent->childCount(), 1);

  world.RunUntil([] { return Time::unscaledTime() >= 5.3f; }, 1000);
  EXPECT_TRUE(popup->isOpen);
  world.RunUntil([] { return Time::unscaledTime() >= 6.5f; }, 1000);
  EXPECT_TRUE(notes->isOpen);
  EXPECT_FALSE(popup->isOpen);

  world.RunUntil([] { return Time::unscaledTime() >= 9.0f; }, 1000);
  EXPECT_TRUE(desktop->activeSelf());
  world.RunUntil([] { return Time::unscaledTime() >= 9.2f; }, 1000);
  EXPECT_FALSE(desktop->activeSelf());
  EXPECT_TRUE(GameObject::Find("Computer/DesktopCanvas/PowerOverlay"));  // covering
  world.RunUntil([] { return Time::unscaledTime() >= 12.0f; }, 1000);
  EXPECT_FALSE(GameObject::Find("Computer/DesktopCanvas/PowerOverlay"));  // gone 4 s after the cover

  // Read last, so that a problem logged at any point since the clearing above fails the test, the
  // shut-down included.
  EXPECT_EQ(testing_support::LogProblems(), "");
}

}  // namespace

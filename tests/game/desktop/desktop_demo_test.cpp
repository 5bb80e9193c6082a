/*
 * Plays an input script against the desktop scene and checks the windows, the taskbar and the
 * cursor at chosen moments. Each RunUntil advances to a mark in unscaled time, and the checks
 * after it expect the script's actions up to that mark to be finished. A change to the script's
 * timing therefore has to be matched by the marks here.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/cursor.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "game/desktop/shell/animator_state_toggles.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/shell/screen_focus_interaction.h"
#include "game/desktop/shell/taskbar_button.h"
#include "support/log_problems.h"

namespace {

using namespace engine;
using namespace game;

// Tries the direct path first, then searches the AppWindow components by name with inactive ones
// included. Gives null if no window has the name.
Ref<AppWindow> Window(const std::string& name) {
  Ref<GameObject> go = GameObject::Find("Computer/DesktopCanvas/Desktop/" + name);
  if (!go) {  // a closed window is inactive
    for (auto& w : FindObjectsOfType<AppWindow>(true))
      if (w->gameObject()->name() == name) return w;
    return nullptr;
  }
  return go->GetComponent<AppWindow>();
}

// The computer as shipped, driven by the demo's input script: enter, open both windows
// from the taskbar, drag, maximise, raise, resize, close from the menu, minimise, leave.
TEST(DesktopDemo, TheScriptedVisitToTheComputerWorksThroughTheRealPointer) {
  World world;
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  Log::Clear();
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("DesktopDemo", &error)) << error;
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/desktop_demo.txt"));
  Ref<ScreenFocusInteraction> focus = FindObjectOfType<ScreenFocusInteraction>();
  ASSERT_TRUE(focus);

  world.RunUntil([] { return Time::unscaledTime() >= 2.0f; }, 1000);
  EXPECT_TRUE(focus->isViewing);
  world.RunUntil([] { return Time::unscaledTime() >= 3.6f; }, 1000);
  // Both references are kept to the end of the test: closing Notes deactivates its object without
  // destroying it, so its flags can still be read.
  Ref<AppWindow> notes = Window("NotesWindow"), music = Window("MusicWindow");
  ASSERT_TRUE(notes && music);
  EXPECT_TRUE(notes->isOpen && music->isOpen);
  EXPECT_EQ(notes->rectTransform->anchoredPosition(), Vector2(300, -190));
  world.RunUntil([] { return Time::unscaledTime() >= 6.0f; }, 1000);
  EXPECT_TRUE(notes->isMaximized);
  // Raised over Notes and the other windows.
  EXPECT_EQ(music->rectTransform->GetSiblingIndex(), music->rectTransform->parent()->childCount() - 1);
  // A negative size delta is measured against stretched anchors: the window is 910 units narrower
  // and 350 lower than the area they span.
  EXPECT_EQ(music->rectTransform->sizeDelta(), Vector2(-910, -350));
  world.RunUntil([] { return Time::unscaledTime() >= 9.5f; }, 1000);
  EXPECT_FALSE(notes->isOpen);
  EXPECT_FALSE(notes->gameObject()->activeSelf());
  // Minimising has to show in two animators, the window's own and that of its taskbar button.
  EXPECT_TRUE(InAnimatorState(*music->animator, AppWindow::kMinimizeState));
  EXPECT_TRUE(InAnimatorState(*music->taskbarButton->animator, TaskbarButton::States::Minimized));
  EXPECT_FALSE(focus->isViewing);
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);

  EXPECT_EQ(testing_support::LogProblems(), "");
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/player_prefs.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/shell/desktop_icon_layout.h"
#include "support/log_problems.h"
#include "support/restartable_run.h"

namespace {

using namespace engine;
using namespace game;

class IconsDemo : public testing_support::RestartableRun {
 protected:
  void OnRestart() override {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    Log::Clear();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("DesktopDemo", &error)) << error;
  }
  void Play() {
    InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/icons_demo.txt"));
  }
  void RunTo(float seconds) {
    world->RunUntil([seconds] { return Time::unscaledTime() >= seconds; }, 2000);
  }
  static Ref<Transform> At(const std::string& path) {
    Ref<GameObject> go = GameObject::Find("Computer/DesktopCanvas/" + path);
    return go ? go->transform() : Ref<Transform>();
  }
  static bool Open(const char* window) {
    Ref<Transform> t = At(std::string("Desktop/") + window);
    return t && t->GetComponent<AppWindow>()->isOpen;
  }
  static int SoundsFrom(const char* source) {
    int n = 0;
    for (const auto& r : AudioSource::playLog()) n += r.source == source;
    return n;
  }
};

// The shipped computer driven by the icons script: the grid stacks the icons, a drag
// reorders them for good, a double click and the start menu open windows, with sounds.
TEST_F(IconsDemo, IconsArrangeReorderAndOpenWindowsAndTheStartMenuSoundsAndRipples) {
  Play();
  RunTo(1.9f);
  Ref<Transform> notes = At("Icons/NotesIcon"), music = At("Icons/MusicIcon");
  ASSERT_TRUE(notes && music);
  EXPECT_FLOAT_EQ(notes->position().x, music->position().x);
  EXPECT_FLOAT_EQ(notes->position().y - music->position().y, 110.0f);  // one cell and its spacing

  RunTo(2.6f);
  EXPECT_EQ(notes->GetSiblingIndex(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(std::string("NotesIcon") + DesktopIconLayout::kDefaultKeyId + DesktopIconLayout::kOrderKey), 1);
  RunTo(3.5f);
  EXPECT_TRUE(Open("MessengerWindow"));
  RunTo(4.05f);
  Ref<Transform> menu = At("StartMenu");  // found while it is open
  ASSERT_TRUE(menu);
  EXPECT_EQ(At("Taskbar/StartButton/Ripples")->childCount(), 1);
  RunTo(5.0f);
  EXPECT_TRUE(Open("MusicWindow"));
  EXPECT_FALSE(menu->gameObject()->activeSelf());
  EXPECT_EQ(SoundsFrom("StartButton"), 4);  // hover and click on the button, then on the entry
  EXPECT_EQ(testing_support::LogProblems(), "");

  // The order comes back on the next start.
  world->Quit();
  Restart();
  Play();
  RunTo(1.9f);
  EXPECT_EQ(At("Icons/NotesIcon")->GetSiblingIndex(), 1);
}

}  // namespace

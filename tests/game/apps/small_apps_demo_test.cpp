/*
 * Loads the desktop scene from the game's data, plays an input script into it and compares
 * on-screen texts, popups and saved preferences at fixed moments. OnRestart prepares the resource
 * root, the log and the scene; the test then starts the script and moves forward with RunTo, so
 * its checks must stay in time order. One log check at the end covers the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/text.h"
#include "game/apps/alarm/alarm_item.h"
#include "game/desktop/shell/system_clock.h"
#include "support/log_problems.h"
#include "support/restartable_run.h"

namespace {

using namespace engine;
using namespace game;

class SmallAppsDemo : public testing_support::RestartableRun {
 protected:
  void OnRestart() override {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    // Cleared before the load, so problems logged while loading count in the test's last check.
    Log::Clear();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("DesktopDemo", &error)) << error;
  }
  void RunTo(float seconds) {
    // The time is absolute: RunTo(7.0f) after RunTo(5.8f) runs about 1.2 seconds more.
    world->RunUntil([seconds] { return Time::unscaledTime() >= seconds; }, 2000);
  }
  static std::string TextAt(const std::string& path) {
    Ref<GameObject> go = GameObject::Find("Computer/DesktopCanvas/" + path);
    // A wrong path gives a readable mismatch instead of a null access; an object that is found
    // must have a Text.
    return go ? go->GetComponent<Text>()->text() : "(missing)";
  }
  static int Popups() { return GameObject::Find("Computer/DesktopCanvas/Notifications/Popups")->transform()->childCount(); }
};

// The shipped computer driven by the small-apps script: alarm 2 set on the wheels a clock
// minute ahead rings once and, being a one-time alarm, switches off; the terminal answers
// a command with stamped lines; the calculator computes 7 − 2 =.
TEST_F(SmallAppsDemo, AnAlarmRingsOnceTheTerminalAnswersAndTheCalculatorSubtracts) {
  InputService::Current()->PlayScript(
      LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/small_apps_demo.txt"));
  RunTo(5.8f);
  EXPECT_EQ(TextAt("Desktop/AlarmWindow/Alarms/Lunch/Time"), "23:01\nOnce");
  EXPECT_EQ(PlayerPrefs::GetString(SystemClock::AlarmEnabledKey(2)), "true");
  EXPECT_EQ(Popups(), 0);
  RunTo(7.0f);
  EXPECT_EQ(Popups(), 1);
  EXPECT_EQ(TextAt("Notifications/Popups/Popup(Clone)/Body"), "Lunch");
  // Switching off removes the key, rather than storing "false" in it.
  EXPECT_FALSE(PlayerPrefs::HasKey(SystemClock::AlarmEnabledKey(2)));

  RunTo(11.0f);
  // Four seconds on, the count is still one, so the alarm did not ring again.
  EXPECT_EQ(Popups(), 1);
  const std::string console = TextAt("Desktop/TerminalWindow/View/Output");
  EXPECT_NE(console.find("</color> status\n<color=#00FF00>"), std::string::npos) << console;
  EXPECT_NE(console.find("</color> Generator offline. Basement door locked."), std::string::npos) << console;
  EXPECT_EQ(TextAt("Desktop/CalculatorWindow/Result"), "5");
  EXPECT_EQ(TextAt("Desktop/CalculatorWindow/Entry"), "2");
  EXPECT_EQ(testing_support::LogProblems(), "");
}

}  // namespace

/*
 * Runs the demo scene from start to finish: a script file feeds it native messages while the world
 * steps, and the test then checks the demo's event counter and the lines it logged.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ad_mediation_demo.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/platform/android_java.h"
#include "game/ads/mediation/android_native_bridge.h"

using namespace engine;

namespace {

// Both must go, the kept native object and the fake Java runtime, or calls from another test could
// leak into this one.
void ForgetNative() {
  game::AndroidNativeBridge::ForgetNativeInstance();
  AndroidJavaClass::ResetRuntime();
}

// The demo scene as shipped, driven by its script of native messages.
TEST(AdMediationDemo, ScriptedNativeMessagesRaiseTheEventsItLogs) {
  ForgetNative();
  Log::SetCapture(true);
  {
    // The world lives in an inner scope, so it is torn down before the native state is forgotten
    // at the end.
    World world;
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("AdMediationDemo", &error)) << error;
    InputService::Current()->PlayScript(
        LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/ad_mediation_demo.txt"));
    world.RunUntil([] { return Time::unscaledTime() >= 6.0f; }, 1000);
    auto demo = FindObjectOfType<app::AdMediationDemo>();
    ASSERT_TRUE(demo);
    // Nine of the ten lines checked below come from events; the first, with the "android:" prefix,
    // records a call to the native side.
    EXPECT_EQ(demo->eventsSeen, 9);
  }
  for (const char* line : {"android: com.example.admediation.AdClient.reportVersion(", "ad info: banner | demo unit | 3",
                           "init failed: 12 | no network", "init failed: -1 | ", "unit loaded: banner | top | 2",
                           "tracking on", "unit rewarded ready", "unit rewarded failed to show: 3 | not ready",
                           R"(remote config: {"frequency":30})", "reward: coins"})
    EXPECT_TRUE(Log::Contains(LogType::Info, line)) << line;
  // The script also holds a malformed message and one for an unknown object. They end in the log,
  // and the events above are still counted.
  EXPECT_TRUE(Log::Contains(LogType::Error, "ArgumentOutOfRangeException"));
  EXPECT_TRUE(Log::Contains(LogType::Warning, "NoSuchObject"));
  ForgetNative();
}

}  // namespace

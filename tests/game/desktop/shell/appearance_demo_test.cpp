/*
 * Runs the scene "DesktopDemo" from a scripted input file and checks the results at fixed times on
 * the unscaled clock. The checkpoints share one world and one set of stored preferences, so each
 * builds on the state left by the one before and they must stay in ascending order. Both the live
 * objects and the saved keys are compared, because the reset at the end treats them differently.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/player_prefs.h"
#include "engine/math/color_utility.h"
#include "game/desktop/shell/animator_state_toggles.h"
#include "game/desktop/shell/built_rows.h"
#include "game/desktop/shell/saved_position_window.h"
#include "game/desktop/shell/setup_step_wizard.h"
#include "game/desktop/shell/theme_settings.h"
#include "game/desktop/shell/user_account_setup.h"
#include "game/desktop/shell/wallpaper_chooser.h"
#include "support/log_problems.h"

namespace {

using namespace engine;
using namespace game;

// Yields null while the object is inactive, so a non-null result also shows that a panel is open.
Ref<GameObject> Find(const std::string& path) { return GameObject::Find("Computer/DesktopCanvas/" + path); }

// The shipped computer driven by the appearance script: an accent, custom accents on, a
// wallpaper, a widget hidden, then the profile reset back to the first-run setup.
TEST(AppearanceDemo, PicksAnAccentAndAWallpaperHidesAWidgetAndResetsTheProfile) {
  World world;
  // Clearing comes before the two writes below, and both precede the scene load, so the components
  // start with exactly this profile.
  PlayerPrefs::DeleteAll();
  // A profile set up in an earlier run, so the reset has something to undo.
  const std::string profile = UserAccountSetup::kDefaultKeyPrefix;
  PlayerPrefs::SetInt(profile + UserAccountSetup::Keys::kSetupComplete, 1);
  PlayerPrefs::SetString(profile + UserAccountSetup::Keys::kFirstName, "Ann");
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  Log::Clear();
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("DesktopDemo", &error)) << error;
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/appearance_demo.txt"));
  // The argument is an absolute time, not a duration: runTo(2.8f) after runTo(2.3f) advances about
  // half a second.
  auto runTo = [&world](float s) { world.RunUntil([s] { return Time::unscaledTime() >= s; }, 2000); };
  Ref<ThemeSettings> settings = FindObjectOfType<ThemeSettings>();
  Ref<WallpaperChooser> chooser = FindObjectOfType<WallpaperChooser>();
  ASSERT_TRUE(settings && chooser);
  // Theme, wallpaper and window keys are read under this prefix, while the account keys use the
  // default one in profile.
  const std::string prefix = settings->keyPrefix;
  Ref<ThemePalette> palette = settings->palette;
  runTo(1.0f);  // the desktop is up once the player views the screen
  Ref<GameObject> clock = Find("WidgetArea/Clock");
  ASSERT_TRUE(clock);
  EXPECT_TRUE(clock->activeSelf());
  Ref<Transform> notes = ChildNamed(clock->transform()->parent(), "Notes");  // inactive: Find skips it
  ASSERT_TRUE(notes);
  EXPECT_FALSE(notes->gameObject()->activeSelf());

  runTo(2.3f);
  ASSERT_TRUE(Find("PersonalisationPanel"));
  Color green;
  ASSERT_TRUE(ColorUtility::TryParseHtmlString("#48B060", green));
  // The green channel of 48B060 is 0xB0, so 176 / 255, about 0.69. The colour is stored while
  // accentMode is still 0; the mode changes only by the next checkpoint.
  EXPECT_FLOAT_EQ(palette->customAccentColor.g, green.g);
  EXPECT_EQ(PlayerPrefs::GetString(prefix + ThemeSettings::Keys::kAccent), "48B060");
  EXPECT_EQ(palette->accentMode, 0);
  runTo(2.8f);
  EXPECT_EQ(palette->accentMode, 1);
  runTo(3.3f);
  // The saved number is a zero-based index into the library, so 2 means the third wallpaper.
  EXPECT_EQ(PlayerPrefs::GetInt(prefix + WallpaperChooser::kWallpaperKey), 2);
  EXPECT_EQ(chooser->wallpaperImage->sprite(), chooser->library->wallpapers[2].sprite);
  runTo(4.3f);
  // Uses the reference taken while the clock was active, since a new Find would no longer reach
  // it.
  EXPECT_FALSE(clock->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetString(SavedPositionWindow::StateKey(prefix, "Clock")), SavedPositionWindow::kHiddenWord);

  Ref<GameObject> setup = settings->userAccount->setupAnimator->gameObject();
  EXPECT_FALSE(setup->activeSelf());
  runTo(5.3f);
  EXPECT_FALSE(setup->activeSelf());  // the screen is covered first
  // The stored name is gone before the setup screen appears, so the deletion happens behind the
  // overlay.
  EXPECT_FALSE(PlayerPrefs::HasKey(profile + UserAccountSetup::Keys::kFirstName));
  EXPECT_TRUE(settings->powerControl->overlayAnimator->gameObject()->activeSelf());
  runTo(6.8f);
  EXPECT_TRUE(setup->activeSelf());
  EXPECT_EQ(palette->accentMode, 0);
  EXPECT_EQ(settings->setupWizard->currentStep, 0);
  EXPECT_TRUE(InAnimatorState(*settings->setupWizard->steps[0].page->GetComponent<Animator>(), SetupStepWizard::kShownState));
  // The reset returns the mode to 0 but keeps the picked accent under its key.
  EXPECT_EQ(PlayerPrefs::GetString(prefix + ThemeSettings::Keys::kAccent), "48B060");
  EXPECT_EQ(testing_support::LogProblems(), "");
}

}  // namespace

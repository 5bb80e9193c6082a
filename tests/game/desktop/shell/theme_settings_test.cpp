/*
 * Checks how the theme settings read and write the preference store and drive the icons, palette,
 * power control, setup wizard and swatch rows around them. Each test builds a scene under a
 * switched-off root, may seed stored keys, then wakes it so that start code meets finished wiring
 * and seeded values. After that it calls the settings directly and compares stored words, palette
 * colours and animator states. The store is shared by all tests in the process, so building a
 * scene empties it, and seeding has to come after construction and before waking.
 */
#include <gtest/gtest.h>

#include <string>

#include "../desktop_fixture.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/toggle.h"
#include "game/desktop/kit/flag_words.h"
#include "game/desktop/shell/desktop_icon_layout.h"
#include "game/desktop/shell/desktop_power_control.h"
#include "game/desktop/shell/network_list.h"
#include "game/desktop/shell/system_clock.h"
#include "game/desktop/shell/theme_settings.h"

namespace desktoptest {
namespace {

using K = UserAccountSetup::Keys;
using T = ThemeSettings::Keys;
using S = UserAccountSetup::States;

const std::string kPrefix = UserAccountSetup::kDefaultKeyPrefix;

// The settings with a palette, a profile with its screens, the power control with its
// overlay, a two-step setup wizard, swatch rows and an icon area of two icons. Objects
// are woken once wired, as a loaded scene would be.
struct Settings {
  // Declared first, so it is constructed before the members whose initialisers create engine
  // objects and is destroyed after them.
  World world;
  Ref<ThemePalette> palette = ScriptableObject::CreateInstance<ThemePalette>();
  Ref<ThemeSettings> settings;
  Ref<UserAccountSetup> account;
  Ref<DesktopPowerControl> power;
  Ref<SetupStepWizard> wizard;
  Ref<GameObject> sleeping;
  std::vector<Ref<DesktopIconLayout>> icons;

  // Everything hangs under one switched-off root, so the order of wiring below doesn't matter: no
  // start code should see a half-filled field.
  Settings() {
    PlayerPrefs::DeleteAll();
    sleeping = GameObject::Create("Scene");
    sleeping->SetActive(false);
    account = Under("Profile")->AddComponent<UserAccountSetup>();
    account->setupAnimator = AddAnimator(*Under("Setup"), {"Idle", S::kSetupShow});
    // Switched off, so that finding it active later shows that the profile opened it. The reset
    // test relies on this.
    account->setupAnimator->gameObject()->SetActive(false);
    account->desktopAnimator = AddAnimator(*Under("Desktop"), {"Idle", S::kDesktopShown, S::kDesktopHidden});
    Ref<GameObject> bootObject = Under("Startup");
    AddAnimator(*bootObject, {"Idle", StartupScreen::kShowState, StartupScreen::kHideState});
    Ref<StartupScreen> boot = bootObject->AddComponent<StartupScreen>();
    boot->animator = bootObject->GetComponent<Animator>();
    boot->nextScreen = account;
    boot->delay = 100.0f;  // stays up for the whole test
    account->startupScreen = boot;

    power = Under("Power")->AddComponent<DesktopPowerControl>();
    power->bootPanel = boot;
    power->desktopRoot = account->desktopAnimator->gameObject();
    power->overlayAnimator =
        AddAnimator(*Under("Overlay"), {"Idle", DesktopPowerControl::kCoverState, DesktopPowerControl::kRevealState});

    wizard = Under("Wizard")->AddComponent<SetupStepWizard>();
    // Two steps are the fewest that can show a return to the start: one page must end shown while
    // the other ends hidden.
    for (int i = 0; i < 2; ++i) {
      SetupStep step;
      step.page = Under("Page" + std::to_string(i));
      AddAnimator(*step.page, {SetupStepWizard::kHiddenState, SetupStepWizard::kShownState});
      step.indicator = Under("Dot" + std::to_string(i));
      AddAnimator(*step.indicator, {SetupStepWizard::kHiddenState, SetupStepWizard::kShownState});
      wizard->steps.push_back(step);
    }

    settings = Under("Settings")->AddComponent<ThemeSettings>();
    settings->palette = palette;
    settings->powerControl = power;
    settings->setupWizard = wizard;
    // The colour texts double as the object names of the swatches, which is how a saved text can
    // be matched to one. The saved-accent cases need "00FF00" as the second child and no swatch
    // for "808080".
    settings->accentSwatches = Swatches("Accent", {"FF0000", "00FF00"}, false);
    settings->accent2Swatches = Swatches("Accent2", {"0000FF"}, true);

    Ref<RectTransform> area = uitest::MakeRect("Icons", sleeping->transform().get(), Vector2(0, 0), Vector2(600, 400));
    area->gameObject()->AddComponent<GridLayoutGroup>();
    settings->iconArea = area->gameObject()->AddComponent<DelayedEnabler>();
    // The icons are children of the icon area and are given to the settings through no field, so
    // the settings have to reach them through that area.
    for (const char* name : {"A", "B"}) {
      Ref<RectTransform> icon = uitest::MakeRect(name, area.get(), Vector2(50, 50), Vector2(80, 80));
      icons.push_back(icon->gameObject()->AddComponent<DesktopIconLayout>());
    }
  }
  Ref<GameObject> Under(const std::string& name) {
    Ref<GameObject> go = GameObject::Create(name);
    go->transform()->SetParent(sleeping->transform(), false);
    return go;
  }
  // Builds a row with one toggle per colour and binds each to the accent it stands for. The
  // listener ignores the toggle's value, so a change to off applies the colour just as a change to
  // on does. The colour is captured by value because the loop variable is gone when the event
  // fires; the captured "this" means the struct must stay where it was built.
  Ref<Transform> Swatches(const std::string& name, std::vector<std::string> colours, bool second) {
    Ref<GameObject> row = Under(name);
    for (const std::string& colour : colours) {
      Ref<GameObject> swatch = GameObject::Create(colour);
      swatch->transform()->SetParent(row->transform(), false);
      Ref<Toggle> toggle = swatch->AddComponent<Toggle>();
      // Set to off before the listener is attached, so building the row can't apply a colour.
      toggle->SetIsOnWithoutNotify(false);
      toggle->onValueChanged().AddListener(std::function<void(bool)>([this, colour, second](bool) {
        if (second) settings->SetAccent2Color(colour);
        else settings->SetAccentColor(colour);
      }));
    }
    return row->transform();
  }
  // Call this once, after any keys and palette values are in place. The step gives start code a
  // frame to run before the test looks.
  void Wake() {
    sleeping->SetActive(true);
    world.Step();
  }
  // Adds the profile's prefix, so it can't read the alarm clock's unprefixed keys. Where a test
  // must tell a missing key from an empty text it asks HasKey instead.
  static std::string Saved(const char* key) { return PlayerPrefs::GetString(kPrefix + key); }
};

TEST(ThemeSettings, FirstStartArrangesIconsForgetsPlacesAndStoresBothWords) {
  Settings s;
  s.Wake();
  EXPECT_EQ(Settings::Saved(T::kArrangeIcons), FlagWords::kTrue);
  EXPECT_EQ(Settings::Saved(T::kRememberPositions), FlagWords::kFalse);
  // Zero here goes with the stored true word for arranging: the layout is left on.
  EXPECT_EQ(s.settings->iconArea->layoutOff, 0);
  EXPECT_FALSE(PlayerPrefs::HasKey(kPrefix + T::kCustomAccents));  // nothing decided yet
  EXPECT_FALSE(s.settings->selectedSwatch);

  // No step follows the call, so the icons must store their places within it and not on a later
  // frame.
  s.settings->SetRememberIconPositions(true);
  for (auto& icon : s.icons) {
    EXPECT_TRUE(icon->savePosition);
    EXPECT_TRUE(PlayerPrefs::HasKey(icon->Key(DesktopIconLayout::kXKey)));
  }
  // Switching off has to delete the places already stored as well as clear each icon's flag;
  // otherwise old places would return when the option is next switched on.
  s.settings->SetRememberIconPositions(false);
  for (auto& icon : s.icons) {
    EXPECT_FALSE(icon->savePosition);
    EXPECT_FALSE(PlayerPrefs::HasKey(icon->Key(DesktopIconLayout::kXKey)));
  }
  EXPECT_EQ(Settings::Saved(T::kRememberPositions), FlagWords::kFalse);
}

// With custom accents on, the saved texts come back at start: the swatch named by the text
// is selected and its binding applies the colour again; the palette keeps its alpha.
TEST(ThemeSettings, SavedAccentsComeBackWithTheirSwatchesAndKeepThePaletteAlpha) {
  struct Case {
    const char* accent;
    bool swatchFound;
    Color want;
    bool warned;
  };
  // The three cases are a colour with a swatch, a valid colour without one, and a text that isn't
  // hexadecimal. For "808080" each channel is 0x80 = 128, so 128 / 255, about 0.502. "GG0000"
  // gives black and a logged problem. Alpha is 0.5 in each, since it comes from the palette and
  // not from the text.
  const Case cases[] = {
      {"00FF00", true, {0, 1, 0, 0.5f}, false},
      {"808080", false, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 0.5f}, false},
      {"GG0000", false, {0, 0, 0, 0.5f}, true},
  };
  for (const Case& c : cases) {
    // A new scene for each case also empties the store, and clearing the log afterwards keeps the
    // warning of one case out of the next.
    Settings s;
    Log::Clear();
    PlayerPrefs::SetString(kPrefix + T::kCustomAccents, "true");
    PlayerPrefs::SetString(kPrefix + T::kAccent, c.accent);
    PlayerPrefs::SetString(kPrefix + T::kAccent2, "0000FF");
    // The two alphas differ, so mixing up the first and second accent would be noticed.
    s.palette->customAccentColor.a = 0.5f;
    s.palette->customAccentColor2.a = 0.25f;
    s.Wake();
    const Color got = s.palette->customAccentColor;
    EXPECT_NEAR(got.r, c.want.r, 1e-6f) << c.accent;
    EXPECT_NEAR(got.g, c.want.g, 1e-6f) << c.accent;
    EXPECT_NEAR(got.b, c.want.b, 1e-6f) << c.accent;
    EXPECT_FLOAT_EQ(got.a, 0.5f) << c.accent;
    EXPECT_FLOAT_EQ(s.palette->customAccentColor2.b, 1.0f) << c.accent;
    EXPECT_FLOAT_EQ(s.palette->customAccentColor2.a, 0.25f) << c.accent;
    EXPECT_EQ(Settings::Saved(T::kAccent), c.accent) << "the text is kept";
    EXPECT_EQ(s.palette->accentMode, 0) << "start leaves the mode to the switch";
    // Child 1 is the "00FF00" swatch. It is on in the first case and stays off in the other two,
    // whose texts name no swatch.
    const Ref<Toggle> green = s.settings->accentSwatches->GetChild(1)->GetComponent<Toggle>();
    EXPECT_EQ(green->isOn(), c.swatchFound) << c.accent;
    // The last selection is the second row's.
    EXPECT_EQ(s.settings->selectedSwatch, s.settings->accent2Swatches->GetChild(0)->GetComponent<Toggle>());
    EXPECT_EQ(uitest::UiScene::Problems().empty(), !c.warned) << c.accent;
  }
}

// The reset works in two stages. The overlay covers the screen and the keys go at once; the setup
// screens open only after the power control's delay, so the test looks once between the two.
TEST(ThemeSettings, ResetDeletesTheProfileNetworkAndAlarmKeysAndReturnsToTheFirstStep) {
  Settings s;
  for (const char* key : {K::kFirstName, K::kLastName, K::kPassword, K::kRecoveryAnswer, K::kRecoveryPrompt,
                          K::kAccountKind})
    PlayerPrefs::SetString(kPrefix + key, "x");
  PlayerPrefs::SetInt(kPrefix + K::kSetupComplete, 1);
  PlayerPrefs::SetInt(kPrefix + K::kAvatar, 0);
  PlayerPrefs::SetString(kPrefix + NetworkList::kConnectedNameKey, "Home");
  PlayerPrefs::SetInt(kPrefix + NetworkList::kConnectedIndexKey, 1);
  // The alarm clock's own keys: no prefix.
  std::vector<std::string> alarmKeys;
  // Four alarms with four suffixes make 16 keys, and the four enabled flags bring the list to 20.
  for (int n = 1; n <= 4; ++n)
    for (const char* suffix : {"_title", "_hour", "_minute", "_repeat"})
      alarmKeys.push_back(SystemClock::kAlarmKey + std::to_string(n) + suffix);
  for (int n = 1; n <= 4; ++n) alarmKeys.push_back(SystemClock::AlarmEnabledKey(n));
  for (const std::string& key : alarmKeys) PlayerPrefs::SetString(key, "8");
  // Resembles an alarm key but isn't one. It must survive, so the reset can't delete by a loose
  // match on the text.
  PlayerPrefs::SetString("Other_Alarm1_title", "kept");
  // The accent text belongs to the theme and not to the profile, so it is expected to outlive the
  // reset.
  PlayerPrefs::SetString(kPrefix + T::kAccent, "FF0000");

  s.Wake();
  EXPECT_FALSE(s.account->setupAnimator->gameObject()->activeSelf());  // a completed profile
  // Custom accents and the second wizard step are set first, so that the later checks for mode 0
  // and step 0 prove a change and not just the starting values.
  s.settings->EnableCustomAccents();
  s.wizard->currentStep = 1;

  s.settings->ResetProfile();
  s.world.Step();
  EXPECT_TRUE(s.power->overlayAnimator->gameObject()->activeSelf());
  EXPECT_TRUE(InState(s.power->overlayAnimator, DesktopPowerControl::kCoverState));
  EXPECT_FALSE(PlayerPrefs::HasKey(kPrefix + K::kFirstName));
  EXPECT_FALSE(s.account->setupAnimator->gameObject()->activeSelf());  // not before the blank

  // 90 steps of 1/60 s make 1.5 s. With the step taken above, 91 have passed since the reset, just
  // beyond the delay.
  s.world.Step(90);  // 1.5 s, the power control's delay
  EXPECT_TRUE(s.account->setupAnimator->gameObject()->activeSelf());
  EXPECT_TRUE(InState(s.account->setupAnimator, S::kSetupShow));
  EXPECT_TRUE(InState(s.account->desktopAnimator, S::kDesktopHidden));
  EXPECT_EQ(s.palette->accentMode, 0);
  EXPECT_EQ(Settings::Saved(T::kCustomAccents), FlagWords::kFalse);
  EXPECT_EQ(s.wizard->currentStep, 0);
  EXPECT_TRUE(InState(s.wizard->steps[0].page->GetComponent<Animator>(), SetupStepWizard::kShownState));
  EXPECT_TRUE(InState(s.wizard->steps[0].indicator->GetComponent<Animator>(), SetupStepWizard::kShownState));
  EXPECT_TRUE(InState(s.wizard->steps[1].page->GetComponent<Animator>(), SetupStepWizard::kHiddenState));

  for (const char* key : {K::kSetupComplete, K::kFirstName, K::kLastName, K::kPassword, K::kRecoveryAnswer,
                          K::kRecoveryPrompt, K::kAccountKind, NetworkList::kConnectedNameKey,
                          NetworkList::kConnectedIndexKey})
    EXPECT_FALSE(PlayerPrefs::HasKey(kPrefix + key)) << key;
  // The profile loads again and stores its avatar number anew.
  EXPECT_EQ(PlayerPrefs::GetInt(kPrefix + K::kAvatar, -1), 0);
  // All 20 alarm keys must be gone although they lack the prefix, while the lookalike key and the
  // theme's own entries remain.
  for (const std::string& key : alarmKeys) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  EXPECT_EQ(PlayerPrefs::GetString("Other_Alarm1_title"), "kept");
  EXPECT_EQ(Settings::Saved(T::kAccent), "FF0000");
  EXPECT_EQ(Settings::Saved(T::kArrangeIcons), FlagWords::kTrue);
}

}  // namespace
}  // namespace desktoptest

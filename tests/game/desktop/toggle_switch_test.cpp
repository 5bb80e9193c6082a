/*
 * Checks three desktop widgets: a switch that stores its state as a word, a slider that stores its
 * value and shows it in a label, and a panel that is shown and hidden by animation. Components
 * start on the first World::Step, so stored values and settings are put in place before it. Delays
 * are checked by counting frames of 1/60 s on both sides of the half second at which the animator
 * or panel is switched off.
 */
#include <gtest/gtest.h>

#include "desktop_fixture.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/slider.h"
#include "game/desktop/shell/animated_panel_toggle.h"
#include "game/desktop/kit/flag_words.h"
#include "game/desktop/shell/toggle_switch.h"
#include "game/desktop/shell/user_account_setup.h"

namespace desktoptest {
namespace {

// A switch together with an account whose custom prefix goes into the switch's key. It counts the
// on and off events. The listeners capture this, so a scene must stay where it was built.
struct SwitchScene {
  World world;  // 60 frames a second
  Ref<UserAccountSetup> account;
  Ref<ToggleSwitch> sw;
  int on = 0, off = 0;

  SwitchScene() {
    PlayerPrefs::DeleteAll();
    account = GameObject::Create("Profile")->AddComponent<UserAccountSetup>();
    account->customKeyPrefix = true;
    account->keyPrefix = "Desk_";
    auto go = GameObject::Create("Wifi");
    AddAnimator(*go, {"Idle", ToggleSwitch::kOnState, ToggleSwitch::kOffState});
    go->AddComponent<Button>();
    sw = go->AddComponent<ToggleSwitch>();
    sw->onTurnedOn.AddListener(std::function<void()>([this] { ++on; }));
    sw->onTurnedOff.AddListener(std::function<void()>([this] { ++off; }));
  }
  // The saved key is the switch's own key, "Desk_Switch", with another "Switch" appended.
  std::string Saved() const { return PlayerPrefs::GetString("Desk_SwitchSwitch"); }
};

TEST(ToggleSwitch, FirstStartStoresTheStateUnderThePrefixedKeyAndClicksKeepTheAnimatorBriefly) {
  SwitchScene s;
  s.world.Step();
  EXPECT_EQ(s.sw->key, "Desk_Switch");
  // With nothing stored the switch starts on, writes that state and raises the matching event
  // once.
  EXPECT_EQ(s.Saved(), "true");
  EXPECT_TRUE(s.sw->isOn);
  EXPECT_TRUE(InState(s.sw->animator, ToggleSwitch::kOnState));
  EXPECT_EQ(s.on, 1);
  EXPECT_EQ(s.off, 0);

  // 40 frames are about 0.67 s, enough for the animator to be off, so the click has to turn it on
  // again.
  s.world.Step(40);
  EXPECT_FALSE(s.sw->animator->enabled());
  s.sw->button->onClick().Invoke();
  EXPECT_EQ(s.Saved(), "false");
  EXPECT_EQ(s.off, 1);
  s.world.Step(18);  // 0.3 s
  s.sw->button->onClick().Invoke();
  EXPECT_EQ(s.Saved(), "true");
  // By now 47 frames, about 0.78 s, have passed since the first click. The animator is still on
  // only because the second click began the wait anew; 31 frames after that click it is off.
  s.world.Step(29);  // just under 0.5 s after the second click
  EXPECT_TRUE(s.sw->animator->enabled());
  s.world.Step(2);
  EXPECT_FALSE(s.sw->animator->enabled());
}

TEST(ToggleSwitch, SavedWordsReadInEitherCaseAndOtherTextsChangeNothing) {
  struct Case {
    const char* stored;
    bool isOn;
  };
  // "maybe" is no flag word, so the switch keeps its initial state, on. Each case needs a new
  // scene because the stored word is read at start.
  for (const Case& c : {Case{"false", false}, Case{"False", false}, Case{"TRUE", true}, Case{"maybe", true}}) {
    SwitchScene s;
    PlayerPrefs::SetString("Desk_SwitchSwitch", c.stored);
    s.world.Step();
    EXPECT_EQ(s.sw->isOn, c.isOn) << c.stored;
    EXPECT_EQ(s.Saved(), c.stored);  // loading stores nothing over a present key
  }
  EXPECT_EQ(FlagWords::Parse("tRuE"), true);
  // The trailing space is not trimmed, and nullopt keeps unreadable text apart from a real false.
  EXPECT_EQ(FlagWords::Parse("true "), std::nullopt);
}

TEST(SliderSetting, RestoresStoresEveryMoveAndRoundsTiesToEven) {
  World world;
  PlayerPrefs::DeleteAll();
  auto go = GameObject::Create("Volume");
  auto slider = go->AddComponent<Slider>();
  auto label = GameObject::Create("Label")->AddComponent<Text>();
  auto setting = go->AddComponent<SliderSetting>();
  setting->valueLabel = label;
  setting->roundScaled = true;
  setting->multiplier = 100;
  setting->showUnit = true;
  slider->set_value(0.5f);
  world.Step();
  EXPECT_EQ(label->text(), "50%");  // loadValue off: the scene value stays

  struct Case {
    float v;
    const char* shown;
  };
  // These fractions are exact in binary, so 12.5 and 37.5 are true ties. They go to the even
  // neighbours 12 and 38, where rounding half up would show 13.
  for (const Case& c : {Case{0.125f, "12%"}, Case{0.375f, "38%"}, Case{1.0f, "100%"}}) {
    slider->set_value(c.v);
    EXPECT_EQ(label->text(), c.shown);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(setting->SavedKey()), c.v);
  }

  // Neither setting is given a key of its own, so the second one reads the 1.0 that the first
  // stored last.
  auto again = GameObject::Create("Volume2");
  auto slider2 = again->AddComponent<Slider>();
  auto restored = again->AddComponent<SliderSetting>();
  restored->loadValue = true;
  world.Step();
  EXPECT_FLOAT_EQ(slider2->value(), 1.0f);
  EXPECT_FLOAT_EQ(restored->value, 1.0f);
}

TEST(AnimatedPanel, GuardsAHideCancelledByAShowAndDestroyAfterTheHide) {
  World world;
  auto go = GameObject::Create("Dialog");
  AddAnimator(*go, {"Idle", AnimatedPanelToggle::kShowState, AnimatedPanelToggle::kHideState});
  auto panel = go->AddComponent<AnimatedPanelToggle>();
  panel->keepContent = true;
  world.Step();
  EXPECT_FALSE(go->activeSelf());  // start mode 1

  panel->Hide();  // hidden already: nothing
  EXPECT_FALSE(go->activeSelf());
  panel->Show();
  world.Step();
  EXPECT_TRUE(InState(panel->animator, AnimatedPanelToggle::kShowState));
  // Hiding deactivates the object only after a delay. Show comes after 10 frames, about 0.17 s,
  // and the 60 frames that follow run well past the moment at which a pending deactivation would
  // have struck.
  panel->Hide();
  world.Step(10);
  panel->Show();  // within half a second: the deactivation is cancelled
  world.Step(60);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_TRUE(InState(panel->animator, AnimatedPanelToggle::kShowState));

  // With this action the hide ends in destroying the object. The panel is shown, so Toggle hides
  // it; the reference still holds after 29 frames and is empty after 32.
  panel->hideAction = 2;
  panel->Toggle();
  world.Step(29);
  EXPECT_TRUE(panel);
  world.Step(3);
  EXPECT_FALSE(panel);
}

}  // namespace
}  // namespace desktoptest

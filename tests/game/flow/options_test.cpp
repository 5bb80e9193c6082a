// The options: control scheme, frame-rate counters, analog-video switches, texture quality
// and the music volume.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"
#include "engine/io/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/apps/music/player_control_element.h"
#include "game/desktop/shell/user_account_setup.h"
#include "game/effects/analog_video_effect.h"
#include "game/flow/analog_video_options.h"
#include "game/flow/declared_field.h"
#include "game/flow/frame_rate_limiter.h"
#include "game/flow/quality_settings_applier.h"
#include "game/flow/texture_quality_dropdown.h"
#include "game/flow/volume_settings.h"

namespace options_test {

using namespace engine;
using namespace game;

// Mirror targets: the first declared field decides.
class BoolFirst : public MonoBehaviour {
  ENGINE_OBJECT(BoolFirst, MonoBehaviour)
 public:
  bool flag = false;
  // Starts at 7 rather than 0, so a mirror write that strayed into this field would show as a
  // changed number.
  int count = 7;
  // Puts flag at position 0 and count at position 1, the positions WriteDeclaredBool counts by.
  static void Declare(Declaration<BoolFirst>& d) { d.Field("flag", &BoolFirst::flag).Field("count", &BoolFirst::count); }
};
ENGINE_REGISTER(BoolFirst)

class IntFirst : public MonoBehaviour {
  ENGINE_OBJECT(IntFirst, MonoBehaviour)
 public:
  int count = 7;
  bool flag = false;
  // Here the int holds position 0, so a mirror write that goes by the first field finds no bool.
  // The flag can still be reached by asking for position 1.
  static void Declare(Declaration<IntFirst>& d) { d.Field("count", &IntFirst::count).Field("flag", &IntFirst::flag); }
};
ENGINE_REGISTER(IntFirst)

// A subclass's fields come after its base's: the first declared field is the base's.
class DerivedIntFirst : public BoolFirst {
  ENGINE_OBJECT(DerivedIntFirst, BoolFirst)
 public:
  int extra = 3;
  // Declares its own field alone. The inherited flag and count take positions 0 and 1, which moves
  // extra to position 2.
  static void Declare(Declaration<DerivedIntFirst>& d) { d.Field("extra", &DerivedIntFirst::extra); }
};
ENGINE_REGISTER(DerivedIntFirst)

class NoFields : public MonoBehaviour {
  // Has no Declare of its own and stands for a target with an empty field list, where even
  // position 0 is past the end.
  ENGINE_OBJECT(NoFields, MonoBehaviour)
};
ENGINE_REGISTER(NoFields)

namespace {

// Counts the captured error records since the last Log::Clear. Each comparison adds 0 or 1, and
// records of other types don't count, so a warning would not fail a test that expects no errors.
int ErrorCount() {
  int n = 0;
  for (auto& r : Log::records()) n += r.type == LogType::Error;
  return n;
}

// Shared base for the option tests. It supplies a world and a captured log; tests that loop over
// cases build a further World inside the loop, so that objects and components of one case don't
// carry over into the next.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Capture has to be on before the code under test logs, since ErrorCount reads the captured
    // records. The Clear after it drops what earlier tests left, so counts start at 0.
    Log::SetCapture(true);
    Log::Clear();
  }
  void TearDown() override { Log::SetCapture(false); }
  // Creates the applier and sets its scheme after the component has woken up but before its first
  // step. The caller must step the world before it reads the frame rate, the quality level or the
  // toggle.
  Ref<QualitySettingsApplier> Applier(bool simple) {
    auto a = GameObject::Create("Quality")->AddComponent<QualitySettingsApplier>();
    a->simpleControls = simple;
    return a;
  }
  World world;
};

// ---- control scheme ----------------------------------------------------------------

TEST_F(OptionsTest, TheSchemeSetsFrameRateQualityToggleAndMirrorFlag) {
  // Expected outcome for each scheme: button controls give 60 frames a second and quality level 0,
  // simple controls 200 and level 3.
  struct Case {
    bool simple;
    int frameRate, qualityLevel;
  };
  for (const Case& c : {Case{false, 60, 0}, Case{true, 200, 3}}) {
    SCOPED_TRACE(c.simple);
    World w;
    Log::Clear();
    // Level 3 is the starting point in both cases. Button controls must bring it down to 0, while
    // simple controls must end on the same 3.
    QualitySettings::SetQualityLevel(3, false);
    auto mirror = GameObject::Create("Mirror")->AddComponent<BoolFirst>();
    // Starts as the opposite of the expected value, so a mirror that was never written fails the
    // check below.
    mirror->flag = !c.simple;
    auto toggle = GameObject::Create("Toggle")->AddComponent<Toggle>();
    // The toggle also starts on the wrong side. It is set without its event, so nothing reacts
    // before the step.
    toggle->SetIsOnWithoutNotify(!c.simple);
    auto a = Applier(c.simple);
    a->mirrorFlagTarget = mirror;
    a->simpleControlsToggle = toggle;
    EXPECT_EQ(QualitySettingsApplier::instance, a);  // stored at wake-up
    w.Step();
    EXPECT_EQ(Application::targetFrameRate(), c.frameRate);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), c.qualityLevel);
    // Checked for button controls only, as there the step has to move the level from 3 to 0. With
    // simple controls the level ends where the test's own call put it, and that call passed false.
    if (!c.simple) {
      EXPECT_TRUE(QualitySettings::lastChangeWasExpensive());
    }
    EXPECT_EQ(toggle->isOn(), c.simple);
    EXPECT_EQ(mirror->flag, c.simple);
    EXPECT_EQ(mirror->count, 7);
    EXPECT_EQ(ErrorCount(), 0);
  }
}

// The first declared field alone decides. IntFirst does have a bool at position 1, and it must
// stay false: the applier may not go looking for a later field that fits.
TEST_F(OptionsTest, AMirrorTargetWhoseFirstFieldIsNoBoolIsLeftWithOneError) {
  struct Case {
    std::string name;
    // A function and not a ready component, because the target has to be created after the case's
    // own World exists.
    std::function<Ref<Component>()> make;
    std::function<void(Component&)> expectUnchanged;
  };
  const std::vector<Case> cases = {
      {"int first", [] { return GameObject::Create("T")->AddComponent<IntFirst>(); },
       [](Component& c) {
         // The cast holds because make in the same row built an IntFirst; a row's two functions
         // must name the same type.
         auto& t = static_cast<IntFirst&>(c);
         EXPECT_EQ(t.count, 7);
         EXPECT_FALSE(t.flag);
       }},
      {"no fields", [] { return GameObject::Create("T")->AddComponent<NoFields>(); }, [](Component&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Log::Clear();
    auto target = c.make();
    auto a = Applier(true);
    a->mirrorFlagTarget = target;
    w.Step();
    c.expectUnchanged(*target);
    // Exactly one error: the failed mirror write is reported, and the step adds no second one.
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_EQ(Application::targetFrameRate(), 200);  // the rest of the start still runs
  }
}

// Positions run through the base class first, so DerivedIntFirst reads flag 0, count 1, extra 2. A
// write succeeds only when the field at that position is a bool; otherwise the result is false and
// the field keeps its value.
TEST_F(OptionsTest, AFieldIsWrittenByItsDeclaredPositionBaseClassFirst) {
  auto derived = GameObject::Create("D")->AddComponent<DerivedIntFirst>();
  EXPECT_TRUE(WriteDeclaredBool(*derived, 0, true));
  EXPECT_TRUE(derived->flag);
  EXPECT_FALSE(WriteDeclaredBool(*derived, 2, true));  // "extra", an int
  EXPECT_EQ(derived->extra, 3);
  auto later = GameObject::Create("L")->AddComponent<IntFirst>();
  EXPECT_TRUE(WriteDeclaredBool(*later, 1, true));
  EXPECT_TRUE(later->flag);
  EXPECT_FALSE(WriteDeclaredBool(*later, 5, true));  // past the last field
  // One error for the int at position 2 and one for position 5 past the end. The two writes that
  // succeeded log nothing.
  EXPECT_EQ(ErrorCount(), 2);
}

// Shows that the limiter sets the frame rate again on later frames and not just at the start, and
// that it leaves the rate alone under simple controls.
TEST_F(OptionsTest, ButtonControlsHoldTheFrameRateAt60EveryFrame) {
  for (bool simple : {false, true}) {
    SCOPED_TRACE(simple);
    World w;
    Applier(simple);
    auto limiter = GameObject::Create("Counter")->AddComponent<FrameRateLimiter>();
    limiter->label = GameObject::Create("Label")->AddComponent<Text>();
    w.Step();
    // 144 belongs to neither scheme. After the second step a 60 can only have been written anew,
    // and a 144 means nobody touched it.
    Application::set_targetFrameRate(144);
    w.Step();
    EXPECT_EQ(Application::targetFrameRate(), simple ? 144 : 60);
  }
}

// ---- frame-rate counters -----------------------------------------------------------

TEST_F(OptionsTest, TheCountersRoundHalvesToEvenAndDifferOnlyAtTheInterval) {
  // One world step lasts dt seconds and both counters get the same interval, so a difference
  // between the two texts comes from the counters themselves: the comparison at the interval, the
  // prefix, or the upper limit of 60.
  struct Case {
    std::string name;
    double dt;
    float interval;
    int steps;
    std::string limiterText, optionsText;
  };
  // The rate is one over the frame time: 0.25 s gives 4, 2/9 s gives 4.5, which rounds to the even
  // 4, and 0.005 s gives 200, which the options show as 60. 0.25 and 0.5 are exact in binary, so
  // two steps hit the interval without a rounding error.
  const std::vector<Case> cases = {
      // 2 x 0.25 reaches 0.5 exactly: >= shows it, > waits a frame.
      {"at the interval", 0.25, 0.5f, 2, "FPS: 4", "-"},
      {"past the interval", 0.25, 0.5f, 3, "FPS: 4", "4"},
      {"half to even", 2.0 / 9.0, 0.1f, 1, "FPS: 4", "4"},  // 4.5
      {"above 60 shows 60", 0.005, 0.004f, 1, "FPS: 200", "60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w(WorldOptions{c.dt, 0});
    Applier(true);
    auto limiter = GameObject::Create("Counter")->AddComponent<FrameRateLimiter>();
    limiter->label = GameObject::Create("Label")->AddComponent<Text>();
    limiter->interval = c.interval;
    auto options = GameObject::Create("Options")->AddComponent<AnalogVideoOptions>();
    options->label = GameObject::Create("Rate")->AddComponent<Text>();
    // A dash marks the label as untouched. It is still there in the first case, where the options
    // have not yet passed their interval.
    options->label->set_text("-");
    options->interval = c.interval;
    w.Step(c.steps);
    EXPECT_EQ(limiter->label->text(), c.limiterText);
    EXPECT_EQ(options->label->text(), c.optionsText);
  }
}

// After one step of the default length no rate has been shown yet, so the limiter's label holds
// its bare prefix.
TEST_F(OptionsTest, TheCountersStartWithTheirTexts) {
  Applier(true);
  auto limiter = GameObject::Create("Counter")->AddComponent<FrameRateLimiter>();
  limiter->label = GameObject::Create("Label")->AddComponent<Text>();
  auto options = GameObject::Create("Options")->AddComponent<AnalogVideoOptions>();
  options->label = GameObject::Create("Rate")->AddComponent<Text>();
  world.Step();
  EXPECT_EQ(limiter->label->text(), FrameRateLimiter::kPrefix);
  // 61 texts cover the rates 0 to 60, the range the options can show, with the rate as index. The
  // assertion stops the test here if the list is shorter, before the indexing below could run past
  // its end.
  ASSERT_EQ(options->numberTexts.size(), 61u);
  EXPECT_EQ(options->numberTexts[0], "0");
  EXPECT_EQ(options->numberTexts[7], "7");
  EXPECT_EQ(options->numberTexts[60], "60");
}

TEST_F(OptionsTest, ACounterWithoutALabelLogsAnErrorAndSwitchesItselfOff) {
  Applier(true);
  auto limiter = GameObject::Create("Counter")->AddComponent<FrameRateLimiter>();
  // Three steps, though the first is enough to fail. If the counter stayed enabled, later steps
  // could log again and the count of 1 would not hold.
  world.Step(3);
  EXPECT_FALSE(limiter->enabled());
  EXPECT_EQ(ErrorCount(), 1);
  EXPECT_TRUE(Log::Contains(LogType::Error, FrameRateLimiter::kNoLabelError));
}

// ---- analog-video switches ---------------------------------------------------------

TEST_F(OptionsTest, EachFeatureSwitchWritesItsOwnSettingsFlag) {
  using Setter = void (AnalogVideoOptions::*)(bool);
  // Pairs a switch method with the settings flag it must write, both as member pointers, so one
  // loop body can test all four pairs.
  struct Case {
    std::string name;
    Setter set;
    bool AnalogVideoSettings::*flag;
  };
  const std::vector<Case> cases = {
      {"A: glow", &AnalogVideoOptions::SetFeatureA, &AnalogVideoSettings::glowEnabled},
      {"B: composite A", &AnalogVideoOptions::SetFeatureB, &AnalogVideoSettings::compositeOptionA},
      {"C: overlay", &AnalogVideoOptions::SetFeatureC, &AnalogVideoSettings::overlayEnabled},
      {"D: composite B", &AnalogVideoOptions::SetFeatureD, &AnalogVideoSettings::compositeOptionB},
  };
  Display::main().SetRenderingResolution(320, 240);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    // The camera object is created staged and committed once both components are on it, so the
    // effect does not go live without its Camera.
    GameObject* cam = World::Current().CreateGameObject("Camera", true);
    cam->AddComponent<Camera>();
    auto effect = cam->AddComponent<AnalogVideoEffect>();
    World::Current().CommitStaged(*cam);
    auto options = GameObject::Create("Options")->AddComponent<AnalogVideoOptions>();
    options->label = GameObject::Create("Rate")->AddComponent<Text>();
    w.Step();
    // The test never assigns the effect; the options must have found it themselves by the end of
    // the first step. Without it the switches below would have no settings to write.
    ASSERT_EQ(options->effect, effect);
    AnalogVideoSettings& s = *effect->settings;
    (options.get()->*c.set)(false);
    // With one switch off, its flag must be false and the other three still true, which also shows
    // that all four start out true. The row is recognised by its address, which works because both
    // loops refer to the elements of the same vector; a copy would never match.
    for (const Case& other : cases) EXPECT_EQ(s.*other.flag, &other == &c ? false : true) << other.name;
    (options.get()->*c.set)(true);
    EXPECT_TRUE(s.*c.flag);
  }
}

TEST_F(OptionsTest, TheEffectSwitchEnablesTheComponentAndAMissingAssetFailsTheHandler) {
  Display::main().SetRenderingResolution(320, 240);
  GameObject* cam = World::Current().CreateGameObject("Camera", true);
  cam->AddComponent<Camera>();
  auto effect = cam->AddComponent<AnalogVideoEffect>();
  World::Current().CommitStaged(*cam);
  auto options = GameObject::Create("Options")->AddComponent<AnalogVideoOptions>();
  options->label = GameObject::Create("Rate")->AddComponent<Text>();
  // The options find the effect during this step, so it has to come before the first
  // SetEffectEnabled.
  world.Step();
  options->SetEffectEnabled(false);
  EXPECT_FALSE(effect->enabled());
  options->SetEffectEnabled(true);
  EXPECT_TRUE(effect->enabled());
  // Takes the settings asset away while the effect itself stays, so the failure comes from the
  // missing asset and not from a missing component.
  effect->settings = nullptr;
  EXPECT_THROW(options->SetFeatureA(false), NullReferenceException);
  // Wired to a toggle, the failure ends that handler only.
  auto toggle = GameObject::Create("Toggle")->AddComponent<Toggle>();
  // Starts on, without an event, so that set_isOn(false) below is a real change and reaches the
  // listeners.
  toggle->SetIsOnWithoutNotify(true);
  bool later = false;
  toggle->onValueChanged().AddListener(std::function<void(bool)>([&](bool) { later = true; }));
  toggle->onValueChanged().AddListener(std::function<void(bool)>([&](bool v) { options->SetFeatureB(v); }));
  // The exception comes out of set_isOn itself, so code that flips the toggle receives it.
  EXPECT_THROW(toggle->set_isOn(false), NullReferenceException);
  EXPECT_TRUE(later);
}

// ---- texture quality ---------------------------------------------------------------

TEST_F(OptionsTest, TheTextureDropdownMapsItsEntriesToMipmapLimits) {
  auto dropdown = GameObject::Create("Dropdown")->AddComponent<Dropdown>();
  dropdown->AddOptions({"Low", "Medium", "High", "Full"});
  auto quality = GameObject::Create("Texture")->AddComponent<TextureQualityDropdown>();
  quality->dropdown = dropdown;
  // The dropdown is assigned before this step, and after it a changed entry reaches the mipmap
  // limit without the test calling Apply.
  world.Step();
  // The limit is 2 minus the index: Low gives 2, Medium 1, High 0 and Full -1. The pairs are
  // ordered so that no entry follows itself, and the last one leaves the limit at 0.
  for (auto [index, limit] : std::vector<std::pair<int, int>>{{1, 1}, {3, -1}, {0, 2}, {2, 0}}) {
    dropdown->set_value(index);
    EXPECT_EQ(QualitySettings::globalTextureMipmapLimit(), limit) << index;
  }
  // No entry has these indices. The limit must read 0 after each, the value of High, which the
  // loop above set last.
  for (int outside : {4, -1, 100}) {
    quality->Apply(outside);
    EXPECT_EQ(QualitySettings::globalTextureMipmapLimit(), 0) << outside;
  }
}

// ---- volume ------------------------------------------------------------------------

class VolumeTest : public OptionsTest {
 protected:
  // Builds the volume component with all its parts before its first step, so a test can still
  // change them or store a volume before Start runs.
  void SetUp() override {
    OptionsTest::SetUp();
    // Stored volumes would otherwise leak in from other tests; the missing-key case depends on an
    // empty store.
    PlayerPrefs::Reset();
    PlayerPrefs::DeleteAll();
    auto* m = World::Current().CreateAsset<AudioMixer>();
    // The mixer exposes the parameter the volume writes, starting at 0 decibels. MixerValue fails
    // if the name isn't exposed.
    m->exposedParameters = {{VolumeSettings::kMixerParameter, 0.0f}};
    mixer = Ref<AudioMixer>(m);
    // Inactive: the control keeps the prefix the test gives it.
    auto controlObject = GameObject::Create("Volume control");
    controlObject->SetActive(false);
    control = controlObject->AddComponent<PlayerControlElement>();
    control->kind = PlayerControlKind::VolumeSlider;
    control->keyPrefix = "C_";
    control->slider = controlObject->AddComponent<Slider>();
    volume = GameObject::Create("Volume")->AddComponent<VolumeSettings>();
    volume->mixer = mixer;
    volume->volumeControl = control;
    volume->iconA = GameObject::Create("Icon A")->AddComponent<Image>();
    volume->iconB = GameObject::Create("Icon B")->AddComponent<Image>();
    // Three separate sprites, so comparing references tells which of the states an icon shows.
    volume->mutedSprite = NewSprite();
    volume->lowSprite = NewSprite();
    volume->highSprite = NewSprite();
  }
  void TearDown() override {
    PlayerPrefs::Reset();
    OptionsTest::TearDown();
  }
  // The sprites have no texture, since the tests compare which sprite is set and never draw one.
  static Ref<Sprite> NewSprite() { return Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f)); }
  Slider& slider() { return *control->slider; }
  float MixerValue() {
    // No case expects 123, so a read that fails to fill the variable can't pass for a real level.
    float v = 123.0f;
    EXPECT_TRUE(mixer->GetFloat(VolumeSettings::kMixerParameter, v));
    return v;
  }
  // As in scene data: the slider calls SetVolume.
  void WireSlider() {
    // The listener outlives this function, so it holds its own copy of the reference instead of
    // pointing at the local variable.
    Ref<VolumeSettings> v = volume;
    slider().onValueChanged().AddListener(std::function<void(float)>([v](float x) { v->SetVolume(x); }));
  }

  Ref<AudioMixer> mixer;
  Ref<PlayerControlElement> control;
  Ref<VolumeSettings> volume;
};

// Decibels are 20 times the base-10 logarithm of the volume: 0.5 gives about -6.02, 1 gives 0, and
// 0 gives minus infinity. A missing key or a stored string counts as volume 0.
TEST_F(VolumeTest, TheStoredVolumeReachesTheMixerInDecibels) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string name;
    std::function<void(const std::string& key)> store;
    float decibels;
  };
  const std::vector<Case> cases = {
      {"half", [](const std::string& k) { PlayerPrefs::SetFloat(k, 0.5f); }, -6.0206f},
      {"full", [](const std::string& k) { PlayerPrefs::SetFloat(k, 1.0f); }, 0.0f},
      {"zero", [](const std::string& k) { PlayerPrefs::SetFloat(k, 0.0f); }, -inf},
      {"missing", [](const std::string&) {}, -inf},
      {"another type reads as 0", [](const std::string& k) { PlayerPrefs::SetString(k, "0.5"); }, -inf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::DeleteAll();
    c.store(std::string("C_") + PlayerControlElement::kVolumeKey);
    // Called directly, so the same component can read the store again in every case. The slider
    // isn't wired here, so its event can't overwrite the stored volume in the mixer.
    volume->Start();
    // Infinity needs an exact comparison: the difference of two infinities is not a number, and no
    // tolerance fits that.
    if (std::isinf(c.decibels)) {
      EXPECT_EQ(MixerValue(), c.decibels);
    } else {
      EXPECT_NEAR(MixerValue(), c.decibels, 1e-4f);
    }
  }
}

// The profile's prefix replaces the control's and is never joined to it. Doubled, joined and bare
// keys are stored as well, so a wrongly built key would find a volume and give it away.
TEST_F(VolumeTest, TheKeyHasOnePrefixTheProfilesWhenSetElseTheControls) {
  const std::string key = PlayerControlElement::kVolumeKey;
  // Each key that could be read holds its own volume.
  const std::vector<std::pair<std::string, float>> stored = {
      {"P_" + key, 0.5f}, {"C_" + key, 0.25f}, {"P_C_" + key, 0.125f},
      {"C_P_" + key, 0.0625f}, {"P_P_" + key, 0.03125f}, {key, 0.015625f}};
  struct Case {
    std::string name;
    bool profile;
    float volume;
  };
  for (const Case& c : {Case{"profile P_", true, 0.5f}, Case{"no profile", false, 0.25f}}) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::DeleteAll();
    for (auto& [k, v] : stored) PlayerPrefs::SetFloat(k, v);
    if (c.profile) {
      auto profile = GameObject::Create("Profile")->AddComponent<UserAccountSetup>();
      profile->customKeyPrefix = true;
      profile->keyPrefix = "P_";
      volume->profile = profile;
    } else {
      // The volume component is shared by both cases, so the profile of the first has to be
      // removed again.
      volume->profile = nullptr;
    }
    volume->Start();
    EXPECT_EQ(volume->VolumeKey(), (c.profile ? "P_" : "C_") + key);
    EXPECT_NEAR(MixerValue(), 20.0f * std::log10(c.volume), 1e-4f);
  }
}

// The slider is set to 0.3 silently, yet Start must raise its event once with that value although
// nothing changed. No volume is stored, so the stored value alone would leave the mixer at minus
// infinity; the wired event brings it to about -10.46.
TEST_F(VolumeTest, StartRaisesTheSlidersEventWithItsValue) {
  slider().SetValueWithoutNotify(0.3f);
  std::vector<float> seen;
  slider().onValueChanged().AddListener(std::function<void(float)>([&](float v) { seen.push_back(v); }));
  WireSlider();
  world.Step();
  EXPECT_EQ(seen, std::vector<float>{0.3f});
  EXPECT_NEAR(MixerValue(), 20.0f * std::log10(0.3f), 1e-4f);  // the slider's event wins
  EXPECT_EQ(volume->iconA->sprite(), volume->lowSprite);
}

// Without a mixer, Start raises no slider event and SetVolume changes neither the muted flag nor
// an icon, all without an error.
TEST_F(VolumeTest, WithoutAMixerNothingHappens) {
  volume->mixer = nullptr;
  bool raised = false;
  slider().onValueChanged().AddListener(std::function<void(float)>([&](float) { raised = true; }));
  world.Step();
  EXPECT_FALSE(raised);
  // 0.0005 lies in the muted range, so a SetVolume that went on without the mixer would set the
  // flag and the icon.
  slider().SetValueWithoutNotify(0.0005f);
  volume->SetVolume(0.0005f);
  EXPECT_FALSE(volume->muted);
  EXPECT_FALSE(volume->iconA->sprite());
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(VolumeTest, TheIconsShowMutedLowOrHighAndKeepTheirSpriteAtExactlyHalf) {
  struct Case {
    float level;
    // A member pointer names the sprite slot, since the sprites are created anew for each test.
    Ref<Sprite> VolumeSettings::*sprite;  // null: the previous one stays
    bool muted;
  };
  // Levels up to and including 0.001 are muted, those above it and below 0.5 low, those above 0.5
  // high. Exactly 0.5 belongs to neither side, so the icon stays as it was. The rows sit right
  // beside each limit to catch a swapped comparison.
  const std::vector<Case> cases = {
      {0.0f, &VolumeSettings::mutedSprite, true},    {0.001f, &VolumeSettings::mutedSprite, true},
      {0.0011f, &VolumeSettings::lowSprite, false},  {0.4999f, &VolumeSettings::lowSprite, false},
      {0.5001f, &VolumeSettings::highSprite, false}, {1.0f, &VolumeSettings::highSprite, false},
      {0.5f, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // A fresh sprite in each case, different from the three states, so that keeping the old one
    // can't be mistaken for setting low or high.
    auto previous = NewSprite();
    volume->iconA->set_sprite(previous);
    volume->iconB->set_sprite(previous);
    // Slider and argument carry the same level, so the result doesn't depend on which of them
    // SetVolume reads.
    slider().SetValueWithoutNotify(c.level);
    volume->SetVolume(c.level);
    const Ref<Sprite> want = c.sprite ? (*volume).*c.sprite : previous;
    EXPECT_EQ(volume->iconA->sprite(), want);
    EXPECT_EQ(volume->iconB->sprite(), want);
    EXPECT_EQ(volume->muted, c.muted);
  }
}

// A round trip: 0.8 is saved, the slider drops to 0.001, which is -60 decibels, and the second
// toggle restores 0.8, about -1.94 decibels.
TEST_F(VolumeTest, MuteGoesToTheMuteLevelAndBackToTheLevelBefore) {
  // Without the wiring, set_value(0.8f) below would move the slider but never reach SetVolume.
  WireSlider();
  world.Step();
  slider().set_value(0.8f);
  volume->ToggleMute();
  EXPECT_FLOAT_EQ(slider().value(), 0.001f);
  EXPECT_NEAR(MixerValue(), -60.0f, 1e-3f);
  EXPECT_EQ(volume->iconA->sprite(), volume->mutedSprite);
  EXPECT_TRUE(volume->muted);
  EXPECT_FLOAT_EQ(volume->savedLevel, 0.8f);
  volume->ToggleMute();
  EXPECT_FLOAT_EQ(slider().value(), 0.8f);
  EXPECT_NEAR(MixerValue(), 20.0f * std::log10(0.8f), 1e-4f);
  EXPECT_EQ(volume->iconB->sprite(), volume->highSprite);
  EXPECT_FALSE(volume->muted);
  EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace options_test

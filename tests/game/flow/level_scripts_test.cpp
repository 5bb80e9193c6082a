// The level's small scripts: the slider group, the flag sprite, the timed sound, the
// sequence button and the escape route's final interactable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/flow/audio_stop_sequence.h"
#include "game/flow/hud_panels.h"
#include "game/flow/language_selector.h"
#include "game/flow/level_buttons.h"
#include "game/flow/quality_settings_applier.h"
#include "game/flow/unlock_keys.h"
#include "game/flow/unlock_progress.h"
#include "game/flow/use_event_relay.h"
#include "game/items/delayed_activation_sequence.h"
#include "game/items/exit_use_sequence.h"
#include "game/items/held_item_hint_panel.h"
#include "game/items/held_item_views.h"
#include "game/items/pickup_sound_helper.h"
#include "game/items/player_hands.h"
#include "game/player/player_action_input.h"

namespace level_scripts_test {

using namespace engine;
using namespace game;

// A settings holder: a bool, four floats, then an int.
class Tunable : public MonoBehaviour {
  ENGINE_OBJECT(Tunable, MonoBehaviour)
 public:
  bool on = false;
  float a = 0, b = 0, c = 0, d = 0;
  // Not zero, so that a stray float written over it would show.
  int count = 7;
  // The declared order is what the sliders count by: on is 0, a to d are 1 to 4 and count is 5.
  // Reordering these calls would change which field a slider reaches.
  static void Declare(Declaration<Tunable>& x) {
    x.Field("on", &Tunable::on).Field("a", &Tunable::a).Field("b", &Tunable::b).Field("c", &Tunable::c)
        .Field("d", &Tunable::d).Field("count", &Tunable::count);
  }
};
ENGINE_REGISTER(Tunable)

size_t Errors() {
  // Counts over the whole log rather than since the last call, so the expected numbers in a test
  // add up.
  size_t n = 0;
  for (const auto& r : Log::records())
    if (r.type == LogType::Error) ++n;
  return n;
}

TEST(TuningSliders, EachSliderWritesItsOwnOfFourConsecutiveFloats) {
  World world;
  auto go = GameObject::Create("Target");
  auto t = go->AddComponent<Tunable>();
  auto sliders = go->AddComponent<TuningSliders>();
  sliders->target = t;
  // Index 1 skips the bool, so the four setters reach a, b, c and d at indices 1 to 4.
  sliders->firstField = 1;
  sliders->SetFirst(0.1f);
  sliders->SetSecond(0.2f);
  sliders->SetThird(0.3f);
  sliders->SetFourth(0.4f);
  EXPECT_EQ(std::vector<float>({t->a, t->b, t->c, t->d}), std::vector<float>({0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(Errors(), 0u);

  // Out of line: the bool and the int are no floats and keep their values.
  sliders->firstField = 0;
  // Index 0 is the bool, so the write is refused and logs the first of the two errors.
  sliders->SetFirst(1.0f);
  sliders->firstField = 2;
  // The fourth slider writes at firstField + 3, and 2 + 3 = 5 is the int. It is refused in the
  // same way and logs the second error.
  sliders->SetFourth(9.0f);
  EXPECT_FALSE(t->on);
  EXPECT_EQ(t->count, 7);
  EXPECT_EQ(Errors(), 2u);
}

TEST(FlagSpriteSwitch, ShowsThePickupHelpersFlag) {
  World world;
  auto go = GameObject::Create("Flag");
  auto image = go->AddComponent<Image>();
  auto sw = go->AddComponent<FlagSpriteSwitch>();
  sw->image = image;
  // Both sprites are built from the same arguments, so the comparison below tells them apart by
  // identity and not by content.
  sw->spriteOff = Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f));
  sw->spriteOn = Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f));
  EXPECT_EQ(FlagSpriteSwitch::instance.get(), sw.get());
  for (bool flag : {true, false}) {
    // The flag is static and the switch does not watch it, so Refresh has to be called after each
    // change. Ending the loop on false leaves it off afterwards.
    PickupSoundHelper::SetFlag(flag);
    sw->Refresh();
    EXPECT_EQ(image->sprite(), flag ? sw->spriteOn : sw->spriteOff);
  }
}

TEST(AudioStopSequence, ShowsAndSoundsForItsDurationInScaledTime) {
  World world;
  auto go = GameObject::Create("Radio");
  auto shown = GameObject::Create("Light");
  shown->SetActive(false);
  auto seq = go->AddComponent<AudioStopSequence>();
  seq->shownObject = shown;
  seq->source = go->AddComponent<AudioSource>();
  // 441000 samples at 44100 per second last 10 seconds, and the clip loops, so silence after 1
  // second must come from the sequence and not from the clip running out.
  seq->source->set_clip(AudioClip::Create("static", 441000, 1, 44100));
  seq->source->set_loop(true);
  seq->duration = 1.0f;
  seq->Play();
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_TRUE(seq->source->isPlaying());
  // The 30 frames before the pause and the 32 after it together just pass the one-second duration.
  // The 120 frames in between must add nothing, or the light would already be off.
  world.Step(30);
  Time::set_timeScale(0.0f);  // a pause holds the routine
  world.Step(120);
  EXPECT_TRUE(shown->activeSelf());
  Time::set_timeScale(1.0f);
  world.Step(32);
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_FALSE(seq->source->isPlaying());
}

struct Sequence : ::testing::Test {
  // Declared ahead of the objects, because their initializers create them in declaration order and
  // the world has to exist by then.
  World world;
  Ref<GameObject> animated = GameObject::Create("Rig"), p = GameObject::Create("P"), q = GameObject::Create("Q"),
                  r = GameObject::Create("R");
  Ref<DelayedActivationSequence> seq;
  Ref<SequenceStartButton> button;
  void SetUp() override {
    animated->SetActive(false);
    r->SetActive(false);
    animated->AddComponent<Animator>();
    auto holder = GameObject::Create("Sequence");
    // Kept inactive while the references are filled in, so that the sequence does not begin with
    // empty ones.
    holder->SetActive(false);
    seq = holder->AddComponent<DelayedActivationSequence>();
    seq->animatedObject = animated;
    seq->objectP = p;
    seq->objectQ = q;
    seq->objectR = r;
    holder->SetActive(true);
    // The button is not given its sequence; it finds it by itself, as the first test checks.
    button = GameObject::Create("Button")->AddComponent<SequenceStartButton>();
    world.Step();
  }
};

TEST_F(Sequence, TheButtonEndsItAtOnceAndTheTimerThenDoesNothing) {
  EXPECT_TRUE(animated->activeSelf());
  EXPECT_EQ(button->sequence, seq);
  button->Click();
  EXPECT_TRUE(seq->done);
  EXPECT_FALSE(p->activeSelf());
  EXPECT_FALSE(q->activeSelf());
  EXPECT_TRUE(r->activeSelf());
  p->SetActive(true);  // the timer's end would hide it again
  r->SetActive(false);
  // Runs past the 98 seconds at which the timer would end the sequence. P and R were flipped by
  // hand beforehand, so a second ending would be visible.
  world.RunUntil([] { return Time::time() > 99.0f; }, 7000);
  EXPECT_TRUE(p->activeSelf());
  EXPECT_FALSE(r->activeSelf());
}

TEST_F(Sequence, WithoutTheButtonTheTimerEndsItAfter98Seconds) {
  world.RunUntil([] { return Time::time() >= 98.0f; }, 7000);
  EXPECT_TRUE(p->activeSelf());
  // Still shown at 98.0 and hidden by 98.2, which pins the timer to a narrow window.
  world.RunUntil([] { return Time::time() >= 98.2f; }, 100);
  EXPECT_FALSE(p->activeSelf());
  EXPECT_TRUE(r->activeSelf());
  // Reaching the end by the timer leaves done unset; the button's path is the one that sets it.
  EXPECT_FALSE(seq->done);
}

// The escape sequence with every setting filled, and the relay that runs it.
struct Escape : ::testing::Test {
  // Members are destroyed in reverse order, so the folder outlives the world declared after it.
  test::TempDir dir;
  World world;
  Ref<ExitUseSequence> exit;
  Ref<UseEventRelay> relay;
  Ref<UnlockProgress> progress;
  Ref<HudPanels> panels;
  Ref<QualitySettingsApplier> settings;

  Ref<GameObject> Obj(const std::string& name) { return GameObject::Create(name); }
  Ref<Animation> Anim(const std::string& name) { return Obj(name)->AddComponent<Animation>(); }

  void SetUp() override {
    ApplicationConfig c;
    // The path is set before the selector is created, since its start stores the chosen language
    // there.
    c.persistentDataPath = dir.str();
    Application::Configure(c);
    settings = Obj("Settings")->AddComponent<QualitySettingsApplier>();
    GameObject::Create("Hands")->AddComponent<PlayerHands>();
    GameObject::Create("Language")->AddComponent<LanguageSelector>();
    for (auto& view : HeldItemViews::slots) view = Obj("view");
    // Held inactive: only ReleaseAll of these is wanted.
    auto rig = Obj("Rig");
    rig->SetActive(false);
    auto input = rig->AddComponent<PlayerActionInput>();
    input->toolFlags = rig->AddComponent<HeldItemHintPanel>();
    progress = rig->AddComponent<UnlockProgress>();
    progress->modeTag = kModeTags[2];
    progress->rewardModeTwo = 450;
    // Assigned by hand because the rig stays inactive, so the component gets no chance to register
    // itself.
    UnlockProgress::instance = progress;
    panels = Obj("Hud")->AddComponent<HudPanels>();
    for (auto* f : {&panels->panel5, &panels->panel6, &panels->panel7}) *f = Obj("panel");

    auto holder = Obj("Exit");
    // The sequence is woken only once its settings are complete, as nearly every field below is a
    // reference it works on.
    holder->SetActive(false);
    exit = holder->AddComponent<ExitUseSequence>();
    ExitUseSequence& e = *exit;
    for (auto* o : {&e.objectA, &e.objectB, &e.objectC, &e.objectF, &e.objectG, &e.objectH, &e.objectK, &e.objectL,
                    &e.objectN, &e.objectO, &e.objectP, &e.targetObject1, &e.targetObject2, &e.targetObject3,
                    &e.anchor})
      *o = Obj("part");
    e.objectI = Obj("I");
    e.objectI->AddComponent<Animation>();
    for (auto* a : {&e.animationJ, &e.animationM, &e.animationQ, &e.animationR}) *a = Anim("anim");
    for (auto* s : {&e.sound1, &e.sound2, &e.sound3}) *s = Obj("sound")->AddComponent<AudioSource>();
    e.behaviourE = Obj("E")->AddComponent<Image>();
    // Off beforehand, so that finding it enabled later is the sequence's doing.
    e.behaviourE->set_enabled(false);
    e.panelHolder = panels;
    e.actionInput = input;
    // The sequence cannot know this test's type, so it has to reach the bool through the declared
    // fields rather than by a member name in C++.
    auto flag = Obj("Flag")->AddComponent<Tunable>();
    e.flags = {flag};
    holder->SetActive(true);
    relay = Obj("Switch")->AddComponent<UseEventRelay>();
    relay->exitSequence = exit;
    world.Step();
  }
  int Points() const { return progress->GetTotal(); }
};

TEST_F(Escape, UsingTheSwitchRecordsTheModeOnceAndOnlyWithAllFourConditions) {
  exit->condition1 = exit->condition2 = exit->condition3 = true;
  relay->Interact();
  EXPECT_FALSE(exit->done);
  EXPECT_EQ(Points(), 0);

  exit->condition4 = true;
  // The second use must change nothing: the total stays at one reward of 450 instead of becoming
  // 900.
  relay->Interact();
  relay->Interact();
  EXPECT_TRUE(exit->done);
  EXPECT_EQ(Points(), 450);
  EXPECT_TRUE(exit->behaviourE->enabled());
  EXPECT_TRUE(exit->objectL->activeSelf());
  EXPECT_FALSE(exit->objectA->activeSelf());
  EXPECT_TRUE(static_cast<Tunable&>(*exit->flags[0]).on);
  EXPECT_FALSE(panels->panel6->activeSelf());  // button controls: its panels go
}

TEST_F(Escape, WithSimpleControlsThePanelsStayAndTheSecondSoundFadesAtTheEnd) {
  // Has to be set before the switch is used, because whether the panels go is checked straight
  // after that call.
  settings->simpleControls = true;
  exit->condition1 = exit->condition2 = exit->condition3 = exit->condition4 = true;
  // 441000 * 6 samples at 44100 per second make 60 seconds, longer than the sequence, so the sound
  // is still playing when its fade begins.
  exit->sound2->set_clip(AudioClip::Create("wind", 441000 * 6, 1, 44100));
  relay->Interact();
  EXPECT_TRUE(panels->panel6->activeSelf());
  const float start = Time::time();
  // The fadeOut flag marks the end of the timed part, about 34.15 seconds after the use. The 3000
  // frames are just a ceiling that keeps a stuck sequence from running on.
  world.RunUntil([&] { return exit->fadeOut; }, 3000);
  EXPECT_NEAR(Time::time() - start, 34.15f, 0.05f);
  EXPECT_TRUE(exit->objectG->activeSelf());
  world.Step(61);
  // The comparison is exact, so the fade must stop at zero and neither fall short nor pass below
  // it.
  EXPECT_EQ(exit->sound2->volume(), 0.0f);
}

}  // namespace level_scripts_test

// The escape ending: its four conditions, the reward recorded once (also with the store
// client down), its 36.15 s timeline from Run, and the delivery spot beside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/platform/steam_client.h"
#include "game/flow/game_context.h"
#include "game/flow/hud_panels.h"
#include "game/flow/main_menu.h"
#include "game/flow/quality_settings_applier.h"
#include "game/flow/unlock_progress.h"
#include "game/flow/use_event_relay.h"
#include "game/items/exit_use_sequence.h"
#include "game/items/item_scripts.h"
#include "game/items/scene_flag.h"
#include "game/items/use_targets.h"
#include "game/player/player_action_input.h"
#include "items_fixture.h"

namespace items_test {

namespace {

// Points expected from one ending in mode 4, the mode that SetUp selects.
constexpr int kModeFourReward = 60;

class EscapeTest : public ItemsFixture {
 public:
  // Wires a complete ending by hand: the switch relay triggers the sequence, which acts on the
  // parts, sounds and animations made here. The progress object is left out on purpose, because
  // one test needs the recording step to fail without it.
  void SetUp() override {
    ItemsFixture::SetUp();
    library->targetClips = {Clip("target")};
    // The test level brings its own context; the first one stays.
    if (!GameContext::instance) GameObject::Create("Context")->AddComponent<GameContext>();
    // Set on whichever context is current, since the reward depends on the mode.
    GameContext::instance->mode = 4;
    GameObject::Create("Quality")->AddComponent<QualitySettingsApplier>();
    input = GameObject::Create("Input")->AddComponent<PlayerActionInput>();
    input->toolFlags = HintPanel();
    input->set_enabled(false);  // only ReleaseAll is used here

    auto panels = GameObject::Create("Hud")->AddComponent<HudPanels>();
    for (auto* p : {&panels->panel5, &panels->panel6, &panels->panel7}) *p = GameObject::Create("Panel");

    escape = GameObject::Create("Escape")->AddComponent<ExitUseSequence>();
    escape->panelHolder = panels;
    escape->actionInput = input;
    for (auto* o : {&escape->objectA, &escape->objectB, &escape->objectC, &escape->objectF, &escape->objectG,
                    &escape->objectH, &escape->objectK, &escape->objectL, &escape->objectN, &escape->objectO,
                    &escape->objectP, &escape->targetObject1, &escape->targetObject2, &escape->targetObject3})
      *o = GameObject::Create("Part");
    // These four begin hidden because the ending is expected to show them: L at once, N at 12.15
    // s, H at 25.65 s and G at 29.65 s.
    for (auto* o : {&escape->objectG, &escape->objectH, &escape->objectN, &escape->objectL})
      (*o)->SetActive(false);
    escape->anchor = GameObject::Create("Anchor");
    // The anchor needs a parent of its own, because the ending moves object P under the anchor's
    // parent and not under the anchor.
    escape->anchor->transform()->SetParent(GameObject::Create("Anchor parent")->transform(), false);
    escape->behaviourE = GameObject::Create("Behaviour E")->AddComponent<SceneFlag>();
    escape->behaviourE->set_enabled(false);
    escape->sound1 = Source("sound 1");
    escape->sound2 = Source("sound 2");
    escape->sound3 = Source("sound 3");
    escape->objectI = GameObject::Create("Object I");
    Anim(escape->objectI);
    escape->objectI->SetActive(false);
    for (auto* a : {&escape->animationJ, &escape->animationM, &escape->animationQ, &escape->animationR})
      *a = Anim(GameObject::Create("Animated"));
    flag = GameObject::Create("Flag")->AddComponent<SceneFlag>();
    escape->flags = {flag};
    relay = Item<UseEventRelay>("Final switch", kArea + Vector3(0.0f, 0.5f, 1.0f));
    relay->exitSequence = escape;
  }
  // The step lets the new progress object start before anything tries to record points in it.
  Ref<UnlockProgress> Progress() {
    auto progress = GameObject::Create("Progress")->AddComponent<UnlockProgress>();
    world.Step();
    return progress;
  }
  static Ref<AudioSource> Source(const std::string& clip) {
    auto s = GameObject::Create(clip)->AddComponent<AudioSource>();
    s->set_clip(Clip(clip));
    return s;
  }
  static Ref<Animation> Anim(const Ref<GameObject>& go) {
    auto a = go->AddComponent<Animation>();
    // A 60 s clip outlasts the whole 36.15 s timeline, so an animation that has been started still
    // counts as playing when it is checked. Automatic play is off, so playing proves that the
    // sequence started it.
    auto clip = AnimationClip::Create("Default", 60.0f, WrapMode::Once);
    a->AddClip(clip, "Default");
    a->set_clip(clip);
    a->set_playAutomatically(false);
    return a;
  }
  // Sets the first n conditions and clears the rest, so 4 means all of them.
  void SetConditions(int n) {
    bool* c[] = {&escape->condition1, &escape->condition2, &escape->condition3, &escape->condition4};
    for (int i = 0; i < 4; ++i) *c[i] = i < n;
  }
  // Steps at 60 frames a second until `seconds` after the start.
  void RunTo(double seconds) {
    // Targets are absolute times since StartClock, not durations, so calls must go forward in
    // time. The small tolerance stops rounding in the summed sixtieths from adding an extra frame.
    while (elapsed_ + 1e-9 < seconds) {
      world.Step();
      elapsed_ += 1.0 / 60.0;
    }
  }
  void StartClock() { elapsed_ = 0.0; }
  static std::string Scene() { return SceneManager::GetActiveScene().name(); }

  Ref<PlayerActionInput> input;
  Ref<ExitUseSequence> escape;
  Ref<SceneFlag> flag;
  Ref<UseEventRelay> relay;

 private:
  double elapsed_ = 0.0;
};

// The order matters: progress must exist before the switch is used, and the clock is zeroed right
// before it with no step between, so that the timeline is measured from Run. A failed ASSERT
// leaves this helper only, not the calling test.
void RunEnding(EscapeTest& t) {
  auto progress = t.Progress();
  t.SetConditions(4);
  t.StartClock();
  t.relay->Interact();
  ExitUseSequence& e = *t.escape;
  ASSERT_TRUE(e.done);
  EXPECT_EQ(progress->total, kModeFourReward);
  EXPECT_FALSE(e.objectA->activeSelf());
  EXPECT_TRUE(e.objectL->activeSelf());
  EXPECT_TRUE(e.behaviourE->enabled());
  EXPECT_TRUE(e.animationM->isPlaying());
  EXPECT_TRUE(e.sound3->isPlaying());
  EXPECT_TRUE(t.flag->flag);
  EXPECT_EQ(e.objectP->transform()->parent(), e.anchor->transform()->parent());
  // Used again at time zero: a second recording would make the total 120, and the timeline below
  // still has to match the first use.
  t.relay->Interact();
  EXPECT_EQ(progress->total, kModeFourReward) << "a second Run adds nothing";

  struct Step {
    double at;
    const char* what;
    std::function<bool()> happened;
  };
  // Must stay in ascending order, because the clock cannot go back.
  const std::vector<Step> timeline = {
      {6.4, "animation J plays", [&] { return e.animationJ->isPlaying(); }},
      {12.15, "N shown", [&] { return e.objectN->activeSelf(); }},
      {18.15, "I shown, L hidden", [&] { return e.objectI->activeSelf() && !e.objectL->activeSelf(); }},
      {22.65, "sound 1 plays", [&] { return e.sound1->isPlaying(); }},
      {23.65, "sound 2 plays", [&] { return e.sound2->isPlaying(); }},
      {25.65, "H shown", [&] { return e.objectH->activeSelf(); }},
      {29.65, "G shown", [&] { return e.objectG->activeSelf(); }},
      {34.15, "fade on", [&] { return e.fadeOut; }},
  };
  // Each effect must be absent 0.05 s before its time and present 0.05 s after, three frames
  // either way. For N at 12.15 s the checks fall at 12.10 and 12.20.
  for (const Step& s : timeline) {
    SCOPED_TRACE(s.what);
    t.RunTo(s.at - 0.05);
    EXPECT_FALSE(s.happened()) << "before " << s.at;
    t.RunTo(s.at + 0.05);
    EXPECT_TRUE(s.happened()) << "by " << s.at;
  }
  // The fade goes on at 34.15 s, so 0.85 s later the volume must already have dropped below 0.3.
  t.RunTo(35.0);
  EXPECT_LT(e.sound2->volume(), 0.3f) << "sound 2 fades by frame time";
  // The checks at 36.1 and 36.2 s enclose the scene change at 36.15 s, two seconds after the fade
  // begins.
  t.RunTo(36.1);
  EXPECT_EQ(progress->total, kModeFourReward);
  EXPECT_NE(EscapeTest::Scene(), MainMenu::kReturnScene);
  t.RunTo(36.2);
  EXPECT_EQ(EscapeTest::Scene(), MainMenu::kReturnScene);
}

TEST_F(EscapeTest, ThreeConditionsDoNothingAndAddNoPoints) {
  SteamClient::Init(480);
  auto progress = Progress();
  for (int missing = 0; missing < 4; ++missing) {
    SCOPED_TRACE(missing);
    // All four are set and then one is cleared, so that each condition is tested as the single
    // missing one. SetConditions alone could only drop them from the end.
    SetConditions(4);
    bool* c[] = {&escape->condition1, &escape->condition2, &escape->condition3, &escape->condition4};
    *c[missing] = false;
    relay->Interact();
    EXPECT_FALSE(escape->done);
    EXPECT_EQ(progress->total, 0);
    EXPECT_TRUE(escape->objectA->activeSelf());
    EXPECT_FALSE(flag->flag);
  }
}

// Runs the ending from the final switch and checks each step of the timeline.
void RunEnding(EscapeTest& t);

TEST_F(EscapeTest, FourConditionsRunTheTimelineFromRunAndRecordOnce) {
  SteamClient::Init(480);
  RunEnding(*this);
}

TEST_F(EscapeTest, WithTheStoreClientDownTheEndingStillRecordsOnceAndReachesTheScene) { RunEnding(*this); }

TEST_F(EscapeTest, AFailureWhileRecordingCannotReplayTheReward) {
  SetConditions(4);
  world.Step();
  // No progress instance: the recording step fails inside Run.
  EXPECT_ANY_THROW(escape->Run());
  // The sequence is marked done before it records. The second Run therefore does nothing even
  // though progress now exists, and the total stays at 0: a failed recording is not retried.
  EXPECT_TRUE(escape->done);
  auto progress = Progress();
  escape->Run();
  EXPECT_EQ(progress->total, 0);
}

TEST_F(EscapeTest, TheFourTargetsSetTheConditions) {
  auto looping = Item<LoopingSoundItem>("Radio", kArea + Vector3(0.0f, 0.5f, 1.0f));
  looping->escape = escape;
  looping->audioSource = Source("loop");
  for (auto* b : {&looping->behaviour1, &looping->behaviour2, &looping->behaviour3, &looping->behaviour4})
    *b = GameObject::Create("Control")->AddComponent<SceneFlag>();
  auto check = Item<HeldCheckActivator>("Shelf", kArea + Vector3(0.5f, 0.5f, 1.0f));
  check->escape = escape;
  for (auto* o : {&check->objectA, &check->objectB, &check->objectC}) *o = GameObject::Create("Part");
  auto use = Item<ItemUseTarget>("Lock", kArea + Vector3(-0.5f, 0.5f, 1.0f));
  use->escape = escape;
  auto sw = Item<EscapeSwitch>("Lever", kArea + Vector3(0.0f, 0.5f, 1.5f));
  sw->escape = escape;
  sw->objectToShow = GameObject::Create("Shown");
  sw->objectToShow->SetActive(false);
  // A second reference is kept because the lever is gone by the time its object is checked.
  const Ref<GameObject> shown = sw->objectToShow;
  world.Step();

  looping->Interact();
  EXPECT_FALSE(looping->behaviour1->enabled());
  EXPECT_FALSE(looping->behaviour2->enabled());
  EXPECT_TRUE(looping->behaviour3->enabled());
  // 230 steps are about 3.83 s and 250 about 4.17 s, so the first condition must come on between
  // them. Behaviours 1 and 2 are switched off at once, and the first is back on by the end.
  world.Step(230);
  EXPECT_FALSE(escape->condition1);
  world.Step(20);
  EXPECT_TRUE(escape->condition1);
  EXPECT_TRUE(looping->behaviour1->enabled());
  check->Interact();
  use->Interact();
  sw->Interact();
  // One frame lets the sequence react to the second condition and lets the lever's removal take
  // effect.
  world.Step();
  EXPECT_TRUE(escape->condition2);
  EXPECT_FALSE(escape->objectC->activeSelf()) << "hidden every frame once the second condition holds";
  EXPECT_TRUE(escape->condition3);
  EXPECT_FALSE(escape->targetObject1->activeSelf());
  EXPECT_TRUE(escape->targetObject2->activeSelf());
  EXPECT_TRUE(escape->condition4);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_FALSE(sw) << "the lever removes itself";
}

// Extends the ending's setup with a delivery spot, its counter and a tagged player whose collider
// is passed to the trigger callback by hand.
class DeliveryTest : public EscapeTest {
 protected:
  void SetUp() override {
    EscapeTest::SetUp();
    counter = GameObject::Create("Counter")->AddComponent<CounterTriggeredEvent>();
    // Far above the three deliveries made here, so the counter does not reach its own target
    // during these tests.
    counter->target = 99;
    spot = GameObject::Create("Spot")->AddComponent<DeliverySpot>();
    spot->counter = counter;
    spot->actionInput = input;
    spot->soundPoint = spot->transform();
    spot->heldViewA = HeldItemViews::slots[22];
    spot->heldViewB = HeldItemViews::slots[23];
    spot->heldViewC = HeldItemViews::slots[24];
    for (auto* o : {&spot->finaleObjectA, &spot->finaleObjectB, &spot->hintObjectA, &spot->hintObjectB,
                    &spot->hintObjectC, &spot->deliveredObjectA, &spot->deliveredObjectB, &spot->deliveredObjectC})
      *o = GameObject::Create("Part");
    // Hidden at first, so that seeing one active later proves a delivery showed it.
    for (auto* o : {&spot->deliveredObjectA, &spot->deliveredObjectB, &spot->deliveredObjectC}) (*o)->SetActive(false);
    player = GameObject::Create("Player");
    player->set_tag(DeliverySpot::kPlayerTag);
    player->AddComponent<BoxCollider>();
    world.Step();
  }
  // The count decides which held view appears; a count of 1 shows view B. It is set before the
  // step, so the pickup starts with it, and the item is then taken into the hands.
  Ref<CountedPickup> Take(int count) {
    auto item = Item<CountedPickup>("Counted", kArea + Vector3(0.5f, 0.1f, 0.5f));
    item->count = count;
    world.Step();
    item->Interact();
    return item;
  }
  void Enter() { spot->OnTriggerEnter(*player->GetComponent<Collider>()); }

  Ref<CounterTriggeredEvent> counter;
  Ref<DeliverySpot> spot;
  Ref<GameObject> player;
};

TEST_F(DeliveryTest, HoldingBOnlyDeliversBAndEmptyHandsDeliverNothing) {
  Take(1);
  ASSERT_TRUE(spot->heldViewB->activeSelf());
  Enter();
  EXPECT_TRUE(spot->deliveredB);
  EXPECT_FALSE(spot->deliveredA);
  EXPECT_EQ(counter->count, 1);
  EXPECT_FALSE(hands->IsHoldingAnything());
  EXPECT_TRUE(spot->deliveredObjectB->activeSelf());
  // Created active by SetUp, so its being hidden now is the spot's own doing.
  EXPECT_FALSE(spot->finaleObjectA->activeSelf());
  // The delivered object appears during the trigger call, but the matching hint is checked after a
  // further frame. The hint for A stays, since A has not been delivered.
  world.Step();
  EXPECT_FALSE(spot->hintObjectB->activeSelf());
  EXPECT_TRUE(spot->hintObjectA->activeSelf());

  // The hands are empty by now, so entering again must leave the count at 1.
  Enter();
  EXPECT_EQ(counter->count, 1);
  EXPECT_FALSE(spot->deliveredA);
  EXPECT_FALSE(spot->deliveredC);
}

TEST_F(DeliveryTest, AtCountThreeTheFinaleShowsAndTheDeliveredObjectsHide) {
  // Each entry empties the hands, which leaves them free for the next pickup.
  for (int i : {0, 1, 2}) {
    Take(i);
    Enter();
  }
  EXPECT_EQ(counter->count, 3);
  // The finale is checked one frame after the third delivery. The delivered objects, shown one by
  // one by the entries above, must then be hidden again.
  world.Step();
  EXPECT_TRUE(spot->finished);
  EXPECT_TRUE(spot->finaleObjectA->activeSelf());
  EXPECT_TRUE(spot->finaleObjectB->activeSelf());
  for (auto& o : {spot->deliveredObjectA, spot->deliveredObjectB, spot->deliveredObjectC}) EXPECT_FALSE(o->activeSelf());
}

}  // namespace

}  // namespace items_test

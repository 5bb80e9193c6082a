/*
 * Steps a world frame by frame through components that act after a delay, and samples their state
 * just before and just after each deadline. The tests take the current time first and measure from
 * it, because time runs on through a test that repeats its steps for several cases. Components
 * that read their settings on activation are configured on an inactive object, which is then
 * switched on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/ui_test_fixture.h"
#include "game/desktop/shell/delayed_action.h"
#include "game/desktop/shell/delayed_enabler.h"
#include "game/desktop/kit/layout_rebuild_trigger.h"
#include "game/desktop/shell/progress_sequence.h"

namespace {

using namespace engine;
using namespace game;
using uitest::MakeRect;

// Frames of 0.05 s; `At` steps to just past a time.
class TimedTest : public ::testing::Test {
 protected:
  // Takes an absolute time and does nothing if it has passed. The small tolerance keeps rounding
  // in the summed frame times from costing an extra frame.
  void At(double seconds) {
    while (Time::timeAsDouble() < seconds - 1e-6) world.Step();
  }
  World world{WorldOptions{0.05, 0}};
};

// The delay of 1 s is 20 frames. The second Begin comes after 10 frames, while the first is still
// waiting, and the 60 frames that follow would be enough for both to fire. The cancelled request
// is stopped halfway, and the 40 frames after it are twice the delay.
TEST_F(TimedTest, DelayedActionFiresOnceForOverlappingRequestsAndNotWhenCancelled) {
  Ref<DelayedAction> action = GameObject::Create("Action")->AddComponent<DelayedAction>();
  action->delay = 1.0f;
  int fired = 0;
  action->onElapsed.AddListener(std::function<void()>([&] { ++fired; }));
  world.Step();
  action->Begin();
  world.Step(10);
  action->Begin();
  world.Step(60);
  EXPECT_EQ(fired, 1);

  action->Begin();
  world.Step(10);
  action->Cancel();
  world.Step(40);
  EXPECT_EQ(fired, 1);
}

// 25% appears 1 s after Begin and stays for its own delay of 1 s. 100% then appears at 2 s and
// stays for its own 2 s, so the panel closes at 4 s. Each change is sampled one frame of 0.05 s
// before and after.
TEST_F(TimedTest, ProgressShowsEachValueOneDelayAfterThePreviousThenClosesAndFinishes) {
  Ref<GameObject> go = GameObject::Create("Progress");
  Ref<ProgressSequence> seq = go->AddComponent<ProgressSequence>();
  seq->panel = GameObject::Create("Panel");
  // Hidden first, so that finding it active shows Begin opened it.
  seq->panel->SetActive(false);
  seq->doneObject = GameObject::Create("Done");
  seq->progressText = GameObject::Create("Value")->AddComponent<Text>();
  seq->captionText = GameObject::Create("Caption")->AddComponent<Text>();
  seq->steps = {ProgressStep{25, 1.0f, {}}, ProgressStep{100, 2.0f, {}}};
  int begun = 0, finished = 0;
  seq->onBegin.AddListener(std::function<void()>([&] { ++begun; }));
  seq->onFinished.AddListener(std::function<void()>([&] { ++finished; }));
  world.Step();
  const double t0 = Time::timeAsDouble();
  seq->Begin("Installing");
  // No frame has passed since Begin, so the event, the panel and the caption must all be handled
  // inside the call.
  EXPECT_EQ(begun, 1);
  EXPECT_TRUE(seq->panel->activeSelf());
  EXPECT_EQ(seq->captionText->text(), "Installing");

  struct Sample {
    double at;
    const char* text;
    bool panel;
  };
  const Sample samples[] = {{0.95, "0%", true},   {1.05, "25%", true},  {1.95, "25%", true},
                            {2.05, "100%", true}, {3.95, "100%", true}, {4.05, "100%", false}};
  for (const Sample& s : samples) {
    At(t0 + s.at);
    EXPECT_EQ(seq->progressText->text(), s.text) << s.at;
    EXPECT_EQ(seq->panel->activeSelf(), s.panel) << s.at;
    // Ties the finish event to the panel: it has not fired while the panel is open and has fired
    // exactly once when it is closed.
    EXPECT_EQ(finished, s.panel ? 0 : 1) << s.at;
  }
  // The index is back at the first step after a complete run.
  EXPECT_EQ(seq->stepIndex, 0);
  EXPECT_TRUE(seq->doneObject->activeSelf());
}

// An empty step list must not leave the panel open or the finish event waiting. This fixture has
// no log check at the end, so the expected warning can be tested here.
TEST_F(TimedTest, ProgressWithoutStepsFinishesAtOnceWithAWarning) {
  // Cleared so that messages from earlier tests cannot satisfy the last check.
  Log::Clear();
  Ref<ProgressSequence> seq = GameObject::Create("Progress")->AddComponent<ProgressSequence>();
  seq->panel = GameObject::Create("Panel");
  seq->progressText = GameObject::Create("Value")->AddComponent<Text>();
  int finished = 0;
  seq->onFinished.AddListener(std::function<void()>([&] { ++finished; }));
  seq->Begin("Nothing");
  world.Step();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(seq->panel->activeSelf());
  EXPECT_NE(testing_support::LogProblems(), "");
}

// The switch acts on the group its kind names, before and after the apply at 0.5 s.
TEST_F(TimedTest, DelayedEnablerSwitchesTheGroupOfItsKind) {
  for (LayoutGroupKind kind : {LayoutGroupKind::Grid, LayoutGroupKind::Horizontal, LayoutGroupKind::Vertical}) {
    SCOPED_TRACE(static_cast<int>(kind));
    Ref<RectTransform> rect = MakeRect("Area", nullptr, Vector2(0, 0), Vector2(300, 200));
    GameObject& go = *rect->gameObject();
    // Inactive while the group and the enabler are added, so that activation finds the kind
    // already set.
    go.SetActive(false);
    Ref<LayoutGroup> group;
    switch (kind) {
      case LayoutGroupKind::Grid: group = go.AddComponent<GridLayoutGroup>(); break;
      case LayoutGroupKind::Horizontal: group = go.AddComponent<HorizontalLayoutGroup>(); break;
      case LayoutGroupKind::Vertical: group = go.AddComponent<VerticalLayoutGroup>(); break;
    }
    Ref<DelayedEnabler> enabler = go.AddComponent<DelayedEnabler>();
    enabler->layoutKind = kind;
    enabler->layoutOff = 0;
    go.SetActive(true);
    EXPECT_EQ(enabler->Group(), group.get());
    EXPECT_EQ(enabler->rectTransform, rect);
    const double t0 = Time::timeAsDouble();
    enabler->Disable();
    EXPECT_TRUE(group->enabled());  // only the choice changes before the apply
    // One frame before the apply: the group is still on and the enabler is not ready.
    At(t0 + 0.45);
    EXPECT_TRUE(group->enabled());
    EXPECT_FALSE(enabler->ready);
    At(t0 + 0.6);
    EXPECT_TRUE(enabler->ready);
    EXPECT_FALSE(group->enabled());
    // Once the enabler is ready, both calls switch the group at once, without another wait.
    enabler->Enable();
    EXPECT_TRUE(group->enabled());
    enabler->Disable();
    EXPECT_FALSE(group->enabled());
    Object::Destroy(rect->gameObject());
    world.Step();
  }
}

}  // namespace

namespace {

// Counts the layout passes that reach its rect.
class PassCounter : public engine::MonoBehaviour, public engine::ILayoutSelfController {
  ENGINE_OBJECT(PassCounter, engine::MonoBehaviour)

 public:
  // A layout pass makes one horizontal and one vertical call, so counting just one of them gives
  // the number of passes.
  void SetLayoutHorizontal() override { ++passes; }
  void SetLayoutVertical() override {}
  int passes = 0;
};

ENGINE_REGISTER(PassCounter)

// Beside a rect without a trigger, the extra passes the trigger makes: at start, and
// after its real-time delay.
TEST_F(TimedTest, LayoutRebuildTriggerRebuildsAtStartOrLaterInRealTime) {
  // Both numbers are totals since activation, not additions: {1, 1} means one extra pass at start
  // and none later. With delayed set, the pass comes later whether or not rebuildAtStart is set,
  // and there is still only one.
  struct Case {
    bool rebuildAtStart, delayed;
    int extraAtOnce, extraLater;
  };
  for (Case c : {Case{true, false, 1, 1}, Case{false, false, 0, 0}, Case{false, true, 0, 1}, Case{true, true, 0, 1}}) {
    SCOPED_TRACE(std::to_string(c.rebuildAtStart) + std::to_string(c.delayed));
    // Activation causes layout passes of its own. The plain rect gets the same ones, so
    // subtracting its count leaves those the trigger made.
    Ref<RectTransform> plain = MakeRect("Plain", nullptr, Vector2(0, 0), Vector2(100, 100));
    Ref<RectTransform> rect = MakeRect("Panel", nullptr, Vector2(0, 0), Vector2(100, 100));
    plain->gameObject()->SetActive(false);
    rect->gameObject()->SetActive(false);
    Ref<PassCounter> control = plain->gameObject()->AddComponent<PassCounter>();
    Ref<PassCounter> counter = rect->gameObject()->AddComponent<PassCounter>();
    Ref<LayoutRebuildTrigger> trigger = rect->gameObject()->AddComponent<LayoutRebuildTrigger>();
    trigger->rebuildAtStart = c.rebuildAtStart;
    trigger->delayed = c.delayed;
    trigger->delay = 0.1f;
    plain->gameObject()->SetActive(true);
    rect->gameObject()->SetActive(true);
    // One frame is 0.05 s, half of the 0.1 s delay; the four frames that follow take it well past
    // the end.
    world.Step();
    EXPECT_EQ(counter->passes - control->passes, c.extraAtOnce);
    world.Step(4);
    EXPECT_EQ(counter->passes - control->passes, c.extraLater);
    Time::set_timeScale(0.0f);  // the delay is real time
    // A request by hand adds one pass in every case, and a wait in scaled time would never end
    // here.
    trigger->Rebuild();
    world.Step(4);
    // The time scale is static, so leaving it at 0 would stop scaled time for the remaining cases.
    Time::set_timeScale(1.0f);
    EXPECT_EQ(counter->passes - control->passes, c.extraLater + 1);
    Object::Destroy(rect->gameObject());
    Object::Destroy(plain->gameObject());
    world.Step();
  }
}

}  // namespace

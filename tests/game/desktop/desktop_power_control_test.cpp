/*
 * Drives a DesktopPowerControl through shutdown, blanking and restart in a simulated world and
 * checks the desktop root, overlay and startup screen around the moments they should change. Power
 * builds the objects and wires the control before enabling it; a test then notes the start time,
 * calls an action and advances with RunTo. Paired checks one frame apart, such as 1.45 s and 1.5 s
 * after that start, pin an event to a single 0.05 s frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "desktop_fixture.h"
#include "engine/core/time.h"
#include "game/desktop/shell/desktop_power_control.h"
#include "game/desktop/shell/user_account_setup.h"
#include "support/log_problems.h"

namespace desktoptest {
namespace {

using P = DesktopPowerControl;

// The desktop root, the overlay and the startup screen, with the control outside the root,
// in frames of 0.05 s.
struct Power {
  World world{WorldOptions{0.05, 0}};
  Ref<GameObject> root;
  Ref<Animator> overlay;
  Ref<StartupScreen> startup;
  Ref<P> control;
  int boots = 0;

  explicit Power(bool withOverlay = true) {
    Log::Clear();
    root = GameObject::Create("DesktopRoot");
    Ref<GameObject> screen = GameObject::Create("Startup");
    AddAnimator(*screen, {"Idle", StartupScreen::kShowState, StartupScreen::kHideState});
    startup = screen->AddComponent<StartupScreen>();
    startup->animator = screen->GetComponent<Animator>();
    startup->delay = 3.0f;
    startup->onBoot.AddListener(std::function<void()>([this] { ++boots; }));
    screen->SetActive(false);
    if (withOverlay) {
      Ref<GameObject> o = GameObject::Create("Overlay");
      overlay = AddAnimator(*o, {"Idle", P::kCoverState, P::kRevealState});
    }
    Ref<GameObject> c = GameObject::Create("Power");
    // Inactive while its fields are set, so the first enable below already finds the boot panel
    // and can announce the boot to it.
    c->SetActive(false);
    control = c->AddComponent<P>();
    control->desktopRoot = root;
    control->bootPanel = startup;
    control->overlayAnimator = overlay;
    c->SetActive(true);
    world.Step();
  }

  // Runs to `t` seconds of game time after `from`.
  void RunTo(float from, float t) {
    // The millisecond of slack absorbs rounding in the summed frame times; without it, a target of
    // 1.5 s could be met one frame late, at 1.55 s.
    world.RunUntil([&] { return Time::time() >= from + t - 1e-3f; }, 10000);
  }
  // A played state shows from the next frame on.
  bool OverlayIn(const char* state) const { return overlay->gameObject()->activeSelf() && InState(overlay, state); }
};

TEST(DesktopPowerControl, TheFirstEnableOnlyAnnouncesTheBoot) {
  Power p;
  EXPECT_EQ(p.boots, 1);
  EXPECT_FALSE(p.control->firstEnable);
  EXPECT_FALSE(InState(p.overlay, P::kRevealState));
  EXPECT_FALSE(p.startup->gameObject()->activeSelf());
  p.RunTo(0.0f, 4.1f);
  EXPECT_FALSE(p.overlay->gameObject()->activeSelf());
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(DesktopPowerControl, ShutDownCoversAtOnceSwitchesOffAfterTheDelayAndDropsTheOverlay) {
  Power p;
  const float t0 = Time::time();
  p.control->ShutDown();
  p.world.Step();
  EXPECT_TRUE(p.OverlayIn(P::kCoverState));
  p.RunTo(t0, 1.45f);
  EXPECT_TRUE(p.root->activeSelf());
  p.RunTo(t0, 1.5f);
  EXPECT_FALSE(p.root->activeSelf());
  p.RunTo(t0, 3.95f);
  EXPECT_TRUE(p.overlay->gameObject()->activeSelf());
  p.RunTo(t0, 4.0f);
  EXPECT_FALSE(p.overlay->gameObject()->activeSelf());
  p.control->PowerOn();
  EXPECT_TRUE(p.root->activeSelf());
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(DesktopPowerControl, BlankScreenRevealsAfterTheDelayAndLeavesTheRoot) {
  Power p;
  const float t0 = Time::time();
  p.control->BlankScreen();
  p.world.Step();
  EXPECT_TRUE(p.OverlayIn(P::kCoverState));
  p.RunTo(t0, 1.45f);
  EXPECT_TRUE(p.OverlayIn(P::kCoverState));
  // The reveal is played at 1.5 s but can be seen one frame later, hence 1.55 s here.
  p.RunTo(t0, 1.55f);
  EXPECT_TRUE(p.OverlayIn(P::kRevealState));
  EXPECT_TRUE(p.root->activeSelf());
  // Up for the full time after the reveal.
  p.RunTo(t0, 5.45f);
  EXPECT_TRUE(p.overlay->gameObject()->activeSelf());
  // The overlay's 4 s count from the reveal, 1.5 s + 4 s = 5.5 s, whereas a shutdown drops it 4 s
  // after the call.
  p.RunTo(t0, 5.5f);
  EXPECT_FALSE(p.overlay->gameObject()->activeSelf());
  EXPECT_TRUE(p.root->activeSelf());
}

TEST(DesktopPowerControl, RestartShowsTheStartupScreenAndTurnsTheRootOffAndOn) {
  Power p;
  // A component under the root tells its re-enable by announcing a boot again.
  Ref<GameObject> nested = GameObject::Create("Nested");
  // Kept inactive until bootPanel and the parent are set, so its first enable counts as boot 2,
  // after the outer control's own.
  nested->SetActive(false);
  nested->AddComponent<P>()->bootPanel = p.startup;
  nested->transform()->SetParent(p.root->transform(), false);
  nested->SetActive(true);
  ASSERT_EQ(p.boots, 2);
  const float t0 = Time::time();
  p.control->Restart();
  p.world.Step();
  EXPECT_TRUE(p.OverlayIn(P::kCoverState));
  p.RunTo(t0, 0.95f);
  EXPECT_FALSE(p.startup->gameObject()->activeSelf());
  p.RunTo(t0, 1.0f);
  EXPECT_TRUE(p.startup->gameObject()->activeSelf());
  EXPECT_TRUE(InState(p.startup->animator, StartupScreen::kShowState));
  p.RunTo(t0, 1.45f);
  EXPECT_EQ(p.boots, 2);
  p.RunTo(t0, 1.5f);
  // The root goes off and on within one frame, so its active flag alone can't show the cycle; the
  // third boot, from the nested component, does.
  EXPECT_EQ(p.boots, 3);
  EXPECT_TRUE(p.root->activeSelf());
  p.world.Step();
  EXPECT_TRUE(p.OverlayIn(P::kRevealState));
  // The hand-over hides the startup screen its delay after the restart.
  p.RunTo(t0, 4.5f);
  EXPECT_TRUE(InState(p.startup->animator, StartupScreen::kHideState));
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(DesktopPowerControl, WithoutAnOverlayTheActionsStillRun) {
  Power p(false);
  const float t0 = Time::time();
  p.control->ShutDown();
  p.RunTo(t0, 1.5f);
  EXPECT_FALSE(p.root->activeSelf());
  p.control->BlankScreen();
  // BlankScreen was called at 1.5 s, so running to 3.5 s gives it 2 s, past the 1.5 s delay after
  // which it would reveal the absent overlay.
  p.RunTo(t0, 3.5f);
  EXPECT_EQ(testing_support::LogProblems(), "");
}

}  // namespace
}  // namespace desktoptest

/*
 * Runs the desktop's power changes behind an animated overlay. Each action plays an overlay state
 * at once and leaves the real change to a named coroutine that waits `delay` seconds, so the
 * screen is covered by then. Every overlay change restarts a single release timer.
 */
#include "game/desktop/shell/desktop_power_control.h"

#include <any>

using namespace engine;

namespace game {

void DesktopPowerControl::Declare(Declaration<DesktopPowerControl>& d) {
  d.Field("desktopRoot", &DesktopPowerControl::desktopRoot)
      .Field("bootPanel", &DesktopPowerControl::bootPanel)
      .Field("overlayAnimator", &DesktopPowerControl::overlayAnimator)
      .Field("delay", &DesktopPowerControl::delay)
      .Field("firstEnable", &DesktopPowerControl::firstEnable)
      .Method("Restart", &DesktopPowerControl::Restart)
      .Method("ShutDown", &DesktopPowerControl::ShutDown)
      .Method("PowerOn", &DesktopPowerControl::PowerOn)
      .Method("BlankScreen", &DesktopPowerControl::BlankScreen)
      .Method("PlayBootSequence", &DesktopPowerControl::PlayBootSequence)
      .Routine(Routines::kShowBootPanelLater, &DesktopPowerControl::ShowBootPanelLater)
      .Routine(Routines::kReleaseOverlay, &DesktopPowerControl::ReleaseOverlay)
      .Routine(Routines::kRestart, &DesktopPowerControl::RestartLater)
      .Routine(Routines::kShutDown, &DesktopPowerControl::ShutDownLater)
      .Routine(Routines::kBlank, &DesktopPowerControl::BlankLater);
}

ENGINE_REGISTER(DesktopPowerControl)

void DesktopPowerControl::PlayOverlay(const char* state) {
  // Without an overlay no release is started either, so ReleaseOverlay can rely on the animator
  // being set.
  if (!overlayAnimator) return;
  // An earlier release may have left the object inactive, and an animator does not play on an
  // inactive object.
  overlayAnimator->gameObject()->SetActive(true);
  overlayAnimator->Play(state);
  RestartRelease();
}

// The overlay stays up for the full time after each change.
void DesktopPowerControl::RestartRelease() {
  // With a cover at 0 s and a reveal at 1.5 s, the overlay goes at 5.5 s; the first timer would
  // have cut the reveal short at 4 s.
  StopCoroutine(Routines::kReleaseOverlay);
  StartCoroutine(Routines::kReleaseOverlay);
}

void DesktopPowerControl::StartHandOver() { bootPanel->StartCoroutine(StartupScreen::kHandOver); }

void DesktopPowerControl::OnEnable() {
  // The first enable plays no reveal and no hand-over, but the overlay timer and the boot event
  // below still run.
  if (!firstEnable) {
    PlayOverlay(kRevealState);
    StartHandOver();
  }
  if (overlayAnimator) {
    RestartRelease();
    overlayAnimator->transform()->SetAsLastSibling();
  }
  bootPanel->onBoot.Invoke();
  firstEnable = false;
}

void DesktopPowerControl::Restart() {
  PlayOverlay(kCoverState);
  // With the default delay the panel is shown at 1 s, half a second before the desktop is
  // restarted.
  if (bootPanel->animator) StartCoroutine(Routines::kShowBootPanelLater, std::any(kBootPanelDelay));
  StartCoroutine(Routines::kRestart);
}

void DesktopPowerControl::ShutDown() {
  PlayOverlay(kCoverState);
  StartCoroutine(Routines::kShutDown);
}

void DesktopPowerControl::BlankScreen() {
  PlayOverlay(kCoverState);
  StartCoroutine(Routines::kBlank);
}

void DesktopPowerControl::PowerOn() { desktopRoot->SetActive(true); }

void DesktopPowerControl::PlayBootSequence() {
  PlayOverlay(kRevealState);
  StartHandOver();
}

IEnumerator DesktopPowerControl::ShowBootPanelLater(float seconds) {
  co_yield WaitForSeconds(seconds);
  bootPanel->Show();
}

IEnumerator DesktopPowerControl::ReleaseOverlay() {
  co_yield WaitForSeconds(kOverlayRelease);
  overlayAnimator->gameObject()->SetActive(false);
}

IEnumerator DesktopPowerControl::RestartLater() {
  co_yield WaitForSeconds(delay);
  // Switching the root off and on makes the components under it go through their disable and
  // enable handling again.
  desktopRoot->SetActive(false);
  desktopRoot->SetActive(true);
  PlayOverlay(kRevealState);
  bootPanel->animator->gameObject()->SetActive(true);
  StartHandOver();
  // If Restart was called at 0 s and again at 1 s, the second wait ends here at 1.5 s and the
  // desktop does not restart twice.
  StopCoroutine(Routines::kRestart);
}

IEnumerator DesktopPowerControl::ShutDownLater() {
  co_yield WaitForSeconds(delay);
  desktopRoot->SetActive(false);
}

IEnumerator DesktopPowerControl::BlankLater() {
  // The desktop stays active throughout; the screen is only covered for this long and then
  // revealed.
  co_yield WaitForSeconds(delay);
  PlayOverlay(kRevealState);
}

}  // namespace game

/*
 * Show, Hide and Toggle test isShown and then run ShowSteps or HideSteps, which play the animator
 * state and the fade. Hiding starts a delayed routine by name, and showing stops it by the same
 * name, so a quick return to view cancels the pending end. Start must have found an animator, or
 * scene data named one, before either set of steps runs.
 */
#include "game/desktop/shell/animated_panel_toggle.h"

#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "game/desktop/shell/app_window.h"

using namespace engine;

namespace game {

void AnimatedPanelToggle::Declare(Declaration<AnimatedPanelToggle>& d) {
  d.Field("sprite", &AnimatedPanelToggle::sprite)
      .Field("title", &AnimatedPanelToggle::title)
      .Field("message", &AnimatedPanelToggle::message)
      .Field("animator", &AnimatedPanelToggle::animator)
      .Field("image", &AnimatedPanelToggle::image)
      .Field("titleLabel", &AnimatedPanelToggle::titleLabel)
      .Field("messageLabel", &AnimatedPanelToggle::messageLabel)
      .Field("primaryButton", &AnimatedPanelToggle::primaryButton)
      .Field("secondaryButton", &AnimatedPanelToggle::secondaryButton)
      .Field("fader", &AnimatedPanelToggle::fader)
      .Field("useMaterialFade", &AnimatedPanelToggle::useMaterialFade)
      .Field("keepContent", &AnimatedPanelToggle::keepContent)
      .Field("isShown", &AnimatedPanelToggle::isShown)
      .Field("startMode", &AnimatedPanelToggle::startMode)
      .Field("hideAction", &AnimatedPanelToggle::hideAction)
      .Field("onPrimary", &AnimatedPanelToggle::onPrimary)
      .Field("onSecondary", &AnimatedPanelToggle::onSecondary)
      .Method("Show", &AnimatedPanelToggle::Show)
      .Method("Hide", &AnimatedPanelToggle::Hide)
      .Method("Toggle", &AnimatedPanelToggle::Toggle)
      .Method("ApplyContent", &AnimatedPanelToggle::ApplyContent)
      .Routine(AppWindow::kDeactivateLater, &AnimatedPanelToggle::DeactivateLater);
}

ENGINE_REGISTER(AnimatedPanelToggle)

void AnimatedPanelToggle::Start() {
  // Replaces any value from scene data, so the first Toggle after this shows the panel.
  isShown = false;
  if (!animator) animator = GetComponent<Animator>();
  // The events are invoked at click time, so handlers added to onPrimary or onSecondary after
  // Start are called too.
  if (primaryButton) primaryButton->onClick().AddListener(std::function<void()>([this] { onPrimary.Invoke(); }));
  if (secondaryButton)
    secondaryButton->onClick().AddListener(std::function<void()>([this] { onSecondary.Invoke(); }));
  if (!keepContent) ApplyContent();
  // Comes last so that the buttons and content are set up before the panel goes inactive.
  if (startMode == 1) gameObject()->SetActive(false);
}

// The order matters when a part is missing: with no title label the picture is already set, but
// the message is not, even if its label exists.
void AnimatedPanelToggle::ApplyContent() {
  // Stops at the first missing part, as a failed step would.
  if (!image) return Debug::LogWarning("Panel has no picture to show", this);
  image->set_sprite(sprite);
  if (!titleLabel) return Debug::LogWarning("Panel has no title label", this);
  titleLabel->set_text(title);
  if (!messageLabel) return Debug::LogWarning("Panel has no message label", this);
  messageLabel->set_text(message);
}

void AnimatedPanelToggle::ShowSteps() {
  // Without this, a show within half a second of a hide would still end with the panel deactivated
  // or destroyed.
  StopCoroutine(AppWindow::kDeactivateLater);
  gameObject()->SetActive(true);
  isShown = true;
  animator->Play(kShowState);
  if (useMaterialFade && fader) fader->FadeIn();
}

void AnimatedPanelToggle::HideSteps() {
  StartCoroutine(AppWindow::kDeactivateLater);
  // Cleared at once, not after the wait, so a Toggle during the half second shows the panel again.
  isShown = false;
  animator->Play(kHideState);
  if (useMaterialFade && fader) fader->FadeOut();
}

void AnimatedPanelToggle::Show() {
  if (!isShown) ShowSteps();
}

void AnimatedPanelToggle::Hide() {
  if (isShown) HideSteps();
}

void AnimatedPanelToggle::Toggle() {
  if (isShown) HideSteps();
  else ShowSteps();
}

IEnumerator AnimatedPanelToggle::DeactivateLater() {
  co_yield WaitForSeconds(0.5f);
  // Read after the wait, so a change made meanwhile counts; 1 deactivates, 2 destroys, and other
  // values leave the panel active in its hide state.
  if (hideAction == 1) gameObject()->SetActive(false);
  else if (hideAction == 2) Destroy(gameObject());
}

}  // namespace game

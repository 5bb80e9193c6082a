/*
 * The toggles keep little state of their own: most operations ask the animator where it is, or
 * read a saved flag, and then choose the next state. Three of the components look for an animator
 * on their own object in Start; CrossFadeToggle and ChildCountAnimator use only the ones their
 * fields name. Operations use the animators without a test, so those must be set before an event
 * reaches them.
 */
#include "game/desktop/shell/animator_state_toggles.h"

#include "engine/io/player_prefs.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/kit/flag_words.h"
#include "game/desktop/kit/ui_state_names.h"

using namespace engine;

namespace game {

// AppWindow::Open uses this test as well, so a change here also affects windows.
bool InAnimatorState(const Animator& animator, const char* state) {
  return animator.GetCurrentAnimatorStateInfo(0).IsName(state);
}

namespace {
// The field is passed by reference, so a found animator is stored in the component itself; one
// named in scene data is kept.
void TakeOwnAnimator(MonoBehaviour& self, Ref<Animator>& animator) {
  if (!animator) animator = self.GetComponent<Animator>();
}
}  // namespace

// ---- AnimatorStatePlayer

void AnimatorStatePlayer::Declare(Declaration<AnimatorStatePlayer>& d) {
  d.Field("animator", &AnimatorStatePlayer::animator)
      .Field("onPlayed", &AnimatorStatePlayer::onPlayed)
      .Method("PlayIdle", &AnimatorStatePlayer::PlayIdle)
      .Method("ToFirstState", &AnimatorStatePlayer::ToFirstState)
      .Method("ToSecondState", &AnimatorStatePlayer::ToSecondState);
}

ENGINE_REGISTER(AnimatorStatePlayer)

void AnimatorStatePlayer::Start() { TakeOwnAnimator(*this, animator); }

// Plays from whatever state the animator is in, and raises onPlayed right after the request, not
// when the animation ends.
void AnimatorStatePlayer::PlayIdle() {
  animator->Play(UiStateNames::kIdle);
  onPlayed.Invoke();
}

// Together with ToSecondState this forms a small chain: Active goes to First, First to Second, and
// Second back to First. From other states, such as Idle, neither method does anything.
void AnimatorStatePlayer::ToFirstState() {
  if (InAnimatorState(*animator, UiStateNames::kActive) || InAnimatorState(*animator, kSecondState))
    animator->Play(kFirstState);
}

void AnimatorStatePlayer::ToSecondState() {
  if (InAnimatorState(*animator, kFirstState)) animator->Play(kSecondState);
}

// ---- AnimatorStateToggles

void AnimatorStateToggles::Declare(Declaration<AnimatorStateToggles>& d) {
  d.Field("animator", &AnimatorStateToggles::animator)
      .Field("onToggled", &AnimatorStateToggles::onToggled)
      .Method("Toggle", &AnimatorStateToggles::Toggle)
      .Method("Notify", &AnimatorStateToggles::Notify)
      .Method("Advance", &AnimatorStateToggles::Advance)
      .Method("Retreat", &AnimatorStateToggles::Retreat);
}

ENGINE_REGISTER(AnimatorStateToggles)

void AnimatorStateToggles::Start() { TakeOwnAnimator(*this, animator); }

// Closed and Idle both count as off and lead to Open. Every other state, not just Open, leads to
// Closed, and the event is raised either way.
void AnimatorStateToggles::Toggle() {
  if (InAnimatorState(*animator, kToggleA) || InAnimatorState(*animator, kToggleB)) animator->Play(kOnState);
  else animator->Play(kOffState);
  onToggled.Invoke();
}

// The steps form two separate groups of three. Step1 or Step2 goes to Step3, and Step4 or Step5
// goes to Step6; the last step of each group stays where it is.
void AnimatorStateToggles::Advance() {
  if (InAnimatorState(*animator, kSteps[0]) || InAnimatorState(*animator, kSteps[1])) animator->Play(kSteps[2]);
  else if (InAnimatorState(*animator, kSteps[3]) || InAnimatorState(*animator, kSteps[4])) animator->Play(kSteps[5]);
}

// Leaves only the end steps and stays within the group, but the landing place differs: Step3 goes
// back to the first of its group, Step6 to the middle one, Step5.
void AnimatorStateToggles::Retreat() {
  if (InAnimatorState(*animator, kSteps[2])) animator->Play(kSteps[0]);
  else if (InAnimatorState(*animator, kSteps[5])) animator->Play(kSteps[4]);
}

// ---- SavedFlagAnimator

void SavedFlagAnimator::Declare(Declaration<SavedFlagAnimator>& d) {
  d.Field("animator", &SavedFlagAnimator::animator)
      .Field("flagKeyPrefix", &SavedFlagAnimator::flagKeyPrefix)
      .Method("ShowFirstLook", &SavedFlagAnimator::ShowFirstLook)
      .Method("ShowSecondLook", &SavedFlagAnimator::ShowSecondLook);
}

ENGINE_REGISTER(SavedFlagAnimator)

void SavedFlagAnimator::Start() { TakeOwnAnimator(*this, animator); }

int SavedFlagAnimator::ReadFlag() const {
  const std::string key = flagKeyPrefix + kKeySuffix;
  // Tested before parsing so that a flag never saved counts as false, while unreadable text gives
  // -1. With the default prefix the key is "SavedFlag_flag".
  if (!PlayerPrefs::HasKey(key)) return 0;
  const std::optional<bool> value = FlagWords::Parse(PlayerPrefs::GetString(key));
  if (!value) return -1;
  return *value ? 1 : 0;
}

void SavedFlagAnimator::ShowFirstLook() {
  const int flag = ReadFlag();
  if (flag < 0) return;
  // The negative case has to be gone by here, since -1 would otherwise count as true. A true flag
  // gives LookOn, a false one LookOff.
  animator->Play(flag ? kLookP : kLookQ);
}

void SavedFlagAnimator::ShowSecondLook() {
  const int flag = ReadFlag();
  if (flag < 0) return;
  // LookOn stands for the opposite flag value here: true gives LookAlt and false gives LookOn.
  animator->Play(flag ? kLookR : kLookP);
}

// ---- CrossFadeToggle

void CrossFadeToggle::Declare(Declaration<CrossFadeToggle>& d) {
  d.Field("animator", &CrossFadeToggle::animator)
      .Field("fadeDuration", &CrossFadeToggle::fadeDuration)
      .Method("ShowIdle", &CrossFadeToggle::ShowIdle)
      .Method("ReturnToIdle", &CrossFadeToggle::ReturnToIdle)
      .Method("ShowActive", &CrossFadeToggle::ShowActive)
      .Routine(UiStateNames::kDisableAnimatorLater, &CrossFadeToggle::DisableAnimatorLater);
}

ENGINE_REGISTER(CrossFadeToggle)

void CrossFadeToggle::ShowIdle() {
  animator->CrossFade(UiStateNames::kIdle, fadeDuration);
  StartCoroutine(UiStateNames::kDisableAnimatorLater);
}

void CrossFadeToggle::ShowActive() {
  // A switch-off still pending from ShowIdle would otherwise stop the animator in the middle of
  // the active look.
  StopCoroutine(UiStateNames::kDisableAnimatorLater);
  animator->set_enabled(true);
  animator->CrossFade(UiStateNames::kActive, fadeDuration);
}

IEnumerator CrossFadeToggle::DisableAnimatorLater() {
  // The wait has to outlast fadeDuration, or the fade to idle is cut short; the default 0.2 leaves
  // 0.8 seconds to spare.
  co_yield WaitForSeconds(1.0f);
  animator->set_enabled(false);
}

// ---- ChildCountAnimator

void ChildCountAnimator::Declare(Declaration<ChildCountAnimator>& d) {
  d.Field("watched", &ChildCountAnimator::watched)
      .Field("container", &ChildCountAnimator::container)
      .Field("contentAnimator", &ChildCountAnimator::contentAnimator)
      .Field("placeholderAnimator", &ChildCountAnimator::placeholderAnimator)
      .Field("childCount", &ChildCountAnimator::childCount)
      .Field("emptyShown", &ChildCountAnimator::emptyShown)
      .Method("Refresh", &ChildCountAnimator::Refresh);
}

ENGINE_REGISTER(ChildCountAnimator)

void ChildCountAnimator::Start() {
  // childCount still holds the scene data value here, as the container has not been read. Zero
  // means the empty look is taken as already showing, so only the flag is set and nothing plays.
  if (childCount != 0) Refresh();
  else emptyShown = true;
}

void ChildCountAnimator::Update() {
  if (container && watched && watched->isOpen) Refresh();
}

// Counts the children afresh and plays the two animators in opposite directions. Update tests the
// container before calling; other callers must have it set. Children found when the empty look was
// never shown cause no swap.
void ChildCountAnimator::Refresh() {
  childCount = container->childCount();
  if (childCount == 0) {
    placeholderAnimator->Play(kSwapFirst);
    contentAnimator->Play(kSwapSecond);
    emptyShown = true;
  } else if (emptyShown) {
    placeholderAnimator->Play(kSwapSecond);
    contentAnimator->Play(kSwapFirst);
  }
}

}  // namespace game

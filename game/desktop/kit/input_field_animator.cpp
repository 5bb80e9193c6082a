/*
 * Holds two input field helpers. The first plays animator states according to whether the field
 * has text, and can submit and clear the field on Return. Its animator is enabled only around a
 * change: the show methods switch it on, and a delayed routine switches it off again. The second
 * switches a field between plain and masked text and keeps two icons in step.
 */
#include "game/desktop/kit/input_field_animator.h"

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/ui/event_system.h"

using namespace engine;

namespace game {

void InputFieldAnimator::Declare(Declaration<InputFieldAnimator>& d) {
  d.Field("inputField", &InputFieldAnimator::inputField)
      .Field("animator", &InputFieldAnimator::animator)
      .Field("submitOnEnter", &InputFieldAnimator::submitOnEnter)
      .Field("onSubmit", &InputFieldAnimator::onSubmit)
      .Field("focusedState", &InputFieldAnimator::focusedState)
      .Field("emptyState", &InputFieldAnimator::emptyState)
      .Method("ShowFocused", &InputFieldAnimator::ShowFocused)
      .Method("ShowUnfocused", &InputFieldAnimator::ShowUnfocused)
      .Method("Refresh", &InputFieldAnimator::Refresh)
      .Routine(UiStateNames::kDisableAnimatorLater, &InputFieldAnimator::DisableAnimatorLater);
}

ENGINE_REGISTER(InputFieldAnimator)

void InputFieldAnimator::Start() {
  // References that were assigned beforehand are kept; only absent ones are looked up on this
  // object.
  if (!inputField) inputField = GetComponent<InputField>();
  if (!animator) animator = GetComponent<Animator>();
  if (!inputField) return;
  inputField->onValueChanged().AddListener({this, &InputFieldAnimator::OnValueChanged});
  inputField->onSelect().AddListener({this, &InputFieldAnimator::OnSelected});
  inputField->onEndEdit().AddListener({this, &InputFieldAnimator::OnEditEnded});
}

bool InputFieldAnimator::AnimatorUsable() const { return animator && animator->gameObject()->activeInHierarchy(); }

void InputFieldAnimator::ShowFocused() {
  // A pending switch-off from an earlier change would otherwise cut this animation short.
  StopCoroutine(UiStateNames::kDisableAnimatorLater);
  if (!AnimatorUsable()) return;
  // The delayed routine may have disabled the animator, so it is enabled before Play.
  animator->set_enabled(true);
  animator->Play(focusedState);
  StartCoroutine(UiStateNames::kDisableAnimatorLater);
}

void InputFieldAnimator::ShowUnfocused() {
  if (!AnimatorUsable()) return;
  animator->set_enabled(true);
  // A field that still holds text keeps its current look; only an empty one goes to the empty
  // state.
  if (inputField && inputField->text().empty()) animator->Play(emptyState);
  StartCoroutine(UiStateNames::kDisableAnimatorLater);
}

void InputFieldAnimator::OnValueChanged(std::string text) {
  if (!text.empty()) ShowFocused();
  else ShowUnfocused();
}

// Brings the label and the animation into line with the field's present text, without waiting for
// a change event.
void InputFieldAnimator::Refresh() {
  if (!inputField) return;
  inputField->ForceLabelUpdate();
  if (!inputField->text().empty()) ShowFocused();
  else ShowUnfocused();
  if (gameObject()->activeInHierarchy()) StartCoroutine(UiStateNames::kDisableAnimatorLater);
}

void InputFieldAnimator::Update() {
  if (!submitOnEnter || !inputField || inputField->text().empty()) return;
  Ref<EventSystem> events = EventSystem::current();
  // Return counts only while this very field is selected, so several fields on screen do not
  // submit together.
  if (!events || events->currentSelectedGameObject() != inputField->gameObject()) return;
  if (!Input::GetKeyDown(KeyCode::Return)) return;
  // Listeners run before the text is cleared, so they can still read it from the field.
  onSubmit.Invoke();
  inputField->set_text("");
}

IEnumerator InputFieldAnimator::DisableAnimatorLater() {
  co_yield WaitForSeconds(1.0f);
  // Checked again because the animator may have gone during the one second wait.
  if (animator) animator->set_enabled(false);
}

// ---- PasswordVisibilityToggle

void PasswordVisibilityToggle::Declare(Declaration<PasswordVisibilityToggle>& d) {
  d.Field("inputField", &PasswordVisibilityToggle::inputField)
      .Field("maskedIcon", &PasswordVisibilityToggle::maskedIcon)
      .Field("plainIcon", &PasswordVisibilityToggle::plainIcon)
      .Method("Mask", &PasswordVisibilityToggle::Mask)
      .Method("Toggle", &PasswordVisibilityToggle::Toggle);
}

ENGINE_REGISTER(PasswordVisibilityToggle)

void PasswordVisibilityToggle::ShowIcons(bool masked) {
  // Either icon may be left unassigned; the other still follows the state.
  if (maskedIcon) maskedIcon->SetActive(masked);
  if (plainIcon) plainIcon->SetActive(!masked);
}

void PasswordVisibilityToggle::Mask() {
  // Acts only on a plain field, so a second call changes nothing and other content types are never
  // turned into passwords.
  if (!inputField || inputField->contentType() != InputField::ContentType::Standard) return;
  inputField->set_contentType(InputField::ContentType::Password);
  // The label is redrawn at once, so that it does not go on showing the text in its former form.
  inputField->ForceLabelUpdate();
  ShowIcons(true);
}

void PasswordVisibilityToggle::Toggle() {
  if (!inputField) return;
  switch (inputField->contentType()) {
    // Mask's own guard holds here, as the type was just found to be Standard.
    case InputField::ContentType::Standard: Mask(); break;
    case InputField::ContentType::Password:
      inputField->set_contentType(InputField::ContentType::Standard);
      inputField->ForceLabelUpdate();
      ShowIcons(false);
      break;
    // Fields of any other content type are left as they are, icons included.
    default: break;
  }
}

}  // namespace game

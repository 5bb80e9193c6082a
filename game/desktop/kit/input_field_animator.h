#pragma once
// Animates a text field's look: the focused look while it is selected or filled, the
// empty look when it is left empty. The animator is switched off a second after each
// change, and the Return key can submit the text.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/ui/input_field.h"
#include "game/desktop/kit/ui_state_names.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class InputFieldAnimator : public engine::MonoBehaviour {
  ENGINE_OBJECT(InputFieldAnimator, engine::MonoBehaviour)

 public:
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Animator> animator;
  bool submitOnEnter = false;
  engine::UnityEvent<> onSubmit;
  std::string focusedState = UiStateNames::kActive;
  std::string emptyState = UiStateNames::kIdle;

  void Start() override;
  void OnEnable() override { Refresh(); }
  void Update() override;

  void ShowFocused();
  void ShowUnfocused();
  void OnValueChanged(std::string text);
  void Refresh();
  engine::IEnumerator DisableAnimatorLater();

  static void Declare(engine::Declaration<InputFieldAnimator>& d);

 private:
  void OnSelected(std::string) { ShowFocused(); }
  void OnEditEnded(std::string) { ShowUnfocused(); }
  bool AnimatorUsable() const;
};

// Switches a field between masked and plain display and swaps two icons to match.
class PasswordVisibilityToggle : public engine::MonoBehaviour {
  ENGINE_OBJECT(PasswordVisibilityToggle, engine::MonoBehaviour)

 public:
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::GameObject> maskedIcon;
  engine::Ref<engine::GameObject> plainIcon;

  void Start() override { Mask(); }
  void OnEnable() override { Mask(); }
  void Mask();
  void Toggle();

  static void Declare(engine::Declaration<PasswordVisibilityToggle>& d);

 private:
  void ShowIcons(bool masked);
};

}  // namespace game

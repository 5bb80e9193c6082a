#pragma once
// A small dialog-like panel (picture, title, message, two buttons) shown and hidden by its
// animator and an optional material fade; half a second after a hide it is deactivated,
// destroyed or left, as hideAction says.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/desktop/kit/material_fader.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AnimatedPanelToggle : public engine::MonoBehaviour {
  ENGINE_OBJECT(AnimatedPanelToggle, engine::MonoBehaviour)

 public:
  static constexpr const char* kShowState = "PanelShow";
  static constexpr const char* kHideState = "PanelHide";
  static constexpr const char* kDefaultTitle = "Title";
  static constexpr const char* kDefaultMessage = "Message";

  engine::Ref<engine::Sprite> sprite;
  std::string title = kDefaultTitle;
  std::string message = kDefaultMessage;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> titleLabel;
  engine::Ref<engine::Text> messageLabel;
  engine::Ref<engine::Button> primaryButton;
  engine::Ref<engine::Button> secondaryButton;
  engine::Ref<MaterialFader> fader;
  bool useMaterialFade = true;
  bool keepContent = false;
  bool isShown = false;
  int startMode = 1;
  int hideAction = 1;
  engine::UnityEvent<> onPrimary;
  engine::UnityEvent<> onSecondary;

  void Start() override;
  void Show();
  void Hide();
  void Toggle();
  void ApplyContent();

  static void Declare(engine::Declaration<AnimatedPanelToggle>& d);

 private:
  void ShowSteps();
  void HideSteps();
  engine::IEnumerator DeactivateLater();
};

}  // namespace game

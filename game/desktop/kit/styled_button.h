#pragma once
// The desktop's button look beside an engine button: one label and icon copied into its
// texts and images, layout padding and size fitting, hover and click sounds, a ripple
// from the click point, a highlight that follows the pointer, and (mode 1) a cross-fade
// of two canvas groups in place of the animator.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/data/declare.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/desktop/kit/pointer_follower.h"

namespace game {

class StyledButton : public engine::MonoBehaviour,
                     public engine::IPointerClickHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler {
  ENGINE_OBJECT(StyledButton, engine::MonoBehaviour)

 public:
  static constexpr const char* kPlaceholderLabel = "Button";
  static constexpr const char* kNormalChild = "Normal";
  static constexpr const char* kHighlightChild = "Highlighted";
  static constexpr const char* kRippleName = "Ripple";
  static constexpr const char* kFadeToHighlight = "FadeToHighlight";
  static constexpr const char* kFadeToNormal = "FadeToNormal";
  static constexpr const char* kRebuildLayoutLater = "RebuildLayoutLater";
  static constexpr float kRebuildDelay = 0.05f;
  static constexpr float kMinRippleSize = 0.5f;
  static constexpr float kMaxRippleSize = 1000.0f;

  std::string label = kPlaceholderLabel;
  engine::Ref<engine::Sprite> icon;
  engine::Ref<engine::AudioClip> hoverClip;
  engine::Ref<engine::AudioClip> clickClip;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> labelText1, labelText2, labelText3;
  engine::Ref<engine::Image> iconImage1, iconImage2, iconImage3;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::GameObject> rippleParent;
  engine::Ref<PointerFollower> hoverFollower;
  engine::Ref<engine::Behaviour> fitter;
  engine::Ref<engine::LayoutGroup> layoutGroupA, layoutGroupB;
  int transitionMode = 0;
  int padding = 15;
  float fadeSpeed = 8.0f;
  bool keepContent = false;
  bool applyIcon = false;
  bool soundsEnabled = false;
  bool playHoverSound = true;
  bool playClickSound = true;
  bool useRipple = true;
  bool useHoverFollower = false;
  bool fitToContent = true;
  bool rippleUnscaledTime = true;
  engine::Ref<engine::Sprite> rippleSprite;
  float rippleSpeed = 1.0f;
  float rippleMaxSize = 4.0f;
  engine::Color rippleStartColor{1, 1, 1, 1};
  engine::Color rippleEndColor{1, 1, 1, 1};
  bool rippleParentOnTop = false;
  bool rippleCentered = false;
  float hoverFadeSpeed = 10.0f;
  float hoverScale = 2.0f;
  engine::Ref<engine::Sprite> hoverSprite;
  float hoverAlpha = 0.1f;
  engine::UnityEvent<> onClick;
  bool pointerOver = false;
  float normalAlpha = 0.0f, highlightAlpha = 0.0f;
  engine::Ref<engine::CanvasGroup> normalGroup;
  engine::Ref<engine::CanvasGroup> highlightGroup;

  void Start() override;
  void Initialize();
  // Callers set `label` and call this (the inbox does for its attachment buttons).
  void Refresh();
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void CreateRipple(engine::Vector2 position);

  engine::IEnumerator FadeToHighlight();
  engine::IEnumerator FadeToNormal();
  engine::IEnumerator RebuildLayoutLater();

  static void Declare(engine::Declaration<StyledButton>& d);

 private:
  bool Interactable() const;
  void PlayOnce(const engine::Ref<engine::AudioClip>& clip);
  // One frame of the cross-fade: `toward` is +1 to the highlight, -1 back to normal.
  void FadeStep(float toward);
  void RebuildNow();
};

}  // namespace game

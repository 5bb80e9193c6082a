/*
 * Forwards a button's click to its own event and adds optional sounds, a click ripple, a crossfade
 * between two canvas groups and a graphic that follows the pointer. Start wires the button and
 * settles which of these can run; the pointer handlers then trigger them. The crossfade is a pair
 * of coroutines that share two alpha fields and stop each other by name, so the two directions do
 * not work against each other. Refresh pushes label, icon and padding to the child parts and ends
 * in a layout rebuild.
 */
#include "game/desktop/kit/styled_button.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "game/desktop/kit/pop_scale_and_destroy.h"

using namespace engine;

namespace game {

void StyledButton::Declare(Declaration<StyledButton>& d) {
  d.Field("label", &StyledButton::label)
      .Field("icon", &StyledButton::icon)
      .Field("hoverClip", &StyledButton::hoverClip)
      .Field("clickClip", &StyledButton::clickClip)
      .Field("button", &StyledButton::button)
      .Field("labelText1", &StyledButton::labelText1)
      .Field("labelText2", &StyledButton::labelText2)
      .Field("labelText3", &StyledButton::labelText3)
      .Field("iconImage1", &StyledButton::iconImage1)
      .Field("iconImage2", &StyledButton::iconImage2)
      .Field("iconImage3", &StyledButton::iconImage3)
      .Field("audioSource", &StyledButton::audioSource)
      .Field("rippleParent", &StyledButton::rippleParent)
      .Field("hoverFollower", &StyledButton::hoverFollower)
      .Field("fitter", &StyledButton::fitter)
      .Field("layoutGroupA", &StyledButton::layoutGroupA)
      .Field("layoutGroupB", &StyledButton::layoutGroupB)
      .Field("transitionMode", &StyledButton::transitionMode)
      .Field("padding", &StyledButton::padding)
      .Field("fadeSpeed", &StyledButton::fadeSpeed)
      .Field("keepContent", &StyledButton::keepContent)
      .Field("applyIcon", &StyledButton::applyIcon)
      .Field("soundsEnabled", &StyledButton::soundsEnabled)
      .Field("playHoverSound", &StyledButton::playHoverSound)
      .Field("playClickSound", &StyledButton::playClickSound)
      .Field("useRipple", &StyledButton::useRipple)
      .Field("useHoverFollower", &StyledButton::useHoverFollower)
      .Field("fitToContent", &StyledButton::fitToContent)
      .Field("rippleUnscaledTime", &StyledButton::rippleUnscaledTime)
      .Field("rippleSprite", &StyledButton::rippleSprite)
      .Field("rippleSpeed", &StyledButton::rippleSpeed)
      .Field("rippleMaxSize", &StyledButton::rippleMaxSize)
      .Field("rippleStartColor", &StyledButton::rippleStartColor)
      .Field("rippleEndColor", &StyledButton::rippleEndColor)
      .Field("rippleParentOnTop", &StyledButton::rippleParentOnTop)
      .Field("rippleCentered", &StyledButton::rippleCentered)
      .Field("hoverFadeSpeed", &StyledButton::hoverFadeSpeed)
      .Field("hoverScale", &StyledButton::hoverScale)
      .Field("hoverSprite", &StyledButton::hoverSprite)
      .Field("hoverAlpha", &StyledButton::hoverAlpha)
      .Field("onClick", &StyledButton::onClick)
      .Field("pointerOver", &StyledButton::pointerOver)
      .Field("normalAlpha", &StyledButton::normalAlpha)
      .Field("highlightAlpha", &StyledButton::highlightAlpha)
      .Field("normalGroup", &StyledButton::normalGroup)
      .Field("highlightGroup", &StyledButton::highlightGroup)
      .Method("Initialize", &StyledButton::Initialize)
      .Method("Refresh", &StyledButton::Refresh)
      .Routine(kFadeToHighlight, &StyledButton::FadeToHighlight)
      .Routine(kFadeToNormal, &StyledButton::FadeToNormal)
      .Routine(kRebuildLayoutLater, &StyledButton::RebuildLayoutLater);
}

ENGINE_REGISTER(StyledButton)

void StyledButton::Start() {
  Initialize();
  rippleMaxSize = Mathf::Clamp(rippleMaxSize, kMinRippleSize, kMaxRippleSize);
  // The ripple container stays hidden until a click needs it; with ripples off it is destroyed,
  // and CreateRipple returns when it is missing.
  if (useRipple) {
    if (rippleParent) rippleParent->SetActive(false);
  } else if (rippleParent) {
    Destroy(rippleParent);
  }
  if (useHoverFollower && hoverFollower) hoverFollower->gameObject()->SetActive(false);
  if (!keepContent) Refresh();
  if (button) StartCoroutine(kRebuildLayoutLater);
}

void StyledButton::Initialize() {
  if (!button) button = GetComponent<Button>();
  if (button) {
    // The listener tests its reference before use, so a click after this component is gone does
    // nothing.
    Ref<StyledButton> self(this);
    button->onClick().AddListener(std::function<void()>([self] {
      if (self) self->onClick.Invoke();
    }));
  }
  // Mode 1 is the crossfade, which needs both groups and the button; when one cannot be found the
  // mode drops to 0 and the pointer handlers start no fade.
  if (transitionMode != 1) return;
  auto childGroup = [this](const char* name) {
    Ref<Transform> child = transform()->Find(name);
    return child ? child->GetComponent<CanvasGroup>() : Ref<CanvasGroup>();
  };
  if (!normalGroup) normalGroup = childGroup(kNormalChild);
  if (!highlightGroup) highlightGroup = childGroup(kHighlightChild);
  if (!normalGroup || !highlightGroup || !button) {
    transitionMode = 0;
    return;
  }
  normalGroup->set_alpha(1.0f);
  highlightGroup->set_alpha(0.0f);
  // The fade sets the look from code, so the button's Animator is removed to leave a single
  // driver.
  if (Ref<Animator> animator = button->GetComponent<Animator>()) Destroy(animator);
}

void StyledButton::Refresh() {
  for (Text* t : {labelText1.get(), labelText2.get(), labelText3.get()})
    if (t) t->set_text(label);
  if (applyIcon)
    for (Image* i : {iconImage1.get(), iconImage2.get(), iconImage3.get()})
      if (i) i->set_sprite(icon);
  if (fitter) fitter->set_enabled(fitToContent);
  // Only left and right change: each padding is copied, edited and set back, so top and bottom
  // keep their values. Nothing is padded unless both groups are set.
  if (layoutGroupA && layoutGroupB)
    for (LayoutGroup* g : {layoutGroupA.get(), layoutGroupB.get()}) {
      RectOffset p = g->padding();
      p.set_left(padding);
      p.set_right(padding);
      g->set_padding(p);
    }
  RebuildNow();
}

void StyledButton::RebuildNow() {
  if (RectTransform* rect = AsRect(transform().get())) LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

bool StyledButton::Interactable() const { return button && button->IsInteractable(); }

void StyledButton::PlayOnce(const Ref<AudioClip>& clip) { audioSource->PlayOneShot(clip); }

// The ripple appears even when the button is not interactable; only the sound depends on that.
void StyledButton::OnPointerClick(PointerEventData&) {
  if (useRipple && pointerOver) {
    const Vector3 mouse = Input::mousePosition();
    CreateRipple(Vector2(mouse.x, mouse.y));
  }
  if (soundsEnabled && playClickSound && Interactable()) PlayOnce(clickClip);
}

void StyledButton::OnPointerEnter(PointerEventData&) {
  pointerOver = true;
  if (soundsEnabled && playHoverSound && Interactable()) PlayOnce(hoverClip);
  if (transitionMode == 1 && Interactable()) StartCoroutine(kFadeToHighlight);
  if (useHoverFollower && hoverFollower) {
    // The look is set before the object is switched on, and the opposite flag is cleared so that
    // both fades are not asked for at once.
    PointerFollower& f = *hoverFollower;
    f.fadeSpeed = hoverFadeSpeed;
    if (auto* image = dynamic_cast<Image*>(f.graphic.get())) image->set_sprite(hoverSprite);
    if (f.graphic) f.graphic->transform()->set_localScale(Vector3(hoverScale, hoverScale, hoverScale));
    f.visibleAlpha = hoverAlpha;
    f.gameObject()->SetActive(true);
    f.fadeOut = false;
    f.fadeIn = true;
  }
}

void StyledButton::OnPointerExit(PointerEventData&) {
  pointerOver = false;
  if (transitionMode == 1 && Interactable()) StartCoroutine(kFadeToNormal);
  if (useHoverFollower && hoverFollower) {
    hoverFollower->fadeIn = false;
    hoverFollower->fadeOut = true;
  }
}

void StyledButton::CreateRipple(Vector2 position) {
  if (!rippleParent) return;
  Ref<GameObject> ripple = GameObject::Create(kRippleName);
  ripple->AddComponent<RectTransform>();
  Ref<Image> image = ripple->AddComponent<Image>();
  image->set_raycastTarget(false);
  image->set_sprite(rippleSprite);
  // The last ripple to finish switches this container off, so each new one switches it on again.
  rippleParent->SetActive(true);
  ripple->transform()->SetParent(rippleParent->transform(), true);
  if (rippleParentOnTop) rippleParent->transform()->SetAsLastSibling();
  // When not centred, the mouse's screen pixels serve directly as a world position, which fits a
  // screen-space overlay canvas.
  if (rippleCentered) ripple->transform()->set_localPosition(Vector3::zero());
  else ripple->transform()->set_position(Vector3(position.x, position.y, 0.0f));
  // Added after the Image because its Start looks up a Graphic to colour. Start runs later, not
  // inside AddComponent, so the fields filled in below are ready when it copies the start colour.
  Ref<PopScaleAndDestroy> pop = ripple->AddComponent<PopScaleAndDestroy>();
  pop->useUnscaledTime = rippleUnscaledTime;
  pop->speed = rippleSpeed;
  pop->targetScale = rippleMaxSize;
  pop->startColor = rippleStartColor;
  pop->endColor = rippleEndColor;
}

// Moves the two alphas by the same amount in opposite directions; toward is 1 for highlight and -1
// for normal. From 1 and 0, fadeSpeed 4 and a 0.05 s frame give 0.8 and 0.2.
void StyledButton::FadeStep(float toward) {
  const float amount = Time::deltaTime() * fadeSpeed;
  normalAlpha -= toward * amount;
  highlightAlpha += toward * amount;
  normalGroup->set_alpha(normalAlpha);
  highlightGroup->set_alpha(highlightAlpha);
}

IEnumerator StyledButton::FadeToHighlight() {
  StopCoroutine(kFadeToNormal);
  // Starts from the alphas the groups have now, so turning back halfway through a fade does not
  // jump.
  normalAlpha = normalGroup->alpha();
  highlightAlpha = highlightGroup->alpha();
  // Tests the field, which may pass 1, so a value of exactly 1 still gets one more step before the
  // loop ends.
  while (highlightAlpha <= 1.0f) {
    FadeStep(1.0f);
    co_yield nullptr;
  }
}

IEnumerator StyledButton::FadeToNormal() {
  StopCoroutine(kFadeToHighlight);
  normalAlpha = normalGroup->alpha();
  highlightAlpha = highlightGroup->alpha();
  while (true) {
    FadeStep(-1.0f);
    if (highlightGroup->alpha() <= 0.0f) co_return;
    co_yield nullptr;
  }
}

// Rebuilds the layout once more after a short wait in real time, which passes even while game time
// is stopped.
IEnumerator StyledButton::RebuildLayoutLater() {
  co_yield WaitForSecondsRealtime(kRebuildDelay);
  RebuildNow();
}

}  // namespace game

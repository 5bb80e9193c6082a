/*
 * Animates a panel's size and alpha with coroutines that are started and stopped by name. Expand
 * and Collapse stop both directions of a movement before starting one, so a single routine writes
 * the size and a single one the alpha. Run is the gate to the routines and sets end values
 * directly when the object is inactive. Awake must have fetched the rect first, since Expand and
 * Collapse return without it. isOpen changes when a movement is requested, not when it finishes.
 */
#include "game/desktop/kit/collapsible_panel.h"

#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "game/desktop/kit/material_fader.h"

using namespace engine;

namespace game {

namespace {

// How close to the goal the size must come before SizeRoutine stops stepping and sets the exact
// value.
constexpr float kSizeTolerance = 0.1f;

float AxisValue(const Vector2& v, PanelAxis a) { return a == PanelAxis::Width ? v.x : v.y; }

// Works on a copy of the size, so the component across the axis is kept.
Vector2 WithComponent(Vector2 v, PanelAxis a, float value) {
  if (a == PanelAxis::Width) v.x = value;
  else v.y = value;
  return v;
}

}  // namespace

// The routines are registered under the same constants that Run and the StopCoroutine calls use; a
// name changed in one place only would no longer match.
void CollapsiblePanel::Declare(Declaration<CollapsiblePanel>& d) {
  d.Field("useMaterialFade", &CollapsiblePanel::useMaterialFade)
      .Field("useCanvasGroup", &CollapsiblePanel::useCanvasGroup)
      .Field("deactivateWhenCollapsed", &CollapsiblePanel::deactivateWhenCollapsed)
      .Field("collapsedSize", &CollapsiblePanel::collapsedSize)
      .Field("expandedSize", &CollapsiblePanel::expandedSize)
      .Field("startState", &CollapsiblePanel::startState)
      .Field("axis", &CollapsiblePanel::axis)
      .Field("sizeSpeed", &CollapsiblePanel::sizeSpeed)
      .Field("fadeSpeed", &CollapsiblePanel::fadeSpeed)
      .Field("curve", &CollapsiblePanel::curve)
      .Field("secondCurve", &CollapsiblePanel::secondCurve)
      .Field("rect", &CollapsiblePanel::rect)
      .Field("canvasGroup", &CollapsiblePanel::canvasGroup)
      .Field("fader", &CollapsiblePanel::fader)
      .Field("isOpen", &CollapsiblePanel::isOpen)
      .Method("Expand", &CollapsiblePanel::Expand)
      .Method("Collapse", &CollapsiblePanel::Collapse)
      .Method("Toggle", &CollapsiblePanel::Toggle)
      .Method("CollapseImmediate", &CollapsiblePanel::CollapseImmediate)
      .Method("ExpandImmediate", &CollapsiblePanel::ExpandImmediate)
      .Routine(kExpandWidth, &CollapsiblePanel::ExpandWidth)
      .Routine(kCollapseWidth, &CollapsiblePanel::CollapseWidth)
      .Routine(kExpandHeight, &CollapsiblePanel::ExpandHeight)
      .Routine(kCollapseHeight, &CollapsiblePanel::CollapseHeight)
      .Routine(kFadeIn, &CollapsiblePanel::FadeInRoutine)
      .Routine(kFadeOut, &CollapsiblePanel::FadeOutRoutine)
      .Routine(kHiddenCheck, &CollapsiblePanel::HiddenCheck);
}

ENGINE_REGISTER(CollapsiblePanel)

void CollapsiblePanel::Awake() {
  rect = Ref<RectTransform>(AsRect(transform().get()));
  if (useCanvasGroup) {
    canvasGroup = GetComponent<CanvasGroup>();
    // The group starts out transparent and inert; the expanded start state below turns both back
    // on.
    canvasGroup->set_alpha(0.0f);
    SetGroupInteraction(false);
  }
  if (startState == PanelStartState::StartCollapsed) {
    rect->set_sizeDelta(WithComponent(rect->sizeDelta(), axis, collapsedSize));
    isOpen = false;
  } else if (startState == PanelStartState::StartExpanded) {
    rect->set_sizeDelta(WithComponent(rect->sizeDelta(), axis, expandedSize));
    if (useCanvasGroup) {
      canvasGroup->set_alpha(1.0f);
      SetGroupInteraction(true);
    }
    isOpen = true;
  }
  if (useMaterialFade) fader = GetComponent<MaterialFader>();
  // Comes last, so the collapsed size is already in place when Expand activates the object again.
  if (!isOpen && deactivateWhenCollapsed && startState != PanelStartState::StartExpanded)
    gameObject()->SetActive(false);
}

void CollapsiblePanel::SetGroupInteraction(bool on) {
  canvasGroup->set_interactable(on);
  canvasGroup->set_blocksRaycasts(on);
}

// The clamp keeps a curve that overshoots from pushing the size past its target or the alpha
// outside 0 to 1.
float CollapsiblePanel::Curve01(float time) const { return Mathf::Clamp01(curve.Evaluate(time)); }

void CollapsiblePanel::Run(const char* routine) {
  // Tests the whole hierarchy, because the SetActive(true) in Expand does not help while a parent
  // is inactive.
  if (gameObject()->activeInHierarchy()) {
    StartCoroutine(routine);
    return;
  }
  if (std::strcmp(routine, kFadeIn) == 0) {
    canvasGroup->set_alpha(1.0f);
  } else if (std::strcmp(routine, kFadeOut) == 0) {
    canvasGroup->set_alpha(0.0f);
  } else if (std::strcmp(routine, kHiddenCheck) != 0) {
    // Names other than the fades and the hidden check are size routines. The axis field fits the
    // name, as the callers choose the routine by that same field.
    const bool expand = std::strcmp(routine, kExpandWidth) == 0 || std::strcmp(routine, kExpandHeight) == 0;
    rect->set_sizeDelta(WithComponent(rect->sizeDelta(), axis, expand ? expandedSize : collapsedSize));
  }
}

void CollapsiblePanel::Expand() {
  if (!rect) return;
  // Activation comes first, so that Run can start routines instead of jumping to the end state.
  gameObject()->SetActive(true);
  if (axis == PanelAxis::Width) {
    // The opposite routine may still be running; left alive, it would write the same size
    // component every frame and work against the new one.
    StopCoroutine(kExpandWidth);
    StopCoroutine(kCollapseWidth);
    Run(kExpandWidth);
  } else if (axis == PanelAxis::Height) {
    StopCoroutine(kExpandHeight);
    StopCoroutine(kCollapseHeight);
    Run(kExpandHeight);
  }
  if (useCanvasGroup) {
    StopCoroutine(kFadeIn);
    StopCoroutine(kFadeOut);
    Run(kFadeIn);
    // Input is accepted from the start of the fade, not from its end.
    SetGroupInteraction(true);
  }
  if (useMaterialFade) fader->FadeIn();
  // Set while the panel is still moving, so a Toggle halfway through reverses the direction.
  isOpen = true;
}

void CollapsiblePanel::Collapse() {
  if (!rect) return;
  if (axis == PanelAxis::Width) {
    StopCoroutine(kExpandWidth);
    StopCoroutine(kCollapseWidth);
    Run(kCollapseWidth);
  } else if (axis == PanelAxis::Height) {
    StopCoroutine(kExpandHeight);
    StopCoroutine(kCollapseHeight);
    Run(kCollapseHeight);
  }
  if (useCanvasGroup) {
    StopCoroutine(kFadeIn);
    StopCoroutine(kFadeOut);
    Run(kFadeOut);
    StopCoroutine(kHiddenCheck);
    // Runs beside the fade and matters for a panel whose alpha was already 0 when Collapse was
    // called.
    Run(kHiddenCheck);
    SetGroupInteraction(false);
  }
  if (useMaterialFade) fader->FadeOut();
  isOpen = false;
}

void CollapsiblePanel::Toggle() {
  // Activates for both directions, so that a collapse can also be animated.
  gameObject()->SetActive(true);
  if (!isOpen) {
    if (useCanvasGroup) SetGroupInteraction(true);
    if (useMaterialFade) fader->FadeIn();
    Expand();
  } else {
    if (useCanvasGroup) SetGroupInteraction(false);
    if (useMaterialFade) fader->FadeOut();
    Collapse();
  }
}

// Sets the end values in one step with no routine, and does nothing unless both the rect and the
// canvas group are present.
void CollapsiblePanel::CollapseImmediate() {
  if (!rect || !canvasGroup) return;
  // The height, whatever the axis.
  rect->set_sizeDelta(Vector2(rect->sizeDelta().x, collapsedSize));
  canvasGroup->set_alpha(0.0f);
}

void CollapsiblePanel::ExpandImmediate() {
  if (!rect || !canvasGroup) return;
  rect->set_sizeDelta(Vector2(rect->sizeDelta().x, expandedSize));
  canvasGroup->set_alpha(1.0f);
}

// Interpolates from the size found at the start, so a reversal midway continues from where the
// panel stands. With the defaults, expanding from 25 to 100, 0.1 s gives t = 0.3 and a size of 25
// + 75 * 0.3 = 47.5. The loop watches the size, not the time, so the curve has to come close
// enough to 1 for the tolerance to be met.
IEnumerator CollapsiblePanel::SizeRoutine(PanelAxis which, bool expand) {
  float elapsed = 0.0f;
  const Vector2 start = rect->sizeDelta();
  const float goal = expand ? expandedSize : collapsedSize;
  const Vector2 target = WithComponent(start, which, goal);
  while (true) {
    const float v = AxisValue(rect->sizeDelta(), which);
    // The negated comparisons also end the loop on a NaN size, and at once for a panel already at
    // or past its goal.
    if (expand ? !(v < goal - kSizeTolerance) : !(v > goal + kSizeTolerance)) break;
    elapsed += Time::unscaledDeltaTime();
    const float t = Curve01(sizeSpeed * elapsed);
    rect->set_sizeDelta(start + (target - start) * t);
    co_yield nullptr;
  }
  rect->set_sizeDelta(target);
}

IEnumerator CollapsiblePanel::FadeInRoutine() {
  float elapsed = 0.0f;
  while (canvasGroup->alpha() < 0.99f) {
    elapsed += Time::unscaledDeltaTime();
    // Alpha is the curve value itself, whereas FadeOutRoutine scales the alpha it started from.
    canvasGroup->set_alpha(Curve01(fadeSpeed * elapsed));
    co_yield nullptr;
  }
  canvasGroup->set_alpha(1.0f);
}

IEnumerator CollapsiblePanel::FadeOutRoutine() {
  float elapsed = 0.0f;
  const float a0 = canvasGroup->alpha();
  while (canvasGroup->alpha() > 0.01f) {
    elapsed += Time::unscaledDeltaTime();
    // From an alpha of 1 at speed 3 with the straight default curve, 0.1 s leaves 1 - 0.3 = 0.7.
    canvasGroup->set_alpha(a0 * (1.0f - Curve01(fadeSpeed * elapsed)));
    co_yield nullptr;
  }
  canvasGroup->set_alpha(0.0f);
}

IEnumerator CollapsiblePanel::HiddenCheck() {
  co_yield WaitForEndOfFrame();
  // Only a panel that was already transparent goes away; a running fade keeps it.
  if (canvasGroup->alpha() == 0.0f) {
    StopCoroutine(kHiddenCheck);
    gameObject()->SetActive(false);
  }
}

}  // namespace game

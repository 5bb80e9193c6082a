/*
 * Resizes a rect so that its width over height matches a ratio. The setters and enabling all lead
 * to SetLayout, which does nothing while the component is inactive or disabled or its object has
 * no RectTransform. Two modes derive one side from the other; the parent modes stretch the anchors
 * over the parent and correct one axis.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
constexpr float kMinRatio = 0.001f;
}

void AspectRatioFitter::set_aspectMode(AspectMode m) {
  m_AspectMode = m;
  SetLayout();
}

void AspectRatioFitter::set_aspectRatio(float v) {
  m_AspectRatio = std::max(v, kMinRatio);
  SetLayout();
}

void AspectRatioFitter::OnEnable() { SetLayout(); }

void AspectRatioFitter::SetLayout() {
  if (!isActiveAndEnabled()) return;
  RectTransform* rt = AsRect(transform().get());
  if (!rt) return;
  // Floored again because Declare binds the field itself, so a value can arrive without passing
  // the setter; the ratio is a divisor below.
  const float ratio = std::max(m_AspectRatio, kMinRatio);
  switch (m_AspectMode) {
    case AspectMode::None:
      return;
    case AspectMode::WidthControlsHeight:
      rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt->rect().width() / ratio);
      return;
    case AspectMode::HeightControlsWidth:
      rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rt->rect().height() * ratio);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      rt->set_anchorMin(Vector2(0, 0));
      rt->set_anchorMax(Vector2(1, 1));
      rt->set_anchoredPosition(Vector2(0, 0));
      const Rect parent = rt->parentRect();
      // With stretched anchors, sizeDelta is what is added to the parent's size. For a 200 x 100
      // parent and ratio 1, fitting gives x -100 (100 x 100) and enveloping gives y +100 (200 x
      // 200).
      Vector2 delta(0, 0);
      // Fitting keeps the parent's limiting side; enveloping keeps the other one.
      const bool parentWider = parent.height() * ratio < parent.width();
      if (parentWider != (m_AspectMode == AspectMode::FitInParent))
        delta.y = parent.width() / ratio - parent.height();
      else
        delta.x = parent.height() * ratio - parent.width();
      rt->set_sizeDelta(delta);
      return;
    }
  }
}

void AspectRatioFitter::Declare(Declaration<AspectRatioFitter>& d) {
  d.Field("aspectMode", &AspectRatioFitter::m_AspectMode).Field("aspectRatio", &AspectRatioFitter::m_AspectRatio);
}

ENGINE_REGISTER(AspectRatioFitter)

}  // namespace engine

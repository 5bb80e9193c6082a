/*
 * Resizes a behaviour's own rect, one axis at a time, to a size asked of LayoutUtility. The
 * setters and enabling only mark the rect for a rebuild; the resizing happens when
 * SetLayoutHorizontal or SetLayoutVertical is called. Being listed with LayoutRebuilder as a
 * controller lasts from OnEnable to OnDisable.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/data/declare.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* ContentSizeFitter::rectTransform() const { return AsRect(transform().get()); }

void ContentSizeFitter::set_horizontalFit(FitMode v) {
  // Setting the current mode again returns here, so it does not ask for a rebuild.
  if (v == m_HorizontalFit) return;
  m_HorizontalFit = v;
  SetDirty();
}

void ContentSizeFitter::set_verticalFit(FitMode v) {
  if (v == m_VerticalFit) return;
  m_VerticalFit = v;
  SetDirty();
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
  const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
  RectTransform* rt = rectTransform();
  // An unconstrained axis keeps its size, and a transform that is not a rect has nothing to
  // resize.
  if (fit == FitMode::Unconstrained || !rt) return;
  const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetDirty() {
  if (!isActiveAndEnabled()) return;
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void ContentSizeFitter::OnEnable() {
  LayoutRebuilder::AddController(*this);
  SetDirty();
}

void ContentSizeFitter::OnDisable() {
  LayoutRebuilder::RemoveController(*this);
  // Marks the rect directly, since SetDirty ignores a component that is not active and enabled.
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void ContentSizeFitter::Declare(Declaration<ContentSizeFitter>& d) {
  d.Field("horizontalFit", &ContentSizeFitter::m_HorizontalFit).Field("verticalFit", &ContentSizeFitter::m_VerticalFit);
}

ENGINE_REGISTER(ContentSizeFitter)

}  // namespace engine

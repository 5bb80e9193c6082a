/*
 * Supplies fixed layout sizes and asks for a new layout when they change. The setters store a
 * differing value and call SetDirty, which queues the rect with LayoutRebuilder.
 */
#include "engine/ui/layout_element.h"

#include "engine/data/declare.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void LayoutElement::OnEnable() { SetDirty(); }

// The element is no longer active here, but its parent's group must drop its sizes.
void LayoutElement::OnDisable() {
  // Marks directly because SetDirty returns early for a component that is not active and enabled.
  if (RectTransform* rt = AsRect(transform().get())) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void LayoutElement::SetDirty() {
  // A value changed while disabled is just stored; OnEnable marks the rect later, so the change
  // still takes effect.
  if (!isActiveAndEnabled()) return;
  if (RectTransform* rt = AsRect(transform().get())) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void LayoutElement::Declare(Declaration<LayoutElement>& d) {
  d.Field("ignoreLayout", &LayoutElement::m_IgnoreLayout)
      .Field("minWidth", &LayoutElement::m_MinWidth)
      .Field("minHeight", &LayoutElement::m_MinHeight)
      .Field("preferredWidth", &LayoutElement::m_PreferredWidth)
      .Field("preferredHeight", &LayoutElement::m_PreferredHeight)
      .Field("flexibleWidth", &LayoutElement::m_FlexibleWidth)
      .Field("flexibleHeight", &LayoutElement::m_FlexibleHeight)
      .Field("layoutPriority", &LayoutElement::m_LayoutPriority);
}

ENGINE_REGISTER(LayoutElement)

}  // namespace engine

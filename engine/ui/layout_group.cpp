/*
 * Holds what the layout groups share: collecting the children to lay out, storing the computed
 * totals, working out the start offset and placing a child. The width calculation refills
 * m_RectChildren, so it has to run before a derived group uses the list. Totals go in through
 * SetLayoutInputForAxis and come back out through the size getters, with axis 0 for width and 1
 * for height. While enabled, a group is also registered with LayoutRebuilder for its per-frame
 * pass.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"

namespace engine {

namespace {

// One enabled component that says ignoreLayout is enough; a disabled one has no effect.
bool IgnoredByLayout(const RectTransform& rect) {
  for (const Ref<Component>& c : rect.gameObject()->GetComponents<Component>()) {
    auto* ignorer = dynamic_cast<ILayoutIgnorer*>(c.get());
    if (ignorer && !LayoutUtility::IsInactiveBehaviour(*c) && ignorer->ignoreLayout()) return true;
  }
  return false;
}

}  // namespace

RectTransform* LayoutGroup::rectTransform() const { return AsRect(transform().get()); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // Cleared before the rect check, so a group without a RectTransform ends up with no children
  // instead of an old list.
  m_RectChildren.clear();
  RectTransform* self = rectTransform();
  if (!self) return;
  for (int i = 0; i < self->childCount(); ++i) {
    RectTransform* child = AsRect(self->GetChild(i).get());
    if (!child || !child->gameObject()->activeInHierarchy() || IgnoredByLayout(*child)) continue;
    m_RectChildren.emplace_back(child);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  m_TotalMinSize[axis] = totalMin;
  m_TotalPreferredSize[axis] = totalPreferred;
  m_TotalFlexibleSize[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(m_ChildAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float padding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
  const float lead = static_cast<float>(axis == 0 ? m_Padding.left() : m_Padding.top());
  RectTransform* self = rectTransform();
  const float available = self ? self->rect().size()[axis] : 0.0f;
  // For a width of 200, horizontal padding of 20 with 10 on the left, and content of 100, the
  // surplus is 80; centred, the content starts at 10 + 40 = 50. Content that is too long makes the
  // surplus negative, so centred content then starts before the leading padding.
  const float surplus = available - (requiredSpaceWithoutPadding + padding);
  return lead + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
  SetChildAlongAxisWithScale(rect, axis, pos, 1.0f);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
  SetChildAlongAxisWithScale(rect, axis, pos, size, 1.0f);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor) {
  if (!rect) return;
  // This form keeps the child's current sizeDelta on the axis as its size.
  SetChildAlongAxisWithScale(rect, axis, pos, rect->sizeDelta()[axis], scaleFactor);
}

void LayoutGroup::SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size,
                                             float scaleFactor) {
  if (!rect) return;
  rect->set_anchorMin(Vector2(0, 1));
  rect->set_anchorMax(Vector2(0, 1));
  // The vector is read, changed on one axis and written back, so the width pass leaves the height
  // alone and the other way round.
  Vector2 sizeDelta = rect->sizeDelta();
  sizeDelta[axis] = size;
  rect->set_sizeDelta(sizeDelta);
  // With anchors at the upper left corner the anchored position is the pivot's offset
  // from it: rightward along x, upward (so negative) along y.
  Vector2 position = rect->anchoredPosition();
  const float pivot = rect->pivot()[axis];
  // With pos 10, size 40, pivot 0.5 and scale 1, x becomes 10 + 20 = 30 and y becomes -10 - 20 =
  // -30. The scale affects the pivot's distance but not the stored size.
  position[axis] = axis == 0 ? pos + size * pivot * scaleFactor : -pos - size * (1.0f - pivot) * scaleFactor;
  rect->set_anchoredPosition(position);
}

bool LayoutGroup::isRootLayoutGroup() const {
  Transform* parent = transform()->parent().get();
  if (!parent) return true;
  // A disabled group on the parent counts here too, unlike in LayoutRebuilder::LayoutRootOf, which
  // looks for enabled ones.
  for (const Ref<Component>& c : parent->gameObject()->GetComponents<Component>())
    if (dynamic_cast<ILayoutGroup*>(c.get())) return false;
  return true;
}

void LayoutGroup::SetDirty() {
  if (!isActiveAndEnabled()) return;
  if (RectTransform* self = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*self);
}

void LayoutGroup::OnEnable() {
  LayoutRebuilder::AddController(*this);
  SetDirty();
}

void LayoutGroup::OnDisable() {
  LayoutRebuilder::RemoveController(*this);
  // SetDirty would return early for a disabled component, so the rect is marked directly; a group
  // above it can then lay out without these sizes.
  if (RectTransform* self = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*self);
}

void LayoutGroup::Declare(Declaration<LayoutGroup>& d) {
  d.Field("padding", &LayoutGroup::m_Padding).Field("childAlignment", &LayoutGroup::m_ChildAlignment);
}

ENGINE_REGISTER(LayoutGroup)

}  // namespace engine

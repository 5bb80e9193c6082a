/*
 * Measures and places children for both rows and columns, with one code path along the stacking
 * axis and another across it. CalcAlongAxis combines the child sizes into the group's minimum,
 * preferred and flexible totals. SetChildrenAlongAxis uses those totals to divide the real size,
 * so the measuring pass for an axis has to come first. Both get their child figures from
 * GetChildSizes with the same flags, which keeps the totals and the shares consistent.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/ui/layout_utility.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis, bool controlSize,
                                                    bool childForceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  // Without size control the child's own sizeDelta serves as both minimum and preferred, so its
  // share cannot shrink below its current size.
  if (controlSize) {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  } else {
    min = preferred = child.sizeDelta()[axis];
    flexible = 0.0f;
  }
  if (childForceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float padding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
  const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
  const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
  // True when `axis` is not the stacking axis: a row (isVertical false) gives false for axis 0 and
  // true for axis 1.
  const bool across = isVertical != (axis == 1);
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
  for (const Ref<RectTransform>& child : rectChildren()) {
    if (!child) continue;
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (across) {
      // Across, children lie side by side, so the largest one decides: padding 20 with minimums 30
      // and 50 gives 70.
      totalMin = std::max(min + padding, totalMin);
      totalPreferred = std::max(preferred + padding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + m_Spacing;
      totalPreferred += preferred + m_Spacing;
      totalFlexible += flexible;
    }
  }
  // The loop adds a spacing after every child, but the last has no neighbour: three children of
  // 100 with spacing 10 sum to 330 and become 320.
  if (!across && !rectChildren().empty()) {
    totalMin -= m_Spacing;
    totalPreferred -= m_Spacing;
  }
  // Keeps preferred at or above minimum, which the interpolation in SetChildrenAlongAxis relies
  // on.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  RectTransform* self = rectTransform();
  if (!self) return;
  const float size = self->rect().size()[axis];
  const float padding = static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
  const bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
  const bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const bool across = isVertical != (axis == 1);
  // Copied: placing a child must not disturb the list being walked.
  const std::vector<Ref<RectTransform>> children = rectChildren();

  if (across) {
    const float innerSize = size - padding;
    for (const Ref<RectTransform>& child : children) {
      if (!child) continue;
      float min, preferred, flexible;
      GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
      // A flexible child may grow past its preferred size. With inner size 180, minimum 50 and
      // preferred 100, the child gets 100, or 180 when flexible. A minimum above the inner size
      // wins, and the child overflows.
      const float required = Mathf::Clamp(innerSize, min, flexible > 0.0f ? size : preferred);
      const float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(child.get(), axis, start, required);
      } else {
        const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
        SetChildAlongAxis(child.get(), axis, start + offsetInCell);
      }
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? m_Padding.left() : m_Padding.top());
  float flexibleMultiplier = 0.0f;
  const float totalMin = GetTotalMinSize(axis);
  const float totalPreferred = GetTotalPreferredSize(axis);
  const float totalFlexible = GetTotalFlexibleSize(axis);
  // The preferred total already includes padding, so it is compared with the full size.
  const float surplus = size - totalPreferred;
  if (surplus > 0.0f) {
    if (totalFlexible == 0.0f)
      pos = GetStartOffset(axis, totalPreferred - padding);
    else if (totalFlexible > 0.0f)
      flexibleMultiplier = surplus / totalFlexible;
  }
  float minToPreferred = 0.0f;
  // With size 300, minimum total 200 and preferred total 400 this is 0.5, so a child of 50 to 150
  // gets 100. Equal totals skip the division by zero.
  if (totalMin != totalPreferred) minToPreferred = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
  for (const Ref<RectTransform>& child : children) {
    if (!child) continue;
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    // The flexible part is nonzero only when there is surplus: 100 spare over a flexible total of
    // 4 gives 25 per unit, so a child with flexible 2 gains 50.
    const float childSize = min + (preferred - min) * minToPreferred + flexible * flexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(child.get(), axis, pos, childSize);
    } else {
      // The child keeps its size and is aligned within its share: 100 in a share of 150 at
      // alignment 0.5 shifts by 25.
      const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
      SetChildAlongAxis(child.get(), axis, pos + offsetInCell);
    }
    // Advances by the share, not the child's own size, so uncontrolled children still occupy their
    // full slots.
    pos += childSize + m_Spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::Declare(Declaration<HorizontalOrVerticalLayoutGroup>& d) {
  d.Field("spacing", &HorizontalOrVerticalLayoutGroup::m_Spacing)
      .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandWidth)
      .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandHeight)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::m_ChildControlWidth)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::m_ChildControlHeight);
}

ENGINE_REGISTER(HorizontalOrVerticalLayoutGroup)

}  // namespace engine

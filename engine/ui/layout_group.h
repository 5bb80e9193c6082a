#pragma once
// The base of the layout groups: it owns the padding, the child alignment and the list of
// child rects it lays out (active children that no enabled ignoreLayout element takes
// out, in sibling order), reports the sizes a derived group computes, and places children
// from the group's upper left inner corner (y downward).
//
// Derived groups implement the four rebuild callbacks; CalculateLayoutInputHorizontal
// must run the base version first, which collects rectChildren().
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_offset.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_anchor.h"

namespace engine {

template <class C>
class Declaration;

class LayoutGroup : public MonoBehaviour, public ILayoutElement, public ILayoutGroup {
  ENGINE_OBJECT(LayoutGroup, MonoBehaviour)

 public:
  RectOffset padding() const { return m_Padding; }
  void set_padding(const RectOffset& v) { SetProperty(m_Padding, v); }
  TextAnchor childAlignment() const { return m_ChildAlignment; }
  void set_childAlignment(TextAnchor v) { SetProperty(m_ChildAlignment, v); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override = 0;
  void SetLayoutHorizontal() override = 0;
  void SetLayoutVertical() override = 0;

  float minWidth() const override { return GetTotalMinSize(0); }
  float preferredWidth() const override { return GetTotalPreferredSize(0); }
  float flexibleWidth() const override { return GetTotalFlexibleSize(0); }
  float minHeight() const override { return GetTotalMinSize(1); }
  float preferredHeight() const override { return GetTotalPreferredSize(1); }
  float flexibleHeight() const override { return GetTotalFlexibleSize(1); }
  int layoutPriority() const override { return 0; }

  void OnEnable() override;
  void OnDisable() override;

  static void Declare(Declaration<LayoutGroup>& d);

 protected:
  RectTransform* rectTransform() const;
  const std::vector<Ref<RectTransform>>& rectChildren() const { return m_RectChildren; }

  float GetTotalMinSize(int axis) const { return m_TotalMinSize[axis]; }
  float GetTotalPreferredSize(int axis) const { return m_TotalPreferredSize[axis]; }
  float GetTotalFlexibleSize(int axis) const { return m_TotalFlexibleSize[axis]; }
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);

  // Where content `requiredSpaceWithoutPadding` long starts along `axis` inside the
  // group: the leading padding plus the alignment's share of what is left over.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // 0, 0.5 or 1 along the axis (left to right, top to bottom).
  float GetAlignmentOnAxis(int axis) const;

  // Puts the child `pos` from the group's left (axis 0) or top (axis 1) inner edge,
  // anchoring it to the upper left corner; the second form also sets its size.
  void SetChildAlongAxis(RectTransform* rect, int axis, float pos);
  void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);
  void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float scaleFactor);
  void SetChildAlongAxisWithScale(RectTransform* rect, int axis, float pos, float size, float scaleFactor);

  // No group on the parent takes this group's sizes.
  bool isRootLayoutGroup() const;

  // Stores a changed value and marks the layout for rebuild.
  template <class T>
  void SetProperty(T& current, const T& value) {
    if (current == value) return;
    current = value;
    SetDirty();
  }
  void SetDirty();

  RectOffset m_Padding;
  TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;

 private:
  std::vector<Ref<RectTransform>> m_RectChildren;
  Vector2 m_TotalMinSize;
  Vector2 m_TotalPreferredSize;
  Vector2 m_TotalFlexibleSize;
};

}  // namespace engine

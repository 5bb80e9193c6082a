#pragma once
// Lays children out in one row or column. Along the main axis children follow each other
// `spacing` apart: between the total minimum and preferred sizes each child gets the
// same share of the way from its minimum to its preferred size, and space beyond the
// preferred total goes to the flexible children in proportion (or, with none flexible,
// moves the row by the child alignment). Across, each child fills the inner size within
// its minimum and (unless flexible) preferred size. Without size control a child keeps
// its own size and only moves; force-expand counts every child as at least 1 flexible.
#include "engine/ui/layout_group.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  ENGINE_OBJECT(HorizontalOrVerticalLayoutGroup, LayoutGroup)

 public:
  float spacing() const { return m_Spacing; }
  void set_spacing(float v) { SetProperty(m_Spacing, v); }
  bool childForceExpandWidth() const { return m_ChildForceExpandWidth; }
  void set_childForceExpandWidth(bool v) { SetProperty(m_ChildForceExpandWidth, v); }
  bool childForceExpandHeight() const { return m_ChildForceExpandHeight; }
  void set_childForceExpandHeight(bool v) { SetProperty(m_ChildForceExpandHeight, v); }
  bool childControlWidth() const { return m_ChildControlWidth; }
  void set_childControlWidth(bool v) { SetProperty(m_ChildControlWidth, v); }
  bool childControlHeight() const { return m_ChildControlHeight; }
  void set_childControlHeight(bool v) { SetProperty(m_ChildControlHeight, v); }

  static void Declare(Declaration<HorizontalOrVerticalLayoutGroup>& d);

 protected:
  // The group's sizes along `axis`; `isVertical` says which axis children stack on.
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

  float m_Spacing = 0.0f;
  bool m_ChildForceExpandWidth = true;
  bool m_ChildForceExpandHeight = true;
  bool m_ChildControlWidth = true;
  bool m_ChildControlHeight = true;

 private:
  void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool childForceExpand, float& min,
                     float& preferred, float& flexible) const;
};

}  // namespace engine

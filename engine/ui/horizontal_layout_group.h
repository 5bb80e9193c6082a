/*
 * Gives the shared row-or-column base a horizontal stacking direction through the four layout
 * passes, while spacing, expansion and size control stay inherited settings.
 */
#pragma once
// Children stacked left to right.
#include "engine/ui/horizontal_or_vertical_layout_group.h"

namespace engine {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_OBJECT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)

 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  static void Declare(Declaration<HorizontalLayoutGroup>& d);
};

}  // namespace engine

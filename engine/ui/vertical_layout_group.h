/*
 * Declares a layout group with no state of its own: it overrides the four layout passes and leaves
 * the arithmetic to its base class.
 */
#pragma once
// Children stacked top to bottom.
#include "engine/ui/horizontal_or_vertical_layout_group.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_OBJECT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)

 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  static void Declare(Declaration<VerticalLayoutGroup>& d);
};

}  // namespace engine

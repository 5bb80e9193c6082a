/*
 * Binds the shared row-or-column arithmetic to a row by passing isVertical as false for both axes.
 */
#include "engine/ui/horizontal_layout_group.h"

#include "engine/data/declare.h"

namespace engine {

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, false);
}

// Height is the cross axis here, so the tallest child decides it, not the sum.
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }

void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }

void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void HorizontalLayoutGroup::Declare(Declaration<HorizontalLayoutGroup>&) {}

ENGINE_REGISTER(HorizontalLayoutGroup)

}  // namespace engine

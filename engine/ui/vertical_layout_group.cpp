/*
 * Forwards the four layout passes to the base class's shared axis routines; the flag is true in
 * all four calls, so only the axis differs, 0 horizontally and 1 vertically.
 */
#include "engine/ui/vertical_layout_group.h"

#include "engine/data/declare.h"

namespace engine {

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(0, true);
}

void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }

void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }

void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

void VerticalLayoutGroup::Declare(Declaration<VerticalLayoutGroup>&) {}

ENGINE_REGISTER(VerticalLayoutGroup)

}  // namespace engine

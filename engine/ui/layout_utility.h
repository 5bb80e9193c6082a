#pragma once
// Reads the layout sizes of a rect from its active layout elements: for each size the
// elements of the highest priority that have a say (a value of 0 or more) decide, the
// largest value winning; a rect without any says 0. Images and texts are layout elements
// of priority 0 with sizes computed here:
//   Image: min 0, preferred = the sprite's pixel size (its border sum when sliced or
//          tiled) over sprite pixelsPerUnit / 100, flexible -1; 0 without a sprite.
//   Text:  no width says (no glyph metrics headless); min height 0, preferred height =
//          fontSize per line ('\n' separated, 0 for an empty text), flexible -1.
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

struct LayoutSizes {
  float minWidth = -1.0f;
  float preferredWidth = -1.0f;
  float flexibleWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleHeight = -1.0f;
  int layoutPriority = 0;
};

class LayoutUtility {
 public:
  // Axis 0 is horizontal, 1 vertical.
  static float GetMinSize(const RectTransform& rect, int axis);
  // Never below the minimum size.
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
  static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
  static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
  static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
  static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }

  static float GetLayoutProperty(const RectTransform& rect, float LayoutSizes::*property, float defaultValue);

  // Whether `c` is a layout element (an ILayoutElement, an Image or a Text), whatever its
  // enabled state, and its sizes when so.
  static bool GetElementSizes(const Component& c, LayoutSizes& out);
  // `c` is a behaviour that is not active and enabled.
  static bool IsInactiveBehaviour(const Component& c);
};

}  // namespace engine

/*
 * Answers what minimum, preferred and flexible size a rect has on an axis. GetElementSizes turns
 * one component into a LayoutSizes, either from its ILayoutElement getters or from built-in rules
 * for images and texts. GetLayoutProperty then goes through the enabled components of the rect and
 * picks one value by priority. A negative size means the component has no say. The three public
 * size getters choose the field for the axis and fall back to 0.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>
#include <climits>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// The interface's reference pixels per unit: a sprite of 100 pixels per unit is drawn
// one sprite pixel per interface pixel.
constexpr float kReferencePixelsPerUnit = 100.0f;

void ImageSizes(const Image& image, LayoutSizes& out) {
  out.minWidth = out.minHeight = 0.0f;
  out.flexibleWidth = out.flexibleHeight = -1.0f;
  out.preferredWidth = out.preferredHeight = 0.0f;
  Ref<Sprite> sprite = image.overrideSprite();
  if (!sprite || sprite->pixelsPerUnit() <= 0.0f) return;
  // A sprite 200 pixels wide at 50 pixels per unit has ratio 0.5 and so a preferred width of 400.
  // The check above keeps the divisor positive and leaves the preferred size at 0 when there is no
  // sprite.
  const float ratio = sprite->pixelsPerUnit() / kReferencePixelsPerUnit;
  if (image.type() == Image::Type::Sliced || image.type() == Image::Type::Tiled) {
    // Sliced and tiled images can fill any size, so they prefer just the room their borders take.
    const Vector4 b = sprite->border();
    out.preferredWidth = (b.x + b.z) / ratio;
    out.preferredHeight = (b.y + b.w) / ratio;
  } else {
    out.preferredWidth = sprite->rect().width() / ratio;
    out.preferredHeight = sprite->rect().height() / ratio;
  }
}

void TextSizes(const Text& text, LayoutSizes& out) {
  out.minWidth = out.preferredWidth = out.flexibleWidth = -1.0f;
  out.minHeight = 0.0f;
  out.flexibleHeight = -1.0f;
  const std::string& s = text.text();
  // Counts line breaks without wrapping, so the height does not depend on the width: "a\nb" at
  // font size 14 gives 2 lines and 28. A trailing newline adds a line, and empty text has none.
  const auto lines = s.empty() ? 0 : 1 + std::count(s.begin(), s.end(), '\n');
  out.preferredHeight = static_cast<float>(lines) * static_cast<float>(std::max(text.fontSize(), 0));
}

}  // namespace

// A component that is not a Behaviour has no enabled state and counts as active.
bool LayoutUtility::IsInactiveBehaviour(const Component& c) {
  auto* b = dynamic_cast<const Behaviour*>(&c);
  return b && !b->isActiveAndEnabled();
}

bool LayoutUtility::GetElementSizes(const Component& c, LayoutSizes& out) {
  // Resets the result first, so nothing from an earlier call remains, even when the function
  // returns false.
  out = LayoutSizes{};
  if (auto* e = dynamic_cast<const ILayoutElement*>(&c)) {
    out.minWidth = e->minWidth();
    out.preferredWidth = e->preferredWidth();
    out.flexibleWidth = e->flexibleWidth();
    out.minHeight = e->minHeight();
    out.preferredHeight = e->preferredHeight();
    out.flexibleHeight = e->flexibleHeight();
    out.layoutPriority = e->layoutPriority();
    return true;
  }
  if (auto* image = dynamic_cast<const Image*>(&c)) {
    ImageSizes(*image, out);
    return true;
  }
  if (auto* text = dynamic_cast<const Text*>(&c)) {
    TextSizes(*text, out);
    return true;
  }
  return false;
}

// The highest priority with a non-negative value wins, and the larger value wins a tie. With 50
// and 80 at priority 0 and 30 at priority 1 the result is 30; if the priority 1 element says -1
// instead, it is 80.
float LayoutUtility::GetLayoutProperty(const RectTransform& rect, float LayoutSizes::*property, float defaultValue) {
  float value = defaultValue;
  int bestPriority = INT_MIN;
  for (const Ref<Component>& c : rect.gameObject()->GetComponents<Component>()) {
    if (IsInactiveBehaviour(*c)) continue;
    LayoutSizes sizes;
    if (!GetElementSizes(*c, sizes)) continue;
    const float v = sizes.*property;
    // Negative values are skipped before bestPriority is raised, so an element without a say does
    // not shut out those of lower priority.
    if (sizes.layoutPriority < bestPriority || v < 0.0f) continue;
    if (sizes.layoutPriority > bestPriority) {
      // Replaces the value even with a smaller one, because a higher priority overrides and does
      // not compete on size.
      value = v;
      bestPriority = sizes.layoutPriority;
    } else if (v > value) {
      value = v;
    }
  }
  return value;
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return GetLayoutProperty(rect, axis == 0 ? &LayoutSizes::minWidth : &LayoutSizes::minHeight, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  const float preferred =
      GetLayoutProperty(rect, axis == 0 ? &LayoutSizes::preferredWidth : &LayoutSizes::preferredHeight, 0.0f);
  // The preferred size is never below the minimum: a minimum of 100 and a preferred size of 60
  // give 100.
  return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return GetLayoutProperty(rect, axis == 0 ? &LayoutSizes::flexibleWidth : &LayoutSizes::flexibleHeight, 0.0f);
}

}  // namespace engine

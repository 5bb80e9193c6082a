#pragma once
// Runs interface layout. A rebuild of a root asks the layout elements below it for their
// sizes (children first) and lets the controllers place rects (parents first), width
// before height. A subtree whose rect has neither a layout element nor a group (nor, for
// placing, a controller) is left alone: it is laid out as a root of its own.
//
// Per frame, after LateUpdate (OnRender), every active and enabled layout controller's
// root is rebuilt, plus the roots marked since the last pass. Headless, the layer does not
// see children added, moved or resized, so it lays every active group out each frame
// instead of tracking what became dirty; marks made while that pass runs wait for the
// next frame.
#include "engine/core/behaviour.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class LayoutRebuilder {
 public:
  // Lays out `layoutRoot` and its descendants now.
  static void ForceRebuildLayoutImmediate(RectTransform& layoutRoot);
  // Queues the topmost rect of the chain of layout groups above `rect` (or `rect` itself
  // when it has an enabled controller) for the next per-frame pass.
  static void MarkLayoutForRebuild(RectTransform& rect);
  // True while the per-frame pass runs.
  static bool IsRebuilding();

  // Layout controllers (groups, fitters) take part in the per-frame pass while enabled.
  static void AddController(Behaviour& controller);
  static void RemoveController(Behaviour& controller);
  // The rect the per-frame pass rebuilds for `rect`.
  static RectTransform& LayoutRootOf(RectTransform& rect);
};

}  // namespace engine

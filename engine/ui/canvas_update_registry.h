#pragma once
// The queue of interface elements that take part in the frame's layout pass. An element
// registered for a layout rebuild gets Rebuild(Prelayout) and Rebuild(Layout) before the
// layout rebuilder's pass of that frame, Rebuild(PostLayout) after it, then
// LayoutComplete; then it leaves the queue (register again for another pass). Parents are
// rebuilt before their children. A registration made during the pass waits for the next
// frame. Only the layout stages run here; the graphic stages have no headless use.
#include <functional>

#include "engine/core/behaviour.h"

namespace engine {

enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4, MaxUpdateValue = 5 };

// Mixed into a behaviour; the registry calls it while the behaviour lives.
class ICanvasElement {
 public:
  virtual ~ICanvasElement() = default;
  virtual void Rebuild(CanvasUpdate executing) = 0;
  virtual void LayoutComplete() = 0;
  virtual void GraphicUpdateComplete() = 0;
};

class CanvasUpdateRegistry {
 public:
  // `element` must also be an ICanvasElement (otherwise ArgumentException). Registering
  // twice is one registration. Without a world nothing is queued and false is returned.
  static bool RegisterCanvasElementForLayoutRebuild(Behaviour& element);
  static void UnRegisterCanvasElementForRebuild(Behaviour& element);
  static bool IsRegisteredForLayoutRebuild(const Behaviour& element);
  // True while the registry's stages or the layout rebuilder's pass run.
  static bool IsRebuildingLayout();

  // Runs the queued elements' stages around `layoutPass`; the layout rebuilder calls it.
  static void PerformLayoutUpdate(const std::function<void()>& layoutPass);
};

}  // namespace engine

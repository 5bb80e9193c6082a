#pragma once
// Finds the graphics of one canvas under a pointer, for the event system. A graphic takes
// part when it is active, a raycast target, has a rect transform containing the point,
// belongs to this canvas (its nearest enabled one), and its raycast filters let the hit
// through; reversed graphics (facing away) are skipped unless asked otherwise.
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/event_system.h"

namespace engine {

template <class C>
class Declaration;
class Canvas;
class Graphic;

class GraphicRaycaster : public MonoBehaviour {
  ENGINE_OBJECT(GraphicRaycaster, MonoBehaviour)

 public:
  bool ignoreReversedGraphics() const { return m_IgnoreReversedGraphics; }
  void set_ignoreReversedGraphics(bool v) { m_IgnoreReversedGraphics = v; }

  Ref<Canvas> canvas() const;
  // Null for an overlay canvas (and a camera canvas without camera); the canvas's camera,
  // or the main camera for a world-space canvas without one.
  Ref<Camera> eventCamera() const;
  // Overlay canvases sort above the others, by sorting order.
  int sortOrderPriority() const;

  // Appends this canvas's hits, front first.
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList);

  // The enabled raycasters as they are now, in the order a scene search finds them (the
  // order their equal hits keep).
  static std::vector<Ref<GraphicRaycaster>> enabledRaycasters();

  static void Declare(Declaration<GraphicRaycaster>& d);

 protected:
  void LifecycleEnable() override;
  void LifecycleDisable() override;

 private:
  // The root canvas's active graphics in draw order, with their depth; collected again
  // only after the draw order may have changed.
  const std::vector<std::pair<Graphic*, int>>& Drawn(Canvas& root);

  bool m_IgnoreReversedGraphics = true;
  std::vector<std::pair<Graphic*, int>> m_Drawn;
  Canvas* m_DrawnRoot = nullptr;
  unsigned long long m_DrawnVersion = ~0ull;
};

}  // namespace engine

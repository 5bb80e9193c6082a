#pragma once
// Canvases: the root of an interface. A root canvas in a screen-space mode places its own
// rect transform: over the whole screen (overlay, or a camera mode without a camera), or
// in front of its camera at planeDistance filling the camera's view; its size is the
// pixel size divided by scaleFactor and its scale makes one unit a pixel times
// scaleFactor. A world-space canvas is placed by its transform like any object. The
// placement is refreshed when the canvas is enabled, when a setting changes, and by
// ForceUpdateCanvases (the event system calls it before every pointer pass). Enabled
// canvases are listed as they are enabled, so that pass does not search the scene.
#include "engine/core/behaviour.h"
#include "engine/math/rect.h"

namespace engine {

template <class C>
class Declaration;
class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
  ENGINE_OBJECT(Canvas, Behaviour)

 public:
  RenderMode renderMode() const { return m_RenderMode; }
  void set_renderMode(RenderMode m);
  // The camera of the camera mode, and the event camera in world space.
  Ref<Camera> worldCamera() const;
  void set_worldCamera(const Ref<Camera>& c);
  float planeDistance() const { return m_PlaneDistance; }
  void set_planeDistance(float v);
  float scaleFactor() const { return m_ScaleFactor; }
  // Values not above 0 are refused (an error is logged), as in the engine.
  void set_scaleFactor(float v);
  int sortingOrder() const { return m_SortingOrder; }
  void set_sortingOrder(int v) { m_SortingOrder = v; }
  // A nested canvas that sorts on its own instead of in its parent's order.
  bool overrideSorting() const { return m_OverrideSorting; }
  void set_overrideSorting(bool v) { m_OverrideSorting = v; }

  // No active and enabled canvas above it.
  bool isRootCanvas() const;
  Ref<Canvas> rootCanvas() const;
  RectTransform* rectTransform() const;
  // The pixels the canvas covers: the screen, or its camera's viewport.
  Rect pixelRect() const;
  // The camera events on this canvas are seen through: null for overlay.
  Ref<Camera> eventCamera() const;
  // Places a root screen-space canvas (see above); nothing for others.
  void UpdatePlacement();

  static void ForceUpdateCanvases();
  // Changes whenever the canvas above an object may have changed: a canvas enabled or
  // disabled, or any object reparented, activated or deactivated.
  static unsigned long long hierarchyVersion();

  static void Declare(Declaration<Canvas>& d);

 protected:
  void LifecycleEnable() override;
  void LifecycleDisable() override;

 private:
  bool UsesCamera() const;
  Canvas* FindRoot() const;

  RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> m_Camera;
  float m_PlaneDistance = 100.0f;
  float m_ScaleFactor = 1.0f;
  int m_SortingOrder = 0;
  bool m_OverrideSorting = false;
  bool m_PixelPerfect = false;
  mutable Canvas* m_Root = nullptr;
  mutable unsigned long long m_RootVersion = ~0ull;
};

}  // namespace engine

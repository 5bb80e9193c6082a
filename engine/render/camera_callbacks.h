#pragma once
// What a behaviour on a camera's object implements to take part in that camera's render.
// The render service finds them on the camera's object, enabled ones only, in component
// order.
namespace engine {

class RenderTexture;

// An image effect: gets the camera's image in `source` and writes it on to `destination`;
// a null destination is the screen. Effects on one camera chain, each one's destination
// the next one's source.
class ImageEffect {
 public:
  virtual ~ImageEffect() = default;
  virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination) = 0;
};

// Messages around a camera's scene pass, in this order: OnPreCull, OnPreRender, the scene,
// OnPostRender; the image effects run after.
class CameraCallbacks {
 public:
  virtual ~CameraCallbacks() = default;
  virtual void OnPreCull() {}
  virtual void OnPreRender() {}
  virtual void OnPostRender() {}
};

// A behaviour on a renderer's object: told before each camera draws that renderer (after
// culling: enabled, on an active object, in the camera's culling mask and view), while
// Camera::current() is that camera. Every callback of a camera runs before its draws.
class WillRenderCallback {
 public:
  virtual ~WillRenderCallback() = default;
  virtual void OnWillRenderObject() = 0;
};

}  // namespace engine

#pragma once
// The high-definition pipeline's custom post-process contract. A profile's component
// derived from CustomPostProcessVolumeComponent gets Setup once, then Render for each
// camera and frame while IsActive holds (after the camera's scene pass, with the pipeline
// asset selected), and Cleanup when its profile or the world goes.
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/rt_handle.h"
#include "engine/render/volume_component.h"

namespace engine {

enum class CustomPostProcessInjectionPoint { AfterOpaqueAndSky = 0, BeforePostProcess = 1, AfterPostProcess = 2,
                                             BeforeTAA = 3 };

// The pipeline's view of a camera for one frame.
class HDCamera {
 public:
  explicit HDCamera(const Ref<Camera>& c)
      : camera(c), actualWidth(c ? c->pixelWidth() : 0), actualHeight(c ? c->pixelHeight() : 0) {}
  Ref<Camera> camera;
  int actualWidth;
  int actualHeight;
};

class IPostProcessComponent {
 public:
  virtual ~IPostProcessComponent() = default;
  virtual bool IsActive() const = 0;
};

class CustomPostProcessVolumeComponent : public VolumeComponent, public IPostProcessComponent {
  ENGINE_OBJECT(CustomPostProcessVolumeComponent, VolumeComponent)

 public:
  // The stand-in runs every injection point after the scene pass.
  virtual CustomPostProcessInjectionPoint injectionPoint() const {
    return CustomPostProcessInjectionPoint::AfterPostProcess;
  }
  virtual void Setup() {}
  virtual void Render(CommandBuffer& cmd, HDCamera& camera, const RTHandle& source, const RTHandle& destination) = 0;
  virtual void Cleanup() {}

 protected:
  CustomPostProcessVolumeComponent() = default;
};

}  // namespace engine

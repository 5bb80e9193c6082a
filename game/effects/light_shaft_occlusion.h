#pragma once
// Dynamic occlusion of light beams: the shared base of the occluders and the depth-map
// occluder, declared with their settings so beams can tell whether one is attached. Their
// processing (ray casts, the depth camera, the update schedule) is not built yet: until
// it is, an occluder on a beam changes nothing.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/render/camera.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LightShaftMaterialModifier;

// Bits of LightShaftOcclusionBase::RefreshWhen.
enum LightShaftOcclusionUpdateFlags : int {
  LightShaftOcclusionSkipOnEnable = 1,
  LightShaftOcclusionOnBeamMove = 4,
  LightShaftOcclusionEveryFrameInterval = 8,
};

enum class LightShaftOcclusionSource { CameraCallback = 0, Enable = 1, Manual = 3 };

class LightShaftOcclusionBase : public engine::MonoBehaviour {
  ENGINE_OBJECT(LightShaftOcclusionBase, engine::MonoBehaviour)

 public:
  static bool RandomFirstFrame;

  int RefreshWhen = LightShaftOcclusionEveryFrameInterval;
  int FrameInterval = 3;

  virtual std::string ShaderKeyword() const = 0;
  virtual int OcclusionKind() const = 0;
  virtual bool OnRunOcclusion(LightShaftOcclusionSource reason) = 0;
  virtual void ModifyMaterial(LightShaftMaterialModifier& modifier) = 0;
  virtual void EnableAfterValidation() = 0;

  static void Declare(engine::Declaration<LightShaftOcclusionBase>& d);
};

class LightShaftDepthOcclusion : public LightShaftOcclusionBase {
  ENGINE_OBJECT(LightShaftDepthOcclusion, LightShaftOcclusionBase)

 public:
  int OccluderLayers = 1;  // layer mask
  bool DepthCameraCulling = true;
  int DepthTextureSize = 32;
  float ClipFadeDistance = 0.25f;
  engine::Ref<engine::Camera> DepthCamera;
  bool RenderPending = false;

  std::string ShaderKeyword() const override;
  int OcclusionKind() const override { return 2; }
  bool OnRunOcclusion(LightShaftOcclusionSource) override { return false; }
  void ModifyMaterial(LightShaftMaterialModifier&) override {}
  void EnableAfterValidation() override {}

  static void Declare(engine::Declaration<LightShaftDepthOcclusion>& d);
};

}  // namespace game

#pragma once
// Dynamic occlusion of light beams. An occluder sits beside a LightShaft and, on a
// schedule driven by the cameras that draw the beam, measures what blocks it: the raycast
// occluder clips the beam with a plane at the nearest blocking surface, the depth
// occluder renders the scene's depth from the cone's apex into a square texture. Both
// hand the beam a shader keyword and a callback that writes their values.
#include <climits>
#include <string>

#include "engine/core/atomic_event.h"
#include "engine/core/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/math/plane.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "game/effects/light_shaft.h"
#include "game/effects/light_shaft_utils.h"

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
  // Spreads the first scheduled processing of each occluder over FrameInterval frames.
  static bool RandomFirstFrame;

  int RefreshWhen = LightShaftOcclusionEveryFrameInterval;
  int FrameInterval = 3;
  engine::AtomicEvent<> OcclusionRefreshed;
  LightShaftTransformSnapshot TransformSnapshot;
  engine::Ref<LightShaft> Owner;
  LightShaftMaterialCallback MaterialCallback;

  int LastUpdateFrame() const { return lastUpdateFrame_; }
  void RefreshOcclusionNow() { RunOcclusion(LightShaftOcclusionSource::Manual); }
  void RunOcclusion(LightShaftOcclusionSource reason);

  virtual std::string ShaderKeyword() const = 0;
  virtual int OcclusionKind() const = 0;
  // Whether occlusion applies after this processing.
  virtual bool OnRunOcclusion(LightShaftOcclusionSource reason) = 0;
  virtual void ModifyMaterial(LightShaftMaterialModifier& modifier) = 0;
  virtual void EnableAfterValidation() = 0;
  virtual void OnValidate();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Declare(engine::Declaration<LightShaftOcclusionBase>& d);

 private:
  void OnBeforeCameraDraw(const engine::Ref<engine::Camera>& camera);
  engine::Delegate<const engine::Ref<engine::Camera>&> CameraHandler();

  int lastUpdateFrame_ = INT_MIN;
};

// What a ray hit: a 3D or a 2D collider, or nothing.
struct LightShaftOccluderRef {
  static constexpr const char* kNoneName = "(no occluder)";

  engine::Vector3 Point;
  engine::Vector3 Normal;
  float Distance = 0.0f;
  engine::Ref<engine::Collider2D> Collider2D;
  engine::Ref<engine::Collider> Collider3D;

  LightShaftOccluderRef() = default;
  explicit LightShaftOccluderRef(const engine::RaycastHit& hit);
  explicit LightShaftOccluderRef(const engine::RaycastHit2D& hit);
  bool IsValid() const { return static_cast<bool>(Collider3D) || static_cast<bool>(Collider2D); }
  std::string Name() const;
  engine::Bounds Bounds() const;
  void SetNull() {
    Collider2D = nullptr;
    Collider3D = nullptr;
  }
};

class LightShaftRaycastOcclusion : public LightShaftOcclusionBase {
  ENGINE_OBJECT(LightShaftRaycastOcclusion, LightShaftOcclusionBase)

 public:
  // 1: 2D physics and two side samples; otherwise 3D and four.
  int SpaceKind = 0;
  int OccluderLayers = LightShaftOcclusionDefaults::kLayerMask;
  bool IncludeTriggers = false;
  float MinHitArea = 0.0f;
  // Above 0.5 the side rays must hit too.
  float SideRayShare = 0.5f;
  float MinFaceRatio = 0.25f;
  // 0: the plane follows the hit surface; 1: it faces the beam.
  int PlaneFit = 0;
  float PlaneShift = 0.1f;
  float ClipFadeDistance = 0.25f;
  LightShaftOccluderRef LatestHit;
  float MaxDistanceFactor = 1.0f;
  engine::Plane WorldPlane;
  int PrevFailingSample = 0;

  // The bounds lie wholly on the clipped side of the current plane.
  bool IsColliderBlocked(const engine::Ref<engine::Collider>& collider) const;
  bool IsBoundsBlocked(const engine::Bounds& bounds) const;
  bool HasPlane() const { return WorldPlane.normal().sqrMagnitude() > 0.5f; }
  // The plane as (normal, distance).
  engine::Vector4 WorldPlaneVector() const;
  // Keyword off, callback cleared and the plane zeroed.
  void Withdraw();

  std::string ShaderKeyword() const override;
  int OcclusionKind() const override { return 1; }
  bool OnRunOcclusion(LightShaftOcclusionSource reason) override;
  void ModifyMaterial(LightShaftMaterialModifier& modifier) override;
  void EnableAfterValidation() override;
  void OnValidate() override;
  void Start() override;
  void OnDisable() override;

  static void Declare(engine::Declaration<LightShaftRaycastOcclusion>& d);

 private:
  LightShaftOccluderRef CastRay(const engine::Vector3& origin, const engine::Vector3& direction) const;
  bool Accepts(const LightShaftOccluderRef& hit, const engine::Vector3& direction) const;
  void ApplyHit(const LightShaftOccluderRef& hit);
};

class LightShaftDepthOcclusion : public LightShaftOcclusionBase {
  ENGINE_OBJECT(LightShaftDepthOcclusion, LightShaftOcclusionBase)

 public:
  static constexpr const char* kCameraObjectName = "LightShaft Depth Camera";
  // An apex farther behind the start than this many beam lengths gets a parallel
  // projection: the perspective one would need a useless clip range.
  static constexpr float kMaxApexLengths = 100.0f;

  int OccluderLayers = LightShaftOcclusionDefaults::kLayerMask;
  bool DepthCameraCulling = true;
  int DepthTextureSize = 32;
  float ClipFadeDistance = 0.25f;
  engine::Ref<engine::Camera> DepthCamera;
  bool RenderPending = false;

  // The beam would occlude itself.
  bool IsBeamLayerInMask() const;
  // Fits the depth camera to the beam and renders it now.
  void FitAndRender();
  void FitCamera();
  void Withdraw();

  std::string ShaderKeyword() const override;
  int OcclusionKind() const override { return 2; }
  bool OnRunOcclusion(LightShaftOcclusionSource reason) override;
  void ModifyMaterial(LightShaftMaterialModifier& modifier) override;
  void EnableAfterValidation() override;
  void OnValidate() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Declare(engine::Declaration<LightShaftDepthOcclusion>& d);

 private:
  void DestroyCamera();
};

}  // namespace game

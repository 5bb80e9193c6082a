#pragma once
// The volumetric light beam a scene author puts on an object, usually a spot light's. It
// holds every beam property, can take colour, intensity, range and angle from the spot
// light, clamps and migrates its values, and owns one hidden child with a
// LightShaftGeometry that draws the beam. Its derived measures (cone, apex, axes, inside
// test, statistics) live in light_shaft_derived_geometry.cpp.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/effects/light_shaft_config.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LightShaftGeometry;
class LightShaftMaterialModifier;
using LightShaftMaterialCallback = std::function<void(LightShaftMaterialModifier&)>;

enum class LightShaftTintMode { Flat = 0, Gradient = 1 };
enum class LightShaftBlendStyle { Additive = 0, SoftAdditive = 1, Transparent = 2 };
enum class LightShaftMeshSource { Shared = 0, Custom = 1 };

class LightShaft : public engine::MonoBehaviour {
  ENGINE_OBJECT(LightShaft, engine::MonoBehaviour)

 public:
  static constexpr int kCurrentDataVersion = LightShaftDefaults::kDataVersion;
  static constexpr const char* kGeometryObjectName = "LightShaft Geometry";

  // ---- settings, in declaration order ----
  bool UseLightColour = true;
  LightShaftTintMode TintMode = LightShaftTintMode::Flat;
  engine::Color SolidTint = LightShaftDefaults::kColour;
  engine::Gradient TintRamp;
  bool UseLightIntensity = true;
  bool SplitIntensity = false;
  float IntensitySecondary = LightShaftDefaults::kIntensity;
  float IntensityPrimary = LightShaftDefaults::kIntensity;
  LightShaftBlendStyle BlendStyle = LightShaftBlendStyle::Additive;
  bool UseLightAngle = true;
  float BeamAngle = LightShaftDefaults::kBeamAngle;
  float StartRadius = LightShaftDefaults::kStartRadius;
  int ShaderVariant = 0;
  LightShaftMeshSource MeshSource = LightShaftMeshSource::Shared;
  int OwnSides = LightShaftDefaults::kOwnSides;
  int OwnSegments = LightShaftDefaults::kOwnSegments;
  engine::Vector3 LocalSkewDirection = LightShaftDefaults::kSkewDirection;
  engine::Ref<engine::Transform> ClipPlaneObject;
  bool DrawStartCap = false;
  bool UseLightRange = true;
  int FadeCurve = LightShaftDefaults::kFadeCurve;
  float FadeCurveBlend = LightShaftDefaults::kFadeCurveBlend;
  float RangeStart = LightShaftDefaults::kRangeStart;
  float RangeEnd = LightShaftDefaults::kRangeEnd;
  float SoftEdgeDistance = LightShaftDefaults::kSoftEdgeDistance;
  float ShaderFactorA = LightShaftDefaults::kShaderFactorA;
  float ShaderFactorB = LightShaftDefaults::kShaderFactorB;
  float ShaderFactorC = LightShaftDefaults::kShaderFactorC;
  float ShaderFactorD = LightShaftDefaults::kShaderFactorD;
  int NoiseStyle = 0;
  float NoiseStrength = LightShaftDefaults::kNoiseStrength;
  bool NoiseScaleShared = true;
  float NoiseScaleOwn = LightShaftDefaults::kNoiseScale;
  bool NoiseDriftShared = true;
  engine::Vector3 NoiseDriftOwn = LightShaftDefaults::kNoiseDrift;
  int SpaceKind = 0;
  engine::Vector2 EndTilt = LightShaftDefaults::kTilt;
  int OcclusionKind = 0;
  bool HasMaterialModifier = false;
  // Raised by the geometry object for each camera about to draw the beam.
  engine::Event<const engine::Ref<engine::Camera>&> BeforeCameraDraw;
  // One-shot callbacks run once the geometry object exists.
  std::vector<std::function<void()>> AfterGeometryBuilt;
  bool ReapplyEveryFrame = false;
  int BeamSortingLayer = 0;
  int BeamSortingOrder = 0;
  float DistanceFadeStart = LightShaftDefaults::kDistanceFadeStart;
  float DistanceFadeEnd = LightShaftDefaults::kDistanceFadeEnd;
  int MaterialGroupId = 0;

  // ---- properties ----
  std::pair<float, float> GetIntensities() const;
  void SetIntensity(float v) { IntensitySecondary = IntensityPrimary = v; }
  LightShaftTintMode EffectiveTintMode() const;
  int EffectiveSides() const;
  int EffectiveSegments() const;
  void SetEffectiveSides(int v);
  void SetEffectiveSegments(int v);
  bool IsCustomGeometry() const { return MeshSource == LightShaftMeshSource::Custom; }
  float FadeCurveMixValue() const;
  bool IsNoiseActive() const { return NoiseStyle != 0; }
  void SetNoiseActive(bool on) { NoiseStyle = on ? 1 : 0; }
  bool IsDistanceFadeEnabled() const { return DistanceFadeStart >= 0.0f && DistanceFadeEnd >= 0.0f; }
  void SetDistanceFadeStart(float v);
  void SetDistanceFadeEnd(float v);
  void RestartDistanceFade();
  void SetBeamSortingLayer(int id);
  void SetBeamSortingOrder(int order);
  std::string BeamSortingLayerName() const;
  void SetBeamSortingLayerName(const std::string& name);
  void SetReapplyEveryFrame(bool v);
  bool HasGeometry() const { return static_cast<bool>(geometry_); }
  bool HasTrackingCoroutine() const { return static_cast<bool>(trackingRoutine_); }
  int EffectiveOcclusionKind() const;
  int OcclusionKindForMaterial() const;
  int BlendStyleIndex() const;
  int DataVersion() const { return dataVersion_; }
  // The version the beam's data was saved with, kept after the stamp: its companions
  // migrate from it whenever they start.
  int LoadedDataVersion() const { return loadedVersionKept_ ? loadedDataVersion_ : dataVersion_; }
  engine::Ref<engine::Light> light() const { return light_; }
  engine::Ref<LightShaftGeometry> geometry() const { return geometry_; }

  // ---- operations ----
  virtual void BuildGeometry();
  virtual void ReapplyProperties();
  void RegenerateNow() { BuildGeometry(); }
  void SetMaterialModifier(const std::string& keyword, const LightShaftMaterialCallback& callback);
  void AddBeforeCameraDraw(const engine::Delegate<const engine::Ref<engine::Camera>&>& handler);
  void RemoveBeforeCameraDraw(const engine::Delegate<const engine::Ref<engine::Camera>&>& handler);
  void RaiseBeforeCameraDraw(const engine::Ref<engine::Camera>& camera);
  void AddAfterGeometryBuilt(std::function<void()> callback);
  void RunAfterGeometryBuilt();
  // Status: 0 no light, 1 not a spot light, 2 a spot light (returned).
  static engine::Ref<engine::Light> FindSpotLight(const engine::Component& component, int& status);
  void CacheSpotLight();
  void CopyFromLight(const engine::Ref<engine::Light>& l);
  void SyncFromLight();
  void Validate();
  void MigrateData(int savedVersion, int currentVersion);
  void DestroyGeometry();
  void StartTrackingIfNeeded();

  // ---- derived geometry ----
  float GeometryLength() const;
  float EndRadius() const;
  void SetEndRadius(float r);
  float OpeningAngle() const;
  float BeamVolume() const;
  float ApexShift() const;
  engine::Vector3 ApexLocalOffset() const;
  engine::Vector3 ApexWorldPosition() const;
  engine::Vector4 ExtraClipPlane() const;
  bool IsTilted() const;
  engine::Vector3 SkewDirectionNormalized() const;
  bool IsSkewed() const;
  float FarDistance() const;
  engine::Quaternion GeometryLocalRotation() const;
  engine::Vector3 BeamLocalAxis() const;
  engine::Vector3 BeamWorldAxis() const;
  engine::Vector3 LossyScale() const;
  engine::Vector3 BeamDirection() const;
  engine::Vector3 BeamRight() const;
  engine::Vector3 BeamUp() const;
  engine::Bounds Bounds() const;
  // -1..1: positive inside the cone, 1 well inside; the far end is not tested.
  float InsideAmount(const engine::Vector3& localPoint) const;
  float InsideAmountWorld(const engine::Vector3& worldPoint) const;
  int VertexCount() const;
  int TriangleCount() const;
  std::string DescribeGeometry() const;

  // ---- engine messages ----
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Declare(engine::Declaration<LightShaft>& d);

 private:
  engine::IEnumerator TrackingRoutine();
  void StopTracking();

  int dataVersion_ = -1;
  int loadedDataVersion_ = -1;
  bool loadedVersionKept_ = false;
  // The skew direction last reported as unusable: every query reads it, so it is
  // reported once until it changes.
  mutable std::optional<engine::Vector3> reportedSkew_;
  engine::Ref<LightShaftGeometry> geometry_;
  engine::Coroutine trackingRoutine_;
  bool trackingEnded_ = false;
  engine::Ref<engine::Light> light_;
};

}  // namespace game

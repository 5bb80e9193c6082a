#pragma once
// The light-beam package's project-wide settings asset, reached through a lazily loaded
// static instance, with the default values of the beam family and the hide flags of
// every object the package makes.
#include <string>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/data/scriptable_object.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/particle_system.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// Only zero or not matters: both others mean a scriptable pipeline.
enum class LightShaftPipelineTarget { BuiltIn = 0, ScriptableA = 1, ScriptableB = 2 };
enum class LightShaftDrawPath { MultiPass = 0, SinglePass = 1, GpuInstancing = 2, SrpBatcher = 3 };

struct LightShaftDefaults {
  static constexpr engine::Color kColour{1, 1, 1, 1};
  static constexpr engine::Vector3 kNoiseDrift{0.07f, 0.18f, 0.05f};
  static constexpr engine::Vector2 kTilt{0, 0};
  static constexpr engine::Vector3 kSkewDirection{0, 0, 1};

  static constexpr float kIntensity = 1.0f;
  static constexpr float kBeamAngle = 35.0f;
  static constexpr float kStartRadius = 0.1f;
  static constexpr int kOwnSides = 18;
  static constexpr int kOwnSegments = 5;
  static constexpr int kFadeCurve = 1;
  static constexpr float kFadeCurveBlend = 0.5f;
  static constexpr float kRangeStart = 0.0f;
  static constexpr float kRangeEnd = 3.0f;
  static constexpr float kSoftEdgeDistance = 2.0f;
  static constexpr float kShaderFactorA = 0.5f;
  static constexpr float kShaderFactorB = 0.5f;
  static constexpr float kShaderFactorC = 0.5f;
  static constexpr float kShaderFactorD = 8.0f;
  static constexpr float kNoiseStrength = 0.5f;
  static constexpr float kNoiseScale = 0.5f;
  static constexpr float kDistanceFadeStart = -150.0f;
  static constexpr float kDistanceFadeEnd = -200.0f;
  static constexpr int kDataVersion = 1960;

  static constexpr int kSharedConeSides = 24;
  static constexpr int kSharedConeSegments = 5;
  static constexpr int kBeamRenderQueue = 3000;
  static constexpr int kBeamLayer = 1;
};

struct LightShaftDustDefaults {
  static constexpr engine::Vector3 kVelocity{0, 0, 0.03f};
  static constexpr engine::Vector2 kAlpha{0, 0.7f};
};

struct LightShaftOcclusionDefaults {
  static constexpr int kLayerMask = 1;  // layer 0 only
};

struct LightShaftEffectDefaults {
  static constexpr engine::Vector2 kRangeA{1, 4};
  static constexpr engine::Vector2 kRangeB{0, 1};
  static constexpr engine::Vector2 kRangeC{-1, 1};
};

class LightShaftObjectFlags {
 public:
  static bool ShowInHierarchy;
  // DontSave | NotEditable (60) while shown, else HideAndDontSave (61).
  static engine::HideFlags GetHideFlags();
};

class LightShaftConfig : public engine::ScriptableObject {
  ENGINE_OBJECT(LightShaftConfig, engine::ScriptableObject)

 public:
  static constexpr const char* kResourceName = "LightShaftConfig";
  // The beam shader every beam material is made from; registered with the shader table.
  static constexpr const char* kBeamShaderName = "Hidden/LightShaft/Beam";
  static constexpr const char* kNoiseTextureResource = "LightShaftNoise3D";
  static constexpr const char* kDustPrefabResource = "LightShaftDust";
  static constexpr const char* kGlobalTextureResource = "LightShaftGlobal2D";
  static constexpr const char* kDefaultBeamTag = "Untagged";
  static constexpr const char* kDefaultFadeCameraTag = "MainCamera";
  static constexpr const char* kDustObjectName = "LightShaft Dust";

  bool UseBeamLayer = true;
  int BeamLayer = LightShaftDefaults::kBeamLayer;
  std::string BeamTag = kDefaultBeamTag;
  int BeamRenderQueue = LightShaftDefaults::kBeamRenderQueue;
  // PipelineTarget and DrawPath come from data only (see their setters).
  float GlobalTexture2DFactor = 0.0f;
  int SharedConeSides = LightShaftDefaults::kSharedConeSides;
  int SharedConeSegments = LightShaftDefaults::kSharedConeSegments;
  float DefaultNoiseScale = LightShaftDefaults::kNoiseScale;
  engine::Vector3 DefaultNoiseDrift = LightShaftDefaults::kNoiseDrift;
  std::string FadeCameraTag = kDefaultFadeCameraTag;
  engine::Ref<engine::Texture3D> NoiseTexture3D;
  engine::Ref<engine::ParticleSystem> DustPrefab;
  engine::Ref<engine::Texture2D> GlobalTexture2D;
  int AllowTintRamp = 1;
  bool AllowSoftEdge = true;
  bool AllowNoise = true;
  bool AllowOcclusion = true;
  bool AllowSkew = true;
  bool AllowShaderVariant = true;
  int DataVersion = -1;
  engine::Ref<engine::Shader> BeamShader;

  // The loaded asset: "<base><platform>" first, then "<base>", asking for the override
  // type. Null when neither exists; a null result is looked up again next time.
  static engine::Ref<LightShaftConfig> Instance();
  static engine::Ref<LightShaftConfig> Get() { return Instance(); }
  static void Reset();

  LightShaftPipelineTarget PipelineTarget() const { return pipelineTarget_; }
  LightShaftDrawPath DrawPath() const { return drawPath_; }
  // Refused: logged, the value stays.
  void SetPipelineTarget(LightShaftPipelineTarget v);
  void SetDrawPath(LightShaftDrawPath v);

  bool CanUseSrpBatcher() const;
  LightShaftDrawPath EffectiveDrawPath() const;
  bool UsesSinglePassShader() const { return EffectiveDrawPath() != LightShaftDrawPath::MultiPass; }
  bool RequiresDoubleSidedMesh() const { return EffectiveDrawPath() != LightShaftDrawPath::MultiPass; }
  bool IsPipelineMismatched() const;

  // The object tagged FadeCameraTag, found on demand and cached.
  engine::Ref<engine::Transform> FadeCamera();
  void FindFadeCamera();
  void ClearFadeCamera() { fadeCamera_ = nullptr; }

  void OnEnable() override { ApplyGlobals(); }
  void ApplyGlobals();
  static void PushGlobals();
  engine::Ref<engine::ParticleSystem> SpawnDustSystem();
  // The engine's asset reset: defaults, then the default resources.
  void ResetToDefaults();
  void LoadDefaultResources();
  // Before the asset is written.
  void OnBeforeSerialize() { DataVersion = LightShaftDefaults::kDataVersion; }
  void OnAfterDeserialize() {}

  static void Declare(engine::Declaration<LightShaftConfig>& d);

 private:
  LightShaftPipelineTarget pipelineTarget_ = LightShaftPipelineTarget::BuiltIn;
  LightShaftDrawPath drawPath_ = LightShaftDrawPath::SinglePass;
  engine::Ref<engine::Transform> fadeCamera_;
};

// The type the resources are asked for; it adds nothing.
class LightShaftConfigOverride : public LightShaftConfig {
  ENGINE_OBJECT(LightShaftConfigOverride, LightShaftConfig)
};

}  // namespace game

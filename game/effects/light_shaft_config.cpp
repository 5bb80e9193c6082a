/*
 * Holds the project-wide beam settings and hands them to the beams and the shader. Instance()
 * loads the settings on first use, preferring a platform's own resource, and keeps them until
 * Reset(). PushGlobals() then sends the shared values to the shader, forgets the cached fade
 * camera and reports a render pipeline that does not fit the settings. Static initialisers
 * register the beam shader and a reset hook that returns the cached state to its starting point.
 */
#include "game/effects/light_shaft_config.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"
#include "engine/data/resources.h"
#include "engine/io/application.h"
#include "engine/render/system_info.h"
#include "game/effects/light_shaft_pipeline_detect.h"
#include "game/effects/light_shaft_platform_support.h"
#include "game/effects/light_shaft_shader_ids.h"

namespace game {

using engine::Ref;

bool LightShaftObjectFlags::ShowInHierarchy = true;

// Either way the object stays out of saved scenes; ShowInHierarchy decides only whether it can be
// seen in the hierarchy. The flags are read when an object is made, so a later change does not
// reach existing ones by itself.
engine::HideFlags LightShaftObjectFlags::GetHideFlags() {
  constexpr int kDontSaveNotEditable =
      static_cast<int>(engine::HideFlags::DontSave) | static_cast<int>(engine::HideFlags::NotEditable);
  return ShowInHierarchy ? static_cast<engine::HideFlags>(kDontSaveNotEditable) : engine::HideFlags::HideAndDontSave;
}

namespace {

// A static inside a function is built on first use, so the cache is ready even if another static
// initialiser asks for it early.
Ref<LightShaftConfig>& Cached() {
  static Ref<LightShaftConfig> instance;
  return instance;
}

// The beam shader takes every per-beam value; globals are the shader's too.
[[maybe_unused]] const bool kShader = [] {
  // Runs during static initialisation. The properties come from the kNames list, so a new shader
  // property must be added there to be part of this description.
  engine::ShaderDesc desc;
  desc.name = LightShaftConfig::kBeamShaderName;
  desc.passCount = 1;
  for (const char* n : LightShaftShaderIds::kNames) desc.properties.emplace_back(n);
  engine::Shader::Register(desc);
  return true;
}();

// The comma expression exists only to run the registration while a constant is initialised; its
// value is always true. The hook must cover each piece of static state here that can change, or
// values from one run would carry into the next.
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] {
                                        LightShaftConfig::Reset();
                                        LightShaftObjectFlags::ShowInHierarchy = true;
                                      }),
                                      true);

}  // namespace

// pipelineTarget_ and drawPath_ are declared here although their setters refuse changes, so stored
// data can still supply them. The cached fade camera is not declared.
void LightShaftConfig::Declare(engine::Declaration<LightShaftConfig>& d) {
  d.Field("UseBeamLayer", &LightShaftConfig::UseBeamLayer)
      .Field("BeamLayer", &LightShaftConfig::BeamLayer)
      .Field("BeamTag", &LightShaftConfig::BeamTag)
      .Field("BeamRenderQueue", &LightShaftConfig::BeamRenderQueue)
      .Field("PipelineTarget", &LightShaftConfig::pipelineTarget_)
      .Field("DrawPath", &LightShaftConfig::drawPath_)
      .Field("GlobalTexture2DFactor", &LightShaftConfig::GlobalTexture2DFactor)
      .Field("SharedConeSides", &LightShaftConfig::SharedConeSides)
      .Field("SharedConeSegments", &LightShaftConfig::SharedConeSegments)
      .Field("DefaultNoiseScale", &LightShaftConfig::DefaultNoiseScale)
      .Field("DefaultNoiseDrift", &LightShaftConfig::DefaultNoiseDrift)
      .Field("FadeCameraTag", &LightShaftConfig::FadeCameraTag)
      .Field("NoiseTexture3D", &LightShaftConfig::NoiseTexture3D)
      .Field("DustPrefab", &LightShaftConfig::DustPrefab)
      .Field("GlobalTexture2D", &LightShaftConfig::GlobalTexture2D)
      .Field("AllowTintRamp", &LightShaftConfig::AllowTintRamp)
      .Field("AllowSoftEdge", &LightShaftConfig::AllowSoftEdge)
      .Field("AllowNoise", &LightShaftConfig::AllowNoise)
      .Field("AllowOcclusion", &LightShaftConfig::AllowOcclusion)
      .Field("AllowSkew", &LightShaftConfig::AllowSkew)
      .Field("AllowShaderVariant", &LightShaftConfig::AllowShaderVariant)
      .Field("DataVersion", &LightShaftConfig::DataVersion)
      .Field("BeamShader", &LightShaftConfig::BeamShader);
}
ENGINE_REGISTER(LightShaftConfig)
ENGINE_REGISTER(LightShaftConfigOverride)

Ref<LightShaftConfig> LightShaftConfig::Instance() {
  // Tries the resource named kResourceName plus the platform name, then plain kResourceName. If
  // neither loads, the result is null and the cache stays empty, so the next call searches again.
  Ref<LightShaftConfig>& cached = Cached();
  if (cached) return cached;
  const std::string platformName = std::string(kResourceName) + LightShaftPlatformSupport::CurrentPlatformName();
  Ref<LightShaftConfig> loaded = engine::Resources::Load<LightShaftConfigOverride>(platformName);
  if (!loaded) loaded = engine::Resources::Load<LightShaftConfigOverride>(kResourceName);
  cached = loaded;
  return cached;
}

// Only drops the cached reference; the next Instance() call loads the settings again.
void LightShaftConfig::Reset() { Cached() = nullptr; }

// Changes nothing: the argument is unnamed and unused, and the call only logs an error.
// SetDrawPath() works the same way.
void LightShaftConfig::SetPipelineTarget(LightShaftPipelineTarget) {
  engine::Debug::LogError("LightShaftConfig: the pipeline target is a project setting and cannot change at run time.",
                          this);
}

void LightShaftConfig::SetDrawPath(LightShaftDrawPath) {
  engine::Debug::LogError("LightShaftConfig: the rendering mode is a project setting and cannot change at run time.",
                          this);
}

// Needs both sides to agree: the configured target must not be built-in, and the pipeline detected
// now must be one of the two accepted kinds.
bool LightShaftConfig::CanUseSrpBatcher() const {
  if (pipelineTarget_ == LightShaftPipelineTarget::BuiltIn) return false;
  const LightShaftPipelineKind kind = LightShaftPipelineDetect::Current();
  return kind == LightShaftPipelineKind::ScriptableKindA || kind == LightShaftPipelineKind::ScriptableKindC;
}

// Falls back to SinglePass where the chosen path cannot work. SrpBatcher with a built-in target
// becomes SinglePass, as does MultiPass with any other target; MultiPass with a built-in target is
// kept. drawPath_ itself is not altered.
LightShaftDrawPath LightShaftConfig::EffectiveDrawPath() const {
  if (drawPath_ == LightShaftDrawPath::SrpBatcher && !CanUseSrpBatcher()) return LightShaftDrawPath::SinglePass;
  if (pipelineTarget_ != LightShaftPipelineTarget::BuiltIn && drawPath_ == LightShaftDrawPath::MultiPass)
    return LightShaftDrawPath::SinglePass;
  return drawPath_;
}

// Compares only built-in against not built-in, so a target for one scriptable pipeline while
// another is running does not count as a mismatch.
bool LightShaftConfig::IsPipelineMismatched() const {
  const bool detectedBuiltIn = LightShaftPipelineDetect::Current() == LightShaftPipelineKind::BuiltIn;
  const bool targetBuiltIn = pipelineTarget_ == LightShaftPipelineTarget::BuiltIn;
  return detectedBuiltIn != targetBuiltIn;
}

// Searches by tag only while no camera is cached. When none is found the result is null and the
// next call searches again, so frequent callers pay for a search each time.
Ref<engine::Transform> LightShaftConfig::FadeCamera() {
  if (!fadeCamera_) FindFadeCamera();
  return fadeCamera_;
}

void LightShaftConfig::FindFadeCamera() {
  // A failed search leaves fadeCamera_ as it was instead of clearing it.
  if (Ref<engine::GameObject> go = engine::GameObject::FindGameObjectWithTag(FadeCameraTag)) fadeCamera_ = go->transform();
}

void LightShaftConfig::ApplyGlobals() {
  const auto& ids = LightShaftShaderIds::Get();
  // Sent as 1 or 0 because the value goes out as a shader float. These globals are copies: after
  // changing GlobalTexture2DFactor or GlobalTexture2D, this must run again for the shader to see
  // it.
  engine::Shader::SetGlobalFloat(ids.UsesReversedZ, engine::SystemInfo::usesReversedZBuffer() ? 1.0f : 0.0f);
  engine::Shader::SetGlobalFloat(ids.GlobalTexture2DFactor, GlobalTexture2DFactor);
  engine::Shader::SetGlobalTexture(ids.GlobalTexture2D, GlobalTexture2D);
}

void LightShaftConfig::PushGlobals() {
  LightShaftConfig& config = *Instance();
  // Forgetting the camera makes the next FadeCamera() call search again, so a new camera or a
  // changed tag is picked up. A mismatch is only logged, after the globals have been sent.
  config.ClearFadeCamera();
  config.ApplyGlobals();
  if (config.IsPipelineMismatched())
    engine::Debug::LogError(
        "LightShaftConfig: the pipeline target does not match the render pipeline in use; beams may not render.",
        &config);
}

Ref<engine::ParticleSystem> LightShaftConfig::SpawnDustSystem() {
  // A missing prefab is reported only in play mode, but null is returned in either case, so
  // callers must handle getting no dust.
  if (!DustPrefab) {
    if (engine::Application::isPlaying())
      engine::Debug::LogError("LightShaftConfig: no dust prefab is set, so beams get no dust.", this);
    return nullptr;
  }
  Ref<engine::ParticleSystem> dust = engine::Instantiate(DustPrefab);
  if (!dust) return nullptr;
  // The seed mode, name and flags are set before SetActive(true), so a prefab stored inactive
  // wakes with them already in place.
  dust->set_useAutoRandomSeed(false);
  Ref<engine::GameObject> go = dust->gameObject();
  go->set_name(kDustObjectName);
  go->set_hideFlags(LightShaftObjectFlags::GetHideFlags());
  go->SetActive(true);
  return dust;
}

void LightShaftConfig::ResetToDefaults() {
  UseBeamLayer = true;
  BeamLayer = LightShaftDefaults::kBeamLayer;
  BeamTag = kDefaultBeamTag;
  BeamRenderQueue = LightShaftDefaults::kBeamRenderQueue;
  SetPipelineTarget(LightShaftPipelineTarget::BuiltIn);
  SetDrawPath(LightShaftDrawPath::SinglePass);
  GlobalTexture2DFactor = 0.0f;
  SharedConeSides = LightShaftDefaults::kSharedConeSides;
  SharedConeSegments = LightShaftDefaults::kSharedConeSegments;
  DefaultNoiseScale = LightShaftDefaults::kNoiseScale;
  DefaultNoiseDrift = LightShaftDefaults::kNoiseDrift;
  FadeCameraTag = kDefaultFadeCameraTag;
  NoiseTexture3D = nullptr;
  DustPrefab = nullptr;
  GlobalTexture2D = nullptr;
  AllowTintRamp = 1;
  AllowSoftEdge = true;
  AllowNoise = true;
  AllowOcclusion = true;
  AllowSkew = true;
  AllowShaderVariant = true;
  // Runs last because it fills the three asset fields cleared above; a resource that cannot be
  // loaded leaves its field null.
  LoadDefaultResources();
}

void LightShaftConfig::LoadDefaultResources() {
  // The noise must be exactly a volume texture: a subclass could not be bound as one.
  Ref<engine::Object> noise = engine::Resources::Load(kNoiseTextureResource, engine::Texture3D::StaticType());
  // The type objects are compared by address, which accepts the exact class only. The cast is
  // reached after both the null test and this comparison, so it never sees another type.
  NoiseTexture3D = noise && &noise->GetType() == &engine::Texture3D::StaticType()
                       ? Ref<engine::Texture3D>(static_cast<engine::Texture3D*>(noise.get()))
                       : nullptr;
  DustPrefab = engine::Resources::Load<engine::ParticleSystem>(kDustPrefabResource);
  GlobalTexture2D = engine::Resources::Load<engine::Texture2D>(kGlobalTextureResource);
}

}  // namespace game

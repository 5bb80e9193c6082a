/*
 * Builds and feeds the renderer that draws one beam. Initialize attaches the object to its owner
 * and sets up the components, RebuildMesh picks the cone, and RefreshMaterialAndBounds uploads the
 * beam's settings. For each camera about to draw it, the object then pushes the values that depend
 * on the view, while a coroutine fades the beam with distance. Values go either to a material of
 * the beam's own or, when the material is shared, to one property block used by all beams; the
 * setters choose between them by whether OwnMaterial exists. Block writes therefore belong between
 * BeginPropertyBlock and EndPropertyBlock.
 */
#include "game/effects/light_shaft_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/render/sorting_layer.h"
#include "game/effects/light_shaft_config.h"
#include "game/effects/light_shaft_mesh_generator.h"
#include "game/effects/light_shaft_occlusion.h"
#include "game/effects/light_shaft_pipeline_detect.h"
#include "game/effects/light_shaft_platform_support.h"
#include "game/effects/light_shaft_shader_ids.h"
#include "game/effects/light_shaft_utils.h"

namespace game {

using engine::Ref;
using engine::Vector3;
using engine::Vector4;

ENGINE_REGISTER(LightShaftGeometry)

namespace {

// Needs the settings asset to be loadable, since the result is dereferenced directly.
LightShaftConfig& Config() { return *LightShaftConfig::Instance(); }
const LightShaftShaderIds& Ids() { return LightShaftShaderIds::Get(); }

void AppendReason(std::string& reasons, const std::string& text) {
  if (!reasons.empty()) reasons += "\n";
  reasons += "- " + text;
}

const char* PipelineTargetName(LightShaftPipelineTarget t) {
  switch (t) {
    case LightShaftPipelineTarget::BuiltIn: return "BuiltIn";
    case LightShaftPipelineTarget::ScriptableA: return "ScriptableA";
    case LightShaftPipelineTarget::ScriptableB: return "ScriptableB";
  }
  // Reached when the stored number matches none of the named values.
  return "?";
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------

void LightShaftGeometry::Initialize(const Ref<LightShaft>& owner) {
  // Set before anything else, because the choice of material and the fade below read the owner.
  Owner = owner;
  LightShaft& beam = *Owner;
  transform()->SetParent(beam.transform(), false);

  const engine::HideFlags flags = LightShaftObjectFlags::GetHideFlags();
  meshRenderer_ = LightShaftUtils::GetOrAddComponent<engine::MeshRenderer>(gameObject());
  meshRenderer_->set_hideFlags(flags);
  meshRenderer_->set_shadowCastingMode(engine::ShadowCastingMode::Off);
  meshRenderer_->set_receiveShadows(false);
  meshRenderer_->set_reflectionProbeUsage(engine::ReflectionProbeUsage::Off);
  meshRenderer_->set_lightProbeUsage(engine::LightProbeUsage::Off);

  if (!UsesSharedMaterial()) {
    // Created before any value is uploaded; from here on the setters write to this material and
    // the property block is left alone.
    OwnMaterial = LightShaftMeshes::NewBeamMaterial(false);
    ApplyMaterial();
  }

  // An unknown id is logged with the beam's path, and the renderer keeps the layer it has.
  if (engine::SortingLayer::IsValid(beam.BeamSortingLayer)) {
    meshRenderer_->set_sortingLayerID(beam.BeamSortingLayer);
  } else {
    engine::Debug::LogError("LightShaft '" + LightShaftUtils::HierarchyPath(beam.transform()) +
                                "': sorting layer id " + std::to_string(beam.BeamSortingLayer) + " does not exist.",
                            &beam);
  }
  meshRenderer_->set_sortingOrder(beam.BeamSortingOrder);

  meshFilter_ = LightShaftUtils::GetOrAddComponent<engine::MeshFilter>(gameObject());
  meshFilter_->set_hideFlags(flags);
  gameObject()->set_hideFlags(flags);

  // The call made by OnEnable does nothing while Owner is unset, so the fade has to be started
  // again here.
  RestartDistanceFadeRoutine();
}

void LightShaftGeometry::RebuildMesh() {
  LightShaft& beam = *Owner;
  const LightShaftConfig& config = Config();
  gameObject()->set_layer(config.UseBeamLayer ? config.BeamLayer : beam.gameObject()->layer());
  gameObject()->set_tag(config.BeamTag);

  // Tests the old source before the next statement overwrites it. A custom cone is destroyed
  // before being replaced; the shared one is still in use by other beams.
  if (beamMesh_ && CurrentMeshSource == static_cast<int>(LightShaftMeshSource::Custom))
    engine::Object::DestroyImmediate(beamMesh_);
  CurrentMeshSource = static_cast<int>(beam.MeshSource);
  switch (beam.MeshSource) {
    case LightShaftMeshSource::Shared:
      beamMesh_ = LightShaftMeshes::GetSharedConeMesh();
      meshFilter_->set_sharedMesh(beamMesh_);
      break;
    case LightShaftMeshSource::Custom:
      // A cone of unit size: the real length and radii come from the local scale and the uploaded
      // values, so changing them needs no new mesh. Sides, segments and the cap are built in and
      // do need one.
      beamMesh_ = LightShaftMeshGenerator::GenerateCone(1.0f, 1.0f, 1.0f, beam.OwnSides, beam.OwnSegments,
                                                        beam.DrawStartCap, config.RequiresDoubleSidedMesh());
      beamMesh_->set_name("LightShaft Custom Cone");
      beamMesh_->set_hideFlags(LightShaftObjectFlags::GetHideFlags());
      meshFilter_->set_mesh(beamMesh_);
      break;
    default:
      engine::Debug::LogError("LightShaft '" + beam.name() + "': unknown mesh source " +
                                  std::to_string(static_cast<int>(beam.MeshSource)) + ".",
                              &beam);
      break;
  }
  // Runs after the mesh is chosen, because a skewed beam writes its bounds into it.
  RefreshMaterialAndBounds();
}

// Turns the settings that select a shader variant into a key. A shared material is looked up by
// group and key, so beams with equal settings get the same one; an own material has the key
// applied to it. False means there was no material to assign.
bool LightShaftGeometry::ApplyMaterial() {
  const LightShaft& beam = *Owner;
  LightShaftMaterialKey key;
  key.BlendStyle = static_cast<int>(beam.BlendStyle);
  key.Noise = IsNoiseActive() ? 1 : 0;
  key.SoftEdge = IsSoftEdgeEnabled() ? 1 : 0;
  // 0 is a flat tint, 2 a ramp with 64 levels and 1 a ramp with another number of levels.
  key.TintRamp = beam.TintMode == LightShaftTintMode::Flat ? 0 : (LightShaftUtils::GradientLevels() == 64 ? 2 : 1);
  key.Occlusion = beam.HasMaterialModifier && Config().AllowOcclusion ? beam.OcclusionKind : 0;
  key.Skew = beam.IsSkewed() ? 1 : 0;
  key.ShaderVariant = beam.ShaderVariant != 0 ? 1 : 0;

  Ref<engine::Material> material;
  if (UsesSharedMaterial()) {
    material = LightShaftMeshes::GetPooledMaterial(static_cast<uint32_t>(beam.MaterialGroupId), key);
  } else {
    material = OwnMaterial;
    if (material) key.ApplyTo(material);
  }
  meshRenderer_->set_sharedMaterial(material);
  return static_cast<bool>(material);
}

// ---- uploads ------------------------------------------------------------------------------

void LightShaftGeometry::RefreshMaterialAndBounds() {
  // Without a material there is nothing to upload to, and the transform and bounds stay as they
  // were.
  if (!ApplyMaterial()) return;
  const LightShaft& beam = *Owner;
  const LightShaftConfig& config = Config();
  const auto& ids = Ids();
  const float rStart = beam.StartRadius;
  const float length = beam.GeometryLength();
  const float rEnd = std::tan(beam.BeamAngle * 0.5f * engine::Mathf::Deg2Rad) * length;

  BeginPropertyBlock();
  // The callback writes through the setters, so on the shared path it must run while the block is
  // open. An own material got its values in SetMaterialModifier.
  if (!OwnMaterial && MaterialModifierCallback) MaterialModifierCallback(*this);

  // Signed slope of the side: radii 0.1 and 0.946 over length 3 give about 0.275 radians, sent as
  // cosine 0.962 and sine 0.271.
  const float h = std::atan2(rEnd - rStart, length);
  SetVector(ids.SlopeCosSin, Vector4(std::cos(h), std::sin(h), 0, 0));
  // The floor keeps a pointed end from sending a radius of 0.
  SetVector(ids.RadiusPair, Vector4(std::max(rStart, 0.0001f), std::max(rEnd, 0.0001f), 0, 0));
  const float apex = beam.ApexShift();
  // Keeps the sign but holds the size at 0.0001 or more. A start radius of 0, whose shift is 0, is
  // sent as 0.0001.
  SetFloat(ids.ApexShift, (apex >= 0.0f ? 1.0f : -1.0f) * std::max(std::fabs(apex), 0.0001f));
  // The ramp is only stored here; PushCameraValues uploads it. With ramps disallowed, the beam
  // falls back to its solid tint.
  if (config.AllowTintRamp != 0 && beam.TintMode != LightShaftTintMode::Flat)
    TintRampMatrix = rampMemo_.Get(beam.TintRamp, LightShaftUtils::GradientLevels());
  else
    SetColor(ids.SolidTint, beam.SolidTint);
  // Without split intensities both ends get the primary one.
  SetFloat(ids.IntensitySecondary, beam.SplitIntensity ? beam.IntensitySecondary : beam.IntensityPrimary);
  SetFloat(ids.IntensityPrimary, beam.IntensityPrimary);
  // Curves 0 and 1 are the two pure forms; other values mix them by FadeCurveBlend.
  SetFloat(ids.FadeCurveMix, beam.FadeCurve == 0 ? 0.0f : beam.FadeCurve == 1 ? 1.0f : beam.FadeCurveBlend);
  SetVector(ids.RangeVector, Vector4(beam.RangeStart, beam.RangeEnd, length, 0));
  SetFloat(ids.ShaderFactorA, beam.ShaderFactorA);
  SetFloat(ids.ShaderFactorD, std::max(beam.ShaderFactorD, 0.001f));
  SetFloat(ids.ShaderFactorC, beam.ShaderFactorC);
  SetFloat(ids.ShaderFactorB, beam.ShaderFactorB);
  SetFloat(ids.CapFlag, beam.DrawStartCap ? 1.0f : 0.0f);
  SetVector(ids.EndTilt, Vector4(beam.EndTilt.x, beam.EndTilt.y, 0, 0));
  SetVector(ids.ExtraClipPlane, beam.ExtraClipPlane());
  // On a batched path the soft edge is on in the material key for every beam, so a distance of 0
  // has to be sent too.
  if (UsesBatchedPath() || beam.SoftEdgeDistance > 0.0f) SetFloat(ids.SoftEdgeDistance, beam.SoftEdgeDistance);
  if (IsNoiseActive()) {
    LightShaftPlatformSupport::EnsureNoiseTexture();
    const Vector3 v = beam.NoiseDriftShared ? config.DefaultNoiseDrift : beam.NoiseDriftOwn;
    const float k = beam.NoiseScaleShared ? config.DefaultNoiseScale : beam.NoiseScaleOwn;
    SetVector(ids.NoiseDriftAndScale, Vector4(v.x, v.y, v.z, k));
    SetVector(ids.NoiseSettings, Vector4(beam.NoiseStrength, beam.NoiseStyle == 1 ? 0.0f : 1.0f, 0, 0));
  }

  engine::Transform& t = *transform();
  // Both cross axes use the larger radius, so the scaled unit cone encloses either end. Radii 0.1
  // and 0.946 with length 3 give the scale (0.946, 0.946, 3).
  const float m = std::max(rStart, rEnd);
  t.set_localScale(Vector3(m, m, length));
  t.set_localRotation(beam.GeometryLocalRotation());
  const Vector3 scale = t.localScale();

  if (beam.IsSkewed()) {
    const Vector3 d = beam.SkewDirectionNormalized();
    SetVector(ids.SkewDirection, Vector4(d.x, d.y, d.z, 0));
    if (beamMesh_) {
      // Sideways shift at the range end, divided by the scale because mesh bounds are in unscaled
      // units. A slope of 0.5, RangeEnd 3 and scale 0.946 give 1.59, so the box runs from -1 to
      // 2.59 in x. Without this the beam could be culled while its skewed end is in view.
      const float sx = d.x / d.z * beam.RangeEnd / scale.x;
      const float sy = d.y / d.z * beam.RangeEnd / scale.y;
      engine::Bounds b;
      b.SetMinMax(Vector3(-1.0f + std::min(sx, 0.0f), -1.0f + std::min(sy, 0.0f), 0.0f),
                  Vector3(1.0f + std::max(sx, 0.0f), 1.0f + std::max(sy, 0.0f), 1.0f));
      beamMesh_->set_bounds(b);
    }
  }
  // Comes after the scale and rotation are set, so the matrices include them.
  UploadInstancingMatrices();
  EndPropertyBlock();
}

void LightShaftGeometry::BeginPropertyBlock() {
  if (OwnMaterial || !meshRenderer_) return;
  // Starts from the renderer's present values. The block is shared by all beams, so this both
  // drops what another beam left in it and keeps the values that the caller does not set.
  meshRenderer_->GetPropertyBlock(LightShaftMeshes::PropertyBlock());
}

void LightShaftGeometry::EndPropertyBlock() {
  if (OwnMaterial || !meshRenderer_) return;
  meshRenderer_->SetPropertyBlock(LightShaftMeshes::PropertyBlock());
}

void LightShaftGeometry::PushCameraValues(const Ref<engine::Camera>& camera) {
  if (!camera || !Owner) return;
  const LightShaft& beam = *Owner;
  BeginPropertyBlock();
  const engine::Transform& cam = *camera->transform();
  // The position is taken in the beam's space, which InsideAmount expects, and the direction in
  // the space of the scaled geometry.
  const Vector3 p = beam.transform()->InverseTransformPoint(cam.position());
  const Vector3 f = transform()->InverseTransformDirection(cam.forward()).normalized();
  // An orthographic camera has no single viewpoint to test, so it counts as fully outside.
  const float inside = camera->orthographic() ? -1.0f : beam.InsideAmount(p);
  SetVector(Ids().CameraVector, Vector4(f.x, f.y, f.z, inside));
  // Sent again for each camera, since the beam may have moved after the last refresh.
  UploadInstancingMatrices();
  if (Config().AllowTintRamp != 0 && beam.TintMode == LightShaftTintMode::Gradient)
    SetMatrix(Ids().TintRampMatrix, TintRampMatrix);
  EndPropertyBlock();
  // Soft edges compare against scene depth, so the camera must produce a depth texture. The flag
  // is added to the modes already set.
  if (beam.SoftEdgeDistance > 0.0f)
    camera->set_depthTextureMode(camera->depthTextureMode() | engine::DepthTextureModeDepth);
}

void LightShaftGeometry::UploadInstancingMatrices() {
  // The matrices are needed only when a scriptable pipeline draws with GPU instancing; on other
  // paths this does nothing.
  if (!LightShaftPipelineDetect::IsScriptablePipelineActive()) return;
  if (Config().EffectiveDrawPath() != LightShaftDrawPath::GpuInstancing) return;
  const engine::Transform& t = *transform();
  SetMatrix(Ids().LocalToWorldMatrix, t.localToWorldMatrix());
  SetMatrix(Ids().WorldToLocalMatrix, t.worldToLocalMatrix());
}

// ---- queries ------------------------------------------------------------------------------

bool LightShaftGeometry::UsesBatchedPath() {
  const LightShaftDrawPath path = Config().EffectiveDrawPath();
  return path == LightShaftDrawPath::GpuInstancing || path == LightShaftDrawPath::SrpBatcher;
}

// Narrower than UsesBatchedPath: with the SRP batcher each beam still has its own material.
bool LightShaftGeometry::UsesSharedMaterial() const {
  const LightShaftConfig& config = Config();
  // A depth map is a texture, and textures only go on a material of the beam's own.
  if (config.AllowOcclusion && Owner->OcclusionKind == 2) return false;
  return config.EffectiveDrawPath() == LightShaftDrawPath::GpuInstancing;
}

bool LightShaftGeometry::IsNoiseActive() const {
  const LightShaft& beam = *Owner;
  // Strength 0 counts as no noise, which also keeps the noise variant out of the material key.
  return beam.NoiseStyle != 0 && beam.NoiseStrength > 0.0f && LightShaftPlatformSupport::SupportsNoise();
}

bool LightShaftGeometry::IsSoftEdgeEnabled() const { return UsesBatchedPath() || Owner->SoftEdgeDistance > 0.0f; }

bool LightShaftGeometry::Visible() const { return meshRenderer_ && meshRenderer_->enabled(); }

void LightShaftGeometry::SetVisible(bool v) {
  if (meshRenderer_) meshRenderer_->set_enabled(v);
}

// The sorting accessors need the renderer, so Initialize must have run.
int LightShaftGeometry::BeamSortingLayer() const { return meshRenderer_->sortingLayerID(); }
void LightShaftGeometry::SetBeamSortingLayer(int id) { meshRenderer_->set_sortingLayerID(id); }
int LightShaftGeometry::BeamSortingOrder() const { return meshRenderer_->sortingOrder(); }
void LightShaftGeometry::SetBeamSortingOrder(int order) { meshRenderer_->set_sortingOrder(order); }

// ---- modifier -----------------------------------------------------------------------------

void LightShaftGeometry::SetMaterialModifier(const std::string& keyword, const LightShaftMaterialCallback& callback) {
  // Stored before the branch, because the refresh on the shared path calls it. An empty callback
  // removes the modifier.
  MaterialModifierCallback = callback;
  if (OwnMaterial) {
    if (callback) {
      OwnMaterial->EnableKeyword(keyword);
      callback(*this);
    } else {
      OwnMaterial->DisableKeyword(keyword);
    }
  } else {
    // A shared material cannot take a keyword for one beam. The refresh picks another pooled
    // material from the owner's HasMaterialModifier and OcclusionKind, so these must be up to date
    // before the call.
    RefreshMaterialAndBounds();
  }
}

void LightShaftGeometry::SetFloat(int id, float value) {
  if (OwnMaterial) OwnMaterial->SetFloat(id, value);
  else LightShaftMeshes::PropertyBlock().SetFloat(id, value);
}

void LightShaftGeometry::SetVector(int id, const Vector4& value) {
  if (OwnMaterial) OwnMaterial->SetVector(id, value);
  else LightShaftMeshes::PropertyBlock().SetVector(id, value);
}

void LightShaftGeometry::SetColor(int id, const engine::Color& value) {
  if (OwnMaterial) OwnMaterial->SetColor(id, value);
  else LightShaftMeshes::PropertyBlock().SetColor(id, value);
}

void LightShaftGeometry::SetMatrix(int id, const engine::Matrix4x4& value) {
  if (OwnMaterial) OwnMaterial->SetMatrix(id, value);
  else LightShaftMeshes::PropertyBlock().SetMatrix(id, value);
}

void LightShaftGeometry::SetTexture(int id, const Ref<engine::Texture>& value) {
  // A property block is not used for textures here; the value is refused with an error and nothing
  // changes.
  if (!OwnMaterial) {
    engine::Debug::LogError("LightShaftGeometry: a texture needs the beam's own material; the shared one takes none.",
                            this);
    return;
  }
  OwnMaterial->SetTexture(id, value);
}

// ---- distance fade ------------------------------------------------------------------------

void LightShaftGeometry::RestartDistanceFadeRoutine() {
  // Stops the old loop first, so that two loops never set the factor in turn.
  if (DistanceFadeRoutine) StopCoroutine(DistanceFadeRoutine);
  DistanceFadeRoutine = engine::Coroutine();
  if (!Owner || !Owner->IsDistanceFadeEnabled()) return;
  fadeLoopEnded_ = false;
  engine::Coroutine c = StartCoroutine(DistanceFadeLoop());
  // The loop may run up to its first yield inside StartCoroutine. If it ended there, it has
  // already cleared the handle, which must not be replaced by that of a finished routine.
  if (!fadeLoopEnded_) DistanceFadeRoutine = c;
}

engine::IEnumerator LightShaftGeometry::DistanceFadeLoop() {
  while (true) {
    if (!Owner || !Owner->IsDistanceFadeEnabled()) {
      // Brings back full strength when fading is switched off, or the beam would stay at its last
      // factor.
      SetDistanceFadeFactor(1.0f);
      DistanceFadeRoutine = engine::Coroutine();
      fadeLoopEnded_ = true;
      co_return;
    }
    UpdateDistanceFade();
    co_yield nullptr;
  }
}

// 1 up to the start distance and 0 from the end on, linear in the squared distance. Start 10, end
// 20 and a camera at 15 give (225 - 400) / (100 - 400), about 0.58.
float LightShaftGeometry::FadeFactor(const Vector3& cameraPosition) const {
  const LightShaft& beam = *Owner;
  const float b = beam.DistanceFadeStart, e = beam.DistanceFadeEnd;
  const float b2 = b * b, e2 = e * e;
  // Equal distances would divide by zero; the beam is treated as fully faded.
  if (e2 == b2) return 0.0f;
  const float d2 = (meshRenderer_->bounds().center() - cameraPosition).sqrMagnitude();
  const float f = (d2 - e2) / (b2 - e2);
  return f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
}

float LightShaftGeometry::UpdateDistanceFade() {
  Ref<engine::Transform> camera = Config().FadeCamera();
  // With no fade camera the beam stays at full strength.
  const float factor = camera && Owner->IsDistanceFadeEnabled() ? FadeFactor(camera->position()) : 1.0f;
  SetDistanceFadeFactor(factor);
  return factor;
}

float LightShaftGeometry::UpdateDistanceFade(const Ref<engine::Transform>& camera) {
  const float factor = camera && Owner->IsDistanceFadeEnabled() ? FadeFactor(camera->position()) : 1.0f;
  SetDistanceFadeFactor(factor);
  return factor;
}

void LightShaftGeometry::SetDistanceFadeFactor(float factor) {
  if (!meshRenderer_) return;
  if (factor > 0.0f) {
    // A disabled beam keeps its renderer off; the factor is still kept for when it
    // comes back.
    if (!Owner || Owner->enabled()) meshRenderer_->set_enabled(true);
    BeginPropertyBlock();
    SetFloat(Ids().DistanceFadeFactor, factor);
    EndPropertyBlock();
  } else {
    // A fully faded beam is not drawn at all. The factor is not uploaded, so the material or block
    // keeps the last one above 0.
    meshRenderer_->set_enabled(false);
  }
}

// ---- batching -----------------------------------------------------------------------------

bool LightShaftGeometry::CheckBatchable(const LightShaft& beam, std::string& reasons) {
  // Adds a line to the reasons for each obstacle found. Depth-map occlusion rules out batching on
  // every path, a custom cone only with instancing.
  const LightShaftConfig& config = Config();
  bool ok = true;
  if (config.EffectiveDrawPath() == LightShaftDrawPath::GpuInstancing && beam.MeshSource == LightShaftMeshSource::Custom) {
    AppendReason(reasons, "'" + beam.name() + "' has a custom geometry; instancing needs the shared cone.");
    ok = false;
  }
  if (config.AllowOcclusion && beam.GetComponent<LightShaftDepthOcclusion>()) {
    AppendReason(reasons, "'" + beam.name() + "' has depth-map occlusion, which needs a material of its own.");
    return false;
  }
  return ok;
}

bool LightShaftGeometry::CheckBatchableTogether(const LightShaft& a, const LightShaft& b, std::string& reasons) {
  const LightShaftConfig& config = Config();
  const LightShaftDrawPath path = config.EffectiveDrawPath();
  // On the other paths no pair can be batched, so the comparison of the beams is skipped and this
  // is the sole reason given.
  if (path != LightShaftDrawPath::GpuInstancing && path != LightShaftDrawPath::SrpBatcher) {
    reasons = std::string("Beams are batched only with GPU instancing or the SRP batcher (pipeline target ") +
              PipelineTargetName(config.PipelineTarget()) + ")";
    if (config.PipelineTarget() != LightShaftPipelineTarget::BuiltIn)
      reasons += "; under a scriptable pipeline choose the SRP batcher";
    return false;
  }
  bool ok = CheckBatchable(a, reasons);
  // The check comes before "&& ok", so the second beam's reasons are collected even if the first
  // beam failed.
  ok = CheckBatchable(b, reasons) && ok;
  const std::string names = "'" + a.name() + "' and '" + b.name() + "'";
  if (config.AllowOcclusion &&
      static_cast<bool>(a.GetComponent<LightShaftOcclusionBase>()) !=
          static_cast<bool>(b.GetComponent<LightShaftOcclusionBase>())) {
    AppendReason(reasons, names + ": only one has dynamic occlusion.");
    ok = false;
  }
  if (config.AllowTintRamp != 0 && a.TintMode != b.TintMode) {
    AppendReason(reasons, names + ": different colour modes.");
    ok = false;
  }
  if (a.BlendStyle != b.BlendStyle) {
    AppendReason(reasons, names + ": different blending modes (" + std::to_string(static_cast<int>(a.BlendStyle)) +
                              " and " + std::to_string(static_cast<int>(b.BlendStyle)) + ").");
    ok = false;
  }
  // Only noise on or off matters, as strength, scale and drift are sent per beam.
  if (config.AllowNoise && (a.NoiseStyle == 0) != (b.NoiseStyle == 0)) {
    AppendReason(reasons, names + ": only one has 3D noise.");
    ok = false;
  }
  if (config.AllowSoftEdge && !UsesBatchedPath() && (a.SoftEdgeDistance > 0.0f) != (b.SoftEdgeDistance > 0.0f)) {
    AppendReason(reasons, names + ": only one blends with the depth buffer.");
    ok = false;
  }
  if (config.AllowShaderVariant && a.ShaderVariant != b.ShaderVariant) {
    AppendReason(reasons, names + ": different shader variants (" + std::to_string(a.ShaderVariant) + " and " +
                              std::to_string(b.ShaderVariant) + ").");
    ok = false;
  }
  return ok;
}

// ---- camera -------------------------------------------------------------------------------

void LightShaftGeometry::OnWillRenderObject() {
  const Ref<engine::Camera> camera =
      LightShaftPipelineDetect::IsScriptablePipelineActive() ? LastPipelineCamera : engine::Camera::current();
  WillRenderWithCamera(camera);
}

void LightShaftGeometry::WillRenderWithCamera(const Ref<engine::Camera>& camera) {
  if (!Owner || !camera || !camera->enabled()) return;
  // Values are pushed before the owner's event, so handlers run with the material already set for
  // this camera.
  PushCameraValues(camera);
  Owner->RaiseBeforeCameraDraw(camera);
}

engine::Delegate<engine::ScriptableRenderContext&, engine::Camera&> LightShaftGeometry::BeginCameraHandler() {
  // Keyed by this object so it can be removed; holds a handle so a handler left behind
  // after a pipeline change never reaches a destroyed object.
  Ref<LightShaftGeometry> self(this);
  return engine::Delegate<engine::ScriptableRenderContext&, engine::Camera&>(
      [self](engine::ScriptableRenderContext& context, engine::Camera& camera) {
        if (LightShaftGeometry* g = self.get()) g->OnBeginCameraRendering(context, camera);
      },
      this);
}

void LightShaftGeometry::OnBeginCameraRendering(engine::ScriptableRenderContext&, engine::Camera& camera) {
  LastPipelineCamera = Ref<engine::Camera>(&camera);
}

// ---- engine messages ----------------------------------------------------------------------

void LightShaftGeometry::Start() {
  // An object that reaches Start without Initialize having given it an owner has no beam to draw
  // and removes itself.
  if (!Owner) engine::Object::DestroyImmediate(gameObject());
}

void LightShaftGeometry::OnEnable() {
  RestartDistanceFadeRoutine();
  LightShaftPipelineDetect::SubscribeBeginCameraRendering(BeginCameraHandler());
}

void LightShaftGeometry::OnDisable() {
  // This is a newly made delegate; it matches the one added in OnEnable through the key, which is
  // this object.
  LightShaftPipelineDetect::UnsubscribeBeginCameraRendering(BeginCameraHandler());
  // Forgets the camera, so enabling again does not draw with one from an earlier frame.
  LastPipelineCamera = nullptr;
}

void LightShaftGeometry::OnDestroy() {
  // The own material belongs to this object alone. Pooled materials are never stored in
  // OwnMaterial, so they survive for other beams.
  if (OwnMaterial) engine::Object::DestroyImmediate(OwnMaterial);
  OwnMaterial = nullptr;
  // A custom cone is this object's alone; the shared one stays for the other beams.
  if (beamMesh_ && CurrentMeshSource == static_cast<int>(LightShaftMeshSource::Custom))
    engine::Object::DestroyImmediate(beamMesh_);
  beamMesh_ = nullptr;
}

}  // namespace game

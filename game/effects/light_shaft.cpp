/*
 * Runs a light beam from its saved settings to a drawn child object and keeps the two in step.
 * Start caches the spot light, then BuildGeometry migrates old data, copies from the light, clamps
 * the values, and creates and meshes the geometry. Later changes go through ReapplyProperties,
 * which repeats the copy and clamp before refreshing the material, either on request or every
 * frame from a coroutine. geometry_ is empty until the first build and again after
 * DestroyGeometry, so code that may run outside that span tests it first. Project-wide switches
 * from the shared config can override a beam's own settings when they are read.
 */
#include "game/effects/light_shaft.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"
#include "engine/math/mathf.h"
#include "engine/render/sorting_layer.h"
#include "game/effects/light_shaft_geometry.h"
#include "game/effects/light_shaft_utils.h"

namespace game {

using engine::Ref;

namespace {
// Looked up on each call instead of being kept, so values read after a LightShaftConfig::Reset()
// come from the newly loaded config.
const LightShaftConfig& Config() { return *LightShaftConfig::Instance(); }
}  // namespace

// The strings are the names the members are declared under. "DataVersion" binds the private
// dataVersion_, which BuildGeometry needs to know how old the data is; run-time state such as
// geometry_, light_ and loadedDataVersion_ is left out.
void LightShaft::Declare(engine::Declaration<LightShaft>& d) {
  d.Field("UseLightColour", &LightShaft::UseLightColour)
      .Field("TintMode", &LightShaft::TintMode)
      .Field("SolidTint", &LightShaft::SolidTint)
      .Field("TintRamp", &LightShaft::TintRamp)
      .Field("UseLightIntensity", &LightShaft::UseLightIntensity)
      .Field("SplitIntensity", &LightShaft::SplitIntensity)
      .Field("IntensitySecondary", &LightShaft::IntensitySecondary)
      .Field("IntensityPrimary", &LightShaft::IntensityPrimary)
      .Field("BlendStyle", &LightShaft::BlendStyle)
      .Field("UseLightAngle", &LightShaft::UseLightAngle)
      .Field("BeamAngle", &LightShaft::BeamAngle)
      .Field("StartRadius", &LightShaft::StartRadius)
      .Field("ShaderVariant", &LightShaft::ShaderVariant)
      .Field("MeshSource", &LightShaft::MeshSource)
      .Field("OwnSides", &LightShaft::OwnSides)
      .Field("OwnSegments", &LightShaft::OwnSegments)
      .Field("LocalSkewDirection", &LightShaft::LocalSkewDirection)
      .Field("ClipPlaneObject", &LightShaft::ClipPlaneObject)
      .Field("DrawStartCap", &LightShaft::DrawStartCap)
      .Field("UseLightRange", &LightShaft::UseLightRange)
      .Field("FadeCurve", &LightShaft::FadeCurve)
      .Field("FadeCurveBlend", &LightShaft::FadeCurveBlend)
      .Field("RangeStart", &LightShaft::RangeStart)
      .Field("RangeEnd", &LightShaft::RangeEnd)
      .Field("SoftEdgeDistance", &LightShaft::SoftEdgeDistance)
      .Field("ShaderFactorA", &LightShaft::ShaderFactorA)
      .Field("ShaderFactorB", &LightShaft::ShaderFactorB)
      .Field("ShaderFactorC", &LightShaft::ShaderFactorC)
      .Field("ShaderFactorD", &LightShaft::ShaderFactorD)
      .Field("NoiseStyle", &LightShaft::NoiseStyle)
      .Field("NoiseStrength", &LightShaft::NoiseStrength)
      .Field("NoiseScaleShared", &LightShaft::NoiseScaleShared)
      .Field("NoiseScaleOwn", &LightShaft::NoiseScaleOwn)
      .Field("NoiseDriftShared", &LightShaft::NoiseDriftShared)
      .Field("NoiseDriftOwn", &LightShaft::NoiseDriftOwn)
      .Field("SpaceKind", &LightShaft::SpaceKind)
      .Field("EndTilt", &LightShaft::EndTilt)
      .Field("OcclusionKind", &LightShaft::OcclusionKind)
      .Field("HasMaterialModifier", &LightShaft::HasMaterialModifier)
      .Field("DataVersion", &LightShaft::dataVersion_)
      .Field("ReapplyEveryFrame", &LightShaft::ReapplyEveryFrame)
      .Field("BeamSortingLayer", &LightShaft::BeamSortingLayer)
      .Field("BeamSortingOrder", &LightShaft::BeamSortingOrder)
      .Field("DistanceFadeStart", &LightShaft::DistanceFadeStart)
      .Field("DistanceFadeEnd", &LightShaft::DistanceFadeEnd)
      .Field("MaterialGroupId", &LightShaft::MaterialGroupId)
      .Method("RegenerateNow", &LightShaft::RegenerateNow)
      .Method("ReapplyProperties", &LightShaft::ReapplyProperties);
}
ENGINE_REGISTER(LightShaft)

// ---- properties ---------------------------------------------------------------------------

std::pair<float, float> LightShaft::GetIntensities() const {
  // The pair is secondary first, primary second. Without a split the primary value fills both
  // places, so a differing IntensitySecondary is ignored: secondary 2 and primary 5 give {5, 5}.
  if (SplitIntensity) return {IntensitySecondary, IntensityPrimary};
  return {IntensityPrimary, IntensityPrimary};
}

LightShaftTintMode LightShaft::EffectiveTintMode() const {
  // The beam keeps its TintMode when the config forbids ramps; only the answer becomes Flat, so
  // allowing ramps again brings the gradient back.
  return Config().AllowTintRamp != 0 ? TintMode : LightShaftTintMode::Flat;
}

int LightShaft::EffectiveSides() const { return IsCustomGeometry() ? OwnSides : Config().SharedConeSides; }

int LightShaft::EffectiveSegments() const { return IsCustomGeometry() ? OwnSegments : Config().SharedConeSegments; }

// Writes OwnSides even while the beam uses the shared mesh; EffectiveSides() then goes on
// returning the config's count. The value is not clamped here but at the next Validate(), and no
// mesh is rebuilt.
void LightShaft::SetEffectiveSides(int v) {
  OwnSides = v;
  engine::Debug::LogWarning("LightShaft '" + name() +
                                "': sides are stored as the beam's own; they apply only to a custom geometry.",
                            this);
}

void LightShaft::SetEffectiveSegments(int v) {
  OwnSegments = v;
  engine::Debug::LogWarning("LightShaft '" + name() +
                                "': segments are stored as the beam's own; they apply only to a custom geometry.",
                            this);
}

// Gives the weight between two fade curves: kind 0 is fixed at 0, kind 1 at 1, and any other kind
// uses the custom blend, which Validate() holds within 0 to 1.
float LightShaft::FadeCurveMixValue() const {
  if (FadeCurve == 0) return 0.0f;
  if (FadeCurve == 1) return 1.0f;
  return FadeCurveBlend;
}

void LightShaft::SetDistanceFadeStart(float v) {
  // The state is read before the write, so that only a change from off to on restarts the routine.
  // Fading needs both distances at 0 or more: with start 10 and end -1 it is off, and setting the
  // end to 20 turns it on. Going from 20 to 30 restarts nothing.
  const bool was = IsDistanceFadeEnabled();
  DistanceFadeStart = v;
  if (was != IsDistanceFadeEnabled() && IsDistanceFadeEnabled() && geometry_) geometry_->RestartDistanceFadeRoutine();
}

void LightShaft::SetDistanceFadeEnd(float v) {
  const bool was = IsDistanceFadeEnabled();
  DistanceFadeEnd = v;
  if (was != IsDistanceFadeEnabled() && IsDistanceFadeEnabled() && geometry_) geometry_->RestartDistanceFadeRoutine();
}

void LightShaft::RestartDistanceFade() {
  if (IsDistanceFadeEnabled() && geometry_) geometry_->RestartDistanceFadeRoutine();
}

void LightShaft::SetBeamSortingLayer(int id) {
  BeamSortingLayer = id;
  if (geometry_) geometry_->SetBeamSortingLayer(id);
}

void LightShaft::SetBeamSortingOrder(int order) {
  BeamSortingOrder = order;
  if (geometry_) geometry_->SetBeamSortingOrder(order);
}

std::string LightShaft::BeamSortingLayerName() const { return engine::SortingLayer::IDToName(BeamSortingLayer); }

void LightShaft::SetBeamSortingLayerName(const std::string& name) {
  SetBeamSortingLayer(engine::SortingLayer::NameToID(name));
}

// Turning this off does not stop the coroutine here; the routine sees the flag at its next resume
// and ends itself. If the flag is turned on again before then, the handle is still set and no
// second routine starts.
void LightShaft::SetReapplyEveryFrame(bool v) {
  ReapplyEveryFrame = v;
  StartTrackingIfNeeded();
}

int LightShaft::EffectiveOcclusionKind() const { return Config().AllowOcclusion ? OcclusionKind : 0; }

// Without a material modifier the material is told 0, whatever kind the beam asks for; with one,
// the config can still force 0.
int LightShaft::OcclusionKindForMaterial() const { return HasMaterialModifier ? EffectiveOcclusionKind() : 0; }

// The clamp keeps the index within 0 to 2 even if the stored enum holds a number outside its named
// values.
int LightShaft::BlendStyleIndex() const { return std::clamp(static_cast<int>(BlendStyle), 0, 2); }

// ---- building -----------------------------------------------------------------------------

void LightShaft::BuildGeometry() {
  // The version is kept once, before the stamp below overwrites it. Later builds find the current
  // version in dataVersion_ and must not replace the loaded one with it.
  if (!loadedVersionKept_) {
    loadedDataVersion_ = dataVersion_;
    loadedVersionKept_ = true;
  }
  // Migration has to come before the light sync: for older data it clears UseLightIntensity, and a
  // sync done first would already have replaced the saved intensities with the light's.
  MigrateData(dataVersion_, kCurrentDataVersion);
  dataVersion_ = kCurrentDataVersion;
  SyncFromLight();
  if (!geometry_) {
    // Happens on the first build, or on one after DestroyGeometry(); other rebuilds reuse the
    // object. The waiting callbacks run once geometry_ is set and initialised, but before this
    // call's RebuildMesh().
    geometry_ = LightShaftUtils::NewObjectWith<LightShaftGeometry>(kGeometryObjectName);
    geometry_->Initialize(Ref<LightShaft>(this));
    RunAfterGeometryBuilt();
  }
  geometry_->RebuildMesh();
  // A build can be asked for while the component is disabled, so visibility follows enabled()
  // instead of being switched on.
  geometry_->SetVisible(enabled());
}

void LightShaft::ReapplyProperties() {
  SyncFromLight();
  if (geometry_) geometry_->RefreshMaterialAndBounds();
}

void LightShaft::SetMaterialModifier(const std::string& keyword, const LightShaftMaterialCallback& callback) {
  // An empty callback removes the modifier. The flag is set before any refresh because
  // OcclusionKindForMaterial() depends on it. The callback itself is held by the geometry, so a
  // call made before that exists records only the flag.
  HasMaterialModifier = static_cast<bool>(callback);
  if (!geometry_) return;
  LightShaftGeometry& g = *geometry_;
  g.MaterialModifierCallback = callback;
  // With no material of its own yet, the geometry goes through a full refresh; otherwise the
  // keyword is switched directly on the existing material and the callback runs at once.
  if (!g.OwnMaterial) {
    g.RefreshMaterialAndBounds();
    return;
  }
  if (callback) {
    g.OwnMaterial->EnableKeyword(keyword);
    callback(g);
  } else {
    g.OwnMaterial->DisableKeyword(keyword);
  }
}

void LightShaft::AddBeforeCameraDraw(const engine::Delegate<const Ref<engine::Camera>&>& handler) {
  BeforeCameraDraw.Add(handler);
}

void LightShaft::RemoveBeforeCameraDraw(const engine::Delegate<const Ref<engine::Camera>&>& handler) {
  BeforeCameraDraw.Remove(handler);
}

void LightShaft::RaiseBeforeCameraDraw(const Ref<engine::Camera>& camera) { BeforeCameraDraw.Invoke(camera); }

// Once the geometry exists the callback runs inside this call; before that it waits for
// BuildGeometry().
void LightShaft::AddAfterGeometryBuilt(std::function<void()> callback) {
  AfterGeometryBuilt.push_back(std::move(callback));
  if (geometry_) RunAfterGeometryBuilt();
}

void LightShaft::RunAfterGeometryBuilt() {
  std::vector<std::function<void()>> list;
  // The list is emptied before anything runs, so each callback runs once, and one that adds
  // another cannot disturb the loop: the addition goes into the emptied member list.
  list.swap(AfterGeometryBuilt);
  for (auto& f : list)
    if (f) f();
}

Ref<engine::Light> LightShaft::FindSpotLight(const engine::Component& component, int& status) {
  Ref<engine::Light> l = component.GetComponent<engine::Light>();
  if (!l) {
    status = 0;
    return nullptr;
  }
  if (l->type() != engine::LightType::Spot) {
    status = 1;
    return nullptr;
  }
  status = 2;
  return l;
}

// Leaves light_ empty when there is no light or it is not a spot, and SyncFromLight() then keeps
// the beam's own values. A light added or swapped later is not noticed until this runs again.
void LightShaft::CacheSpotLight() {
  Ref<engine::Light> l = GetComponent<engine::Light>();
  light_ = l && l->type() == engine::LightType::Spot ? l : nullptr;
}

void LightShaft::CopyFromLight(const Ref<engine::Light>& l) {
  // The type is tested again although the cached light was a spot when found, since it may have
  // changed since.
  if (!l || l->type() != engine::LightType::Spot) return;
  if (UseLightIntensity) {
    // The light has a single intensity, so the split is dropped along with setting both values.
    // The colour branch below likewise forces the flat tint, overwriting a gradient mode.
    SplitIntensity = false;
    IntensitySecondary = IntensityPrimary = l->intensity();
  }
  if (UseLightRange) RangeEnd = l->range();
  if (UseLightAngle) BeamAngle = l->spotAngle();
  if (UseLightColour) {
    TintMode = LightShaftTintMode::Flat;
    SolidTint = l->color();
  }
}

// Validation comes last so that values taken from the light are clamped too, and it runs even
// without a light.
void LightShaft::SyncFromLight() {
  if (light_) CopyFromLight(light_);
  Validate();
}

void LightShaft::Validate() {
  IntensitySecondary = std::max(IntensitySecondary, 0.0f);
  IntensityPrimary = std::max(IntensityPrimary, 0.0f);
  FadeCurveBlend = std::clamp(FadeCurveBlend, 0.0f, 1.0f);
  // The end is fixed before the start because the start's upper limit derives from it. An end of
  // 10 with a start of 12 gives 9.99; an end of 0 becomes 0.01 and leaves 0 as the only possible
  // start. Swapping the lines could give clamp an upper limit below its lower one.
  RangeEnd = std::max(RangeEnd, 0.01f);
  RangeStart = std::clamp(RangeStart, 0.0f, RangeEnd - 0.01f);
  BeamAngle = std::clamp(BeamAngle, 0.1f, 179.9f);
  StartRadius = std::max(StartRadius, 0.0f);
  SoftEdgeDistance = std::max(SoftEdgeDistance, 0.0f);
  ShaderFactorA = std::max(ShaderFactorA, 0.0f);
  OwnSides = std::clamp(OwnSides, 3, 256);
  OwnSegments = std::clamp(OwnSegments, 0, 64);
  ShaderFactorD = std::max(ShaderFactorD, 0.0f);
  ShaderFactorC = std::clamp(ShaderFactorC, 0.0f, 1.0f);
  ShaderFactorB = std::clamp(ShaderFactorB, 0.0f, 1.0f);
  NoiseStrength = std::clamp(NoiseStrength, 0.0f, 1.0f);
}

void LightShaft::MigrateData(int v, int c) {
  // -1 is the initial value of dataVersion_, so a beam without a saved version has nothing to
  // migrate; nor has one already at the current version.
  if (v == -1 || v == c) return;
  bool fromStepFive = false;
  // Older versions take on more steps. Version 1400 gets a custom mesh with 5 segments and then
  // the intensity step; 1550 gets only the intensity step; 1700 skips both but still reaches the
  // final check; 1910 and above return unchanged.
  if (v < 1301) {
    FadeCurve = 0;
    MeshSource = LightShaftMeshSource::Custom;
    OwnSegments = 5;
    fromStepFive = true;
  } else if (v < 1501) {
    MeshSource = LightShaftMeshSource::Custom;
    OwnSegments = 5;
    fromStepFive = true;
  } else if (v >= 1610) {
    if (v >= 1910) return;
  } else {
    fromStepFive = true;
  }
  if (fromStepFive) {
    UseLightIntensity = false;
    // The split is worked out from the data: saved values of 1 and 3 count as a deliberate split
    // and both survive, while nearly equal ones do not.
    SplitIntensity = !engine::Mathf::Approximately(IntensitySecondary, IntensityPrimary);
  }
  if (!SplitIntensity && !engine::Mathf::Approximately(IntensitySecondary, IntensityPrimary))
    IntensitySecondary = IntensityPrimary;
}

void LightShaft::DestroyGeometry() {
  // Destroys the whole child object, not just its component. Clearing the reference lets a later
  // BuildGeometry() create a new one.
  if (geometry_) engine::Object::DestroyImmediate(geometry_->gameObject());
  geometry_ = nullptr;
}

// ---- tracking -----------------------------------------------------------------------------

void LightShaft::StartTrackingIfNeeded() {
  if (!engine::Application::isPlaying() || !ReapplyEveryFrame || trackingRoutine_) return;
  // Must be cleared before StartCoroutine, because the routine may set it during that call;
  // clearing it afterwards would lose the signal.
  trackingEnded_ = false;
  engine::Coroutine c = StartCoroutine(TrackingRoutine());
  // The first run happens inside StartCoroutine and may already have ended the routine.
  if (!trackingEnded_) trackingRoutine_ = c;
}

engine::IEnumerator LightShaft::TrackingRoutine() {
  while (true) {
    // Tested before the work on every resume, so a beam switched off gets no further refresh.
    // Clearing the handle allows StartTrackingIfNeeded() to start a new routine later.
    if (!ReapplyEveryFrame || !enabled()) {
      trackingRoutine_ = engine::Coroutine();
      trackingEnded_ = true;
      co_return;
    }
    ReapplyProperties();
    co_yield nullptr;
  }
}

void LightShaft::StopTracking() {
  if (trackingRoutine_) StopCoroutine(trackingRoutine_);
  trackingRoutine_ = engine::Coroutine();
}

// ---- engine messages ----------------------------------------------------------------------

void LightShaft::Start() {
  // The light must be cached first, since the build copies its values through light_.
  CacheSpotLight();
  BuildGeometry();
}

void LightShaft::OnEnable() {
  if (geometry_) geometry_->SetVisible(true);
  StartTrackingIfNeeded();
}

void LightShaft::OnDisable() {
  if (geometry_) geometry_->SetVisible(false);
  // Stopped, not only forgotten: re-enabling in the same frame would otherwise leave two
  // routines running.
  StopTracking();
}

void LightShaft::OnDestroy() { DestroyGeometry(); }

}  // namespace game

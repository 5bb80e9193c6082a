/*
 * Runs beam occlusion in two ways behind one schedule. On enable, the base class hooks the beam's
 * camera callback; when the beam has moved or the frame interval has passed, that callback calls
 * RunOcclusion, which lets the subclass measure and then switches the beam's shader keyword and
 * material callback. The raycast subclass turns accepted hits into one world plane, while the
 * depth subclass fits a hidden camera to the cone and renders its depth texture. Awake must find
 * the beam before OnEnable runs, because the scheduling and both measurements read Owner.
 */
#include "game/effects/light_shaft_occlusion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"
#include "engine/math/mathf.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/render_texture.h"
#include "game/effects/light_shaft_geometry.h"
#include "game/effects/light_shaft_meshes.h"
#include "game/effects/light_shaft_pipeline_detect.h"
#include "game/effects/light_shaft_shader_ids.h"
#include "game/effects/light_shaft_volume_collider.h"

namespace game {

using engine::Ref;
using engine::Vector3;

bool LightShaftOcclusionBase::RandomFirstFrame = true;

namespace {
// Restores the default on a static reset, so a value changed in one run does not carry over. The
// comma expression only gives the constant something to be initialised with.
[[maybe_unused]] const bool kReset =
    (engine::World::RegisterStaticReset([] { LightShaftOcclusionBase::RandomFirstFrame = true; }), true);

// A missing configuration counts as occlusion switched off.
bool OcclusionAllowed() {
  Ref<LightShaftConfig> c = LightShaftConfig::Instance();
  return c && c->AllowOcclusion;
}
}  // namespace

// ---- base ---------------------------------------------------------------------------------

void LightShaftOcclusionBase::Declare(engine::Declaration<LightShaftOcclusionBase>& d) {
  d.Field("RefreshWhen", &LightShaftOcclusionBase::RefreshWhen)
      .Field("FrameInterval", &LightShaftOcclusionBase::FrameInterval)
      .ReadOnly("LastUpdateFrame", &LightShaftOcclusionBase::LastUpdateFrame)
      .Method("RefreshOcclusionNow", &LightShaftOcclusionBase::RefreshOcclusionNow);
}
ENGINE_REGISTER(LightShaftOcclusionBase)

void LightShaftOcclusionBase::RunOcclusion(LightShaftOcclusionSource reason) {
  // Returning here leaves lastUpdateFrame_ untouched, so the schedule stays due and a later camera
  // draw runs as soon as the configuration allows it.
  if (!OcclusionAllowed()) return;
  const bool active = OnRunOcclusion(reason);
  // Listeners run after the measurement but before the frame stamp is updated, so LastUpdateFrame
  // still gives the previous run to them.
  OcclusionRefreshed.Invoke();
  // An empty callback takes the keyword off the beam. MaterialCallback is filled in OnEnable, so a
  // run before that has nothing to hand over.
  if (Owner) Owner->SetMaterialModifier(ShaderKeyword(), active ? MaterialCallback : LightShaftMaterialCallback());
  if (LightShaftUtils::HasFlag(RefreshWhen, LightShaftOcclusionOnBeamMove))
    TransformSnapshot = LightShaftTransformSnapshot(*transform());
  const int previous = lastUpdateFrame_;
  lastUpdateFrame_ = engine::Time::frameCount();
  // On the first run the stamp may lie ahead of the current frame. With FrameInterval 3, a first
  // run at frame 100 and an offset of 2, the stamp is 102 and the next interval run falls at frame
  // 105 instead of 103.
  if (previous < 0 && RandomFirstFrame) lastUpdateFrame_ += engine::Random::Range(0, FrameInterval);
}

void LightShaftOcclusionBase::OnBeforeCameraDraw(const Ref<engine::Camera>& camera) {
  if (!camera || !camera->enabled()) return;
  const int frame = engine::Time::frameCount();
  // Several cameras can draw the beam in one frame; once a run has been stamped with this frame,
  // the others reuse its result.
  if (frame == lastUpdateFrame_) return;
  // Movement is tested before the interval and does not wait for it, so a moving beam is measured
  // again on the next frame that draws it.
  if (LightShaftUtils::HasFlag(RefreshWhen, LightShaftOcclusionOnBeamMove) && !TransformSnapshot.Matches(*transform())) {
    RunOcclusion(LightShaftOcclusionSource::CameraCallback);
    return;
  }
  // Widened: the first frame stands at INT_MIN.
  if (LightShaftUtils::HasFlag(RefreshWhen, LightShaftOcclusionEveryFrameInterval) &&
      static_cast<long long>(frame) >= static_cast<long long>(lastUpdateFrame_) + FrameInterval)
    RunOcclusion(LightShaftOcclusionSource::CameraCallback);
}

// Adding and removing both build their delegate here, so OnDisable names the same object and
// method that OnEnable registered.
engine::Delegate<const Ref<engine::Camera>&> LightShaftOcclusionBase::CameraHandler() {
  return engine::Delegate<const Ref<engine::Camera>&>(this, &LightShaftOcclusionBase::OnBeforeCameraDraw);
}

// The lower bound of 1 keeps the interval positive for both the schedule and the random offset in
// RunOcclusion.
void LightShaftOcclusionBase::OnValidate() { FrameInterval = std::clamp(FrameInterval, 1, 60); }

// The kinds, 1 for raycast and 2 for depth, agree with the Occlusion values of
// LightShaftMaterialKey; OnDestroy puts the beam back to 0.
void LightShaftOcclusionBase::Awake() {
  Owner = GetComponent<LightShaft>();
  if (Owner) Owner->OcclusionKind = OcclusionKind();
}

void LightShaftOcclusionBase::OnEnable() {
  Ref<LightShaftOcclusionBase> self(this);
  MaterialCallback = [self](LightShaftMaterialModifier& m) {
    if (self) self->ModifyMaterial(m);
  };
  // The virtual call also clamps the subclass's fields, and it has to come before
  // EnableAfterValidation, which sizes the depth texture from them.
  OnValidate();
  EnableAfterValidation();
  Owner->AddBeforeCameraDraw(CameraHandler());
  if (!LightShaftUtils::HasFlag(RefreshWhen, LightShaftOcclusionSkipOnEnable))
    Owner->AddAfterGeometryBuilt([self] {
      // The geometry callback can arrive after this component has been disabled, so its state is
      // checked again before measuring.
      if (self && self->isActiveAndEnabled()) self->RunOcclusion(LightShaftOcclusionSource::Enable);
    });
}

void LightShaftOcclusionBase::OnDisable() {
  if (!Owner) return;
  Owner->RemoveBeforeCameraDraw(CameraHandler());
  Owner->SetMaterialModifier(ShaderKeyword(), nullptr);
}

void LightShaftOcclusionBase::OnDestroy() {
  if (!Owner) return;
  Owner->OcclusionKind = 0;
  Owner->SetMaterialModifier(ShaderKeyword(), nullptr);
}

// ---- hit record ---------------------------------------------------------------------------

LightShaftOccluderRef::LightShaftOccluderRef(const engine::RaycastHit& hit)
    : Point(hit.point()), Normal(hit.normal()), Distance(hit.distance()), Collider3D(hit.collider()) {}

// Lifts the 2D hit into the z = 0 plane. With a normal whose z is 0, the point's z has no
// influence on a plane built from that normal.
LightShaftOccluderRef::LightShaftOccluderRef(const engine::RaycastHit2D& hit)
    : Point(hit.point.x, hit.point.y, 0),
      Normal(hit.normal.x, hit.normal.y, 0),
      Distance(hit.distance),
      Collider2D(hit.collider) {}

std::string LightShaftOccluderRef::Name() const {
  if (Collider3D) return Collider3D->name();
  if (Collider2D) return Collider2D->name();
  return kNoneName;
}

// Without a collider this is a zero-sized box at the world origin, so check IsValid before using
// it as a place.
engine::Bounds LightShaftOccluderRef::Bounds() const {
  if (Collider3D) return Collider3D->bounds();
  if (Collider2D) return Collider2D->bounds();
  return engine::Bounds(Vector3::zero(), Vector3::zero());
}

// ---- raycast occluder ---------------------------------------------------------------------

void LightShaftRaycastOcclusion::Declare(engine::Declaration<LightShaftRaycastOcclusion>& d) {
  d.Field("SpaceKind", &LightShaftRaycastOcclusion::SpaceKind)
      .Field("OccluderLayers", &LightShaftRaycastOcclusion::OccluderLayers)
      .Field("IncludeTriggers", &LightShaftRaycastOcclusion::IncludeTriggers)
      .Field("MinHitArea", &LightShaftRaycastOcclusion::MinHitArea)
      .Field("SideRayShare", &LightShaftRaycastOcclusion::SideRayShare)
      .Field("MinFaceRatio", &LightShaftRaycastOcclusion::MinFaceRatio)
      .Field("PlaneFit", &LightShaftRaycastOcclusion::PlaneFit)
      .Field("PlaneShift", &LightShaftRaycastOcclusion::PlaneShift)
      .Field("ClipFadeDistance", &LightShaftRaycastOcclusion::ClipFadeDistance)
      .Field("MaxDistanceFactor", &LightShaftRaycastOcclusion::MaxDistanceFactor)
      .ReadOnly("WorldPlane", &LightShaftRaycastOcclusion::WorldPlaneVector);
}
ENGINE_REGISTER(LightShaftRaycastOcclusion)

std::string LightShaftRaycastOcclusion::ShaderKeyword() const { return LightShaftMeshes::kOcclusionPlaneKeyword; }

engine::Vector4 LightShaftRaycastOcclusion::WorldPlaneVector() const {
  return LightShaftUtils::ToVector4(WorldPlane.normal(), WorldPlane.distance());
}

// The plane test fails only for a box wholly behind the plane, so a box that straddles it counts
// as not blocked. Without a plane nothing is blocked.
bool LightShaftRaycastOcclusion::IsBoundsBlocked(const engine::Bounds& bounds) const {
  if (!HasPlane()) return false;
  return !engine::GeometryUtility::TestPlanesAABB(&WorldPlane, 1, bounds);
}

bool LightShaftRaycastOcclusion::IsColliderBlocked(const Ref<engine::Collider>& collider) const {
  return collider && IsBoundsBlocked(collider->bounds());
}

// The dot product is the cosine between the surface normal and the reversed direction: 1 for a
// surface hit head-on, 0 for one seen edge-on. At the default 0.25, a surface tilted by 60 degrees
// (0.5) passes and one tilted by 80 degrees (about 0.17) is rejected.
bool LightShaftRaycastOcclusion::Accepts(const LightShaftOccluderRef& hit, const Vector3& direction) const {
  return hit.IsValid() && Vector3::Dot(hit.Normal, -direction) >= MinFaceRatio;
}

LightShaftOccluderRef LightShaftRaycastOcclusion::CastRay(const Vector3& origin, const Vector3& direction) const {
  // Brings the beam's reach to world units: a far distance of 10 under a z scale of 2 with factor
  // 1 casts 20 units.
  const float length = MaxDistanceFactor * Owner->FarDistance() * Owner->LossyScale().z;
  engine::GameObject* own = gameObjectPtr();
  if (SpaceKind == 1) {
    for (const engine::RaycastHit2D& h : engine::Physics2D::RaycastAll(LightShaftUtils::XY(origin),
                                                                       LightShaftUtils::XY(direction), length,
                                                                       OccluderLayers)) {
      // Colliders on the beam's own object are skipped, otherwise the beam could block itself.
      if (h.collider->gameObjectPtr() == own) continue;
      // This 2D query is given no trigger option, so triggers are filtered by hand; the 3D query
      // below gets the choice as an argument.
      if (h.collider->isTrigger() && !IncludeTriggers) continue;
      if (LightShaftUtils::BoundsMaxFaceArea(h.collider->bounds()) < MinHitArea) continue;
      return LightShaftOccluderRef(h);
    }
    return LightShaftOccluderRef();
  }
  const auto triggers = IncludeTriggers ? engine::QueryTriggerInteraction::Collide : engine::QueryTriggerInteraction::Ignore;
  for (const engine::RaycastHit& h : engine::Physics::RaycastAll(origin, direction, length, OccluderLayers, triggers)) {
    // One handle for the three reads (GCC misreads repeated temporaries as use after free).
    const engine::Ref<engine::Collider> collider = h.collider();
    if (!collider || collider->gameObjectPtr() == own) continue;
    // The area is that of the largest face of the collider's bounds, not of the surface hit. The
    // default minimum of 0 lets every size through.
    if (LightShaftUtils::BoundsMaxFaceArea(collider->bounds()) < MinHitArea) continue;
    return LightShaftOccluderRef(h);
  }
  return LightShaftOccluderRef();
}

// The centre ray must be accepted first. If side rays are wanted, each of them must be accepted
// too, and a single failure drops the occlusion, so a narrow obstacle in the middle does not cut
// the whole beam.
bool LightShaftRaycastOcclusion::OnRunOcclusion(LightShaftOcclusionSource) {
  const Vector3 dir = Owner->BeamDirection();
  const Vector3 origin = transform()->position();
  LightShaftOccluderRef best = CastRay(origin, dir);
  if (!Accepts(best, dir)) {
    // Clearing the colliders is enough to make the record invalid; its point, normal and distance
    // keep their old values.
    best.SetNull();
  } else if (SideRayShare > 0.5f) {
    const float m = Owner->FarDistance();
    // Maps the share from 0.5..1 to 0..1 of the radius: 0.75 puts the side rays halfway out, 1 on
    // the rim. At 0.5 they would coincide with the centre ray, hence the condition above.
    const float v = 2.0f * SideRayShare - 1.0f;
    const int count = SpaceKind == 1 ? 2 : 4;
    const float rEnd = std::tan(Owner->BeamAngle * engine::Mathf::Deg2Rad * 0.5f) * Owner->GeometryLength();
    const Vector3 up = Owner->BeamUp(), right = Owner->BeamRight(), scale = transform()->localScale();
    for (int i = 0; i < count; ++i) {
      const int o = (i + PrevFailingSample) % count;
      const Vector3 side = o == 0 ? up : o == 1 ? -up : o == 2 ? -right : right;
      const Vector3 w = Vector3::Scale(side * v, scale);
      const Vector3 start = origin + w * Owner->StartRadius;
      const Vector3 end = origin + w * rEnd + dir * m;
      const LightShaftOccluderRef hit = CastRay(start, (end - start).normalized());
      // Side hits are judged against the beam's direction, not their own slanted ray, so all
      // samples share one facing limit.
      if (!Accepts(hit, dir)) {
        PrevFailingSample = i;
        best.SetNull();
        break;
      }
      // Keeps the farthest hit, so the plane does not cut away light that one of the samples still
      // lets through. Hits at 4, 5 and 6 place it at the one at 6.
      if (hit.Distance > best.Distance) best = hit;
    }
  }
  ApplyHit(best);
  return best.IsValid();
}

// Changes the plane, the latest hit and the beam's modifier together, so they describe the same
// result; Withdraw goes through here with an empty hit for that reason.
void LightShaftRaycastOcclusion::ApplyHit(const LightShaftOccluderRef& hit) {
  if (!hit.IsValid()) {
    WorldPlane = engine::Plane();
    if (Owner) Owner->SetMaterialModifier(ShaderKeyword(), nullptr);
    LatestHit.SetNull();
    return;
  }
  const Vector3 n = PlaneFit == 1 ? (-Owner->BeamDirection()).normalized() : hit.Normal.normalized();
  // A plane satisfies dot(n, p) + d = 0, so d is the negated dot product at the hit. For n = (0,
  // 0, -1) and a hit at z = 10, d is 10, which leaves a beam starting at the origin on the
  // positive side.
  engine::Plane plane(n, -Vector3::Dot(n, hit.Point));
  plane.Translate(n * PlaneShift);
  WorldPlane = plane;
  Owner->SetMaterialModifier(ShaderKeyword(), MaterialCallback);
  LatestHit = hit;
}

void LightShaftRaycastOcclusion::Withdraw() { ApplyHit(LightShaftOccluderRef()); }

void LightShaftRaycastOcclusion::ModifyMaterial(LightShaftMaterialModifier& modifier) {
  const LightShaftShaderIds& ids = LightShaftShaderIds::Get();
  modifier.SetVector(ids.OcclusionPlane, WorldPlaneVector());
  modifier.SetFloat(ids.OcclusionPlaneFade, ClipFadeDistance);
}

void LightShaftRaycastOcclusion::EnableAfterValidation() {
  LatestHit.SetNull();
  // A mismatch is only reported; CastRay goes on using this component's own SpaceKind.
  if (Owner && Owner->SpaceKind != SpaceKind)
    engine::Debug::LogWarning("LightShaftRaycastOcclusion '" + name() + "': its space kind (" +
                                  std::to_string(SpaceKind) + ") differs from its beam's (" +
                                  std::to_string(Owner->SpaceKind) + "), so its rays miss the beam's plane.",
                              this);
}

void LightShaftRaycastOcclusion::OnValidate() {
  LightShaftOcclusionBase::OnValidate();
  MinHitArea = std::max(MinHitArea, 0.0f);
  ClipFadeDistance = std::max(ClipFadeDistance, 0.0f);
}

// Lets the rays reach as far as a volume collider that is longer than its beam. A LengthScale of
// 1.5 gives 1.5, while 0.5 stays at 1, so the rays never become shorter than the beam. This
// replaces the configured factor in play mode.
void LightShaftRaycastOcclusion::Start() {
  if (!engine::Application::isPlaying()) return;
  if (Ref<LightShaftVolumeCollider> v = GetComponent<LightShaftVolumeCollider>())
    MaxDistanceFactor = std::max(1.0f, v->LengthScale);
}

void LightShaftRaycastOcclusion::OnDisable() {
  LightShaftOcclusionBase::OnDisable();
  // Zeroing the plane makes IsBoundsBlocked answer false while the component is disabled.
  Withdraw();
}

// ---- depth occluder -----------------------------------------------------------------------

void LightShaftDepthOcclusion::Declare(engine::Declaration<LightShaftDepthOcclusion>& d) {
  d.Field("OccluderLayers", &LightShaftDepthOcclusion::OccluderLayers)
      .Field("DepthCameraCulling", &LightShaftDepthOcclusion::DepthCameraCulling)
      .Field("DepthTextureSize", &LightShaftDepthOcclusion::DepthTextureSize)
      .Field("ClipFadeDistance", &LightShaftDepthOcclusion::ClipFadeDistance);
}
ENGINE_REGISTER(LightShaftDepthOcclusion)

std::string LightShaftDepthOcclusion::ShaderKeyword() const { return LightShaftMeshes::kOcclusionDepthKeyword; }

// Shifts the layer's bit down to position 0: mask 0x21 and layer 5 give 1, so the beam's layer is
// included. Masking with 31 keeps the shift within the width of the integer.
bool LightShaftDepthOcclusion::IsBeamLayerInMask() const {
  Ref<LightShaftConfig> c = LightShaftConfig::Instance();
  return c && c->UseBeamLayer && ((static_cast<unsigned>(OccluderLayers) >> (c->BeamLayer & 31)) & 1u);
}

void LightShaftDepthOcclusion::FitCamera() {
  if (!DepthCamera || !Owner) return;
  engine::Camera& cam = *DepthCamera;
  const LightShaft& b = *Owner;
  const float a = b.ApexShift();
  const float length = b.GeometryLength();
  const Vector3 s = b.LossyScale();
  const Vector3 axis = b.SpaceKind != 0 ? Vector3::right() : Vector3::forward();
  cam.transform()->set_localRotation(b.GeometryLocalRotation());
  // A cylinder's apex lies at infinity: look along the beam in parallel instead.
  const bool parallel = !std::isfinite(a) || a > kMaxApexLengths * length;
  // Steps back from the beam's start to the cone's apex, so the camera's frustum edges can follow
  // the cone's sides.
  cam.transform()->set_localPosition(parallel ? Vector3::zero() : axis * (-a));
  // The aspect ratio divides by s.y and the field of view by s.z. A flattened beam therefore keeps
  // its earlier projection.
  if (engine::Mathf::Approximately(s.y * s.z, 0.0f)) return;
  cam.set_aspect(s.x / s.y);
  if (parallel) {
    cam.set_orthographic(true);
    // An orthographic size is half the view's height, so the larger radius covers the whole beam.
    cam.set_orthographicSize(std::max(b.StartRadius, b.EndRadius()) * s.y);
    cam.set_nearClipPlane(0.0f);
    cam.set_farClipPlane(length * s.z);
    return;
  }
  // Half the cone's opening angle. Radii of 1 and 3 over a length of 10 give about 11.3 degrees,
  // so a field of view of about 22.6 at equal scales.
  const float h = std::atan2(b.EndRadius() - b.StartRadius, length);
  cam.set_orthographic(false);
  // The clip range spans the beam as seen from the apex: with an apex shift of 5, a length of 10
  // and scale 1 it is 5 to 15. The floor of 0.1 is for a cone that starts in a point, since a
  // perspective near plane must be above zero.
  cam.set_nearClipPlane(std::max(a, 0.1f) * s.z);
  cam.set_farClipPlane((length + a) * s.z);
  cam.set_fieldOfView(2.0f * h * engine::Mathf::Rad2Deg * s.y / s.z);
}

void LightShaftDepthOcclusion::FitAndRender() {
  FitCamera();
  if (DepthCamera) DepthCamera->Render();
}

bool LightShaftDepthOcclusion::OnRunOcclusion(LightShaftOcclusionSource reason) {
  // Scriptable pipelines do not support rendering another camera from inside a camera callback, so
  // that case waits for Update and the beam keeps its previous depth until then. Enable and manual
  // runs render at once.
  if (reason != LightShaftOcclusionSource::CameraCallback || !LightShaftPipelineDetect::IsScriptablePipelineActive())
    FitAndRender();
  else
    RenderPending = true;
  // Nothing here tests whether an object is in the way; the keyword stays on and the depth texture
  // carries the answer.
  return true;
}

void LightShaftDepthOcclusion::Update() {
  // A pending request survives while the beam or camera is missing, and several requests before
  // one Update collapse into a single render.
  if (!RenderPending || !Owner || !DepthCamera) return;
  FitAndRender();
  RenderPending = false;
}

void LightShaftDepthOcclusion::ModifyMaterial(LightShaftMaterialModifier& modifier) {
  const LightShaftShaderIds& ids = LightShaftShaderIds::Get();
  Ref<engine::Texture> depth;
  if (DepthCamera && DepthCamera->targetTexture()) depth = Ref<engine::Texture>(DepthCamera->targetTexture().get());
  modifier.SetTexture(ids.OcclusionDepthMap, depth);
  modifier.SetFloat(ids.OcclusionDepthMapFade, ClipFadeDistance);
}

void LightShaftDepthOcclusion::EnableAfterValidation() {
  // A camera kept from an earlier enable is reused. Layers, culling and texture size are copied to
  // it only at creation below, so a reused camera keeps the values it was made with.
  if (DepthCamera) {
    DepthCamera->gameObject()->SetActive(true);
    return;
  }
  Ref<engine::GameObject> go = engine::GameObject::Create(kCameraObjectName);
  DepthCamera = go->AddComponent<engine::Camera>();
  if (!DepthCamera || !Owner) return;
  engine::Camera& cam = *DepthCamera;
  // The disabled camera draws only when FitAndRender asks for it, and OnBeforeCameraDraw ignores
  // disabled cameras, so its own render cannot start another occlusion run.
  cam.set_enabled(false);
  cam.set_cullingMask(OccluderLayers);
  cam.set_clearFlags(engine::CameraClearFlags::Depth);
  cam.set_depthTextureMode(engine::DepthTextureModeDepth);
  cam.set_renderingPath(engine::RenderingPath::VertexLit);
  cam.set_useOcclusionCulling(DepthCameraCulling);
  go->set_hideFlags(LightShaftObjectFlags::GetHideFlags());
  go->transform()->SetParent(transform(), false);
  cam.set_targetTexture(engine::RenderTexture::New(DepthTextureSize, DepthTextureSize, 16,
                                                   engine::RenderTextureFormat::Depth));
  FitCamera();
}

void LightShaftDepthOcclusion::OnValidate() {
  LightShaftOcclusionBase::OnValidate();
  // Rounds up to a power of two, then clamps: 33 becomes 64, 3 becomes 4 and then 8, and 5000
  // becomes 8192 and then 2048.
  DepthTextureSize = std::clamp(engine::Mathf::NextPowerOfTwo(DepthTextureSize), 8, 2048);
  ClipFadeDistance = std::max(ClipFadeDistance, 0.0f);
}

void LightShaftDepthOcclusion::Withdraw() {
  if (Owner) Owner->SetMaterialModifier(ShaderKeyword(), nullptr);
}

void LightShaftDepthOcclusion::OnDisable() {
  LightShaftOcclusionBase::OnDisable();
  // The camera is only deactivated, so the next enable can take it up again with its texture.
  if (DepthCamera) DepthCamera->gameObject()->SetActive(false);
}

void LightShaftDepthOcclusion::OnDestroy() {
  LightShaftOcclusionBase::OnDestroy();
  DestroyCamera();
}

void LightShaftDepthOcclusion::DestroyCamera() {
  if (!DepthCamera) return;
  // The texture was created for this camera and is not freed with it. The local reference keeps
  // hold of it while it is detached, so the camera never points at a destroyed target.
  if (Ref<engine::RenderTexture> rt = DepthCamera->targetTexture()) {
    rt->Release();
    DepthCamera->set_targetTexture(nullptr);
    engine::Object::DestroyImmediate(rt);
  }
  engine::Object::DestroyImmediate(DepthCamera->gameObject());
  // With the reference cleared, a second call does nothing and EnableAfterValidation would build a
  // new camera.
  DepthCamera = nullptr;
}

}  // namespace game

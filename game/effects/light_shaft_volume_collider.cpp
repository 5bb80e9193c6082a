/*
 * Builds a collider from a beam's dimensions and steers a beam's skew from a handle's position. At
 * Start the collider either subscribes to the occluder's refresh event, for a 2D beam that has
 * one, or generates once and disables itself. In 2D, Generate outlines the beam in local space,
 * turns the occlusion plane into a LightShaftPlane2D line and clips the outline with it; in 3D it
 * makes a cone mesh. The handle works separately, through a coroutine that copies its position
 * into the beam.
 */
#include "game/effects/light_shaft_volume_collider.h"

#include <cmath>
#include <cstdio>

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"
#include "engine/physics/collider.h"
#include "game/effects/light_shaft.h"
#include "game/effects/light_shaft_mesh_generator.h"
#include "game/effects/light_shaft_occlusion.h"
#include "game/effects/light_shaft_utils.h"

namespace game {

using engine::Ref;
using engine::Vector2;
using engine::Vector3;

// ---- line ---------------------------------------------------------------------------------

LightShaftPlane2D LightShaftPlane2D::FromPoints(const Vector3& a, const Vector3& b) {
  const Vector3 d = (b - a).normalized();
  // The normal is the direction from a to b turned 90 degrees clockwise: going along (1, 0) gives
  // (0, -1). Swapping the points swaps the positive side. z is ignored here, so both points should
  // share one z for the normal to have unit length.
  const Vector2 n(d.y, -d.x);
  return LightShaftPlane2D(n, -Vector2::Dot(n, Vector2(a.x, a.y)));
}

Vector2 LightShaftPlane2D::Intersect(const Vector2& a, const Vector2& b) const {
  const float e = Vector2::Dot(Normal, a - b);
  if (std::fabs(e) < 0.001f) return (a + b) * 0.5f;
  // The divisor equals the distance of a minus the distance of b. With distances 3 and -1 it is 4,
  // so the crossing lies at t = 0.75 of the way to b.
  const float t = DistanceTo(a) / e;
  return a + (b - a) * t;
}

std::vector<Vector2> LightShaftPlane2D::ClipPolygon(const std::vector<Vector2>& points) const {
  if (points.empty()) throw engine::IndexOutOfRangeException("Index was outside the bounds of the array.");
  std::vector<Vector2> out;
  out.reserve(points.size());
  // Starting from the last point makes the first pass handle the closing edge.
  Vector2 prev = points.back();
  for (const Vector2& cur : points) {
    // Walks the edges and emits the crossing wherever one changes side, plus each end point that
    // is inside. Points exactly on the line count as outside, and a polygon with no point inside
    // yields an empty result.
    const bool prevIn = DistanceTo(prev) > 0.0f, curIn = DistanceTo(cur) > 0.0f;
    if (prevIn && curIn) {
      out.push_back(cur);
    } else if (prevIn) {
      out.push_back(Intersect(prev, cur));
    } else if (curIn) {
      out.push_back(Intersect(prev, cur));
      out.push_back(cur);
    }
    prev = cur;
  }
  return out;
}

std::string LightShaftPlane2D::ToString() const {
  char buf[96];
  std::snprintf(buf, sizeof buf, "normal (%.3f, %.3f), distance %.3f", Normal.x, Normal.y, Distance);
  return buf;
}

// ---- volume collider ----------------------------------------------------------------------

void LightShaftVolumeCollider::Declare(engine::Declaration<LightShaftVolumeCollider>& d) {
  d.Field("MakeTrigger", &LightShaftVolumeCollider::MakeTrigger)
      .Field("LengthScale", &LightShaftVolumeCollider::LengthScale)
      .Method("Generate", &LightShaftVolumeCollider::Generate);
}
ENGINE_REGISTER(LightShaftVolumeCollider)

bool LightShaftVolumeCollider::WillTrackOcclusion() const {
  return beam_ && beam_->SpaceKind != 0 && static_cast<bool>(occluder_);
}

void LightShaftVolumeCollider::Start() {
  beam_ = GetComponent<LightShaft>();
  occluder_ = GetComponent<LightShaftRaycastOcclusion>();
  if (beam_ && beam_->SpaceKind != 0 && occluder_) {
    Ref<LightShaftVolumeCollider> self(this);
    occluder_->OcclusionRefreshed.Add(engine::Delegate<>(
        [self] {
          if (self) self->Generate();
        },
        this));
    // Stays enabled and builds nothing yet: the first polygon comes with the occluder's first
    // refresh.
    return;
  }
  Generate();
  set_enabled(false);
}

void LightShaftVolumeCollider::Generate() {
  if (!beam_) return;
  const LightShaft& b = *beam_;
  const float c = b.RangeEnd * LengthScale;
  const float r0 = b.StartRadius;
  // Radius at the shortened end, interpolated along the cone: radii 1 and 5 with LengthScale 0.5
  // give 3.
  const float d = r0 + (b.EndRadius() - r0) * LengthScale;
  if (b.SpaceKind != 0) {
    if (!polygon_) polygon_ = LightShaftUtils::GetOrAddComponent<engine::PolygonCollider2D>(gameObject());
    // A trapezoid along local +x, listed in order around its outline because ClipPolygon treats
    // neighbouring points as edges.
    std::vector<Vector2> points{{0, -r0}, {c, -d}, {c, d}, {0, r0}};
    if (occluder_) {
      const engine::Plane& p = occluder_->WorldPlane;
      const Vector3 n = p.normal();
      // Cuts when the occluder has a plane and that plane stands upright on the XY plane;
      // otherwise the polygon stays whole.
      if (n.sqrMagnitude() > 0.5f && std::fabs(n.z) < 0.001f) {
        const engine::Vector4 plane = occluder_->WorldPlaneVector();
        Vector3 p1 = LightShaftUtils::ClosestPointOnPlane(plane, Vector3::zero());
        Vector3 p2 = LightShaftUtils::ClosestPointOnPlane(plane, Vector3::up());
        // Two distinct points are needed to define the line. For the plane y = 3, origin and up
        // both project to (0, 3, 0), so p1 is taken from right instead and becomes (1, 3, 0).
        if ((p2 - p1).sqrMagnitude() < 0.001f) p1 = LightShaftUtils::ClosestPointOnPlane(plane, Vector3::right());
        // The plane is in world space but the outline is local, so both points must be converted
        // before the line is made.
        p1 = transform()->InverseTransformPoint(p1);
        p2 = transform()->InverseTransformPoint(p2);
        LightShaftPlane2D line = LightShaftPlane2D::FromPoints(p1, p2);
        // Keeps the part towards the beam's start, whichever way the points run. For p1 (2, 0) and
        // p2 (2, 1) the normal is (1, 0); flipped to (-1, 0) with distance 2, it is positive where
        // x < 2.
        if ((p2 - p1).normalized().y > 0.0f) line.Flip();
        points = line.ClipPolygon(points);
      }
    }
    polygon_->set_points(points);
    polygon_->set_isTrigger(MakeTrigger);
    return;
  }
  Ref<engine::MeshCollider> mc = LightShaftUtils::GetOrAddComponent<engine::MeshCollider>(gameObject());
  const int sides = b.EffectiveSides();
  // Caps the collision cone at 8 sides, however finely the beam itself is drawn.
  Ref<engine::Mesh> mesh = LightShaftMeshGenerator::GenerateCone(c, r0, d, std::min(sides, 8), 0, false, false);
  mesh->set_hideFlags(LightShaftObjectFlags::GetHideFlags());
  mc->set_sharedMesh(mesh);
  mc->set_convex(MakeTrigger);
  mc->set_isTrigger(MakeTrigger);
}

// ---- skew handle --------------------------------------------------------------------------

void LightShaftSkewHandle::Declare(engine::Declaration<LightShaftSkewHandle>& d) {
  d.Field("Beam", &LightShaftSkewHandle::Beam)
      .Field("FollowEveryFrame", &LightShaftSkewHandle::FollowEveryFrame)
      .Method("SetDirection", &LightShaftSkewHandle::SetDirection);
}
ENGINE_REGISTER(LightShaftSkewHandle)

bool LightShaftSkewHandle::IsOnBeamObject() const { return Beam && Beam->gameObjectPtr() == gameObjectPtr(); }

bool LightShaftSkewHandle::CanSetDirection() const { return Beam && Beam->MeshSource == LightShaftMeshSource::Custom; }

// SetDirection just writes a field on the beam, so following it relies on the beam reapplying its
// values each frame.
bool LightShaftSkewHandle::WillTrackDirection() const { return CanSetDirection() && Beam->ReapplyEveryFrame; }

void LightShaftSkewHandle::SetDirection() {
  // Stores the handle's position in the beam's local space. Beam must be set;
  // SetDirectionIfPossible and FollowRoutine check that before calling.
  Beam->LocalSkewDirection = Beam->transform()->InverseTransformPoint(transform()->position());
}

void LightShaftSkewHandle::Start() {
  // Tested once, so switching FollowEveryFrame on after Start does not begin the following.
  if (engine::Application::isPlaying() && WillFollowEveryFrame()) StartCoroutine(FollowRoutine());
}

engine::IEnumerator LightShaftSkewHandle::FollowRoutine() {
  // Tested again on each resume; once it fails the coroutine ends, and restoring the condition
  // does not restart it.
  while (WillFollowEveryFrame()) {
    SetDirection();
    co_yield nullptr;
  }
}

}  // namespace game

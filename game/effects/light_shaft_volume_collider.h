#pragma once
// Companions of a beam: a physics volume of the beam's shape, so objects inside the light
// get trigger contacts (a convex cone mesh in 3D; in 2D a four-cornered polygon that the
// raycast occluder's plane cuts each time it updates), and a handle whose position the
// beam's skew direction follows.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/vector2.h"
#include "engine/physics/physics2d.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class LightShaft;
class LightShaftRaycastOcclusion;

// A line in the plane: points p with dot(Normal, p) + Distance = 0.
struct LightShaftPlane2D {
  engine::Vector2 Normal;
  float Distance = 0.0f;

  LightShaftPlane2D() = default;
  LightShaftPlane2D(const engine::Vector2& normal, float distance) : Normal(normal), Distance(distance) {}
  LightShaftPlane2D(const engine::Vector2& normal, const engine::Vector2& point)
      : Normal(normal), Distance(-engine::Vector2::Dot(normal, point)) {}
  static LightShaftPlane2D FromPoints(const engine::Vector3& a, const engine::Vector3& b);

  float DistanceTo(const engine::Vector2& p) const { return engine::Vector2::Dot(Normal, p) + Distance; }
  bool GetSide(const engine::Vector2& p) const { return DistanceTo(p) > 0.0f; }
  engine::Vector2 ClosestPoint(const engine::Vector2& p) const { return p - Normal * DistanceTo(p); }
  void Flip() {
    Normal = -Normal;
    Distance = -Distance;
  }
  // Where segment a-b crosses the line; the midpoint for a segment parallel to it.
  engine::Vector2 Intersect(const engine::Vector2& a, const engine::Vector2& b) const;
  // The part of the polygon on the positive side. IndexOutOfRangeException when empty.
  std::vector<engine::Vector2> ClipPolygon(const std::vector<engine::Vector2>& points) const;
  std::string ToString() const;
};

class LightShaftVolumeCollider : public engine::MonoBehaviour {
  ENGINE_OBJECT(LightShaftVolumeCollider, engine::MonoBehaviour)

 public:
  bool MakeTrigger = true;
  // Part of the beam length the volume covers.
  float LengthScale = 1.0f;

  void Generate();
  bool WillTrackOcclusion() const;
  engine::Ref<engine::PolygonCollider2D> Polygon() const { return polygon_; }

  void Start() override;

  static void Declare(engine::Declaration<LightShaftVolumeCollider>& d);

 private:
  engine::Ref<LightShaft> beam_;
  engine::Ref<LightShaftRaycastOcclusion> occluder_;
  engine::Ref<engine::PolygonCollider2D> polygon_;
};

class LightShaftSkewHandle : public engine::MonoBehaviour {
  ENGINE_OBJECT(LightShaftSkewHandle, engine::MonoBehaviour)

 public:
  engine::Ref<LightShaft> Beam;
  bool FollowEveryFrame = false;

  bool IsOnBeamObject() const;
  bool CanSetDirection() const;
  bool WillTrackDirection() const;
  bool WillFollowEveryFrame() const { return FollowEveryFrame && WillTrackDirection(); }
  void SetDirectionIfPossible() {
    if (CanSetDirection()) SetDirection();
  }
  void SetDirection();

  void Start() override;

  static void Declare(engine::Declaration<LightShaftSkewHandle>& d);

 private:
  engine::IEnumerator FollowRoutine();
};

}  // namespace game

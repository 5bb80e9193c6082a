#pragma once
// 2D colliders and ray queries in the XY plane. There is no 2D simulation: nothing here
// moves bodies or sends contact messages; colliders are shapes that rays test exactly
// against their edges, placed by their object's transform at the moment of the query.
//
// A ray that starts inside a collider hits it at distance 0, with the point at the ray's
// origin and the normal against the ray (the engine's default with
// queriesStartInColliders on).
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

template <class C>
class Declaration;
class Transform;

class Collider2D : public Behaviour {
  ENGINE_OBJECT(Collider2D, Behaviour)

 public:
  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool v) { isTrigger_ = v; }
  Vector2 offset() const { return offset_; }
  void set_offset(const Vector2& v) { offset_ = v; }
  // The outline in world space, counter-clockwise or clockwise as given.
  std::vector<Vector2> WorldPoints() const;
  // World-space box of the outline, at the object's z; all zeros while not active.
  Bounds bounds() const;
  // Outline in the object's space, before the offset.
  virtual std::vector<Vector2> LocalPoints() const = 0;

  static void Declare(Declaration<Collider2D>& d);

 protected:
  void LifecycleAwake() override;

 private:
  bool isTrigger_ = false;
  Vector2 offset_;
};

class BoxCollider2D : public Collider2D {
  ENGINE_OBJECT(BoxCollider2D, Collider2D)

 public:
  Vector2 size() const { return size_; }
  void set_size(const Vector2& v) { size_ = v; }
  std::vector<Vector2> LocalPoints() const override;
  static void Declare(Declaration<BoxCollider2D>& d);

 private:
  Vector2 size_{1, 1};
};

class PolygonCollider2D : public Collider2D {
  ENGINE_OBJECT(PolygonCollider2D, Collider2D)

 public:
  // One path, in the object's space; a unit square until set.
  const std::vector<Vector2>& points() const { return points_; }
  void set_points(const std::vector<Vector2>& p) { points_ = p; }
  std::vector<Vector2> LocalPoints() const override { return points_; }
  static void Declare(Declaration<PolygonCollider2D>& d);

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

class RaycastHit2D {
 public:
  Vector2 point;
  Vector2 normal;
  float distance = 0.0f;
  // Distance over the ray's length; 0 for an unlimited ray.
  float fraction = 0.0f;
  Ref<Collider2D> collider;
  explicit operator bool() const { return static_cast<bool>(collider); }
};

class Physics2D {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = -1;

  // Whether rays report trigger colliders; true in every new world.
  static bool queriesHitTriggers();
  static void set_queriesHitTriggers(bool v);

  // Every collider the ray meets within `distance`, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(const Vector2& origin, const Vector2& direction,
                                              float distance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers);
  // The ray against one outline: false when it misses; distance 0 from inside.
  static bool RaycastPolygon(const std::vector<Vector2>& polygon, const Vector2& origin, const Vector2& direction,
                             float distance, float& hitDistance, Vector2& hitNormal);
};

}  // namespace engine

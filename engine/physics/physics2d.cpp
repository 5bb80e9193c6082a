/*
 * Casts rays against the outlines of 2D colliders. Each collider joins a shared registry when it
 * wakes; a query walks that registry, filters by active state, layer and trigger flag, and tests
 * the ray against the remaining outlines. World points are computed from the transform for each
 * query, so moved objects need no sync step. A static reset replaces the registry, dropping its
 * colliders and restoring the trigger flag.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"

namespace engine {

namespace {

struct Registry {
  std::vector<Ref<Collider2D>> colliders;
  bool hitTriggers = true;
};

Registry& State() {
  static Registry r;
  return r;
}

[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { State() = Registry(); }), true);

float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// Even-odd rule; points on an edge count as inside.
bool Contains(const std::vector<Vector2>& poly, const Vector2& p) {
  bool inside = false;
  const size_t n = poly.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2& a = poly[i];
    const Vector2& b = poly[j];
    const Vector2 ab = b - a, ap = p - a;
    // A zero cross product puts p on the edge's line, and a dot product of at most zero puts it
    // between the ends. For a (0,0) and b (2,0), p (1,0) gives -1 and counts; p (3,0) gives 3 and
    // does not.
    if (std::fabs(Cross(ab, ap)) <= 1e-6f && Vector2::Dot(ap, p - b) <= 0.0f) return true;
    // The strict comparison on both ends counts a shared vertex once and skips horizontal edges,
    // which would otherwise divide by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

void Collider2D::Declare(Declaration<Collider2D>& d) {
  d.Field("isTrigger", &Collider2D::isTrigger_).Field("offset", &Collider2D::offset_);
}
ENGINE_REGISTER(Collider2D)

void Collider2D::LifecycleAwake() {
  auto& list = State().colliders;
  // Sheds references that have gone empty, so the list does not keep growing as objects come and
  // go.
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Collider2D>& c) { return !c; }), list.end());
  list.emplace_back(this);
}

std::vector<Vector2> Collider2D::WorldPoints() const {
  std::vector<Vector2> out = LocalPoints();
  const Matrix4x4 m = transform()->localToWorldMatrix();
  for (Vector2& p : out) {
    // The offset is added before the matrix, so it turns and scales with the object.
    const Vector3 w = m.MultiplyPoint3x4(Vector3(p.x + offset_.x, p.y + offset_.y, 0));
    p = Vector2(w.x, w.y);
  }
  return out;
}

Bounds Collider2D::bounds() const {
  if (!isActiveAndEnabled()) return Bounds(Vector3::zero(), Vector3::zero());
  const std::vector<Vector2> pts = WorldPoints();
  if (pts.empty()) return Bounds(Vector3::zero(), Vector3::zero());
  const float z = transform()->position().z;
  // Grown from the first point; starting at zero would wrongly include the world origin.
  Bounds b(Vector3(pts[0].x, pts[0].y, z), Vector3::zero());
  for (const Vector2& p : pts) b.Encapsulate(Vector3(p.x, p.y, z));
  return b;
}

void BoxCollider2D::Declare(Declaration<BoxCollider2D>& d) { d.Field("size", &BoxCollider2D::size_); }
ENGINE_REGISTER(BoxCollider2D)

std::vector<Vector2> BoxCollider2D::LocalPoints() const {
  const float x = size_.x * 0.5f, y = size_.y * 0.5f;
  return {{-x, -y}, {x, -y}, {x, y}, {-x, y}};
}

void PolygonCollider2D::Declare(Declaration<PolygonCollider2D>& d) { d.Field("points", &PolygonCollider2D::points_); }
ENGINE_REGISTER(PolygonCollider2D)

bool Physics2D::queriesHitTriggers() { return State().hitTriggers; }
void Physics2D::set_queriesHitTriggers(bool v) { State().hitTriggers = v; }

// Expects a unit direction if hitDistance is to be a length. The outputs are written only when it
// returns true.
bool Physics2D::RaycastPolygon(const std::vector<Vector2>& poly, const Vector2& origin, const Vector2& dir,
                               float distance, float& hitDistance, Vector2& hitNormal) {
  if (poly.size() < 2) return false;
  if (poly.size() >= 3 && Contains(poly, origin)) {
    hitDistance = 0.0f;
    hitNormal = -dir;
    return true;
  }
  float best = Mathf::Infinity;
  Vector2 bestNormal;
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 a = poly[i], b = poly[(i + 1) % n];
    const Vector2 e = b - a;
    const float denom = Cross(dir, e);
    if (std::fabs(denom) < 1e-12f) continue;  // parallel: a grazing ray meets the next edge
    const Vector2 ao = a - origin;
    // Solves origin + t*dir = a + u*e. From (0,0) along (1,0), the edge (2,-1) to (2,1) gives
    // denom 2, t = 4/2 = 2 and u = 1/2.
    const float t = Cross(ao, e) / denom;
    const float u = Cross(ao, dir) / denom;
    if (t < 0.0f || u < 0.0f || u > 1.0f || t > distance || t >= best) continue;
    best = t;
    Vector2 nrm = Vector2(e.y, -e.x).normalized();
    // Turned against the ray, so the outline's winding does not matter.
    if (Vector2::Dot(nrm, dir) > 0.0f) nrm = -nrm;
    bestNormal = nrm;
  }
  if (best == Mathf::Infinity) return false;
  hitDistance = best;
  hitNormal = bestNormal;
  return true;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(const Vector2& origin, const Vector2& direction, float distance,
                                                int layerMask) {
  std::vector<RaycastHit2D> hits;
  const float len = direction.magnitude();
  // The negated tests also refuse NaN; a distance of zero is allowed.
  if (!(len > 1e-12f) || !(distance >= 0.0f)) return hits;
  const Vector2 dir = direction / len;
  for (const Ref<Collider2D>& c : State().colliders) {
    if (!c || !c->isActiveAndEnabled()) continue;
    if (!((static_cast<unsigned>(layerMask) >> c->gameObject()->layer()) & 1u)) continue;
    if (c->isTrigger() && !queriesHitTriggers()) continue;
    float t = 0;
    Vector2 nrm;
    if (!RaycastPolygon(c->WorldPoints(), origin, dir, distance, t, nrm)) continue;
    RaycastHit2D h;
    h.point = origin + dir * t;
    h.normal = nrm;
    h.distance = t;
    h.fraction = std::isinf(distance) || distance <= 0.0f ? 0.0f : t / distance;
    h.collider = c;
    hits.push_back(h);
  }
  // Stable, so equal distances keep registry order.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace engine

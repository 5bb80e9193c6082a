/*
 * Keeps each object's place in the hierarchy and converts between local and world space. Only the
 * local position, rotation and scale are stored as truth; world values are worked out through the
 * parent chain, with the world matrix cached until it is marked dirty. World setters convert back
 * into the parent's space and then call Changed(). Parent pointers and child lists must agree, so
 * reparenting goes through Attach().
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace engine {

ENGINE_DEFINE_TYPE(Transform)

Matrix4x4 Transform::localToWorldMatrix() const {
  // Asking the parent for its matrix first refreshes any dirty ancestors on the way up, so the
  // product uses current values.
  if (worldDirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Vector3 Transform::position() const {
  // The local position is in the parent's space, so the parent's matrix is enough and this
  // transform's own cache is not needed.
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::set_position(const Vector3& v) {
  localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(v) : v;
  Changed();
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  // Each ancestor multiplies on the left, so a grandchild's result is root * parent * own.
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void Transform::set_rotation(const Quaternion& q) {
  Quaternion n = q.normalized();
  // Solves parent * local = n for local; normalising again keeps rounding from building up.
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * n).normalized() : n;
  Changed();
}

Vector3 Transform::lossyScale() const {
  // Scale left after taking the world rotation out of the world matrix.
  Matrix4x4 m = Matrix4x4::Rotate(Quaternion::Inverse(rotation())) * localToWorldMatrix();
  // Only the diagonal is read, so shear from a rotated child under an unevenly scaled parent is
  // not reported.
  return Vector3(m(0, 0), m(1, 1), m(2, 2));
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  set_position(p);
  set_rotation(q);
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = p;
  localRotation_ = q.normalized();
  Changed();
}

void Transform::Translate(const Vector3& v, Space space) {
  if (space == Space::World) set_position(position() + v);
  else set_position(position() + TransformDirection(v));
}

void Transform::Translate(const Vector3& v, const Transform* relativeTo) {
  if (relativeTo) set_position(position() + relativeTo->TransformDirection(v));
  else set_position(position() + v);
}

void Transform::Rotate(const Vector3& eulers, Space space) {
  Quaternion e = Quaternion::Euler(eulers);
  // Multiplying on the right turns about the object's own axes. The world form below reduces to e
  // * rotation(), a turn about the world's axes.
  if (space == Space::Self) set_localRotation(localRotation_ * e);
  else set_rotation(rotation() * (Quaternion::Inverse(rotation()) * e * rotation()));
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
  if (space == Space::Self) set_localRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
  else set_rotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  // Swings the offset from the point: at (2, 0, 0), half a turn about the y axis through (1, 0, 0)
  // turns the offset (1, 0, 0) into (-1, 0, 0) and lands on the origin.
  set_position(point + q * (position() - point));
  set_rotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 dir = worldPosition - position();
  // A target at practically the same position gives no direction, so the rotation is kept.
  if (dir.sqrMagnitude() < 1e-12f) return;
  set_rotation(Quaternion::LookRotation(dir, worldUp));
}

Ref<Transform> Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return Ref<Transform>(const_cast<Transform*>(t));
}

Ref<Transform> Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) throw ArgumentOutOfRangeException("Transform child out of bounds");
  return Ref<Transform>(children_[static_cast<size_t>(index)]);
}

Ref<Transform> Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  std::stringstream ss(path);
  std::string part;
  // Empty parts are skipped, so "/a//b" means "a/b", and a path without names returns this
  // transform. Each step takes the first child of that name and does not go back: if only a second
  // "a" holds "b", the result is null.
  while (std::getline(ss, part, '/')) {
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObjectPtr()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return Ref<Transform>(const_cast<Transform*>(cur));
}

bool Transform::IsChildOf(const Transform& p) const {
  // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
  // parenting to itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &p) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    // A root has no parent list to search, so its place comes from the world's root objects in the
    // same scene.
    auto roots = World::Current().RootObjects(gameObjectPtr()->scene().handle);
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i].get() == gameObjectPtr()) return static_cast<int>(i);
    return 0;
  }
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  ++hierarchyVersion_;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The index counts after removal: moving A to 1 in A, B, C leaves B, C and gives B, A, C.
  // Clamping also lets SetAsLastSibling pass the full size.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::Attach(Transform* newParent, int index) {
  ++hierarchyVersion_;
  InvalidateWorld();
  if (parent_) {
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
  }
  parent_ = newParent;
  if (newParent) {
    auto& s = newParent->children_;
    if (index < 0 || index > static_cast<int>(s.size())) s.push_back(this);
    else s.insert(s.begin() + index, this);
  }
}

void Transform::SetParent(const Ref<Transform>& p, bool worldPositionStays) {
  Transform* np = p.get();
  // An empty or dead handle reads as null here, so it moves the transform to the root.
  if (np == parent_) return;
  if (np && np->IsChildOf(*this)) {
    Debug::LogError("Cannot make a game object a child of itself or of its own children", this);
    return;
  }
  // The world pose must be read before Attach, which changes the parent chain it is computed from.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  Attach(np, -1);
  if (worldPositionStays) {
    localPosition_ = np ? np->worldToLocalMatrix().MultiplyPoint3x4(wp) : wp;
    localRotation_ = np ? (Quaternion::Inverse(np->rotation()) * wr).normalized() : wr;
    Vector3 ps = np ? np->lossyScale() : Vector3::one();
    // World scale 6 under a parent scale of 2 gives local 3; an axis the parent flattens to 0 gets
    // 0 instead of an infinite scale.
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    localScale_ = Vector3(div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z));
  }
  Changed();
  GameObject* go = gameObjectPtr();
  // A new child joins its parent's scene; one moved to the root keeps the scene it had.
  if (np) go->sceneHandle_ = np->gameObjectPtr()->sceneHandle_;
  if (!go->staged()) World::Current().ActivationChanged(*go);
}

void Transform::DetachChildren() {
  // Each SetParent removes the child from children_, which would upset a loop running over the
  // list itself.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

void Transform::DestroyNow() { Component::DestroyNow(); }

void Transform::PlaceInLayout(Transform* parent, const Transform* like) {
  // Local values are kept, not the world pose. With a parent but no model to copy, the local
  // position stays as it was.
  if (parent) SetParent(Ref<Transform>(parent), false);
  if (like) set_localPosition(like->localPosition());
  else if (!parent) set_localPosition(Vector3::zero());
}

}  // namespace engine

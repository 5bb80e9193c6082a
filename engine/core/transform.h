#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

enum class Space { World = 0, Self = 1 };

// Local position, rotation and scale relative to the parent; world values are derived
// on demand, the world matrix cached until this transform or one above it changes.
class Transform : public Component {
  ENGINE_OBJECT(Transform, Component)

 public:
  Vector3 position() const;
  void set_position(const Vector3& v);
  Vector3 localPosition() const { return localPosition_; }
  void set_localPosition(const Vector3& v) { localPosition_ = v; Changed(); }
  Quaternion rotation() const;
  void set_rotation(const Quaternion& q);
  Quaternion localRotation() const { return localRotation_; }
  void set_localRotation(const Quaternion& q) { localRotation_ = q.normalized(); Changed(); }
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_eulerAngles(const Vector3& e) { set_rotation(Quaternion::Euler(e)); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void set_localEulerAngles(const Vector3& e) { set_localRotation(Quaternion::Euler(e)); }
  Vector3 localScale() const { return localScale_; }
  void set_localScale(const Vector3& v) { localScale_ = v; Changed(); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  void set_forward(const Vector3& v) { set_rotation(Quaternion::LookRotation(v)); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  void set_right(const Vector3& v) { set_rotation(Quaternion::FromToRotation(Vector3::right(), v)); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void set_up(const Vector3& v) { set_rotation(Quaternion::FromToRotation(Vector3::up(), v)); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

  void Translate(const Vector3& v, Space space = Space::Self);
  void Translate(float x, float y, float z, Space space = Space::Self) { Translate(Vector3(x, y, z), space); }
  void Translate(const Vector3& v, const Transform* relativeTo);
  void Rotate(const Vector3& eulers, Space space = Space::Self);
  void Rotate(float x, float y, float z, Space space = Space::Self) { Rotate(Vector3(x, y, z), space); }
  void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
    LookAt(target.position(), worldUp);
  }
  void LookAt(const Ref<Transform>& target, const Vector3& worldUp = Vector3::up()) {
    LookAt(target->position(), worldUp);
  }
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());

  Ref<Transform> parent() const { return Ref<Transform>(parent_); }
  Transform* parentPtr() const { return parent_; }
  void set_parent(const Ref<Transform>& p) { SetParent(p, true); }
  void SetParent(const Ref<Transform>& p, bool worldPositionStays = true);
  // How scene data and copies place a transform: by its place in the layout, which for a
  // plain transform is its local position and which a kind with its own layout (a rect
  // transform) overrides. With `parent`, moves under it keeping that place; with `like`
  // (a transform of the same kind), takes its place; with neither, takes the place a new
  // transform of the kind starts at.
  virtual void PlaceInLayout(Transform* parent, const Transform* like);
  Ref<Transform> root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  // Throws UnityException-like ArgumentOutOfRangeException for a bad index.
  Ref<Transform> GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  Ref<Transform> Find(const std::string& path) const;
  bool IsChildOf(const Transform& parent) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();
  bool hasChanged() const { return hasChanged_; }
  void set_hasChanged(bool v) { hasChanged_ = v; }
  // Counts changes of any object's parent, sibling place or active state, so a cache of
  // the hierarchy (a graphic's canvas, a canvas's draw order) can tell when to look again.
  static unsigned long long hierarchyVersion() { return hierarchyVersion_; }

 protected:
  void DestroyNow() override;

 private:
  friend class GameObject;
  friend class World;
  void Changed() {
    hasChanged_ = true;
    InvalidateWorld();
  }
  // A clean matrix has clean ancestors, so a dirty one has dirty descendants and the walk
  // stops there.
  void InvalidateWorld() {
    if (worldDirty_) return;
    worldDirty_ = true;
    for (Transform* c : children_) c->InvalidateWorld();
  }
  void Attach(Transform* newParent, int index);

  Vector3 localPosition_ = Vector3::zero();
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  bool hasChanged_ = true;
  static inline unsigned long long hierarchyVersion_ = 0;
  mutable bool worldDirty_ = true;
  mutable Matrix4x4 world_;
};

template <class Fn>
bool GameObject::VisitHierarchy(bool includeInactive, Fn&& fn) const {
  if (!includeInactive && !activeInHierarchy_) return true;
  if (!fn(*this)) return false;
  for (Transform* c : transform_->children())
    if (!c->gameObjectPtr()->VisitHierarchy(includeInactive, fn)) return false;
  return true;
}

}  // namespace engine

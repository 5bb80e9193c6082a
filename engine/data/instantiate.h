#pragma once
// Object.Instantiate: copies of game objects (with their whole hierarchy), of components
// (the whole object is copied and the matching component returned) and of assets.
// References inside the copied hierarchy are remapped to the copies; references to
// anything outside stay as they are.
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/field_codec.h"

namespace engine {

// Maps every object of a copied hierarchy (objects, transforms, components) to its copy.
class CloneMap final : public CloneContext {
 public:
  Object* Map(Object* source) const override {
    auto it = map.find(source);
    return it == map.end() ? source : it->second;
  }
  std::unordered_map<const Object*, Object*> map;
};

// Copies `original` and its children as a staged hierarchy with the original's names,
// flags, transforms and fields; the caller commits or discards it. Nothing is left on
// failure.
GameObject* CloneHierarchyStaged(const GameObject& original, CloneMap& map);

namespace detail {
struct Placement {
  enum Kind { kKeep, kParent, kParentWorld, kAt } kind = kKeep;
  Ref<Transform> parent;
  Vector3 position = Vector3::zero();
  Quaternion rotation = Quaternion::identity();
};
// The copy of `original` (for a component: the copy's matching component).
Object* InstantiateObject(const Object* original, const Placement& placement);

template <class T>
Ref<T> Instantiated(const Ref<T>& original, const Placement& p) {
  return Ref<T>(dynamic_cast<T*>(InstantiateObject(original.get(), p)));
}
}  // namespace detail

// A copy at the original's world position and rotation, at the root of the active scene.
template <class T>
Ref<T> Instantiate(const Ref<T>& original) {
  return detail::Instantiated(original, {});
}

// A copy under `parent`: with the original's local values, or (instantiateInWorldSpace)
// keeping the original's world position, rotation and scale.
template <class T>
Ref<T> Instantiate(const Ref<T>& original, const Ref<Transform>& parent,
                   bool instantiateInWorldSpace = false) {
  detail::Placement p;
  if (parent) p.kind = instantiateInWorldSpace ? detail::Placement::kParentWorld : detail::Placement::kParent;
  p.parent = parent;
  return detail::Instantiated(original, p);
}

template <class T>
Ref<T> Instantiate(const Ref<T>& original, const Vector3& position, const Quaternion& rotation) {
  detail::Placement p;
  p.kind = detail::Placement::kAt;
  p.position = position;
  p.rotation = rotation;
  return detail::Instantiated(original, p);
}

template <class T>
Ref<T> Instantiate(const Ref<T>& original, const Vector3& position, const Quaternion& rotation,
                   const Ref<Transform>& parent) {
  detail::Placement p;
  p.kind = detail::Placement::kAt;
  p.position = position;
  p.rotation = rotation;
  p.parent = parent;
  return detail::Instantiated(original, p);
}

}  // namespace engine

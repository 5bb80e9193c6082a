/*
 * Copying runs in two passes: CopyTree builds the staged hierarchy and fills the CloneMap, then
 * CloneHierarchyStaged clones the fields, so a field naming an object later in the tree still
 * finds its copy. InstantiateObject picks the route: a game object, or the owner of a component,
 * is copied, placed and committed by InstantiateGameObject, while anything else is created from
 * its type and adopted by the world. The same map serves both passes, the layout step and the
 * lookup of a component's copy.
 */
#include "engine/data/instantiate.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "engine/data/scriptable_object.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

GameObject* CopyTree(World& w, const GameObject& src, Transform* parent, CloneMap& map,
                     std::vector<std::pair<const Component*, Component*>>& pairs, GameObject*& root) {
  GameObject* dst = w.CreateGameObject(src.name(), true);
  if (!root) root = dst;  // before anything can throw, so a failure discards it
  Transform* st = src.transformPtr();
  // A RectTransform (or another transform kind) first, so the copy is one from the start.
  if (&st->GetType() != &Transform::StaticType()) dst->AddComponent(st->GetType());
  Transform* dt = dst->transformPtr();
  if (parent) dt->SetParent(Ref<Transform>(parent), false);
  // A plain Transform needs no field pass, since its values are set by hand below; another kind
  // may declare fields of its own.
  if (&st->GetType() != &Transform::StaticType()) pairs.emplace_back(st, dt);
  dst->set_tag(src.tag());
  dst->set_layer(src.layer());
  dst->set_isStatic(src.isStatic());
  dst->set_hideFlags(src.hideFlags());
  dst->SetActive(src.activeSelf());
  dt->SetLocalPositionAndRotation(st->localPosition(), st->localRotation());
  dt->set_localScale(st->localScale());
  map.map[&src] = dst;
  map.map[st] = dt;
  for (auto& c : src.GetAllComponents()) {
    // The transform was created and mapped above, so adding it here would repeat it.
    if (c.get() == st) continue;
    Ref<Component> copy = dst->AddComponent(c->GetType());
    if (auto* sb = dynamic_cast<const Behaviour*>(c.get()))
      static_cast<Behaviour*>(copy.get())->set_enabled(sb->enabled());
    map.map[c.get()] = copy.get();
    pairs.emplace_back(c.get(), copy.get());
  }
  // A copy of the children list: the copy may be going under the original itself.
  std::vector<Transform*> children = st->children();
  for (Transform* child : children) CopyTree(w, *child->gameObjectPtr(), dt, map, pairs, root);
  return dst;
}

GameObject* InstantiateGameObject(const GameObject& src, const detail::Placement& p, CloneMap& map) {
  World& w = World::Current();
  GameObject* root = CloneHierarchyStaged(src, map);
  root->set_name(src.name() + "(Clone)");
  Transform* rt = root->transformPtr();
  const Transform* st = src.transformPtr();
  Transform* parent = p.parent.get();
  switch (p.kind) {
    case detail::Placement::kKeep:
      // The root has no parent yet, so these local values are world values. Scale is not touched:
      // a child of local scale 1 under a parent of scale 2 gives a copy of scale 1.
      rt->SetLocalPositionAndRotation(st->position(), st->rotation());
      break;
    case detail::Placement::kParent:
      rt->SetParent(p.parent, false);
      break;
    case detail::Placement::kParentWorld:
      // World values go in while the root is unparented; SetParent with true then works out the
      // local values that keep them.
      rt->SetLocalPositionAndRotation(st->position(), st->rotation());
      rt->set_localScale(st->lossyScale());
      rt->SetParent(p.parent, true);
      break;
    case detail::Placement::kAt:
      // Parenting comes first because the given position and rotation are in world space and must
      // hold under the parent.
      if (parent) rt->SetParent(p.parent, false);
      rt->SetPositionAndRotation(p.position, p.rotation);
      break;
  }
  // Copies keep their places in the layout under the new parents (the root only when it
  // keeps its local values), as the engine's do: a rect transform measures from its
  // anchors, which a new parent moves.
  for (auto& [original, copy] : map.map) {
    if (!original->GetType().IsSubclassOf(Transform::StaticType())) continue;
    auto* to = static_cast<Transform*>(copy);
    if (to == rt && p.kind != detail::Placement::kParent) continue;
    to->PlaceInLayout(nullptr, static_cast<const Transform*>(original));
  }
  int scene = parent ? parent->gameObjectPtr()->scene().handle : w.activeScene().handle;
  w.CommitStaged(*root, scene);
  return root;
}

}  // namespace

GameObject* CloneHierarchyStaged(const GameObject& original, CloneMap& map) {
  World& w = World::Current();
  std::vector<std::pair<const Component*, Component*>> pairs;
  GameObject* root = nullptr;
  try {
    CopyTree(w, original, nullptr, map, pairs, root);
    for (auto& [s, d] : pairs) CloneObjectFields(*d, *s, map);
  } catch (...) {
    // CopyTree sets root as soon as the first object exists, so null means nothing was created.
    if (root) w.DiscardStaged(*root);
    throw;
  }
  return root;
}

namespace detail {

Object* InstantiateObject(const Object* original, const Placement& p) {
  if (!original || !original->alive()) throw ArgumentException("The Object you want to instantiate is null.");
  CloneMap map;
  if (auto* go = dynamic_cast<const GameObject*>(original)) return InstantiateGameObject(*go, p, map);
  if (auto* c = dynamic_cast<const Component*>(original)) {
    InstantiateGameObject(*c->gameObjectPtr(), p, map);
    // Map returns its argument when it has no entry, but c belongs to the object just copied and
    // so has one.
    return map.Map(const_cast<Component*>(c));
  }
  // An asset: a field by field copy.
  const TypeInfo& type = original->GetType();
  if (!type.create) throw ArgumentException("Instantiate: a " + type.name + " cannot be copied");
  std::unique_ptr<Object> copy = type.create();
  copy->set_name(original->name() + "(Clone)");
  copy->set_hideFlags(original->hideFlags());
  // Mapped before the fields are cloned, so an asset that refers to itself ends up with a copy
  // referring to the copy.
  map.map[original] = copy.get();
  CloneObjectFields(*copy, *original, map);
  Object* raw = World::Current().AdoptAsset(std::move(copy));
  if (auto* so = dynamic_cast<ScriptableObject*>(raw)) so->SendCreated();
  return raw;
}

}  // namespace detail

}  // namespace engine

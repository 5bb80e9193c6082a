/*
 * Implements game objects: their components, active state, by-name messages and searches. Changes
 * to an object are made locally first and then reported to the current World, except while the
 * object is staged. The message calls all end in SendMessageImpl, which finds the method on each
 * behaviour and runs it under World::Guard. Since receivers may change the hierarchy, targets are
 * collected as Refs beforehand and tested again before use.
 */
#include "engine/core/game_object.h"

#include <sstream>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace engine {

ENGINE_DEFINE_TYPE(GameObject)

std::string Scene::name() const {
  // The record is looked up on each call, so a handle whose scene is not found gives an empty name
  // here, false from isLoaded and -1 from buildIndex.
  auto* r = World::Current().FindScene(handle);
  return r ? r->name : std::string();
}
bool Scene::isLoaded() const {
  auto* r = World::Current().FindScene(handle);
  return r && r->isLoaded;
}
int Scene::buildIndex() const {
  auto* r = World::Current().FindScene(handle);
  return r ? r->buildIndex : -1;
}

Ref<GameObject> GameObject::Create(const std::string& name) {
  return Ref<GameObject>(World::Current().CreateGameObject(name));
}

GameObject::~GameObject() = default;

void GameObject::ComponentsChanged() {
  // One counter serves all objects, which keeps a stamp from repeating across them. The first
  // value given out is 1, so 0 is left for an object whose components have not changed yet.
  static uint64_t stamps = 0;
  componentsStamp_ = ++stamps;
}

Ref<Transform> GameObject::transform() const { return Ref<Transform>(transform_); }

GameObject* GameObject::ParentObject() const {
  return transform_ && transform_->parentPtr() ? transform_->parentPtr()->gameObjectPtr() : nullptr;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  // A staged object only records the flag; the world is not told of the change here.
  if (!staged_) World::Current().ActivationChanged(*this);
}

void GameObject::set_tag(const std::string& t) { tag_ = t; }

void GameObject::set_layer(int l) {
  if (l < 0 || l > 31) throw ArgumentException("A game object can only be in one layer. The layer needs to be in the range [0...31]");
  layer_ = l;
}

Ref<Component> GameObject::AddComponent(const TypeInfo& type) {
  if (!type.isComponent || !type.create)
    throw ArgumentException("AddComponent: '" + type.name + "' is not a component that can be added");
  // An object that has no Transform yet takes the general path below, even for a Transform type.
  if (type.IsSubclassOf(Transform::StaticType()) && transform_) {
    // As in the engine, a RectTransform takes the place of a plain Transform.
    if (&type == &Transform::StaticType() || &transform_->GetType() != &Transform::StaticType())
      throw InvalidOperationException("a game object has one Transform");
    return Ref<Component>(World::Current().ReplaceTransform(*this, type));
  }
  std::unique_ptr<Object> obj = type.create();
  auto* c = static_cast<Component*>(obj.release());
  // The owner is set and the component listed before the world hears of it, so code run from
  // ComponentAdded can already use the object's lookups.
  c->gameObject_ = this;
  components_.emplace_back(c);
  ComponentsChanged();
  if (!staged_) World::Current().ComponentAdded(*c);
  return Ref<Component>(c);
}

Ref<Component> GameObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->alive() && c->GetType().IsSubclassOf(type)) return Ref<Component>(c.get());
  return nullptr;
}

std::vector<Ref<Component>> GameObject::GetAllComponents() const {
  std::vector<Ref<Component>> out;
  for (auto& c : components_)
    if (c->alive()) out.emplace_back(c.get());
  return out;
}

bool GameObject::SendMessageImpl(const std::string& method, const std::any* value) {
  // Messages are not sent to inactive objects.
  if (!activeInHierarchy_) return false;
  bool received = false;
  int arity = value ? 1 : 0;
  // Copy: a receiver may add or destroy components.
  std::vector<Ref<Component>> targets = GetAllComponents();
  for (auto& c : targets) {
    // The Ref is tested at its turn because an earlier receiver may have destroyed this component.
    if (!c || !ObjectAs<MonoBehaviour>(c.get())) continue;
    const MethodInfo* m = c->GetType().FindMethod(method, arity);
    // A method without parameters also accepts a message that carries a value; the value is then
    // dropped at the call.
    if (!m && value) m = c->GetType().FindMethod(method, 0);
    if (!m) continue;
    received = true;
    Component* target = c.get();
    World::Guard(target, [&] { m->call(*target, m->arity ? value : nullptr); });
  }
  return received;
}

void GameObject::SendMessage(const std::string& method, bool requireReceiver) {
  if (!SendMessageImpl(method, nullptr) && requireReceiver)
    Debug::LogError("SendMessage " + method + " has no receiver!", this);
}

void GameObject::SendMessage(const std::string& method, const std::any& value, bool requireReceiver) {
  if (!SendMessageImpl(method, &value) && requireReceiver)
    Debug::LogError("SendMessage " + method + " has no receiver!", this);
}

void GameObject::SendMessageUpwards(const std::string& method, const std::any* value,
                                    bool requireReceiver) {
  bool received = false;
  // The walk goes on after a receiver is found and past inactive ancestors, which SendMessageImpl
  // skips.
  for (GameObject* g = this; g; g = g->ParentObject()) received |= g->SendMessageImpl(method, value);
  if (!received && requireReceiver)
    Debug::LogError("SendMessage " + method + " has no receiver!", this);
}

void GameObject::BroadcastMessage(const std::string& method, bool requireReceiver) {
  // Collect first, send afterwards, so receivers can reparent or destroy objects without
  // disturbing the walk. One deactivated in the meantime is still in the list, but SendMessageImpl
  // refuses it.
  std::vector<Ref<GameObject>> targets;
  VisitHierarchy(false, [&](const GameObject& g) {
    targets.emplace_back(const_cast<GameObject*>(&g));
    return true;
  });
  bool received = false;
  for (auto& g : targets)
    if (g) received |= g->SendMessageImpl(method, nullptr);
  if (!received && requireReceiver)
    Debug::LogError("BroadcastMessage " + method + " has no receiver!", this);
}

void GameObject::BroadcastMessage(const std::string& method, const std::any& value,
                                  bool requireReceiver) {
  std::vector<Ref<GameObject>> targets;
  VisitHierarchy(false, [&](const GameObject& g) {
    targets.emplace_back(const_cast<GameObject*>(&g));
    return true;
  });
  bool received = false;
  for (auto& g : targets)
    if (g) received |= g->SendMessageImpl(method, &value);
  if (!received && requireReceiver)
    Debug::LogError("BroadcastMessage " + method + " has no receiver!", this);
}

namespace {
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream ss(path);
  std::string p;
  // Empty pieces are dropped, so "/A//B/" gives "A" and "B"; the caller must note a leading slash
  // itself.
  while (std::getline(ss, p, '/'))
    if (!p.empty()) parts.push_back(p);
  return parts;
}
}  // namespace

Ref<GameObject> GameObject::Find(const std::string& name) {
  bool rooted = !name.empty() && name[0] == '/';
  auto parts = SplitPath(name);
  if (parts.empty()) return nullptr;
  Ref<GameObject> found;
  World::Current().ForEachObject([&](GameObject& g) {
    // The last name must be the object's own. Once a match is found, the remaining visits return
    // at once, so the first one visited wins.
    if (found || !g.activeInHierarchy() || g.name() != parts.back()) return;
    // Match the path from the object upwards.
    const GameObject* cur = &g;
    // For "Canvas/Panel/Button" the index starts at 3 - 1 = 2 and is lowered before use: the
    // parent is compared with "Panel" (1), the grandparent with "Canvas" (0). A single name skips
    // the loop.
    for (size_t i = parts.size() - 1; i-- > 0;) {
      cur = cur->ParentObject();
      if (!cur || cur->name() != parts[i]) return;
    }
    // `cur` is now the object matching the first name; a leading slash requires it to be a root.
    if (rooted && cur->ParentObject()) return;
    found = Ref<GameObject>(&g);
  });
  return found;
}

Ref<GameObject> GameObject::FindWithTag(const std::string& tag) {
  Ref<GameObject> found;
  World::Current().ForEachObject([&](GameObject& g) {
    if (!found && g.activeInHierarchy() && g.tag_ == tag) found = Ref<GameObject>(&g);
  });
  return found;
}

std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<Ref<GameObject>> out;
  World::Current().ForEachObject([&](GameObject& g) {
    if (g.activeInHierarchy() && g.tag_ == tag) out.emplace_back(&g);
  });
  return out;
}

void GameObject::DestroyNow() { Object::DestroyNow(); }

}  // namespace engine

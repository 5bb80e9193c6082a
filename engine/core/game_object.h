#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class Transform;
class TypeInfo;

// A scene, as a value: the world keeps the records, this only names one.
struct Scene {
  int handle = 0;
  std::string name() const;
  bool isLoaded() const;
  int buildIndex() const;
  bool IsValid() const { return handle != 0; }
  bool operator==(const Scene& o) const { return handle == o.handle; }
};

class GameObject final : public Object {
  ENGINE_OBJECT(GameObject, Object)

 public:
  // Creates an active object in the active scene, as `new GameObject(name)` does.
  static Ref<GameObject> Create(const std::string& name = "New Game Object");
  ~GameObject() override;

  Ref<Transform> transform() const;
  Transform* transformPtr() const { return transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  const std::string& tag() const { return tag_; }
  void set_tag(const std::string& t);
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int l);
  Scene scene() const { return Scene{sceneHandle_}; }
  bool isStatic() const { return isStatic_; }
  void set_isStatic(bool v) { isStatic_ = v; }

  template <class T>
  Ref<T> AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return Ref<T>(static_cast<T*>(AddComponent(T::StaticType()).get()));
  }
  Ref<Component> AddComponent(const TypeInfo& type);

  // Calls `fn(T*)` for each live component that is a T, in order; `fn` returns false
  // to stop. `fn` must not add or remove components.
  template <class T, class Fn>
  bool ForEachComponent(Fn&& fn) const {
    for (auto& c : components_)
      if (c->alive())
        if (T* p = ObjectAs<T>(c.get()); p && !fn(p)) return false;
    return true;
  }
  template <class T>
  Ref<T> GetComponent() const {
    T* found = nullptr;
    ForEachComponent<T>([&](T* p) {
      found = p;
      return false;
    });
    return Ref<T>(found);
  }
  Ref<Component> GetComponent(const TypeInfo& type) const;
  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    std::vector<Ref<T>> out;
    ForEachComponent<T>([&](T* p) {
      out.emplace_back(p);
      return true;
    });
    return out;
  }
  template <class T>
  bool TryGetComponent(Ref<T>& out) const {
    out = GetComponent<T>();
    return static_cast<bool>(out);
  }
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    Ref<T> found;
    VisitHierarchy(includeInactive, [&](const GameObject& g) {
      found = g.GetComponent<T>();
      return !found;
    });
    return found;
  }
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<Ref<T>> out;
    VisitHierarchy(includeInactive, [&](const GameObject& g) {
      g.ForEachComponent<T>([&](T* p) {
        out.emplace_back(p);
        return true;
      });
      return true;
    });
    return out;
  }
  template <class T>
  Ref<T> GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g; g = g->ParentObject())
      if (includeInactive || g->activeInHierarchy())
        if (auto r = g->GetComponent<T>()) return r;
    return nullptr;
  }
  template <class T>
  std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<Ref<T>> out;
    for (const GameObject* g = this; g; g = g->ParentObject())
      if (includeInactive || g->activeInHierarchy())
        g->ForEachComponent<T>([&](T* p) {
          out.emplace_back(p);
          return true;
        });
    return out;
  }
  // Every component, Transform first.
  std::vector<Ref<Component>> GetAllComponents() const;
  size_t componentCount() const { return components_.size(); }
  // Changes whenever a component is added or removed; never the same for two objects or
  // two states, so a cache keyed on it needs no other invalidation.
  uint64_t componentsStamp() const { return componentsStamp_; }

  // By-name messages to every behaviour on the object (Broadcast: and its active
  // children). A missing receiver is an error unless `requireReceiver` is false.
  void SendMessage(const std::string& method, bool requireReceiver = true);
  void SendMessage(const std::string& method, const std::any& value, bool requireReceiver = true);
  void SendMessageUpwards(const std::string& method, const std::any* value = nullptr,
                          bool requireReceiver = true);
  void BroadcastMessage(const std::string& method, bool requireReceiver = true);
  void BroadcastMessage(const std::string& method, const std::any& value,
                        bool requireReceiver = true);

  // Active objects only, by name or by a path of names ("Canvas/Panel/Button").
  static Ref<GameObject> Find(const std::string& name);
  static Ref<GameObject> FindWithTag(const std::string& tag);
  static Ref<GameObject> FindGameObjectWithTag(const std::string& tag) { return FindWithTag(tag); }
  static std::vector<Ref<GameObject>> FindGameObjectsWithTag(const std::string& tag);

  // Visits this object, then its descendants depth first; `fn` returns false to stop.
  template <class Fn>
  bool VisitHierarchy(bool includeInactive, Fn&& fn) const;
  GameObject* ParentObject() const;
  // True until the world commits a staged object (scene or prefab loading): a staged
  // object gets no messages and is not found.
  bool staged() const { return staged_; }

 protected:
  void DestroyNow() override;

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  GameObject() = default;
  bool SendMessageImpl(const std::string& method, const std::any* value);
  void SetActiveInHierarchy(bool parentActive);
  void ComponentsChanged();

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int sceneHandle_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool staged_ = false;
  bool isStatic_ = false;
  size_t creationOrder_ = 0;
  size_t slot_ = 0;  // index in the world's object list
  uint64_t componentsStamp_ = 0;
};

// A component's lookups are its object's.
template <class T>
Ref<T> Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
bool Component::TryGetComponent(Ref<T>& out) const {
  return gameObject_->TryGetComponent(out);
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInParent(bool includeInactive) const {
  return gameObject_->GetComponentsInParent<T>(includeInactive);
}

// Finding helpers on the object model (the engine's Object.Find* statics).
template <class T>
Ref<T> FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

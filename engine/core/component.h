#pragma once
#include <any>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
  ENGINE_OBJECT(Component, Object)

 public:
  Ref<GameObject> gameObject() const;
  GameObject* gameObjectPtr() const { return gameObject_; }
  Ref<Transform> transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;
  const std::string& name() const override;
  void set_name(const std::string& n) override;

  template <class T>
  Ref<T> GetComponent() const;
  template <class T>
  std::vector<Ref<T>> GetComponents() const;
  template <class T>
  bool TryGetComponent(Ref<T>& out) const;
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  Ref<T> GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<Ref<T>> GetComponentsInParent(bool includeInactive = false) const;

  void SendMessage(const std::string& method) const;
  void SendMessage(const std::string& method, const std::any& value, bool requireReceiver = true) const;
  void BroadcastMessage(const std::string& method) const;
  void BroadcastMessage(const std::string& method, const std::any& value,
                        bool requireReceiver = true) const;

 protected:
  void DestroyNow() override;
  // Lifecycle hooks the world calls on every component; engine components (colliders,
  // audio sources...) override them, behaviours turn them into the engine messages.
  virtual void LifecycleAwake() {}
  virtual void LifecycleEnable() {}
  virtual void LifecycleDisable() {}
  virtual void LifecycleDestroy() {}
  // Whether the component takes part in enable/disable (Behaviour's `enabled`).
  virtual bool EnabledSelf() const { return true; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool enabledActive_ = false;  // OnEnable delivered and not yet undone
};

}  // namespace engine

#pragma once
// Data assets: objects outside any scene, owned by the world, with fields declared as
// components declare theirs (see engine/data/declare.h).
#include <string>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

class ScriptableObject : public Object {
  ENGINE_OBJECT(ScriptableObject, Object)

 public:
  template <class T>
  static Ref<T> CreateInstance() {
    static_assert(std::is_base_of_v<ScriptableObject, T>);
    T* p = World::Current().CreateAsset<T>();
    p->SendCreated();
    return Ref<T>(p);
  }
  // Null when the type is not a ScriptableObject that can be made.
  static Ref<ScriptableObject> CreateInstance(const TypeInfo& type);
  static Ref<ScriptableObject> CreateInstance(const std::string& typeName);

  // Engine messages: Awake and OnEnable when the asset is created or loaded, OnDisable
  // and OnDestroy when it is destroyed.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Awake then OnEnable; the loaders call it once the fields are in.
  void SendCreated();

 protected:
  void DestroyNow() override;

 private:
  bool awoken_ = false;
  bool enabled_ = false;
};

}  // namespace engine

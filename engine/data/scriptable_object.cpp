/*
 * Makes data assets by type and runs their lifecycle: the world adopts the new object, SendCreated
 * then sends Awake and OnEnable, and DestroyNow sends their counterparts in reverse before the
 * base class's own teardown.
 */
#include "engine/data/scriptable_object.h"

#include "engine/core/type_builder.h"
#include "engine/core/type_info.h"

namespace engine {

ENGINE_DEFINE_TYPE(ScriptableObject)

Ref<ScriptableObject> ScriptableObject::CreateInstance(const TypeInfo& type) {
  if (!type.IsSubclassOf(StaticType()) || !type.create) return nullptr;
  Object* raw = World::Current().AdoptAsset(type.create());
  auto* so = dynamic_cast<ScriptableObject*>(raw);
  so->SendCreated();
  return Ref<ScriptableObject>(so);
}

Ref<ScriptableObject> ScriptableObject::CreateInstance(const std::string& typeName) {
  const TypeInfo* t = TypeRegistry::Find(typeName);
  return t ? CreateInstance(*t) : nullptr;
}

void ScriptableObject::SendCreated() {
  // The flag is set before the call, so a nested or repeated SendCreated can't run Awake twice.
  if (!awoken_) {
    awoken_ = true;
    World::Guard(this, [&] { Awake(); });
  }
  // Awake is game code, so alive() is tested again after it.
  if (alive() && !enabled_) {
    enabled_ = true;
    World::Guard(this, [&] { OnEnable(); });
  }
}

void ScriptableObject::DestroyNow() {
  if (enabled_) {
    enabled_ = false;
    World::Guard(this, [&] { OnDisable(); });
  }
  if (awoken_) {
    awoken_ = false;
    World::Guard(this, [&] { OnDestroy(); });
  }
  Object::DestroyNow();
}

}  // namespace engine

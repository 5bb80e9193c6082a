/*
 * Gives each engine object its identity and a lifetime that handles can follow. A new object takes
 * the next number and a shared handle block; when it dies the block's pointer is cleared, so
 * remaining handles read as null. The static destroy calls skip null and pass the rest to the
 * current world.
 */
#include "engine/core/object.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"

namespace engine {

extern std::string (*g_logContextName)(const Object*);

namespace {
int g_nextInstanceId = 1;
// A component's own name is empty; the log shows its object's.
std::string ContextName(const Object* o) {
  auto* c = dynamic_cast<const Component*>(o);
  return c ? c->name() : o->name();
}
[[maybe_unused]] const bool kLogHook = (g_logContextName = &ContextName, true);
}  // namespace

const TypeInfo& Object::StaticType() {
  static const TypeInfo& t = [] {
    auto& i = BuildTypeInfo<Object>("Object");
    TypeRegistry::Add(i);
    return std::ref(i);
  }();
  return t;
}

// The count of 1 is the object's own share; the destructor releases it, and the block lives on
// while some Ref still holds it.
Object::Object() : handle_(new ObjectHandle{this, 1}), instanceId_(g_nextInstanceId++) {}

Object::~Object() {
  handle_->ptr = nullptr;
  ObjectHandle::Release(handle_);
}

std::string Object::ToString() const { return name_ + " (" + GetType().name + ")"; }

void Object::DestroyNow() { MarkDead(); }

void Object::Destroy(const Ref<Object>& obj, float t) {
  if (!obj) return;
  World::Current().Destroy(*obj, t);
}

void Object::DestroyImmediate(const Ref<Object>& obj) {
  if (!obj) return;
  World::Current().DestroyImmediate(*obj);
}

void Object::DontDestroyOnLoad(const Ref<Object>& obj) {
  Object* o = obj.get();
  if (!o) return;
  GameObject* go = dynamic_cast<GameObject*>(o);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObjectPtr();
  if (go) World::Current().DontDestroyOnLoad(*go);
}

}  // namespace engine

/*
 * Writes a bool into a field that is known only by name, using the target's type information, so
 * any component with a declared bool field can be driven.
 */
#include "app/demo_key_flag.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace app {

using namespace engine;

void DemoKeyFlag::Declare(Declaration<DemoKeyFlag>& d) {
  d.Field("target", &DemoKeyFlag::target)
      .Field("field", &DemoKeyFlag::field)
      .Field("key", &DemoKeyFlag::key)
      .Field("whileHeld", &DemoKeyFlag::whileHeld);
}
ENGINE_REGISTER(DemoKeyFlag)

void DemoKeyFlag::Update() {
  if (whileHeld)
    Set(Input::GetKey(key));
  else if (Input::GetKeyDown(key))
    Set(true);
}

void DemoKeyFlag::Set(bool value) {
  // Load needs a context for resolving object references; a bool holds none, so this one resolves
  // nothing.
  struct NoReferences : LoadContext {
    Object* Resolve(const Json&, const TypeInfo&) override { return nullptr; }
  } ctx;
  const TypeInfo* owner = nullptr;
  const FieldInfo* info = target ? target->GetType().FindField(field, &owner) : nullptr;
  // Saving the current value shows whether the field is a bool. The cast goes to the type that
  // declares the field, which may be a base of the target's.
  if (info && owner && info->Save(owner->cast(target.get())).is_boolean()) {
    info->Load(owner->cast(target.get()), Json(value), ctx);
    return;
  }
  Debug::LogError("DemoKeyFlag: no bool field '" + field + "' to set" + (target ? " on " + target->GetType().name : ""), this);
  // Disabling the component ends its updates, so the error is not logged again every frame.
  set_enabled(false);
}

}  // namespace app

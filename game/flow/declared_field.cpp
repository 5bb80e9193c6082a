#include "game/flow/declared_field.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/type_info.h"
#include "engine/data/field_codec.h"

namespace game {

namespace {

// Writing a plain bool resolves no reference.
class NoReferences final : public engine::LoadContext {
 public:
  engine::Object* Resolve(const engine::Json&, const engine::TypeInfo&) override { Fail("no references here"); }
};

// Thrown out of a probe load before the field's codec assigns anything.
struct ReferenceWanted {
  const engine::TypeInfo* type;
};

// Tells a single reference field from every other kind: only a reference codec asks to
// resolve, and only with the field's own name alone on the path is it the field itself
// rather than an element of it.
class ReferenceProbe final : public engine::LoadContext {
 public:
  engine::Object* Resolve(const engine::Json&, const engine::TypeInfo& wanted) override {
    if (path.size() == 1) throw ReferenceWanted{&wanted};
    return nullptr;
  }
};

class FixedReference final : public engine::LoadContext {
 public:
  explicit FixedReference(engine::Object* value) : value_(value) {}
  engine::Object* Resolve(const engine::Json&, const engine::TypeInfo&) override { return value_; }

 private:
  engine::Object* value_;
};

struct DeclaredField {
  const engine::FieldInfo* field = nullptr;
  void* self = nullptr;
};

DeclaredField FieldAt(engine::Object& target, std::size_t position) {
  std::size_t index = 0;
  for (const engine::TypeInfo* type : target.GetType().Chain()) {
    for (const auto& field : type->fields) {
      if (index++ == position) return {field.get(), type->cast(&target)};
    }
  }
  engine::Debug::LogError(target.GetType().name + " has no field " + std::to_string(position + 1) +
                              "; nothing is written",
                          &target);
  return {};
}

void LogWrongKind(engine::Object& target, std::size_t position, const engine::FieldInfo& field,
                  const std::string& wanted) {
  engine::Debug::LogError("Field " + std::to_string(position + 1) + " (" + field.name() + ") of " +
                              target.GetType().name + " is not " + wanted + "; it is left as it was",
                          &target);
}

}  // namespace

bool WriteDeclaredBool(engine::Object& target, std::size_t position, bool value) {
  const DeclaredField f = FieldAt(target, position);
  if (!f.field) return false;
  // Only a bool field saves as a JSON boolean.
  if (!f.field->Save(f.self).is_boolean()) {
    LogWrongKind(target, position, *f.field, "a bool");
    return false;
  }
  NoReferences ctx;
  f.field->Load(f.self, engine::Json(value), ctx);
  return true;
}

bool WriteDeclaredFloat(engine::Object& target, std::size_t position, float value) {
  const DeclaredField f = FieldAt(target, position);
  if (!f.field) return false;
  // Only a float field saves as a JSON float; an int saves as an integer.
  if (!f.field->Save(f.self).is_number_float()) {
    LogWrongKind(target, position, *f.field, "a float");
    return false;
  }
  NoReferences ctx;
  f.field->Load(f.self, engine::Json(value), ctx);
  return true;
}

bool WriteDeclaredObject(engine::Object& target, std::size_t position, engine::Object* value) {
  const DeclaredField f = FieldAt(target, position);
  if (!f.field) return false;
  // Loading a field's own saved form changes nothing, so the probe is harmless to any kind.
  const engine::TypeInfo* wanted = nullptr;
  try {
    ReferenceProbe probe;
    f.field->Load(f.self, f.field->Save(f.self), probe);
  } catch (const ReferenceWanted& r) {
    wanted = r.type;
  } catch (const engine::DataError&) {
  }
  if (!wanted) {
    LogWrongKind(target, position, *f.field, "an object reference");
    return false;
  }
  if (value && !value->GetType().IsSubclassOf(*wanted)) {
    LogWrongKind(target, position, *f.field, "a reference to a " + value->GetType().name);
    return false;
  }
  FixedReference ctx(value);
  f.field->Load(f.self, engine::Json(nullptr), ctx);
  return true;
}

}  // namespace game

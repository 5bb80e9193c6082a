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

}  // namespace

bool WriteDeclaredBool(engine::Object& target, std::size_t position, bool value) {
  std::size_t index = 0;
  for (const engine::TypeInfo* type : target.GetType().Chain()) {
    for (const auto& field : type->fields) {
      if (index++ != position) continue;
      void* self = type->cast(&target);
      // Only a bool field saves as a JSON boolean.
      if (field->Save(self).is_boolean()) {
        NoReferences ctx;
        field->Load(self, engine::Json(value), ctx);
        return true;
      }
      engine::Debug::LogError("Field " + std::to_string(position + 1) + " (" + field->name() + ") of " +
                                  target.GetType().name + " is not a bool; it is left as it was",
                              &target);
      return false;
    }
  }
  engine::Debug::LogError(target.GetType().name + " has no field " + std::to_string(position + 1) +
                              "; nothing is written",
                          &target);
  return false;
}

}  // namespace game

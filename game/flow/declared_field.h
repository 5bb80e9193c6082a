#pragma once
// Writing a component's serialised field by its place in the declaration, for scene data
// that names "the first field" of whatever component it points at.
#include <cstddef>

#include "engine/core/object.h"

namespace game {

// Writes `value` into declared field `position` (0 the first, base-most class first) of
// `target` when that field is a bool. Otherwise logs one error naming the target and
// writes nothing; returns whether it wrote.
bool WriteDeclaredBool(engine::Object& target, std::size_t position, bool value);

// The same for a float field.
bool WriteDeclaredFloat(engine::Object& target, std::size_t position, float value);
// The same for a field holding one object reference: writes `value` (null allowed) when
// the field's type accepts it. A field of another kind, or a reference type `value` is
// not, gets one error and keeps its value.
bool WriteDeclaredObject(engine::Object& target, std::size_t position, engine::Object* value);

}  // namespace game

#pragma once
// Reading fields back by name, for tests and the runner's --show: the declared fields of
// the object's class chain, its declared read-only run-time values, and for engine
// objects a few properties as pseudo-fields
// (GameObject: name, activeSelf, activeInHierarchy, tag, layer; Transform: position,
// localPosition, rotation, localRotation, eulerAngles, localEulerAngles, localScale;
// Behaviour: enabled).
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/object.h"
#include "engine/data/field_codec.h"

namespace engine {

using OrderedJson = nlohmann::ordered_json;

// ArgumentException for a name the object has neither declared nor as a pseudo-field.
Json InspectField(const Object& obj, const std::string& field);
// Every pseudo-field, then every declared field base-most first, in declaration order,
// then the read-only values the same way.
OrderedJson InspectAll(const Object& obj);

}  // namespace engine

/*
 * Reads an object's current values as JSON, one by name or all at once. They come from three
 * sources: the serialised fields in its TypeInfo, read-only getters kept in a side table keyed by
 * type, and a fixed set of built-in properties for game objects, transforms and behaviours.
 * DeclareReadOnly fills the table while types register, so a read-only name can be found only
 * after its class has registered.
 */
#include "engine/data/inspect.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"

namespace engine {

namespace {

// The getter expects a pointer to the declaring class itself, passed as void, so callers run the
// object through that type's cast first.
struct ReadOnlyValue {
  std::string name;
  ReadOnlyGetter get;
};

// Filled while types register, before main: a function-local table has no start-up order.
std::map<const TypeInfo*, std::vector<ReadOnlyValue>>& ReadOnlyTable() {
  static std::map<const TypeInfo*, std::vector<ReadOnlyValue>> table;
  return table;
}

const std::vector<ReadOnlyValue>* ReadOnlyOf(const TypeInfo& type) {
  auto& table = ReadOnlyTable();
  // Uses find, not operator[], so asking about a type without read-only values adds no entry.
  auto it = table.find(&type);
  return it == table.end() ? nullptr : &it->second;
}

using Pseudo = std::pair<const char*, std::function<Json()>>;

// The getters hold raw pointers to obj, so the list must not outlive it. No value is read until
// its getter runs, so a lookup by name computes just the one it wants.
std::vector<Pseudo> PseudoFields(const Object& obj) {
  std::vector<Pseudo> out;
  if (auto* g = dynamic_cast<const GameObject*>(&obj)) {
    out.emplace_back("name", [g] { return Json(g->name()); });
    out.emplace_back("activeSelf", [g] { return Json(g->activeSelf()); });
    out.emplace_back("activeInHierarchy", [g] { return Json(g->activeInHierarchy()); });
    out.emplace_back("tag", [g] { return Json(g->tag()); });
    out.emplace_back("layer", [g] { return Json(g->layer()); });
  }
  if (auto* t = dynamic_cast<const Transform*>(&obj)) {
    out.emplace_back("position", [t] { return FieldCodec<Vector3>::Save(t->position()); });
    out.emplace_back("localPosition", [t] { return FieldCodec<Vector3>::Save(t->localPosition()); });
    out.emplace_back("rotation", [t] { return FieldCodec<Quaternion>::Save(t->rotation()); });
    out.emplace_back("localRotation", [t] { return FieldCodec<Quaternion>::Save(t->localRotation()); });
    out.emplace_back("eulerAngles", [t] { return FieldCodec<Vector3>::Save(t->eulerAngles()); });
    out.emplace_back("localEulerAngles", [t] { return FieldCodec<Vector3>::Save(t->localEulerAngles()); });
    out.emplace_back("localScale", [t] { return FieldCodec<Vector3>::Save(t->localScale()); });
  }
  if (auto* b = dynamic_cast<const Behaviour*>(&obj)) out.emplace_back("enabled", [b] { return Json(b->enabled()); });
  return out;
}

// Keeps the order nlohmann::json cannot: object keys of nested values stay sorted.
OrderedJson ToOrdered(const Json& j) {
  switch (j.type()) {
    case Json::value_t::object: {
      OrderedJson o = OrderedJson::object();
      for (auto it = j.begin(); it != j.end(); ++it) o[it.key()] = ToOrdered(it.value());
      return o;
    }
    case Json::value_t::array: {
      OrderedJson a = OrderedJson::array();
      for (auto& v : j) a.push_back(ToOrdered(v));
      return a;
    }
    // Signed, unsigned and floating numbers stay apart, so a large integer is not rounded through
    // double.
    case Json::value_t::boolean: return j.get<bool>();
    case Json::value_t::number_integer: return j.get<long long>();
    case Json::value_t::number_unsigned: return j.get<unsigned long long>();
    case Json::value_t::number_float: return j.get<double>();
    case Json::value_t::string: return j.get<std::string>();
    default: return nullptr;
  }
}

}  // namespace

// The key is the address of type, so that TypeInfo must stay where it is for as long as values are
// looked up. Within one type, InspectAll visits the values in the order of these calls.
void DeclareReadOnly(const TypeInfo& type, std::string name, ReadOnlyGetter get) {
  ReadOnlyTable()[&type].push_back({std::move(name), std::move(get)});
}

Json InspectField(const Object& obj, const std::string& field) {
  const TypeInfo* owner = nullptr;
  if (const FieldInfo* f = obj.GetType().FindField(field, &owner))
    return f->Save(owner->cast(const_cast<Object*>(&obj)));
  // Goes from the object's own class up to its bases, so a derived value hides a base one of the
  // same name.
  for (const TypeInfo* t = &obj.GetType(); t; t = t->base)
    if (auto* values = ReadOnlyOf(*t))
      for (auto& v : *values)
        if (v.name == field) return v.get(t->cast(const_cast<Object*>(&obj)));
  for (auto& [name, get] : PseudoFields(obj))
    if (field == name) return get();
  throw ArgumentException(obj.GetType().name + " has no field '" + field + "'");
}

OrderedJson InspectAll(const Object& obj) {
  OrderedJson out = OrderedJson::object();
  // Built-in properties are written first, then fields, then read-only values; a repeated name
  // overwrites the earlier value under its one key.
  for (auto& [name, get] : PseudoFields(obj)) out[name] = ToOrdered(get());
  for (const TypeInfo* t : obj.GetType().Chain())
    for (auto& f : t->fields) out[f->name()] = ToOrdered(f->Save(t->cast(const_cast<Object*>(&obj))));
  for (const TypeInfo* t : obj.GetType().Chain())
    if (auto* values = ReadOnlyOf(*t))
      for (auto& v : *values) out[v.name] = ToOrdered(v.get(t->cast(const_cast<Object*>(&obj))));
  return out;
}

}  // namespace engine

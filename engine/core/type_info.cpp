/*
 * Looks up types by name and, within a type, its methods, routines and fields. The lookups walk
 * the base links from the derived class upwards, so the nearest declaration wins.
 */
#include "engine/core/type_info.h"

#include <algorithm>
#include <map>

namespace engine {

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n, int arity) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& m : t->methods)
      if (m.name == n && (arity < 0 || m.arity == arity)) return &m;
  return nullptr;
}

const RoutineInfo* TypeInfo::FindRoutine(const std::string& n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& r : t->routines)
      if (r.name == n) return &r;
  return nullptr;
}

// Sets owner only on a match; the caller needs it to cast the object to the declaring class, which
// is the address a field works on.
const FieldInfo* TypeInfo::FindField(const std::string& n, const TypeInfo** owner) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f->name() == n) {
        if (owner) *owner = t;
        return f.get();
      }
  return nullptr;
}

std::vector<const TypeInfo*> TypeInfo::Chain() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

namespace {
std::map<std::string, const TypeInfo*>& Registry() {
  // Built on first use, because types register while globals are still being initialised.
  static std::map<std::string, const TypeInfo*> r;
  return r;
}
}  // namespace

// Keeps the address, so the type must outlive the registry; a second type of the same name
// replaces the first.
void TypeRegistry::Add(const TypeInfo& type) { Registry()[type.name] = &type; }

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto& r = Registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [n, t] : Registry()) out.push_back(t);
  return out;
}

}  // namespace engine

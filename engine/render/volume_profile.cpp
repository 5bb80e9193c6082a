/*
 * Loads and saves a profile's components as JSON and looks after their lifetime. Load builds the
 * new list on the side and replaces the old one only when every entry has been read, so a failure
 * keeps the old list. Unknown type and parameter names are logged and skipped, while a wrong
 * structure fails the load. Copy clones the components and DestroyNow destroys them, so two
 * profiles made this way share none.
 */
#include "engine/render/volume_profile.h"

#include <set>

#include "engine/core/log.h"
#include "engine/data/declare.h"

namespace engine {

namespace {

const std::set<std::string> kComponentKeys = {"type", "active", "parameters"};

// The set holds the messages given during one load, so a repeated problem is logged once, with the
// path of its first occurrence.
void Warn(const LoadContext& ctx, std::set<std::string>& told, const std::string& what) {
  if (!told.insert(what).second) return;
  Debug::LogWarning(ctx.file + ": " + ctx.FieldPath() + ": " + what + "; skipped");
}

void LoadComponent(VolumeComponent& c, const Json& e, LoadContext& ctx, std::set<std::string>& told) {
  // A missing key leaves the component's own default, here and for the parameters below.
  if (auto a = e.find("active"); a != e.end()) {
    LoadContext::Scope s(ctx, "active");
    FieldCodec<bool>::Load(c.active, *a, ctx);
  }
  auto p = e.find("parameters");
  if (p == e.end()) return;
  LoadContext::Scope s(ctx, "parameters");
  if (!p->is_object()) ctx.Fail("expected an object of parameters");
  for (auto it = p->begin(); it != p->end(); ++it) {
    LoadContext::Scope ps(ctx, it.key());
    if (VolumeParameterBase* param = c.FindParameter(it.key())) param->Load(*it, ctx);
    else Warn(ctx, told, "unknown parameter '" + it.key() + "' of " + c.GetType().name);
  }
}

}  // namespace

void FieldCodec<VolumeComponentList>::Load(VolumeComponentList& v, const Json& j, LoadContext& ctx) {
  if (!j.is_array()) ctx.Fail("expected a list of volume components");
  std::vector<Ref<VolumeComponent>> made;
  std::set<std::string> told;
  try {
    for (size_t i = 0; i < j.size(); ++i) {
      LoadContext::Scope s(ctx, "[" + std::to_string(i) + "]");
      const Json& e = j[i];
      if (!e.is_object()) ctx.Fail("expected {\"type\": ..., \"parameters\": {...}}");
      for (auto it = e.begin(); it != e.end(); ++it)
        if (!kComponentKeys.count(it.key())) {
          LoadContext::Scope k(ctx, it.key());
          ctx.Fail("unknown key");
        }
      auto typeIt = e.find("type");
      if (typeIt == e.end() || !typeIt->is_string()) {
        LoadContext::Scope k(ctx, "type");
        ctx.Fail("expected a volume component type name");
      }
      const std::string& typeName = typeIt->get_ref<const std::string&>();
      const TypeInfo* type = TypeRegistry::Find(typeName);
      // The type must also be creatable, so an abstract base named in the data is skipped with the
      // same warning.
      if (!type || !type->IsSubclassOf(VolumeComponent::StaticType()) || !type->create) {
        Warn(ctx, told, "unknown volume component type '" + typeName + "'");
        continue;
      }
      bool duplicate = false;
      // Compares exact types, so a type and its subclass may stand side by side.
      for (auto& m : made) duplicate = duplicate || &m->GetType() == type;
      if (duplicate) ctx.Fail("the profile already has a " + typeName);
      Ref<ScriptableObject> so = ScriptableObject::CreateInstance(*type);
      // The IsSubclassOf test above is what permits this static_cast.
      Ref<VolumeComponent> c(static_cast<VolumeComponent*>(so.get()));
      c->set_name(typeName);
      // Listed before its parameters are read, so the catch block destroys it too if they fail.
      made.push_back(c);
      LoadComponent(*c, e, ctx, told);
    }
  } catch (...) {
    for (auto& m : made) Object::DestroyImmediate(m);
    throw;
  }
  // The old components go only now, when reading can no longer fail.
  for (auto& old : v.items) Object::DestroyImmediate(old);
  v.items = std::move(made);
}

Json FieldCodec<VolumeComponentList>::Save(const VolumeComponentList& v) {
  Json out = Json::array();
  for (auto& c : v.items) {
    if (!c) continue;
    Json params = Json::object();
    // Writes the form with override and value, so Load restores the flag instead of taking the
    // parameter as overridden.
    for (auto& [name, p] : c->parameters()) params[name] = p->Save();
    out.push_back({{"type", c->GetType().name}, {"active", c->active}, {"parameters", params}});
  }
  return out;
}

void VolumeProfile::Declare(Declaration<VolumeProfile>& d) { d.Field("components", &VolumeProfile::components_); }
ENGINE_REGISTER(VolumeProfile)

VolumeComponent* VolumeProfile::Find(const TypeInfo& type) const {
  // Asking for a base type returns the first component in list order that derives from it.
  for (auto& c : components_.items)
    if (VolumeComponent* p = c.get(); p && p->GetType().IsSubclassOf(type)) return p;
  return nullptr;
}

void VolumeProfile::CheckLoaded(LoadContext&) {
  for (auto& c : components_.items)
    if (VolumeComponent* p = c.get()) p->OnValidate();
}

Ref<VolumeProfile> VolumeProfile::Copy() const {
  Ref<VolumeProfile> copy = ScriptableObject::CreateInstance<VolumeProfile>();
  copy->set_name(name() + " (Instance)");
  // Clones keep edits to the copy away from the original; empty slots are dropped.
  for (auto& c : components_.items)
    if (c) copy->components_.items.push_back(c->Clone());
  return copy;
}

void VolumeProfile::DestroyNow() {
  // Moved out first, so the profile already shows an empty list while its components are being
  // destroyed.
  auto items = std::move(components_.items);
  components_.items.clear();
  for (auto& c : items) Object::DestroyImmediate(c);
  ScriptableObject::DestroyNow();
}

}  // namespace engine

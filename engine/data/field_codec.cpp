/*
 * Moves an object's declared fields from JSON into memory, or from one object to another, by
 * walking its TypeInfo and letting each FieldInfo do the typed work. Objects go through their
 * whole class chain, nested structs through one TypeInfo only. Listener lists of interface events
 * are loaded, saved and cloned separately, because their argument is a std::any whose type depends
 * on a mode. Bad data is refused through LoadContext::Fail, which throws with the path the open
 * Scope objects have built.
 */
#include "engine/data/field_codec.h"

#include "engine/core/component.h"

namespace engine {

std::string FieldPathText(const std::vector<std::string>& path) {
  // Enough of both ends to find the place; a path thousands of levels long is no message.
  constexpr size_t kEnd = 8;
  std::string s;
  auto append = [&](const std::string& p) {
    if (!s.empty() && (p.empty() || p[0] != '[')) s += '.';
    s += p;
  };
  for (size_t i = 0; i < path.size(); ++i) {
    // Shortening starts at 25 levels. With 30, entries 0 to 7 are written, then "...(14 more)",
    // and i jumps to 22, which the append below still writes, so 22 to 29 close the text.
    if (path.size() > 3 * kEnd && i == kEnd) {
      s += "...(" + std::to_string(path.size() - 2 * kEnd) + " more)";
      i = path.size() - kEnd;
    }
    append(path[i]);
  }
  return s;
}

std::string ReferenceName(const Object& o) {
  if (auto* c = dynamic_cast<const Component*>(&o)) return c->name();
  return o.name();
}

// Goes by the keys in the data, so an absent field keeps its value. Keys ahead of an unknown one
// are already set when it fails. The caller must have checked that j is an object, since key()
// needs one.
void LoadDeclaredFields(const TypeInfo& type, void* target, const Json& j, LoadContext& ctx) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    const FieldInfo* field = nullptr;
    for (auto& f : type.fields)
      if (f->name() == it.key()) field = f.get();
    if (!field) {
      LoadContext::Scope s(ctx, it.key());
      ctx.Fail("unknown field");
    }
    field->Load(target, it.value(), ctx);
  }
}

void LoadObjectFields(Object& obj, const Json& fields, LoadContext& ctx) {
  if (!fields.is_object()) ctx.Fail("expected an object of fields");
  const TypeInfo& type = obj.GetType();
  // Refuse typos before anything is set, so the message names the first bad key.
  for (auto it = fields.begin(); it != fields.end(); ++it)
    if (!type.FindField(it.key())) {
      LoadContext::Scope s(ctx, it.key());
      ctx.Fail("unknown field of " + type.name);
    }
  // Walks the declarations, not the JSON keys, so the load order does not depend on the data.
  // MemberField casts its void pointer straight to the declaring class, hence the cast for each t.
  for (const TypeInfo* t : type.Chain())
    for (auto& f : t->fields) {
      auto it = fields.find(f->name());
      if (it != fields.end()) f->Load(t->cast(&obj), *it, ctx);
    }
}

void CloneObjectFields(Object& dst, const Object& src, const CloneContext& ctx) {
  for (const TypeInfo* t : src.GetType().Chain())
    for (auto& f : t->fields) f->Clone(t->cast(&dst), t->cast(const_cast<Object*>(&src)), ctx);
}

}  // namespace engine

namespace engine {

namespace {
const char* ModeName(PersistentListenerMode m) {
  switch (m) {
    case PersistentListenerMode::EventDefined: return "event";
    case PersistentListenerMode::Void: return "void";
    case PersistentListenerMode::Object: return "object";
    case PersistentListenerMode::Int: return "int";
    case PersistentListenerMode::Float: return "float";
    case PersistentListenerMode::String: return "string";
    case PersistentListenerMode::Bool: return "bool";
  }
  return "event";
}
}  // namespace

void LoadPersistentCalls(std::vector<PersistentCall>& calls, const Json& j, LoadContext& ctx) {
  if (!j.is_array()) ctx.Fail("expected a list of listeners");
  // Filled aside and moved in at the end, so a throw halfway leaves the old listeners in place.
  std::vector<PersistentCall> out;
  for (size_t i = 0; i < j.size(); ++i) {
    LoadContext::Scope s(ctx, "[" + std::to_string(i) + "]");
    const Json& e = j[i];
    auto methodIt = e.find("method");  // end() for a non-object
    if (methodIt == e.end() || !methodIt->is_string()) ctx.Fail("a listener needs \"target\" and \"method\"");
    static const Json kNull;
    PersistentCall c;
    c.methodName = methodIt->get<std::string>();
    {
      LoadContext::Scope t(ctx, "target");
      auto targetIt = e.find("target");
      c.target = Ref<Object>(ctx.Resolve(targetIt == e.end() ? kNull : *targetIt, Object::StaticType()));
    }
    auto argIt = e.find("arg");
    const Json& arg = argIt == e.end() ? kNull : *argIt;
    std::string mode;
    if (auto modeIt = e.find("mode"); modeIt != e.end()) {
      LoadContext::Scope m(ctx, "mode");
      if (!modeIt->is_string()) ctx.Fail("expected a mode name");
      mode = modeIt->get<std::string>();
    }
    if (mode.empty()) {
      // Integers also pass is_number, so they are tested first: 3 gives int, 3.0 gives float, and
      // null gives object.
      if (argIt == e.end()) mode = "event";
      else if (arg.is_boolean()) mode = "bool";
      else if (arg.is_number_integer()) mode = "int";
      else if (arg.is_number()) mode = "float";
      else if (arg.is_string()) mode = "string";
      else mode = "object";
    }
    // Stays open to the end of the pass, so an unknown mode is reported under arg too, for example
    // at "[2].arg".
    LoadContext::Scope a(ctx, "arg");
    if (mode == "event") c.mode = PersistentListenerMode::EventDefined;
    else if (mode == "void") c.mode = PersistentListenerMode::Void;
    else if (mode == "bool" && arg.is_boolean()) {
      c.mode = PersistentListenerMode::Bool;
      c.argument = arg.get<bool>();
    } else if (mode == "int" && arg.is_number_integer()) {
      c.mode = PersistentListenerMode::Int;
      int n = 0;
      // The codec checks the range, so 3000000000 is refused instead of wrapping.
      FieldCodec<int>::Load(n, arg, ctx);
      c.argument = n;
    } else if (mode == "float" && arg.is_number()) {
      c.mode = PersistentListenerMode::Float;
      c.argument = FieldCodec<float>::FromNumber(arg, ctx);
    } else if (mode == "string" && arg.is_string()) {
      c.mode = PersistentListenerMode::String;
      c.argument = arg.get<std::string>();
    } else if (mode == "object") {
      c.mode = PersistentListenerMode::Object;
      c.argument = Ref<Object>(ctx.Resolve(arg, Object::StaticType()));
    } else {
      ctx.Fail("argument does not fit mode \"" + mode + "\"");
    }
    out.push_back(std::move(c));
  }
  calls = std::move(out);
}

Json SavePersistentCalls(const std::vector<PersistentCall>& calls) {
  Json a = Json::array();
  for (auto& c : calls) {
    Json e{{"target", c.target ? Json(ReferenceName(*c.target)) : Json()}, {"method", c.methodName},
           {"mode", ModeName(c.mode)}};
    // any_cast matches the exact stored type, so this chain must cover the types
    // LoadPersistentCalls stores. Event and void listeners loaded there hold no argument and get
    // no "arg" key.
    if (auto* v = std::any_cast<bool>(&c.argument)) e["arg"] = *v;
    else if (auto* v = std::any_cast<int>(&c.argument)) e["arg"] = *v;
    else if (auto* v = std::any_cast<float>(&c.argument)) e["arg"] = *v;
    else if (auto* v = std::any_cast<std::string>(&c.argument)) e["arg"] = *v;
    else if (auto* v = std::any_cast<Ref<Object>>(&c.argument)) e["arg"] = *v ? Json(ReferenceName(**v)) : Json();
    a.push_back(e);
  }
  return a;
}

void ClonePersistentCalls(std::vector<PersistentCall>& d, const std::vector<PersistentCall>& s,
                          const CloneContext& ctx) {
  // The plain copy still refers to the source's objects. Each reference then goes through Map, so
  // a listener inside the cloned hierarchy calls the copy and one outside stays shared.
  d = s;
  for (auto& c : d) {
    if (Object* t = c.target.object()) c.target = Ref<Object>(ctx.Map(t));
    // Assigning c.argument destroys the Ref that v points to, so v must not be used afterwards.
    if (auto* v = std::any_cast<Ref<Object>>(&c.argument))
      if (Object* o = v->object()) c.argument = Ref<Object>(ctx.Map(o));
  }
}

}  // namespace engine

// Engine methods that scene-wired interface events and SendMessage reach by name. Later
// engine parts add their own beside their types.
#include <any>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/data/declare.h"

namespace engine {

namespace {

// The core types are built before any of this runs (their StaticType() builds on first
// use); adding methods afterwards is the one mutation they allow.
TypeInfo& Mutable(const TypeInfo& t) { return const_cast<TypeInfo&>(t); }

template <class P>
std::decay_t<P> Arg(const std::any* a) {
  return ArgAs<P>(a ? *a : std::any());
}

bool RegisterEngineMethods() {
  Mutable(GameObject::StaticType())
      .methods.push_back({"SetActive", 1, [](Object& o, const std::any* a) {
                            static_cast<GameObject&>(o).SetActive(Arg<bool>(a));
                          }});
  auto setEnabled = [](Object& o, const std::any* a) { static_cast<Behaviour&>(o).set_enabled(Arg<bool>(a)); };
  Mutable(Behaviour::StaticType()).methods.push_back({"set_enabled", 1, setEnabled});
  Mutable(Behaviour::StaticType()).methods.push_back({"enabled", 1, setEnabled});
  Mutable(Object::StaticType())
      .methods.push_back({"set_name", 1, [](Object& o, const std::any* a) { o.set_name(Arg<std::string>(a)); }});
  return true;
}

[[maybe_unused]] const bool kRegistered = RegisterEngineMethods();

}  // namespace

}  // namespace engine

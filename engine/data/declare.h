#pragma once
// Declaring a class's serialised fields, named methods and named routines, once:
//
//   void KillerAI::Declare(Declaration<KillerAI>& d) {
//     d.Field("walkSpeed", &KillerAI::walkSpeed)
//      .Method("Attack", &KillerAI::Attack)
//      .Routine("AttackRoutine", &KillerAI::AttackRoutine);
//   }
//   ENGINE_REGISTER(KillerAI)
//
// Fields load from scene data in declaration order, are copied by Instantiate and can be
// read back (--show, tests). A read-only value (`d.ReadOnly("grounded", &Motor::grounded)`,
// or a const getter) is run-time state: inspection reads it, loading and Instantiate
// never see it, so scene data cannot set it.
#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/coroutine.h"
#include "engine/core/type_builder.h"
#include "engine/core/type_info.h"
#include "engine/data/field_codec.h"

namespace engine {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// A by-name call's argument as the parameter type, with the runtime's numeric
// conversions; objects travel as Ref<Object>. Returned by value: a converted argument is
// a temporary, and a reference parameter binds to it for the length of the call.
template <class P>
std::decay_t<P> ArgAs(const std::any& a) {
  using T = std::decay_t<P>;
  if (auto* p = std::any_cast<T>(&a)) return *p;
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
    if (auto* v = std::any_cast<int>(&a)) return static_cast<T>(*v);
    if (auto* v = std::any_cast<float>(&a)) return static_cast<T>(*v);
    if (auto* v = std::any_cast<double>(&a)) return static_cast<T>(*v);
    if (auto* v = std::any_cast<bool>(&a)) return static_cast<T>(*v);
    if (auto* v = std::any_cast<long long>(&a)) return static_cast<T>(*v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (auto* v = std::any_cast<const char*>(&a)) return std::string(*v);
  } else if constexpr (IsRef<T>::value) {
    using E = typename T::element_type;
    if (auto* v = std::any_cast<Ref<Object>>(&a)) return T(dynamic_cast<E*>(v->get()));
    if (!a.has_value()) return T();
  }
  throw InvalidCastException("Specified cast is not valid.");
}

// How inspection reads one read-only value of a declaring class (defined with the
// inspection, engine/data/inspect.cpp).
using ReadOnlyGetter = std::function<Json(const void* self)>;
void DeclareReadOnly(const TypeInfo& type, std::string name, ReadOnlyGetter get);

template <class C>
class Declaration {
 public:
  explicit Declaration(TypeInfo& type) : type_(type) {}

  template <class M>
  Declaration& Field(const char* name, M C::*member) {
    type_.fields.push_back(std::make_unique<MemberField<C, M>>(name, member));
    return *this;
  }

  template <class M>
    requires(!std::is_function_v<M>)
  Declaration& ReadOnly(const char* name, M C::*member) {
    DeclareReadOnly(type_, name, [member](const void* self) {
      return FieldCodec<M>::Save(static_cast<const C*>(self)->*member);
    });
    return *this;
  }
  // A getter returning Json gives the value as it is (null for "none").
  template <class R>
  Declaration& ReadOnly(const char* name, R (C::*getter)() const) {
    DeclareReadOnly(type_, name, [getter](const void* self) -> Json {
      using V = std::decay_t<R>;
      if constexpr (std::is_same_v<V, Json>) return (static_cast<const C*>(self)->*getter)();
      else return FieldCodec<V>::Save((static_cast<const C*>(self)->*getter)());
    });
    return *this;
  }

  Declaration& Method(const char* name, void (C::*m)()) {
    type_.methods.push_back({name, 0, [m](Object& o, const std::any*) { (static_cast<C&>(o).*m)(); }});
    return *this;
  }
  template <class P>
  Declaration& Method(const char* name, void (C::*m)(P)) {
    type_.methods.push_back({name, 1, [m](Object& o, const std::any* a) {
                               (static_cast<C&>(o).*m)(ArgAs<P>(a ? *a : std::any()));
                             }});
    return *this;
  }
  Declaration& Routine(const char* name, IEnumerator (C::*m)()) {
    type_.routines.push_back(
        {name, 0, [m](Object& o, const std::any*) { return (static_cast<C&>(o).*m)(); }});
    return *this;
  }
  template <class P>
  Declaration& Routine(const char* name, IEnumerator (C::*m)(P)) {
    type_.routines.push_back({name, 1, [m](Object& o, const std::any* a) {
                                return (static_cast<C&>(o).*m)(ArgAs<P>(a ? *a : std::any()));
                              }});
    return *this;
  }

 private:
  TypeInfo& type_;
};

template <class C>
const TypeInfo& RegisterDeclared(const char* name) {
  TypeInfo& info = BuildTypeInfo<C>(name);
  if constexpr (HasDeclare<C>::value) {
    Declaration<C> d(info);
    C::Declare(d);
  }
  TypeRegistry::Add(info);
  return info;
}

}  // namespace engine

// In the class's namespace, in its source file. The class declares
// `static void Declare(engine::Declaration<Class>& d);` when it has fields or
// by-name methods.
#define ENGINE_REGISTER(Class)                                                         \
  const ::engine::TypeInfo& Class::StaticType() {                                      \
    static const ::engine::TypeInfo& t = ::engine::RegisterDeclared<Class>(#Class);    \
    return t;                                                                          \
  }                                                                                    \
  [[maybe_unused]] static const bool ENGINE_CONCAT(kRegistered_, __LINE__) =           \
      (Class::StaticType(), true);

namespace engine {

template <class S>
const TypeInfo& StructType() {
  static const TypeInfo& t = [] {
    static TypeInfo info;
    info.name = typeid(S).name();
    Declaration<S> d(info);
    S::Declare(d);
    return std::ref(info);
  }();
  return t;
}

}  // namespace engine

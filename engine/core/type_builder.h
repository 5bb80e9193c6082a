/*
 * Derives a class's runtime record from what the compiler knows of it: its base link, creator,
 * address cast and overridden messages. The definition macro puts this behind StaticType(), whose
 * static local fills and registers the record on the first call. A static flag beside it makes
 * that call while the source file's globals are initialised, so by-name lookup works without the
 * class being used first.
 */
#pragma once
// Builds a class's TypeInfo once. Source files define a class's type with
// ENGINE_DEFINE_TYPE (no declarations) or ENGINE_REGISTER (engine/data/declare.h).
#include <memory>
#include <type_traits>

#include "engine/core/behaviour.h"
#include "engine/core/type_info.h"

namespace engine {

template <class T>
TypeInfo& BuildTypeInfo(const char* name) {
  static TypeInfo info;
  info.name = name;
  // Asking for the base's type here also builds and registers the base, whichever source file is
  // initialised first.
  if constexpr (!std::is_same_v<T, Object>) info.base = &T::Base::StaticType();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.create = [] { return std::unique_ptr<Object>(new T()); };
  info.cast = [](Object* o) -> void* { return static_cast<T*>(o); };
  info.isComponent = std::is_base_of_v<Component, T>;
  if constexpr (std::is_base_of_v<MonoBehaviour, T>) {
    using M = void (MonoBehaviour::*)();
    // &T::Update has type void (MonoBehaviour::*)() only while T inherits it; an override in T or
    // in a class between changes the class in that type, which sets the flag.
    if (!std::is_same_v<decltype(&T::Update), M>) info.callbacks |= kCbUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), M>) info.callbacks |= kCbLateUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), M>) info.callbacks |= kCbFixedUpdate;
    if (!std::is_same_v<decltype(&T::OnGUI), M>) info.callbacks |= kCbOnGUI;
  }
  return info;
}

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
// The second level lets __LINE__ expand before it is pasted, so two definitions in one file get
// different flag names.
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// Use inside the class's namespace, in its source file.
#define ENGINE_DEFINE_TYPE(Class)                                                 \
  const ::engine::TypeInfo& Class::StaticType() {                                 \
    static const ::engine::TypeInfo& t = [] {                                     \
      auto& i = ::engine::BuildTypeInfo<Class>(#Class);                           \
      ::engine::TypeRegistry::Add(i);                                             \
      return std::ref(i);                                                         \
    }();                                                                          \
    return t;                                                                     \
  }                                                                               \
  [[maybe_unused]] static const bool ENGINE_CONCAT(kRegistered_, __LINE__) =      \
      (Class::StaticType(), true);

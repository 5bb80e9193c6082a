#pragma once
// Runtime type information: what C++ lacks for the engine's by-name features. Each class
// declares its serialised fields, named methods and named routines once (see
// engine/data/declare.h); scene loading, Instantiate, Invoke, SendMessage, StartCoroutine
// by name and scene-wired events all read them from here.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class Object;
class IEnumerator;
class LoadContext;
class CloneContext;

// One serialised field. `target` points at the declaring class (or struct) itself.
class FieldInfo {
 public:
  explicit FieldInfo(std::string name) : name_(std::move(name)) {}
  virtual ~FieldInfo() = default;
  const std::string& name() const { return name_; }
  virtual void Load(void* target, const nlohmann::json& value, LoadContext& ctx) const = 0;
  virtual nlohmann::json Save(const void* target) const = 0;
  virtual void Clone(void* dst, const void* src, const CloneContext& ctx) const = 0;

 private:
  std::string name_;
};

// A method reachable by name; `arg` is null for a call without an argument.
struct MethodInfo {
  std::string name;
  int arity = 0;
  std::function<void(Object&, const std::any* arg)> call;
};

struct RoutineInfo {
  std::string name;
  int arity = 0;
  std::function<IEnumerator(Object&, const std::any* arg)> start;
};

// Which engine messages a behaviour class overrides; only those are called.
enum CallbackFlags : unsigned {
  kCbUpdate = 1u << 0,
  kCbLateUpdate = 1u << 1,
  kCbFixedUpdate = 1u << 2,
  kCbOnGUI = 1u << 3,
};

class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  // Creates a fresh instance; empty for abstract types and for types the world makes
  // itself (GameObject, Transform).
  std::function<std::unique_ptr<Object>()> create;
  // From an Object* of this type (or a subclass) to the class's own address.
  void* (*cast)(Object*) = nullptr;
  unsigned callbacks = 0;
  bool isComponent = false;
  std::vector<std::unique_ptr<FieldInfo>> fields;
  std::vector<MethodInfo> methods;
  std::vector<RoutineInfo> routines;

  bool IsSubclassOf(const TypeInfo& other) const;  // true for the type itself
  // Searches this type, then its bases.
  const MethodInfo* FindMethod(const std::string& n, int arity = -1) const;
  const RoutineInfo* FindRoutine(const std::string& n) const;
  const FieldInfo* FindField(const std::string& n, const TypeInfo** owner = nullptr) const;
  // Base-most first, the way the fields appear in data.
  std::vector<const TypeInfo*> Chain() const;
};

class TypeRegistry {
 public:
  static void Add(const TypeInfo& type);
  static const TypeInfo* Find(const std::string& name);
  static std::vector<const TypeInfo*> All();
};

}  // namespace engine

// In a class body: gives the class its static and dynamic type. Defined by
// ENGINE_REGISTER in the class's source file.
#define ENGINE_OBJECT(Class, BaseClass)                                 \
 public:                                                                \
  using Base = BaseClass;                                               \
  using EngineObjectClass = Class;                                      \
  static const ::engine::TypeInfo& StaticType();                        \
  const ::engine::TypeInfo& GetType() const override { return StaticType(); } \
                                                                        \
 private:

#pragma once
// The object model's root: instance ids, names, and handles with the engine's null rule.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/exceptions.h"
#include "engine/core/type_info.h"

namespace engine {

class Object;
class TypeInfo;

// Shared by an object and every handle to it; outlives the object so handles can tell
// that it is gone. Single-threaded by design, so the count is not atomic.
struct ObjectHandle {
  Object* ptr = nullptr;
  uint32_t refs = 0;
  static void Retain(ObjectHandle* h) {
    if (h) ++h->refs;
  }
  static void Release(ObjectHandle* h) {
    if (h && --h->refs == 0) delete h;
  }
};

enum class HideFlags : int {
  None = 0,
  HideInHierarchy = 1,
  HideInInspector = 2,
  DontSaveInEditor = 4,
  NotEditable = 8,
  DontSaveInBuild = 16,
  DontUnloadUnusedAsset = 32,
  DontSave = 52,
  HideAndDontSave = 61,
};

// A handle that compares equal to null once its object is destroyed; dereferencing a
// dead or empty handle throws NullReferenceException.
template <class T>
class Ref {
 public:
  using element_type = T;
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  Ref(T* p) noexcept;  // NOLINT: handles convert from pointers as the engine's do
  Ref(T& p) noexcept : Ref(&p) {}
  Ref(const Ref& o) noexcept : h_(o.h_) { ObjectHandle::Retain(h_); }
  Ref(Ref&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) noexcept : h_(o.handle()) {
    ObjectHandle::Retain(h_);
  }
  ~Ref() { ObjectHandle::Release(h_); }
  Ref& operator=(const Ref& o) noexcept {
    ObjectHandle::Retain(o.h_);
    ObjectHandle::Release(h_);
    h_ = o.h_;
    return *this;
  }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) {
      ObjectHandle::Release(h_);
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  Ref& operator=(std::nullptr_t) noexcept {
    ObjectHandle::Release(h_);
    h_ = nullptr;
    return *this;
  }

  // Null for an empty handle or a destroyed object.
  T* get() const noexcept { return h_ && h_->ptr ? static_cast<T*>(h_->ptr) : nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = get();
    if (!p) throw NullReferenceException("Object reference not set to an instance of an object.");
    return *p;
  }
  explicit operator bool() const noexcept { return h_ && h_->ptr; }
  bool alive() const noexcept { return h_ && h_->ptr; }
  ObjectHandle* handle() const noexcept { return h_; }
  Object* object() const noexcept { return h_ ? h_->ptr : nullptr; }
  // Whether the handle was ever set, as the runtime's reference-equality check sees it.
  bool assigned() const noexcept { return h_ != nullptr; }

 private:
  ObjectHandle* h_ = nullptr;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) noexcept {
  return a.object() == b.object();
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) noexcept {
  return !a;
}
template <class T, class U>
bool operator==(const Ref<T>& a, const U* b) noexcept {
  return a.get() == b;
}

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  static const TypeInfo& StaticType();
  virtual const TypeInfo& GetType() const { return StaticType(); }

  int GetInstanceID() const { return instanceId_; }
  virtual const std::string& name() const { return name_; }
  virtual void set_name(const std::string& n) { name_ = n; }
  HideFlags hideFlags() const { return hideFlags_; }
  void set_hideFlags(HideFlags f) { hideFlags_ = f; }
  virtual std::string ToString() const;

  ObjectHandle* handle() const noexcept { return handle_; }
  // False once destroyed; a destroyed object may still be in memory until the end of
  // the frame, but nothing reaches it through a handle.
  bool alive() const noexcept { return handle_->ptr != nullptr; }
  bool destroyPending() const { return destroyPending_; }

  // Destroys at the end of this frame, or `t` seconds of scaled time later.
  static void Destroy(const Ref<Object>& obj, float t = 0.0f);
  static void DestroyImmediate(const Ref<Object>& obj);
  static void DontDestroyOnLoad(const Ref<Object>& obj);

 protected:
  // Called by the world when the object goes away for good; subclasses detach here.
  virtual void DestroyNow();
  friend class World;
  void MarkDead() { handle_->ptr = nullptr; }
  bool destroyPending_ = false;

 private:
  ObjectHandle* handle_;
  int instanceId_;
  std::string name_;
  HideFlags hideFlags_ = HideFlags::None;
};

template <class T>
Ref<T>::Ref(T* p) noexcept : h_(p ? static_cast<const Object*>(p)->handle() : nullptr) {
  ObjectHandle::Retain(h_);
}

// Whether T declared its own engine type (ENGINE_OBJECT), so the type registry can
// answer "is this a T" without a C++ cast.
template <class T, class = void>
struct HasOwnEngineType : std::false_type {};
template <class T>
struct HasOwnEngineType<T, std::void_t<typename T::EngineObjectClass>>
    : std::is_same<typename T::EngineObjectClass, std::remove_cv_t<T>> {};

// The object as a T, or null: the registry's subclass test for engine classes, a C++
// cast only for interfaces and classes without a type of their own.
template <class T>
T* ObjectAs(Object* o) {
  if (!o) return nullptr;
  if constexpr (HasOwnEngineType<T>::value)
    return o->GetType().IsSubclassOf(T::StaticType()) ? static_cast<T*>(o) : nullptr;
  else
    return dynamic_cast<T*>(o);
}

// The runtime's `as` cast: null when the object is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
  return Ref<T>(ObjectAs<T>(r.object()));
}

struct RefHash {
  template <class T>
  size_t operator()(const Ref<T>& r) const noexcept {
    return std::hash<const void*>()(r.handle());
  }
};

}  // namespace engine

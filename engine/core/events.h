#pragma once
// Multicast delegates (the runtime's events and actions) and interface events, whose
// listeners come from code or from scene data.
#include <any>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

// A callable that compares equal to another made from the same function, or the same
// object and method, so it can be removed again.
template <class... Args>
class Delegate {
 public:
  Delegate() = default;
  Delegate(void (*fn)(Args...)) : fn_([fn](Args... a) { fn(a...); }) {  // NOLINT
    SetKey(nullptr, &fn, sizeof(fn));
  }
  template <class C>
  Delegate(C* obj, void (C::*m)(Args...)) : fn_([obj, m](Args... a) { (obj->*m)(a...); }) {
    SetKey(obj, &m, sizeof(m));
  }
  // A lambda or other callable, identified by `key` (often the owning object).
  Delegate(std::function<void(Args...)> fn, const void* key, int tag = 0) : fn_(std::move(fn)) {
    SetKey(key, &tag, sizeof(tag));
  }
  void operator()(Args... a) const {
    if (fn_) fn_(a...);
  }
  explicit operator bool() const { return static_cast<bool>(fn_); }
  bool operator==(const Delegate& o) const {
    return target_ == o.target_ && keySize_ == o.keySize_ && std::memcmp(key_, o.key_, keySize_) == 0;
  }

 private:
  void SetKey(const void* target, const void* key, size_t size) {
    target_ = target;
    keySize_ = size < sizeof(key_) ? size : sizeof(key_);
    std::memcpy(key_, key, keySize_);
  }
  std::function<void(Args...)> fn_;
  const void* target_ = nullptr;
  unsigned char key_[32] = {};
  size_t keySize_ = 0;
};

// The runtime's multicast event: add, remove (the last matching registration), invoke
// in order of registration on a snapshot of the list.
template <class... Args>
class Event {
 public:
  void Add(Delegate<Args...> d) { list_.push_back(std::move(d)); }
  void Remove(const Delegate<Args...>& d) {
    for (auto it = list_.rbegin(); it != list_.rend(); ++it)
      if (*it == d) {
        list_.erase(std::next(it).base());
        return;
      }
  }
  Event& operator+=(Delegate<Args...> d) {
    Add(std::move(d));
    return *this;
  }
  Event& operator-=(const Delegate<Args...>& d) {
    Remove(d);
    return *this;
  }
  void Invoke(Args... a) const {
    auto copy = list_;
    for (auto& d : copy) d(a...);
  }
  void operator()(Args... a) const { Invoke(a...); }
  bool empty() const { return list_.empty(); }
  size_t count() const { return list_.size(); }
  void Clear() { list_.clear(); }

 private:
  std::vector<Delegate<Args...>> list_;
};

enum class PersistentListenerMode { EventDefined, Void, Object, Int, Float, String, Bool };
enum class UnityEventCallState { Off, EditorAndRuntime, RuntimeOnly };

// A listener bound in scene data: a target object and a method reached by name.
struct PersistentCall {
  Ref<Object> target;
  std::string methodName;
  PersistentListenerMode mode = PersistentListenerMode::EventDefined;
  std::any argument;
  UnityEventCallState callState = UnityEventCallState::RuntimeOnly;
};

class UnityEventBase {
 public:
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
  std::string GetPersistentMethodName(int i) const { return At(persistent_, i).methodName; }
  Ref<Object> GetPersistentTarget(int i) const { return At(persistent_, i).target; }
  void SetPersistentListenerState(int i, UnityEventCallState s) { At(persistent_, i).callState = s; }
  std::vector<PersistentCall>& persistentCalls() { return persistent_; }
  const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }

 protected:
  // Calls the persistent listeners; `eventArg` is the event's own argument, if it has one.
  void InvokePersistent(const std::any* eventArg) const;

 private:
  std::vector<PersistentCall> persistent_;
};

template <class... Args>
class UnityEvent : public UnityEventBase {
  static_assert(sizeof...(Args) <= 1, "interface events carry at most one argument here");

 public:
  void AddListener(Delegate<Args...> d) { runtime_.Add(std::move(d)); }
  void AddListener(std::function<void(Args...)> fn) { runtime_.Add(Delegate<Args...>(std::move(fn), nullptr, nextTag_++)); }
  void RemoveListener(const Delegate<Args...>& d) { runtime_.Remove(d); }
  // Removes the listeners added in code, not those bound in scene data.
  void RemoveAllListeners() { runtime_.Clear(); }
  int runtimeListenerCount() const { return static_cast<int>(runtime_.count()); }
  void Invoke(Args... a) const {
    if constexpr (sizeof...(Args) == 0) {
      InvokePersistent(nullptr);
    } else {
      std::any arg(a...);
      InvokePersistent(&arg);
    }
    runtime_.Invoke(a...);
  }

 private:
  Event<Args...> runtime_;
  int nextTag_ = 1;
};

}  // namespace engine

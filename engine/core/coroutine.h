/*
 * Lets a C++20 coroutine serve as a routine that its caller advances one step at a time. Each
 * co_yield picks a yield_value overload, which stores the kind of wait and its data in the promise
 * and suspends the body. The caller runs MoveNext and, while that returns true, reads the wait
 * from Current to decide when to step again. The coroutine frame has one owner, the IEnumerator,
 * which can be moved but not copied and destroys the frame with itself.
 */
#pragma once
// Routines in the engine's style, on C++20 coroutines:
//   IEnumerator Blink() { while (true) { co_yield WaitForSeconds(0.5f); ... } }
// `co_yield nullptr` waits one frame; a yielded IEnumerator runs nested; a yielded
// Coroutine waits for that routine to end.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class IEnumerator;

enum class WaitKind : uint8_t {
  NextFrame,
  Seconds,
  SecondsRealtime,
  FixedUpdate,
  EndOfFrame,
  Until,
  While,
  Nested,
  Routine,
};

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};

// What a started routine returns; it can be stopped or waited on. Null when the routine
// could not start.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  // Id 0 stands for no routine, so a started routine needs a nonzero id.
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const Coroutine&) const = default;

 private:
  uint64_t id_ = 0;
};

// Read `kind` first, as it tells which other field counts. A yield sets only its own field, so the
// rest may hold data from an earlier one: after WaitForSeconds(0.5f), a `co_yield nullptr` leaves
// `seconds` at 0.5.
struct YieldValue {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0;
  std::function<bool()> predicate;
  // Held by pointer because IEnumerator is only declared at this point.
  std::unique_ptr<IEnumerator> nested;
  Coroutine routine;
};

class IEnumerator {
 public:
  struct promise_type {
    YieldValue current;
    std::exception_ptr error;

    IEnumerator get_return_object() {
      return IEnumerator(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    // The body does not start until the first MoveNext, so whatever its reference parameters refer
    // to must still exist then.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Stopping here keeps the frame after the body ends, so MoveNext can still ask done() and read
    // `error`, and the destructor has a frame to destroy.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // Kept for MoveNext to rethrow; the coroutine then goes to its final suspend and counts as
    // done.
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always yield_value(std::nullptr_t) { return Set(WaitKind::NextFrame); }
    std::suspend_always yield_value(WaitForSeconds w) {
      current.seconds = w.seconds;
      return Set(WaitKind::Seconds);
    }
    std::suspend_always yield_value(WaitForSecondsRealtime w) {
      current.seconds = w.seconds;
      return Set(WaitKind::SecondsRealtime);
    }
    std::suspend_always yield_value(WaitForFixedUpdate) { return Set(WaitKind::FixedUpdate); }
    std::suspend_always yield_value(WaitForEndOfFrame) { return Set(WaitKind::EndOfFrame); }
    std::suspend_always yield_value(WaitUntil w) {
      current.predicate = std::move(w.predicate);
      return Set(WaitKind::Until);
    }
    std::suspend_always yield_value(WaitWhile w) {
      current.predicate = std::move(w.predicate);
      return Set(WaitKind::While);
    }
    std::suspend_always yield_value(IEnumerator nested);
    std::suspend_always yield_value(Coroutine c) {
      current.routine = c;
      return Set(WaitKind::Routine);
    }

   private:
    std::suspend_always Set(WaitKind k) {
      current.kind = k;
      return {};
    }
  };

  IEnumerator() = default;
  IEnumerator(IEnumerator&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  IEnumerator& operator=(IEnumerator&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  IEnumerator(const IEnumerator&) = delete;
  IEnumerator& operator=(const IEnumerator&) = delete;
  ~IEnumerator() {
    if (h_) h_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(h_); }
  // Runs to the next yield; false once the routine has ended. Rethrows what it threw.
  bool MoveNext() {
    // Resuming a coroutine at its final suspend is undefined, so an ended or empty routine stops
    // here.
    if (!h_ || h_.done()) return false;
    h_.resume();
    if (h_.promise().error) {
      // Cleared as it is taken, so the error is thrown once and later calls just return false.
      auto e = std::exchange(h_.promise().error, nullptr);
      std::rethrow_exception(e);
    }
    return !h_.done();
  }
  YieldValue& Current() { return h_.promise().current; }

 private:
  explicit IEnumerator(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
};

// Defined after the class because make_unique needs the complete IEnumerator.
inline std::suspend_always IEnumerator::promise_type::yield_value(IEnumerator nested) {
  current.nested = std::make_unique<IEnumerator>(std::move(nested));
  return Set(WaitKind::Nested);
}

}  // namespace engine

#pragma once
// A multicast event whose subscriptions may come from any thread, as the runtime's field
// events: the handler list is immutable and replaced whole by compare-and-exchange,
// retried until no other change slipped in between. A raise walks the list it read, so a
// handler that subscribes or unsubscribes changes only later raises.
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/events.h"

namespace engine {

template <class... Args>
class AtomicEvent {
 public:
  using Handler = Delegate<Args...>;
  using List = std::vector<Handler>;

  AtomicEvent() = default;
  AtomicEvent(const AtomicEvent&) = delete;
  AtomicEvent& operator=(const AtomicEvent&) = delete;

  void Add(Handler d) {
    Update([&](const List* old) {
      auto next = std::make_shared<List>();
      next->reserve((old ? old->size() : 0) + 1);
      if (old) *next = *old;
      next->push_back(d);
      return next;
    });
  }
  // Removes the last matching registration, as the runtime's delegate removal.
  void Remove(const Handler& d) {
    Update([&](const List* old) -> std::shared_ptr<const List> {
      if (!old) return nullptr;
      for (size_t i = old->size(); i-- > 0;)
        if ((*old)[i] == d) {
          if (old->size() == 1) return nullptr;
          auto next = std::make_shared<List>();
          next->reserve(old->size() - 1);
          next->insert(next->end(), old->begin(), old->begin() + static_cast<long>(i));
          next->insert(next->end(), old->begin() + static_cast<long>(i) + 1, old->end());
          return next;
        }
      return Unchanged();
    });
  }
  AtomicEvent& operator+=(Handler d) {
    Add(std::move(d));
    return *this;
  }
  AtomicEvent& operator-=(const Handler& d) {
    Remove(d);
    return *this;
  }

  void Invoke(Args... a) const {
    const std::shared_ptr<const List> snapshot = list_.load(std::memory_order_acquire);
    if (!snapshot) return;
    for (const Handler& d : *snapshot) d(a...);
  }
  void operator()(Args... a) const { Invoke(a...); }

  bool empty() const { return !list_.load(std::memory_order_acquire); }
  size_t count() const {
    auto snapshot = list_.load(std::memory_order_acquire);
    return snapshot ? snapshot->size() : 0;
  }
  void Clear() { list_.store(nullptr, std::memory_order_release); }

 private:
  // A marker result: the list stays as it is, no swap.
  static std::shared_ptr<const List> Unchanged() {
    static const std::shared_ptr<const List> marker = std::make_shared<const List>();
    return marker;
  }
  template <class Make>
  void Update(Make make) {
    std::shared_ptr<const List> old = list_.load(std::memory_order_acquire);
    for (;;) {
      std::shared_ptr<const List> next = make(old.get());
      if (next == Unchanged()) return;
      // On failure `old` is refreshed with the list another thread swapped in.
      if (list_.compare_exchange_weak(old, std::move(next), std::memory_order_acq_rel, std::memory_order_acquire))
        return;
    }
  }

  std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace engine

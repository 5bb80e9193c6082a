#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/atomic_event.h"

using namespace engine;

namespace {

struct Counter {
  std::vector<std::string>* seen = nullptr;
  std::string name;
  void Hear(int v) { seen->push_back(name + std::to_string(v)); }
};

TEST(AtomicEvent, RaisesInOrderAndRemovesTheLastMatchingRegistration) {
  std::vector<std::string> seen;
  Counter a{&seen, "a"}, b{&seen, "b"};
  AtomicEvent<int> e;
  EXPECT_TRUE(e.empty());
  e.Invoke(0);  // nobody listens: nothing happens
  e += Delegate<int>(&a, &Counter::Hear);
  e += Delegate<int>(&b, &Counter::Hear);
  e += Delegate<int>(&a, &Counter::Hear);
  e.Invoke(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a1"}));
  seen.clear();
  e -= Delegate<int>(&a, &Counter::Hear);
  e -= Delegate<int>(&b, &Counter::Hear);
  e -= Delegate<int>(&b, &Counter::Hear);  // no longer there: no change
  e.Invoke(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"a2"}));
  e -= Delegate<int>(&a, &Counter::Hear);
  EXPECT_TRUE(e.empty());
  EXPECT_EQ(e.count(), 0u);
}

// A raise walks the list it read: changes made by a handler count from the next raise.
TEST(AtomicEvent, HandlersThatChangeTheListAffectOnlyLaterRaises) {
  AtomicEvent<int> e;
  std::vector<std::string> seen;
  Counter late{&seen, "late"}, victim{&seen, "victim"};
  e.Add(Delegate<int>(
      [&](int v) {
        seen.push_back("first" + std::to_string(v));
        e.Add(Delegate<int>(&late, &Counter::Hear));
        e.Remove(Delegate<int>(&victim, &Counter::Hear));
      },
      &e));
  e.Add(Delegate<int>(&victim, &Counter::Hear));
  e.Invoke(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"first1", "victim1"}));
  seen.clear();
  e.Invoke(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"first2", "late2"}));
}

// Subscriptions racing on several threads: none is lost and none survives its removal.
TEST(AtomicEvent, ConcurrentSubscriptionsAreNeitherLostNorDoubled) {
  AtomicEvent<int> e;
  constexpr int kThreads = 8, kEach = 300;
  std::atomic<long> sum{0};
  std::vector<int> keys(kThreads * kEach);
  auto handler = [&](int i) {
    return Delegate<int>([&sum](int v) { sum += v; }, &keys[static_cast<size_t>(i)]);
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int k = 0; k < kEach; ++k) e.Add(handler(t * kEach + k));
      // Every second one leaves again while the others are still adding.
      for (int k = 0; k < kEach; k += 2) e.Remove(handler(t * kEach + k));
    });
  // A raise on the way only ever sees whole lists.
  for (int r = 0; r < 50; ++r) e.Invoke(0);
  for (auto& th : threads) th.join();
  EXPECT_EQ(e.count(), static_cast<size_t>(kThreads * kEach / 2));
  e.Invoke(1);
  EXPECT_EQ(sum.load(), kThreads * kEach / 2);
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/core/random.h"

using namespace engine;

namespace {

TEST(ScriptedRandom, ReturnsQueuedValuesWithinEachCallsBoundsAndRecordsEveryCall) {
  Random::InitState(7);
  const float firstUnscripted = Random::value();
  Random::InitState(7);
  ScriptedRandom script;
  script.Queue(5);      // float range
  script.Queue(300);    // int range: kept below its top
  script.Queue(-4);     // mirrored int range (10, 3]: kept at its low end
  script.Queue(0.25);   // value
  EXPECT_EQ(Random::Range(5.0f, 20.0f), 5.0f);
  EXPECT_EQ(Random::Range(0, 255), 254);
  EXPECT_EQ(Random::Range(10, 3), 4);
  EXPECT_EQ(Random::value(), 0.25f);
  // With the queue empty the generator draws, as it would have without the script.
  EXPECT_EQ(Random::value(), firstUnscripted);
  using K = ScriptedRandom::Kind;
  ASSERT_EQ(script.calls().size(), 5u);
  const ScriptedRandom::Call want[] = {
      {K::RangeFloat, 5, 20, 5}, {K::RangeInt, 0, 255, 254}, {K::RangeInt, 10, 3, 4}, {K::Value, 0, 1, 0.25},
      {K::Value, 0, 1, firstUnscripted}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(script.calls()[i].kind, want[i].kind) << i;
    EXPECT_EQ(script.calls()[i].min, want[i].min) << i;
    EXPECT_EQ(script.calls()[i].max, want[i].max) << i;
    EXPECT_FLOAT_EQ(static_cast<float>(script.calls()[i].result), static_cast<float>(want[i].result)) << i;
  }
}

TEST(ScriptedRandom, EndsWithItsScope) {
  {
    ScriptedRandom script;
    script.Queue(3);
    EXPECT_EQ(ScriptedRandom::active(), &script);
  }
  EXPECT_EQ(ScriptedRandom::active(), nullptr);
  Random::InitState(1);
  const int a = Random::Range(0, 1000);
  Random::InitState(1);
  EXPECT_EQ(Random::Range(0, 1000), a);
}

}  // namespace

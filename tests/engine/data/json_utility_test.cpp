// The JSON utility over declared fields: what it fills, what it keeps, what it refuses.
#include "engine/data/json_utility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/data/math_codecs.h"
#include "engine/math/vector3.h"

namespace {

using engine::JsonUtility;

// The defaults are not zero, so a field that was wrongly reset instead of kept would show.
struct Stats {
  int health = 10;
  float armour = 0.5f;
  static void Declare(engine::Declaration<Stats>& d) { d.Field("health", &Stats::health).Field("armour", &Stats::armour); }
};

struct Probe {
  std::string label = "unset";
  engine::Vector3 offset = engine::Vector3(1, 2, 3);
  Stats stats;
  std::vector<int> steps;
  engine::Ref<engine::Transform> target;
  static void Declare(engine::Declaration<Probe>& d) {
    d.Field("label", &Probe::label)
        .Field("offset", &Probe::offset)
        .Field("stats", &Probe::stats)
        .Field("steps", &Probe::steps)
        .Field("target", &Probe::target);
  }
};

TEST(JsonUtilityTest, FillsTheFieldsGivenAndKeepsTheDefaultsOfTheRest) {
  // Naming stats does not replace it whole: armour is set from the integer 2, while health keeps
  // its default of 10.
  const auto p = JsonUtility::FromJson<Probe>(R"({"label": "lamp", "stats": {"armour": 2}, "steps": [1, 2]})");
  EXPECT_EQ(p.label, "lamp");
  EXPECT_EQ(p.offset, engine::Vector3(1, 2, 3));
  EXPECT_EQ(p.stats.health, 10);
  EXPECT_FLOAT_EQ(p.stats.armour, 2.0f);
  EXPECT_EQ(p.steps, (std::vector<int>{1, 2}));
  EXPECT_FALSE(p.target);
}

TEST(JsonUtilityTest, TextThatDoesNotFitThrowsAndLeavesTheTargetAsItWas) {
  // Broken syntax, a wrong outer type, wrong field types, a fraction for an integer and an
  // undeclared name all raise the same exception type.
  const std::vector<std::string> cases = {
      "",  "{\"label\": ", "[1, 2]", "{\"label\": 4}", "{\"stats\": {\"health\": 1.5}}", "{\"unknown\": 1}",
      "{\"target\": 7}",  // no scene to resolve a reference in
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    Probe p;
    // Set away from its default, so both a partial write and a reset to "unset" would be noticed.
    p.label = "kept";
    EXPECT_THROW(JsonUtility::FromJsonOverwrite(text, p), engine::ArgumentException);
    EXPECT_EQ(p.label, "kept");
  }
}

TEST(JsonUtilityTest, NestingDepthCountsBracketsOutsideStrings) {
  // The result is the deepest level reached, and the text need not be valid JSON. In the third
  // case object, array, object and array give 4. An escaped quote does not end a string, and in
  // "]]]{" the leading closers do not take the count below zero, so the answer is 1.
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 0}, {"{}", 1}, {R"({"a": [1, {"b": []}]})", 4}, {R"({"a": "[[[{"})", 1}, {R"({"a": "\"[[[\""})", 1},
      {"[[[", 3}, {"]]]{", 1},
  };
  for (const auto& [text, depth] : cases) EXPECT_EQ(JsonUtility::NestingDepth(text), depth) << text;
}

}  // namespace

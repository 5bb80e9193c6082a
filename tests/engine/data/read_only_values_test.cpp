// Read-only declared values: run-time state that inspection reads and that neither scene
// data nor Instantiate touches.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/inspect.h"
#include "engine/data/instantiate.h"
#include "engine/data/scene_loader.h"
#include "engine/math/vector3.h"

namespace read_only_test {

using namespace engine;

// Declares one serialised field and three read-only values. ReadOnly takes a data member or a
// const getter, so a value can be stored or worked out at each read.
class ReadOnlyWalker : public MonoBehaviour {
  ENGINE_OBJECT(ReadOnlyWalker, MonoBehaviour)
 public:
  float speed = 1.0f;
  bool grounded = false;
  Vector3 target;
  Ref<MonoBehaviour> mood;
  // An empty mood gives a null Json instead of being dereferenced, so inspection works before a
  // mood is set.
  Json MoodName() const { return mood ? Json(mood->GetType().name) : Json(); }
  static void Declare(Declaration<ReadOnlyWalker>& d) {
    d.Field("speed", &ReadOnlyWalker::speed)
        .ReadOnly("grounded", &ReadOnlyWalker::grounded)
        .ReadOnly("target", &ReadOnlyWalker::target)
        .ReadOnly("mood", &ReadOnlyWalker::MoodName);
  }
};
ENGINE_REGISTER(ReadOnlyWalker)

// A subclass sees its base's read-only values after its own fields.
class ReadOnlyRunner : public ReadOnlyWalker {
  ENGINE_OBJECT(ReadOnlyRunner, ReadOnlyWalker)
 public:
  int laps = 0;
  // No member stores lapsDoubled: it is computed from laps when read, so 4 laps inspect as 8.
  static void Declare(Declaration<ReadOnlyRunner>& d) { d.Field("laps", &ReadOnlyRunner::laps).ReadOnly("lapsDoubled", &ReadOnlyRunner::Doubled); }
  int Doubled() const { return laps * 2; }
};
ENGINE_REGISTER(ReadOnlyRunner)

namespace {

TEST(ReadOnlyValues, InspectionReadsThemAndTheirGetters) {
  World world;
  auto go = GameObject::Create("ReadOnlyWalker");
  Ref<ReadOnlyRunner> r = go->AddComponent<ReadOnlyRunner>();
  r->grounded = true;
  r->target = Vector3(1, 2, 3);
  r->laps = 4;
  EXPECT_EQ(InspectField(*r, "grounded"), true);
  EXPECT_EQ(InspectField(*r, "target"), Json::array({1.0, 2.0, 3.0}));
  EXPECT_EQ(InspectField(*r, "mood"), Json());
  EXPECT_EQ(InspectField(*r, "lapsDoubled"), 8);
  // The component refers to itself. The declared type is MonoBehaviour, but the getter asks the
  // object for its run-time type, so the subclass's name comes out.
  r->mood = r;
  EXPECT_EQ(InspectField(*r, "mood"), "ReadOnlyRunner");

  // Pseudo-fields, serialised fields base-most first, then read-only values the same way.
  std::vector<std::string> keys;
  const OrderedJson all = InspectAll(*r);
  for (auto& [k, v] : all.items()) keys.push_back(k);
  const std::vector<std::string> tail = {"speed", "laps", "grounded", "target", "mood", "lapsDoubled"};
  // Stops the test if there are too few keys; otherwise the iterator below would start before the
  // beginning of the vector. Comparing only the tail leaves the number of pseudo-fields in front
  // open.
  ASSERT_GE(keys.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(keys.end() - static_cast<long>(tail.size()), keys.end()), tail);
}

TEST(ReadOnlyValues, SceneDataCannotSetThemAndInstantiateDoesNotCopyThem) {
  World world;
  // speed is a declared field and 2 is a fitting value, so the refusal comes from grounded.
  EXPECT_THROW(SceneLoader::Load(Json::parse(R"({ "objects": [ { "id": 1, "name": "W", "components": [
                   { "id": 2, "type": "ReadOnlyWalker", "fields": { "speed": 2, "grounded": true } } ] } ] })"),
                                 "walker.json"),
               DataError);

  auto go = GameObject::Create("ReadOnlyWalker");
  Ref<ReadOnlyWalker> w = go->AddComponent<ReadOnlyWalker>();
  // These three values differ from the defaults 1, false and the zero vector, so the copy shows
  // whether a value was carried over or started afresh.
  w->speed = 3.0f;
  w->grounded = true;
  w->target = Vector3(1, 2, 3);
  Ref<ReadOnlyWalker> copy = Instantiate(w);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->speed, 3.0f);
  EXPECT_FALSE(copy->grounded);
  EXPECT_EQ(copy->target, Vector3());
}

}  // namespace
}  // namespace read_only_test

/*
 * Loads one component that has a field of each kind, then checks the values in memory, as
 * inspected JSON and after copying. The fixture stages the scene, commits it into the world and
 * keeps references to the root and its probe. The number tests need no fixture: they feed single
 * values to a field codec, then put bad numbers into whole scenes and check the path in the error.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "data_test_types.h"
#include "engine/core/world.h"
#include "engine/data/inspect.h"
#include "engine/data/instantiate.h"
#include "engine/data/scene_loader.h"

using namespace engine;
using namespace data_test;

namespace {

// References are by id: 2 is the probe itself, 3 and 4 are the child objects, and 5 is the
// DataLife on B. Some values are left short on purpose of checking defaults: tint has three
// numbers, the first curve key has two, and stats has no health.
const char* kProbeScene = R"({ "objects": [
  { "id": 1, "name": "Probe",
    "components": [ { "id": 2, "type": "DataProbe", "fields": {
      "flag": true, "count": -7, "speed": 2.5, "label": "hello", "mode": 2,
      "offset": [1, 2, 3], "turn": [0, 0, 0, 1], "tint": [0.5, 0.25, 1],
      "curve": [[0, 0], [1, 2, 0.5, 0.5]],
      "points": [3, 4, null],
      "stats": { "armour": 0.75 },
      "onFire": [ { "target": 2, "method": "Fire" },
                  { "target": 2, "method": "Add", "arg": 3 },
                  { "target": 4, "method": "SetActive", "arg": false },
                  { "target": 3, "method": "set_name", "arg": "Renamed" },
                  { "target": 5, "method": "enabled", "arg": false } ] } } ],
    "children": [ { "id": 3, "name": "A" },
                  { "id": 4, "name": "B", "components": [ { "id": 5, "type": "DataLife" } ] } ] }
] })";

class FieldKinds : public ::testing::Test {
 protected:
  // Load only stages the objects; Commit puts them into the active scene. A failed assertion here
  // keeps the test body from running, so the tests can use probe without checking it.
  void SetUp() override {
    StagedObjects staged = SceneLoader::Load(Json::parse(kProbeScene), "probe.json");
    root = staged.roots().at(0);
    staged.Commit(world.activeScene().handle);
    probe = root->GetComponent<DataProbe>();
    ASSERT_TRUE(probe);
  }
  // Declared before the references, so it is built first and destroyed after them.
  World world;
  Ref<GameObject> root;
  Ref<DataProbe> probe;
};

TEST_F(FieldKinds, EveryKindLoadsAndReadsBack) {
  Ref<Transform> a = root->transform()->Find("A");
  Ref<Transform> b = root->transform()->Find("B");
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->count, -7);
  EXPECT_FLOAT_EQ(probe->speed, 2.5f);
  EXPECT_EQ(probe->label, "hello");
  EXPECT_EQ(probe->mode, ProbeMode::Hide);
  EXPECT_EQ(probe->offset, Vector3(1, 2, 3));
  // The scene gives three numbers, so alpha falls back to 1.
  EXPECT_EQ(probe->tint, Color(0.5f, 0.25f, 1, 1));
  ASSERT_EQ(probe->curve.length(), 2);
  EXPECT_FLOAT_EQ(probe->curve.Evaluate(1), 2.0f);
  ASSERT_EQ(probe->points.size(), 3u);
  // The ids in the scene name game objects, but the list holds transforms, so each id resolves to
  // the transform of its object.
  EXPECT_EQ(probe->points[0], a);
  EXPECT_EQ(probe->points[1], b);
  EXPECT_FALSE(probe->points[2]);
  EXPECT_EQ(probe->stats.health, 10);  // missing: the C++ default
  EXPECT_FLOAT_EQ(probe->stats.armour, 0.75f);
  EXPECT_EQ(probe->onFire.GetPersistentEventCount(), 5);

  // What loading filled in is written out in full: alpha 1, two zeros in the first curve key,
  // health 10. References read back as object names rather than ids. The fractions used are exact
  // in binary, so plain equality works between float fields and JSON numbers.
  const std::vector<std::pair<std::string, Json>> back = {
      {"flag", true},
      {"count", -7},
      {"speed", 2.5},
      {"label", "hello"},
      {"mode", 2},
      {"offset", Json::array({1.0, 2.0, 3.0})},
      {"turn", Json::array({0.0, 0.0, 0.0, 1.0})},
      {"tint", Json::array({0.5, 0.25, 1.0, 1.0})},
      {"curve", Json::array({Json::array({0.0, 0.0, 0.0, 0.0}), Json::array({1.0, 2.0, 0.5, 0.5})})},
      {"points", Json::array({"A", "B", nullptr})},
      {"stats", Json{{"health", 10}, {"armour", 0.75}}},
      {"enabled", true},
  };
  for (auto& [field, value] : back) EXPECT_EQ(InspectField(*probe, field), value) << field;
  EXPECT_EQ(InspectField(*probe, "onFire")[1]["arg"], 3);
  EXPECT_THROW(InspectField(*probe, "nope"), ArgumentException);
}

TEST_F(FieldKinds, AnEventBoundInDataCallsItsListeners) {
  Ref<GameObject> a = root->transform()->Find("A")->gameObject();
  Ref<GameObject> b = root->transform()->Find("B")->gameObject();
  Ref<DataLife> life = b->GetComponent<DataLife>();
  // One call runs all five bound listeners, across two components and two game objects. The last
  // one sets the enabled property by its name, not through a setter's name.
  probe->onFire.Invoke();
  EXPECT_EQ(probe->fired, 1);
  EXPECT_EQ(probe->added, 3);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(a->name(), "Renamed");
  EXPECT_FALSE(life->enabled());

  // A copy's listeners point at the copy.
  b->SetActive(true);
  // B and its component are switched back on before copying, so an inactive B in the copy can only
  // come from the copy's own listeners.
  life->set_enabled(true);
  Ref<GameObject> copy = Instantiate(root);
  auto probe2 = copy->GetComponent<DataProbe>();
  probe2->onFire.Invoke();
  // This is 1 and not 2: the original had already fired once, but fired is not a declared field
  // and is not copied.
  EXPECT_EQ(probe2->fired, 1);
  EXPECT_EQ(probe->fired, 1);
  EXPECT_FALSE(copy->transform()->Find("B")->gameObject()->activeSelf());
  // Had the copied listener kept its old target, this B would have been switched off instead.
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(probe2->points[1], copy->transform()->Find("B"));
  EXPECT_EQ(probe2->stats.armour, 0.75f);
  EXPECT_EQ(probe2->curve.length(), 2);
}

TEST_F(FieldKinds, InspectionListsPseudoFieldsThenDeclaredOnesInOrder) {
  // The ordered JSON type keeps keys as they were added, which the comparison below depends on.
  OrderedJson all = InspectAll(*probe);
  std::vector<std::string> keys;
  for (auto& [k, v] : all.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"enabled", "flag", "count", "speed", "label", "mode", "offset", "turn",
                                            "tint", "curve", "points", "stats", "onFire"}));

  root->set_tag("Player");
  root->transform()->set_localPosition(Vector3(1, 2, 3));
  root->transform()->set_localScale(Vector3(2, 2, 2));
  Ref<Transform> a = root->transform()->Find("A");
  EXPECT_EQ(InspectField(*root, "name"), "Probe");
  EXPECT_EQ(InspectField(*root, "activeSelf"), true);
  EXPECT_EQ(InspectField(*root, "tag"), "Player");
  EXPECT_EQ(InspectField(*root, "layer"), 0);
  // A sits at its parent's origin, so its world position is the parent's (1, 2, 3), and the
  // parent's scale of 2 has nothing to act on.
  EXPECT_EQ(InspectField(*a, "position"), Json::array({1.0, 2.0, 3.0}));
  EXPECT_EQ(InspectField(*a, "localPosition"), Json::array({0.0, 0.0, 0.0}));
  EXPECT_EQ(InspectField(*root->transform(), "localScale"), Json::array({2.0, 2.0, 2.0}));
  EXPECT_EQ(InspectField(*root->transform(), "eulerAngles"), Json::array({0.0, 0.0, 0.0}));
  EXPECT_EQ(InspectAll(*root).begin().key(), "name");
  // The probe's speed is not reachable through its game object; inspection looks at the one object
  // it is given.
  EXPECT_THROW(InspectField(*root, "speed"), ArgumentException);
}

}  // namespace

namespace {

// The least context a codec needs: a file name for error texts, and references that resolve to
// null.
class PlainContext final : public LoadContext {
 public:
  PlainContext() { file = "n.json"; }
  Object* Resolve(const Json&, const TypeInfo&) override { return nullptr; }
};

// The text is parsed as a file would be; "" as expected means the value loads as `want`.
template <class T>
void ExpectNumber(const std::string& text, const std::string& expected, T want = T{}) {
  SCOPED_TRACE(std::string(typeid(T).name()) + " " + text);
  PlainContext ctx;
  // The scope adds "v" to the path, which is why refusals are expected to start with "n.json: v:
  // ".
  LoadContext::Scope s(ctx, "v");
  T v{};
  try {
    FieldCodec<T>::Load(v, Json::parse(text), ctx);
    // Reached only when the load did not throw, so a non-empty expected text fails here. The unary
    // plus makes a uint8_t print as a number instead of a character.
    EXPECT_EQ(expected, "") << "loaded " << +v;
    EXPECT_EQ(v, want);
  } catch (const DataError& e) {
    // If the value should have loaded, the error is compared with "loads", which cannot match and
    // so puts the real error text in the failure output.
    EXPECT_EQ(DataErrorText(e), expected.empty() ? "loads" : "n.json: v: " + expected);
  }
}

// Every width is read at the JSON value's own width and refused out of range, not
// wrapped; a float that would round to infinity is refused (infinity is "Infinity").
TEST(FieldNumbers, RefuseWhatTheFieldCannotHold) {
  const std::string intRange = "integer out of range -2147483648 to 2147483647";
  ExpectNumber<int>("18446744073709551615", intRange);
  // 2147483648 is one past the largest int; wrapped to 32 bits it would become -2147483648.
  ExpectNumber<int>("2147483648", intRange);
  ExpectNumber<int>("-2147483649", intRange);
  ExpectNumber<int>("-2147483648", "", std::numeric_limits<int>::min());
  ExpectNumber<int>("2147483647", "", std::numeric_limits<int>::max());
  ExpectNumber<int>("1.5", "expected an integer");
  ExpectNumber<uint8_t>("256", "integer out of range 0 to 255");
  ExpectNumber<uint8_t>("-1", "integer out of range 0 to 255");
  ExpectNumber<uint8_t>("255", "", uint8_t{255});
  ExpectNumber<int16_t>("-32769", "integer out of range -32768 to 32767");
  ExpectNumber<unsigned>("4294967296", "integer out of range 0 to 4294967295");
  ExpectNumber<unsigned>("-1", "integer out of range 0 to 4294967295");
  // This is 2 to the power 63, one too many for a signed 64-bit field but still a valid unsigned
  // value, so the check must not convert to signed first.
  ExpectNumber<long long>("9223372036854775808", "integer out of range -9223372036854775808 to 9223372036854775807");
  ExpectNumber<long long>("-9223372036854775808", "", std::numeric_limits<long long>::min());
  ExpectNumber<unsigned long long>("18446744073709551615", "", std::numeric_limits<unsigned long long>::max());
  ExpectNumber<unsigned long long>("-1", "integer out of range 0 to 18446744073709551615");
  ExpectNumber<float>("1e39", "number out of range");
  ExpectNumber<float>("-1e39", "number out of range");
  ExpectNumber<float>("3.4028235e38", "", std::numeric_limits<float>::max());  // rounds to the largest
  // Too small for a float, but it rounds to zero rather than infinity, so it is accepted.
  ExpectNumber<float>("1e-50", "", 0.0f);
  ExpectNumber<double>("1e308", "", 1e308);
  ExpectNumber<float>("\"Infinity\"", "", std::numeric_limits<float>::infinity());
}

// The same rules hold in every place scene data holds a number, with the field's path.
TEST(FieldNumbers, RefusedInScenesWithTheFieldPath) {
  World w;
  // Each fields text goes into a DataProbe on object 1, and expected is the path and the start of
  // the message. The mode 4294967296 would wrap to 0, a valid mode, if it were cut to 32 bits. The
  // negative health is below the signed 64-bit range, so the parser holds it as a floating-point
  // number and the refusal is about its type, not its range.
  const struct {
    std::string fields, expected;
  } cases[] = {
      {R"("count": 18446744073709551615)", "fields.count: integer out of range"},
      {R"("mode": 4294967296)", "fields.mode: integer out of range"},
      {R"("speed": 1e39)", "fields.speed: number out of range"},
      {R"("offset": [0, 1e39, 0])", "fields.offset[1]: number out of range"},
      {R"("curve": [[0, 0], [1e39, 1]])", "fields.curve[0]: number out of range"},
      {R"("stats": { "health": -18446744073709551615 })", "fields.stats.health: expected an integer"},
      {R"("onFire": [ { "target": 1, "method": "Add", "arg": 18446744073709551615 } ])",
       "fields.onFire[0].arg: integer out of range"},
      {R"("onFire": [ { "target": 1, "method": "Add", "arg": 1e39, "mode": "float" } ])",
       "fields.onFire[0].arg: number out of range"},
      {R"("onFire": [ { "target": 1, "method": "Add", "mode": 3 } ])", "fields.onFire[0].mode: expected a mode name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string doc =
        R"({ "objects": [ { "id": 1, "components": [ { "type": "DataProbe", "fields": { )" + c.fields + " } } ] } ] }";
    try {
      SceneLoader::Load(ParseJsonText(doc, "s.json"), "s.json");
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      const std::string head = "s.json: objects[0].components[0]." + c.expected;
      // Only the start is compared, so the limits that follow "out of range" need not be repeated
      // in the table.
      EXPECT_EQ(DataErrorText(e).substr(0, head.size()), head) << DataErrorText(e);
    }
  }
  // An id is a number too: one past the signed range is no alias of a small one.
  EXPECT_THROW(SceneLoader::Load(ParseJsonText(R"({ "objects": [ { "id": 18446744073709551615 } ] })", "s.json"), "s.json"),
               DataError);
}

}  // namespace

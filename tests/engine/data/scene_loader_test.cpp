/*
 * Loads scenes and prefabs from JSON and checks the object trees, references and error messages
 * that result. SceneManager::LoadSceneNow takes a scene name, puts the scene in place and reports
 * a refusal through its error string. SceneLoader::Load takes a document or a path, throws
 * DataError on a fault and returns StagedObjects, which stay out of the scene until Commit.
 * Scenes, prefabs and assets named in data are found below the Resources root, so it is set before
 * such a load. The journal is shared between tests and is cleared where its entries matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data_test_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/data/resources.h"
#include "engine/data/scene_loader.h"
#include "engine/data/scene_manager.h"
#include "engine/io/file.h"
#include "engine/ui/rect_transform.h"

using namespace engine;
using namespace data_test;

namespace {

// Matches a whole entry at any position, so it tells that a callback ran, not when or how often.
bool Journaled(const std::string& entry) {
  auto& j = Journal();
  return std::find(j.begin(), j.end(), entry) != j.end();
}

// Rotation and scale go through float arithmetic, so exact equality could fail on rounding. Angles
// are compared as plain numbers: 0 and 360 would count as different.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(SceneLoader, BuildsObjectsTransformsAndEveryShapeOfReference) {
  World w;
  Resources::SetRoot(FixtureRoot());
  // Entries left by an earlier test could satisfy the Journaled checks below, so the journal
  // starts empty.
  Journal().clear();
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("DataMain", &error)) << error;

  Ref<GameObject> player = GameObject::Find("Player");
  ASSERT_TRUE(player);
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->layer(), 8);
  EXPECT_TRUE(player->isStatic());
  ExpectNear(player->transform()->localScale(), Vector3(2, 2, 2));
  ExpectNear(player->transform()->eulerAngles(), Vector3(0, 90, 0));
  Ref<Transform> head = player->transform()->Find("Head");
  ASSERT_TRUE(head);
  ExpectNear(head->localPosition(), Vector3(0, 0.8f, 0));
  // The local height 0.8 is doubled by the parent's scale to 1.6, and the player's own height of 1
  // makes 2.6. The turn of 90 degrees about the y axis leaves this point on that axis.
  ExpectNear(head->position(), Vector3(0, 2.6f, 0));  // local values under a scaled parent

  auto link = player->GetComponent<DataLink>();
  ASSERT_TRUE(link);
  // The type of the field decides what an id becomes: the same kind of number yields a transform,
  // an object or a component, whether it names an object or one of its components.
  EXPECT_EQ(link->target, head);                                 // object id -> its transform
  EXPECT_EQ(link->other, player);                                // component id -> its object
  EXPECT_EQ(link->life, player->GetComponent<DataLife>());       // object id -> its component
  ASSERT_TRUE(link->song);                                       // asset by name
  EXPECT_EQ(link->song->title, "Intro");
  ASSERT_TRUE(link->song->next);
  // The chain runs from Intro to Outro and back to the very object it began with, so no second
  // copy of Intro was made.
  EXPECT_EQ(link->song->next->next, link->song);                 // assets naming each other
  // A field naming a prefab gets the shared prefab asset, not an instance, which is why it is
  // still staged.
  EXPECT_EQ(link->prefab, Resources::Load<GameObject>("DataDoor"));
  EXPECT_TRUE(link->prefab->staged());

  // A disabled behaviour on an active object wakes but is not enabled.
  EXPECT_FALSE(head->gameObject()->GetComponent<DataLife>()->enabled());
  EXPECT_TRUE(Journaled("head.Awake"));
  EXPECT_FALSE(Journaled("head.OnEnable"));
  EXPECT_TRUE(Journaled("player.OnEnable"));

  // The prefab instance, reached through a reference that points backwards in the file.
  auto doorman = GameObject::Find("Doorman")->GetComponent<DataLink>();
  Ref<GameObject> door = doorman->other;
  ASSERT_TRUE(door);
  EXPECT_EQ(door->name(), "Door A");
  EXPECT_FALSE(door->activeSelf());
  // Find passes over inactive objects, so the door can only be reached here through the doorman's
  // reference.
  EXPECT_FALSE(GameObject::Find("Door A"));
  EXPECT_EQ(doorman->target, door->transform());
  EXPECT_EQ(doorman->life, door->GetComponent<DataLife>());
  EXPECT_EQ(door->tag(), "Door");
  EXPECT_EQ(door->layer(), 3);
  ExpectNear(door->transform()->position(), Vector3(4, 0, 0));
  auto script = door->GetComponent<DataDoor>();
  EXPECT_TRUE(script->locked);             // overridden in the scene
  EXPECT_FLOAT_EQ(script->speed, 3.0f);    // from the prefab
  EXPECT_EQ(script->hinge, door->transform()->Find("Hinge"));  // the instance's own child
  EXPECT_FALSE(Journaled("door.Awake"));   // inactive

  EXPECT_EQ(player->scene(), SceneManager::GetActiveScene());
  // A child that came from the prefab file must join the scene as well, not just the instance's
  // root.
  EXPECT_EQ(door->transform()->Find("Hinge")->gameObject()->scene(), SceneManager::GetActiveScene());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "DataMain");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
}

// A prefab placed twice and assets that name each other are still read once per load.
TEST(SceneLoader, ReadsEachFileOnceInALoad) {
  // Being static, the list can be used by the lambda without a capture. It also keeps its contents
  // between runs of the test, hence the clear.
  static std::vector<std::string> reads;
  reads.clear();
  World w;
  Resources::SetRoot(FixtureRoot());
  SetJsonFileObserver([](const std::string& path) { reads.push_back(path); });
  std::string error;
  const bool loaded = SceneManager::LoadSceneNow("DataMain", &error);
  // The observer is removed before the assertion, because a failing ASSERT_TRUE leaves the test at
  // once and would keep the observer installed for later tests.
  SetJsonFileObserver(nullptr);
  ASSERT_TRUE(loaded) << error;
  std::vector<std::string> names;
  for (auto& r : reads) names.push_back(std::filesystem::path(r).filename().string());
  // Sorting puts repeated names side by side for adjacent_find and is also what binary_search
  // requires. Folders were dropped, so two files of the same name in different folders would count
  // as a repeat.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << ::testing::PrintToString(names);
  for (const char* f : {"DataMain.json", "DataDoor.json", "Intro.json", "Outro.json"})
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), f)) << f;
}

TEST(SceneLoader, AcceptsAQuaternionAndKeepsDefaultsOfMissingFields) {
  World w;
  // The order is x, y, z, w. Both 0.7071 values are the sine and cosine of 45 degrees, half the
  // angle, which gives the 90 degrees about y expected below.
  Json doc = Json::parse(R"({ "objects": [
      { "name": "Q", "quaternion": [0, 0.70710678, 0, 0.70710678],
        "components": [ { "type": "DataDoor" } ] } ] })");
  StagedObjects staged = SceneLoader::Load(doc, "inline.json");
  ASSERT_EQ(staged.roots().size(), 1u);
  Ref<GameObject> q = staged.roots()[0];
  EXPECT_TRUE(q->staged());
  EXPECT_FALSE(GameObject::Find("Q"));
  // Commit moves the same object into the scene instead of copying it: Find misses it before this
  // call and returns the identical reference after it.
  staged.Commit(w.activeScene().handle);
  EXPECT_EQ(GameObject::Find("Q"), q);
  ExpectNear(q->transform()->eulerAngles(), Vector3(0, 90, 0));
  EXPECT_FLOAT_EQ(q->GetComponent<DataDoor>()->speed, 2.0f);
  EXPECT_FALSE(q->GetComponent<DataDoor>()->locked);
}

// One row of the table of refused scenes. The name becomes part of the test's name, so it must be
// unique and made of letters and digits.
struct BadFile {
  std::string name;
  std::string text;
  std::string expected;  // after the file's path
};
// GoogleTest finds this overload by argument lookup and prints the row's name in place of the
// whole structure.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class SceneLoaderRefuses : public ::testing::TestWithParam<BadFile> {};

// Each file has a live object with a DataLife before the fault, so a partial load would show.
const std::string kVictim = R"({ "id": 100, "name": "Victim", "components": [ { "type": "DataLife", "fields": { "label": "victim" } } ] })";

TEST_P(SceneLoaderRefuses, WithTheFileAndFieldAndLeavesNothing) {
  const BadFile& c = GetParam();
  TempData data;
  data.Write("scenes/Bad.json", c.text);
  // Both prefabs are written for every row, though only a few rows use them. Broken gives speed a
  // list where a number belongs; Plain is valid but has no DataLink.
  data.Write("prefabs/Broken.json",
             R"({ "objects": [ { "name": "B", "components": [ { "type": "DataDoor", "fields": { "speed": [] } } ] } ] })");
  data.Write("prefabs/Plain.json",
             R"({ "objects": [ { "components": [ { "type": "DataLife", "fields": { "label": "plain" } } ] } ] })");
  World w;
  Resources::SetRoot(data.root());
  auto keeper = GameObject::Create("Keeper");
  // Must come before the instances are counted. The cached prefab holds a DataLife of its own, so
  // a row that loaded Plain for the first time would otherwise raise the count and look like a
  // leftover from the scene.
  ASSERT_TRUE(Resources::Load<GameObject>("Plain"));  // the prefab asset is not the scene's
  const int lives = DataLife::Instances();
  Journal().clear();

  std::string error;
  EXPECT_FALSE(SceneManager::LoadSceneNow("Bad", &error));
  // Some messages go on with a prefab's own path and field.
  const std::string head = data.root() + "/scenes/Bad.json: " + c.expected;
  // Compares only the beginning. The BrokenPrefab row ends at "prefab: " because the prefab's own
  // path and field follow, and the parser adds its own details to the JSON error.
  EXPECT_EQ(error.substr(0, head.size()), head) << error;
  EXPECT_TRUE(Log::Contains(LogType::Error, c.expected));

  EXPECT_TRUE(keeper);  // the scene was refused before anything was unloaded
  EXPECT_FALSE(GameObject::Find("Victim"));
  EXPECT_TRUE(Journal().empty());
  // The count is taken after a step, so any destruction put off until a frame has been done by
  // then.
  w.Step();
  EXPECT_EQ(DataLife::Instances(), lives);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

// The victim is objects[0], so the faults inside an object are reported at objects[1]. DuplicateId
// reuses the victim's id 100, and DuplicateComponentId gives a component the id of its own object:
// objects and components share one set of ids. Two rows put a good DataDoor first, so the message
// must count to components[1]. In the row with a missing component, object 5 has no name in the
// data and is reported under the default 'GameObject'.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneLoaderRefuses,
    ::testing::Values(
        BadFile{"BadJson", "{ \"objects\": [ " + kVictim + ", ] }", "bad JSON: parse error at line 1"},
        BadFile{"UnknownField",
                "{ \"objects\": [ " + kVictim +
                    R"(, { "components": [ { "type": "DataDoor" }, { "type": "DataDoor", "fields": { "sped": 1 } } ] } ] })",
                "objects[1].components[1].fields.sped: unknown field of DataDoor"},
        BadFile{"WrongType",
                "{ \"objects\": [ " + kVictim +
                    R"(, { "components": [ { "type": "DataDoor" }, { "type": "DataDoor", "fields": { "speed": "fast" } } ] } ] })",
                "objects[1].components[1].fields.speed: expected a number"},
        BadFile{"UnknownComponentType",
                "{ \"objects\": [ " + kVictim + R"(, { "components": [ { "type": "NoSuchThing" } ] } ] })",
                "objects[1].components[0].type: unknown component type 'NoSuchThing'"},
        BadFile{"DanglingId",
                "{ \"objects\": [ " + kVictim +
                    R"(, { "children": [ { "components": [ { "type": "DataDoor", "fields": { "hinge": 99 } } ] } ] } ] })",
                "objects[1].children[0].components[0].fields.hinge: no object or component with id 99"},
        BadFile{"DuplicateId", "{ \"objects\": [ " + kVictim + R"(, { "id": 100 } ] })",
                "objects[1].id: duplicate id 100"},
        BadFile{"DuplicateComponentId",
                "{ \"objects\": [ " + kVictim + R"(, { "id": 1, "components": [ { "id": 1, "type": "DataDoor" } ] } ] })",
                "objects[1].components[0].id: duplicate id 1"},
        BadFile{"UnknownKey", "{ \"objects\": [ " + kVictim + R"(, { "postion": [0, 0, 0] } ] })",
                "objects[1].postion: unknown key"},
        BadFile{"ShortVector", "{ \"objects\": [ " + kVictim + R"(, { "position": [1, 2] } ] })",
                "objects[1].position: expected a list of 3 numbers"},
        BadFile{"ReferenceToObjectWithoutTheComponent",
                "{ \"objects\": [ " + kVictim +
                    R"(, { "id": 5, "components": [ { "type": "DataLink", "fields": { "life": 5 } } ] } ] })",
                "objects[1].components[0].fields.life: object 5 ('GameObject') has no DataLife"},
        BadFile{"MissingAsset",
                "{ \"objects\": [ " + kVictim +
                    R"(, { "components": [ { "type": "DataLink", "fields": { "song": "Nope" } } ] } ] })",
                "objects[1].components[0].fields.song: no asset 'Nope' of type DataSong"},
        BadFile{"MissingPrefab", "{ \"objects\": [ " + kVictim + R"(, { "prefab": "Nope" } ] })",
                "objects[1].prefab: no prefab 'Nope'"},
        BadFile{"BrokenPrefab", "{ \"objects\": [ " + kVictim + R"(, { "prefab": "Broken" } ] })",
                "objects[1].prefab: "},
        BadFile{"OverrideOfAbsentComponent",
                "{ \"objects\": [ " + kVictim + R"(, { "prefab": "Plain", "fields": { "DataLink": {} } } ] })",
                "objects[1].fields.DataLink: the prefab root has no DataLink"},
        BadFile{"FieldsWithoutPrefab", "{ \"objects\": [ " + kVictim + R"(, { "fields": {} } ] })",
                "objects[1].fields: \"fields\" overrides need a \"prefab\""}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

TEST(SceneLoader, NamesBothFilesForAFaultInsideAPrefab) {
  TempData data;
  data.Write("prefabs/Broken.json",
             R"({ "objects": [ { "components": [ { "type": "DataDoor", "fields": { "speed": [] } } ] } ] })");
  data.Write("prefabs/Plain.json", R"({ "objects": [ { "components": [ { "type": "DataDoor" } ] } ] })");
  data.Write("prefabs/Two.json", R"({ "objects": [ {}, {} ] })");
  // The prefab holds itself as a child, so building it would never end if the loader did not track
  // which prefabs are being built.
  data.Write("prefabs/Loop.json", R"({ "objects": [ { "children": [ { "prefab": "Loop" } ] } ] })");
  World w;
  Resources::SetRoot(data.root());
  // Requires the whole message to match, unlike the table above. A load that succeeds reaches
  // ADD_FAILURE, which records the failure and lets the remaining cases run.
  auto expectRefused = [&](const std::string& text, const std::string& expected) {
    try {
      SceneLoader::Load(Json::parse(text), "s.json");
      ADD_FAILURE() << "loaded: " << text;
    } catch (const DataError& e) {
      EXPECT_EQ(DataErrorText(e), expected);
    }
  };
  // The message is a chain: the scene's file and the field that names the prefab, then the
  // prefab's file and the field at fault inside it.
  expectRefused(R"({ "objects": [ { "prefab": "Broken" } ] })",
                "s.json: objects[0].prefab: " + data.root() +
                    "/prefabs/Broken.json: objects[0].components[0].fields.speed: expected a number");
  // Overrides are written in the scene, so a fault in them is reported at the scene's field and
  // the prefab's file is not mentioned.
  expectRefused(R"({ "objects": [ { "prefab": "Plain", "fields": { "DataLink": {} } } ] })",
                "s.json: objects[0].fields.DataLink: the prefab root has no DataLink");
  expectRefused(R"({ "objects": [ { "prefab": "Plain", "fields": { "DataDoor": { "speed": true } } } ] })",
                "s.json: objects[0].fields.DataDoor.speed: expected a number");
  expectRefused(R"({ "objects": [ { "prefab": "Two" } ] })",
                "s.json: objects[0].prefab: " + data.root() +
                    "/prefabs/Two.json: objects: a prefab has exactly one root object, not 2");
  // The second entry into Loop.json is where the cycle is noticed, so its path stands in the
  // message twice.
  expectRefused(R"({ "objects": [ { "prefab": "Loop" } ] })",
                "s.json: objects[0].prefab: " + data.root() + "/prefabs/Loop.json: objects[0].children[0].prefab: " +
                    data.root() + "/prefabs/Loop.json: the prefab contains itself");
  // A refused prefab is not cached as half a prefab: fixing the file makes it load.
  data.Write("prefabs/Broken.json", R"({ "objects": [ { "components": [ { "type": "DataDoor" } ] } ] })");
  EXPECT_TRUE(Resources::Load<DataDoor>("Broken"));
}

}  // namespace

namespace {

// An interface child added in data without a position sits at its anchors, whether its
// parent was built in the same file or came laid out from a prefab.
TEST(SceneLoader, ARectChildWithoutAPositionSitsAtItsAnchors) {
  TempData data;
  const std::string panel = R"({ "name": "Panel", "components": [ { "type": "RectTransform",
      "fields": { "sizeDelta": [800, 600], "pivot": [0.5, 1] } } ] })";
  data.Write("prefabs/Panel.json", "{ \"objects\": [ " + panel + " ] }");
  const std::string child = R"({ "name": "Bar", "components": [ { "type": "RectTransform",
      "fields": { "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 40], "pivot": [0.5, 1] } } ] })";
  World w;
  Resources::SetRoot(data.root());
  std::string inFile = panel;
  // The last brace closes the panel object itself, so the children land beside "name" and
  // "components" and not inside the component.
  inFile.insert(inFile.rfind('}'), ", \"children\": [ " + child + " ]");
  const std::vector<std::string> docs = {
      "{ \"objects\": [ " + inFile + " ] }",
      "{ \"objects\": [ { \"prefab\": \"Panel\", \"children\": [ " + child + " ] } ] }"};
  for (const std::string& doc : docs) {
    SCOPED_TRACE(doc);
    StagedObjects staged = SceneLoader::Load(Json::parse(doc), "s.json");
    ASSERT_EQ(staged.roots().size(), 1u);
    // The object has a RectTransform in place of a plain transform. The cast gives null if that
    // did not happen, and the assertion then stops before the pointer is used.
    auto* bar = dynamic_cast<RectTransform*>(staged.roots()[0]->transformPtr()->GetChild(0).get());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->anchoredPosition(), Vector2::zero());
    // The anchors span the parent's width from 0 to 1, and sizeDelta adds 0 to it: 800 * (1 - 0) +
    // 0 = 800.
    EXPECT_EQ(bar->rect().width(), 800.0f);
  }
}

}  // namespace

namespace {

// A listener aims at a component inside a prefab instance by the instance's id and a path
// of child names; a copy of the caller keeps aiming at the same instance.
TEST(SceneLoader, ReachesInsideAPrefabInstanceByPath) {
  World w;
  Resources::SetRoot(FixtureRoot());
  StagedObjects staged = SceneLoader::Load(FixtureRoot() + "/scenes/DataCalls.json");
  ASSERT_EQ(staged.roots().size(), 3u);
  Ref<GameObject> button = staged.roots()[0], a = staged.roots()[1], b = staged.roots()[2];
  auto probe = button->GetComponent<DataProbe>();
  auto hand = a->transform()->Find("Arm/Hand")->gameObject()->GetComponent<DataProbe>();
  auto root = a->GetComponent<DataProbe>();
  ASSERT_TRUE(hand);
  ASSERT_EQ(probe->points.size(), 2u);
  // The two points lead into different instances of the same prefab, so a path must be followed
  // from the instance with the given id and not from the prefab.
  EXPECT_EQ(probe->points[0], a->transform()->Find("Arm"));
  EXPECT_EQ(probe->points[1], b->transform()->Find("Arm/Hand"));

  // The listeners already work while the objects are staged. One call adds 2 to A's hand and
  // another fires A's root; B's hand stays at 0 although it has the same path.
  probe->onFire.Invoke();
  EXPECT_EQ(hand->added, 2);
  EXPECT_EQ(root->fired, 1);
  EXPECT_EQ(b->transform()->Find("Arm/Hand")->gameObject()->GetComponent<DataProbe>()->added, 0);

  staged.Commit(w.activeScene().handle);
  Instantiate(probe)->onFire.Invoke();
  // The copy's listener added another 2 to the same hand, 2 + 2 = 4, so copying the caller did not
  // redirect or drop its target.
  EXPECT_EQ(hand->added, 4);
}

TEST(SceneLoader, RefusesAPathOrTypeThatFindsNothingInsideAnInstance) {
  World w;
  Resources::SetRoot(FixtureRoot());
  // Each row replaces the target of a single listener. Only id 10 exists in the document, so id 12
  // is unknown, and the expected text continues the path of that listener.
  const struct {
    std::string target, expected;
  } cases[] = {
      {R"({ "id": 10, "path": "Arm/Foot" })", "target.path: object 10 ('Panel A') has no child 'Arm/Foot'"},
      {R"({ "id": 10, "path": "Arm", "type": "DataProbe" })", "target.type: 'Arm' has no DataProbe"},
      {R"({ "id": 10, "type": "NoSuchThing" })", "target.type: unknown component type 'NoSuchThing'"},
      {R"({ "id": 12, "path": "Arm" })", "target.id: no object or component with id 12"},
      {R"({ "path": "Arm" })", "target.id: expected the id of an object of this file"},
      {R"({ "id": 10, "path": ["Arm"] })", "target.path: expected child names separated by '/'"},
      {R"({ "id": 10, "name": "Arm" })", "target.name: unknown key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const std::string doc = R"({ "objects": [ { "prefab": "DataPanel", "id": 10, "name": "Panel A" },
        { "components": [ { "type": "DataProbe", "fields": { "onFire": [ { "target": )" +
                            c.target + R"(, "method": "Fire" } ] } } ] } ] })";
    try {
      SceneLoader::Load(Json::parse(doc), "s.json");
      ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
      EXPECT_EQ(DataErrorText(e), "s.json: objects[1].components[0].fields.onFire[0]." + c.expected);
    }
  }
}

}  // namespace

namespace {

// Builds a chain of that many objects, one inside the other, counting the innermost. Both loops
// start at 1 because "Deepest" is itself a level: 3 gives two wrappers around it, while 0 and 1
// both give it alone.
std::string NestedChildren(size_t levels) {
  std::string doc = "{ \"objects\": [ ";
  for (size_t i = 1; i < levels; ++i) doc += "{ \"children\": [ ";
  doc += "{ \"name\": \"Deepest\" }";
  for (size_t i = 1; i < levels; ++i) doc += " ] }";
  return doc + " ] }";
}

// Deep data is refused with the file and the (shortened) field path before anything
// recurses over it: objects past their bound while building, any JSON value while parsing.
TEST(SceneLoader, RefusesDataNestedTooDeep) {
  TempData data;
  // The first two files stand on either side of the bound: exactly kMaxObjectDepth levels load,
  // one more is refused. The other two are far deeper and meet the parser's bound, through objects
  // in one and through a listener's argument in the other.
  data.Write("scenes/Deepest.json", NestedChildren(kMaxObjectDepth));
  data.Write("scenes/TooDeep.json", NestedChildren(kMaxObjectDepth + 1));
  data.Write("scenes/Abyss.json", NestedChildren(100000));
  data.Write("scenes/DeepArg.json", R"({ "objects": [ { "components": [ { "type": "DataProbe", "fields": {
      "onFire": [ { "target": null, "method": "Fire", "arg": )" + std::string(5000, '[') + std::string(5000, ']') +
                                        " } ] } } ] } ] }");
  World w;
  Resources::SetRoot(data.root());
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("Deepest", &error)) << error;
  EXPECT_TRUE(GameObject::Find("Deepest"));

  // A shortened path keeps its first steps, then "...(" and its last steps. The text in between is
  // not compared.
  const std::string start = "objects[0].children[0].children[0].children[0]...(";
  const struct {
    std::string scene, head, tail;
  } cases[] = {
      {"TooDeep", "TooDeep.json: " + start,
       ".children[0]: objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels"},
      {"Abyss", "Abyss.json: " + start, ".children[0]: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"},
      {"DeepArg", "DeepArg.json: objects[0].components[0].fields.onFire[0].arg...(", "[0][0]: nested deeper than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    EXPECT_FALSE(SceneManager::LoadSceneNow(c.scene, &error));
    const std::string head = data.root() + "/scenes/" + c.head;
    EXPECT_EQ(error.substr(0, head.size()), head);
    EXPECT_NE(error.find(c.tail), std::string::npos) << error;
    // A step ".children[0]" takes 12 characters, so 34 of them written out would already exceed
    // 400.
    EXPECT_LT(error.size(), 400u);
  }
}

// Names are names: a scene, a prefab or an asset name that is a path out of its folder is
// refused with a clear message, even where the path leads to a real file.
TEST(SceneLoader, RefusesNamesThatArePaths) {
  TempData data;
  data.Write("scenes/Demo.json", R"({ "objects": [ { "name": "Inside" } ] })");
  data.Write("prefabs/Door.json", R"({ "objects": [ { "name": "Door" } ] })");
  data.Write("assets/Songs/Intro.json", R"({ "type": "DataSong", "fields": { "title": "Intro" } })");
  data.Write("Outside.json", R"({ "objects": [ { "name": "Outside" } ] })");
  data.Write("scenes/Via.json", R"({ "objects": [ { "prefab": "../scenes/Demo" } ] })");
  World w;
  Resources::SetRoot(data.root());
  std::string error;
  for (const std::string name : {"../Outside", "../scenes/Demo", "./Demo", "/Demo", "a\\..\\Demo"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(SceneManager::LoadSceneNow(name, &error));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // what follows depends on which part of the name was refused.
    EXPECT_EQ(error.rfind("Scene '" + name + "' is a path, not a name: ", 0), 0u) << error;
  }
  // The scene's own name is fine here. The path sits in the prefab field, so the message also
  // gives the scene's file and that field.
  EXPECT_FALSE(SceneManager::LoadSceneNow("Via", &error));
  EXPECT_EQ(error, data.root() + "/scenes/Via.json: objects[0].prefab: '../scenes/Demo' is a path, not a name: "
                                 "a name holds no '/'");
  EXPECT_FALSE(GameObject::Find("Inside"));
  EXPECT_FALSE(GameObject::Find("Outside"));

  // Resources names may name folders below assets/ or prefabs/, never above.
  EXPECT_TRUE(Resources::Load<DataSong>("Songs/Intro"));
  EXPECT_TRUE(Resources::Load<GameObject>("Door"));
  // Joined to assets/, each of these would still lead to Intro.json. They are refused for their
  // form, not for a missing file or for where they end up.
  for (const std::string name : {"../assets/Songs/Intro", "Songs/../Songs/Intro", "/Songs/Intro", "Songs//Intro"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Resources::Load<DataSong>(name));
    EXPECT_TRUE(Log::Contains(LogType::Error, "'" + name + "' is a path, not a name"));
  }
  EXPECT_FALSE(Resources::Load<GameObject>("../prefabs/Door"));
  // A refused folder name gives an empty list and a logged error, with no exception to catch.
  EXPECT_TRUE(Resources::LoadAll<DataSong>("..").empty());
  EXPECT_TRUE(Log::Contains(LogType::Error, "'..' is a path, not a name"));
  EXPECT_EQ(Resources::LoadAll<DataSong>("Songs").size(), 1u);
}

// Scene files are read as bounded data files: an oversized one is refused, not read.
TEST(SceneLoader, RefusesAnOversizedSceneFile) {
  TempData data;
  data.Write("scenes/Huge.json", "{}");
  // Growing the file to one byte past the limit fills it with zero bytes, without building that
  // much text in memory. The message must speak of the size; a complaint about JSON would mean
  // that the contents had been read.
  std::filesystem::resize_file(data.root() + "/scenes/Huge.json", MaxFileBytes(FileKind::DataAsset) + 1);
  World w;
  Resources::SetRoot(data.root());
  std::string error;
  EXPECT_FALSE(SceneManager::LoadSceneNow("Huge", &error));
  EXPECT_NE(error.find("/scenes/Huge.json: cannot be read: Refused"), std::string::npos) << error;
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

}  // namespace

/*
 * Fetches assets and prefabs through Resources by name and type and checks what is returned,
 * cached, logged or refused. A load needs a World and a root folder; the root stays set from one
 * world to the next, while the cached objects end with their world. Failure comes back as an empty
 * Ref: a missing name or an unsuitable type is silent, while a malformed file also logs an error
 * with its path and field. The journal of callbacks is shared, so the tests that read it clear it
 * first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data_test_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"

using namespace engine;
using namespace data_test;

namespace {

TEST(Resources, LoadsByNameAndTypeAndReturnsNullOtherwise) {
  World w;
  Resources::SetRoot(FixtureRoot());
  Journal().clear();

  Ref<DataSong> intro = Resources::Load<DataSong>("Songs/Intro");
  ASSERT_TRUE(intro);
  EXPECT_EQ(intro->name(), "Intro");
  EXPECT_EQ(intro->bpm, 120);
  // Comparing the references, not the titles, proves that the same object comes back, also when it
  // is asked for by a base type.
  EXPECT_EQ(Resources::Load<DataSong>("Songs/Intro"), intro);  // cached
  EXPECT_EQ(Resources::Load<Object>("Songs/Intro"), intro);
  EXPECT_EQ(Resources::Load<ScriptableObject>("Songs/Intro"), intro);

  EXPECT_FALSE(Resources::Load<DataSong>("Songs/Nope"));       // missing
  EXPECT_FALSE(Resources::Load<DataSong>(""));
  EXPECT_FALSE(Resources::Load<DataText>("Songs/Intro"));      // another asset type
  EXPECT_FALSE(Resources::Load<GameObject>("Songs/Intro"));    // not a prefab
  EXPECT_FALSE(Resources::Load<DataSong>("DataDoor"));         // a prefab, not a song
  EXPECT_FALSE(Resources::Load<DataLink>("DataDoor"));         // no such component on it
  EXPECT_FALSE(Log::Contains(LogType::Error, ""));             // none of that is an error

  // A prefab by its object or by a component of its root; it stays staged and silent.
  Ref<GameObject> door = Resources::Load<GameObject>("DataDoor");
  ASSERT_TRUE(door);
  EXPECT_EQ(door->name(), "DataDoor");
  // The component handed out is the one on the prefab itself, not on a fresh instance.
  EXPECT_EQ(Resources::Load<DataDoor>("DataDoor"), door->GetComponent<DataDoor>());
  EXPECT_EQ(Resources::Load<Object>("DataDoor"), door);
  EXPECT_TRUE(door->staged());
  EXPECT_FALSE(GameObject::Find("DataDoor"));
  EXPECT_TRUE(FindObjectsOfType<DataDoor>(true).empty());
  // Stepping gives the door's callbacks a chance to run. The journal below still holds song
  // entries only, so the staged prefab took no part in the frames.
  w.Step(2);
  // Loaded once, at the first request; the song Intro names is whole first.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"song Outro.Awake", "song Outro.OnEnable",
                                                 "song Intro.Awake", "song Intro.OnEnable"}));
  EXPECT_TRUE(door);

  // A destroyed asset is loaded again.
  Object::DestroyImmediate(intro);
  // Destroying the asset empties this reference too. The cache must notice the dead entry, or the
  // next request would get nothing back.
  EXPECT_FALSE(intro);
  Ref<DataSong> again = Resources::Load<DataSong>("Songs/Intro");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->title, "Intro");
}

TEST(Resources, TheCacheBelongsToOneWorld) {
  // Set once, before either world exists; the second world below loads from the same root without
  // setting it again.
  Resources::SetRoot(FixtureRoot());
  // Declared outside the block so that it outlives the world and can show that the song died with
  // it.
  Ref<DataSong> first;
  {
    World w;
    first = Resources::Load<DataSong>("Songs/Outro");
    ASSERT_TRUE(first);
  }
  EXPECT_FALSE(first);
  World w;
  EXPECT_TRUE(Resources::Load<DataSong>("Songs/Outro"));
}

TEST(Resources, AMalformedAssetIsLoggedWithItsFileAndFieldAndIsNull) {
  TempData data;
  // The four files fail at different stages: a field's value, a key beside the fields, the asset's
  // type and the JSON syntax. The value 1.5 is a valid number, but bpm is an integer and it is not
  // rounded.
  data.Write("assets/Broken.json", R"({ "type": "DataSong", "fields": { "title": "B", "bpm": 1.5 } })");
  data.Write("assets/Typo.json", R"({ "type": "DataSong", "feilds": {} })");
  data.Write("assets/Alien.json", R"({ "type": "DataDoor" })");
  data.Write("assets/Syntax.json", R"({ "type": )");
  World w;
  Resources::SetRoot(data.root());
  Journal().clear();
  EXPECT_FALSE(Resources::Load<DataSong>("Broken"));
  EXPECT_TRUE(Log::Contains(LogType::Error, data.root() + "/assets/Broken.json: fields.bpm: expected an integer"));
  EXPECT_FALSE(Resources::Load<DataSong>("Typo"));
  EXPECT_TRUE(Log::Contains(LogType::Error, "Typo.json: feilds: unknown key"));
  EXPECT_FALSE(Resources::Load<Object>("Alien"));
  EXPECT_TRUE(Log::Contains(LogType::Error, "Alien.json: type: 'DataDoor' is not an asset type"));
  EXPECT_FALSE(Resources::Load<DataSong>("Syntax"));
  EXPECT_TRUE(Log::Contains(LogType::Error, "Syntax.json: bad JSON"));
  EXPECT_TRUE(Journal().empty());  // no half-loaded asset woke up

  // The file is left alone: mended, it loads.
  data.Write("assets/Broken.json", R"({ "type": "DataSong", "fields": { "title": "B", "bpm": 2 } })");
  // A failed load must not be remembered as null, or the mended file would never be read in this
  // world.
  Ref<DataSong> mended = Resources::Load<DataSong>("Broken");
  ASSERT_TRUE(mended);
  EXPECT_EQ(mended->bpm, 2);
}

TEST(Resources, LoadAllIsSortedByName) {
  TempData data;
  data.Write("assets/Set/b.json", R"({ "type": "DataSong", "fields": { "title": "b" } })");
  data.Write("assets/Set/a.json", R"({ "type": "DataSong", "fields": { "title": "a" } })");
  data.Write("assets/Set/Deeper/c.json", R"({ "type": "DataSong", "fields": { "title": "c" } })");
  data.Write("assets/Other/d.json", R"({ "type": "DataSong", "fields": { "title": "d" } })");
  data.Write("prefabs/Set/p.json", R"({ "objects": [ { "components": [ { "type": "DataDoor" } ] } ] })");
  World w;
  Resources::SetRoot(data.root());
  std::vector<std::string> titles;
  for (auto& s : Resources::LoadAll<DataSong>("Set")) titles.push_back(s->title);
  EXPECT_EQ(titles, (std::vector<std::string>{"a", "b", "c"}));
  // The four are a and b in Set, c in Set/Deeper and d in Other, so subfolders count.
  EXPECT_EQ(Resources::LoadAll<DataSong>("").size(), 4u);
  // The same folder name leads to prefabs/Set here, because the wanted type is a component.
  auto doors = Resources::LoadAll<DataDoor>("Set");
  ASSERT_EQ(doors.size(), 1u);
  // The file gives its root object no name, so the prefab is called after the file.
  EXPECT_EQ(doors[0]->gameObject()->name(), "p");
  EXPECT_TRUE(Resources::LoadAll<DataSong>("Nowhere").empty());
}

TEST(Resources, ARegisteredLoaderReadsItsFiles) {
  TempData data;
  data.Write("assets/Notes/hello.datatxt", "hello there");
  int calls = 0;
  // The loader is chosen by file extension and gets the wanted type along with the path. It
  // returns a new object that the caller takes over, or null to decline.
  Resources::RegisterLoader("datatxt", [&calls](const std::string& path, const TypeInfo& wanted)
                                           -> std::unique_ptr<Object> {
    ++calls;
    // Declining before the file is opened keeps a text from being returned for an unrelated type
    // such as DataSong, which is asked for below.
    if (!DataText::StaticType().IsSubclassOf(wanted)) return nullptr;
    std::ifstream in(path);
    auto t = std::make_unique<DataText>();
    // Stream-buffer iterators copy the characters unformatted; reading with >> would stop at the
    // space in "hello there".
    t->text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return t;
  });
  World w;
  Resources::SetRoot(data.root());
  Ref<DataText> text = Resources::Load<DataText>("Notes/hello");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, "hello there");
  EXPECT_EQ(text->name(), "hello");
  EXPECT_EQ(Resources::Load<DataText>("Notes/hello"), text);
  // The second request was answered from the cache. The count is checked before the DataSong
  // request, which may run the loader again.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Resources::Load<DataSong>("Notes/hello"));
  // The first loader holds a reference to the local variable calls, which ends with this test;
  // this one captures nothing.
  Resources::RegisterLoader(".datatxt", [](const std::string&, const TypeInfo&) { return nullptr; });
}

}  // namespace

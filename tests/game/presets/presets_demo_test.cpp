// The demo scene of the preset appliers, from the repository's data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/inspect.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "game/presets/named_preset_applier.h"

using namespace engine;

namespace {

TEST(PresetsDemoScene, AppliersTakeTheirRowsAndTheUnmatchedOneKeepsItsSceneData) {
  World w(WorldOptions{1.0 / 30.0});
  // Points loading at the source tree's data for this scene; the root is put back to "data" once
  // the scene has loaded and stepped.
  Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  std::string error;
  ASSERT_TRUE(SceneManager::LoadSceneNow("PresetsDemo", &error)) << error;
  // The appliers take their rows in this first step, so nothing below may be checked before it.
  w.Step();
  Resources::SetRoot("data");

  const auto& rows = *game::NamedPresetTable::Presets();
  // Rows count from 1 here, so 18 means rows[17].
  struct Case {
    const char* object;
    int row;  // 0: none
    std::string matched;
  };
  const std::vector<Case> cases = {{"Cabinet04", 18, "Cabinet04"},
                                   {"DustyCabinet03", 17, "DustyCabinet03"},
                                   {"Prop09", 132, "Prop09"},
                                   {"Storage Box", 0, "set in the scene"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    auto go = GameObject::Find(c.object);
    ASSERT_TRUE(go);
    auto a = go->GetComponent<game::NamedPresetApplier>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->MatchedName, c.matched);
    if (c.row == 0) {
      // Without a match the start leaves the fields the scene file filled in, while AppliedName
      // stays empty and so tells the two cases apart.
      EXPECT_EQ(a->PresetName, "Storage Box");
      EXPECT_EQ(*a->PlacedNames, std::vector<std::string>{"Lid"});
      EXPECT_EQ(*a->PlacedAngles, (std::vector<Vector3>{{0, 90, 0}}));
      EXPECT_EQ(a->AppliedName, "");
      continue;
    }
    const auto& p = rows[static_cast<size_t>(c.row - 1)];
    EXPECT_EQ(a->PresetName, p.Name);
    // Compares holders, so the applier must hold the table's own list and not an equal copy.
    EXPECT_EQ(a->PlacedOffsets, p.PlacedOffsets);
  }
  // The last applier in the file started last.
  EXPECT_EQ(*game::NamedPresetApplier::AliasList, std::vector<std::string>{"Storage Box"});
  // ...and rebuilt the names from the category its scene data gave it.
  auto box = GameObject::Find("Storage Box")->GetComponent<game::NamedPresetApplier>();
  // Reads the class-wide list through the component, as an inspector would see it.
  const Json names = InspectField(*box, "NameList");
  // The scene's category is that of the eighth group: the seven before it hold 95 rows, so its 9
  // names start at index 95.
  ASSERT_EQ(names.size(), 9u);
  EXPECT_EQ(names[0], rows[95].Name);
  // Each vector is shown as an array of x, y and z.
  EXPECT_EQ(InspectField(*box, "PlacedOffsets"), Json::parse("[[0, 1, 0]]"));
  EXPECT_TRUE(Log::Contains(LogType::Info, game::NamedPresetTableProbe::kMessage));
  // Loading may log other messages, but no error.
  for (auto& r : Log::records()) EXPECT_NE(r.type, LogType::Error) << r.text;
}

}  // namespace

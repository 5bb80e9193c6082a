/*
 * Looks up an object's name in the preset table and copies the matching row into the component's
 * fields. Start does the lookup first, because the name and alias lists it builds next are
 * filtered by the category and name just applied. Those lists are static, so the applier that
 * rebuilt them last decides what the others see. A small probe component holds on to the table and
 * reports its size.
 */
#include "game/presets/named_preset_applier.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/presets/preset_list_codec.h"

namespace game {

PresetTextList NamedPresetApplier::CategoryList;
PresetTextList NamedPresetApplier::NameList;
PresetTextList NamedPresetApplier::AliasList;

namespace {

// The comma operator turns the registration into a bool initialiser, so it runs during static
// initialisation. The reset lets go of the static references; a list still held elsewhere lives
// on.
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] {
                                        NamedPresetApplier::CategoryList = nullptr;
                                        NamedPresetApplier::NameList = nullptr;
                                        NamedPresetApplier::AliasList = nullptr;
                                      }),
                                      true);

using Texts = std::vector<std::string>;

// A linear search keeps the texts in first-seen order, which sorting out duplicates would lose.
void AppendUnlessContained(Texts& list, const std::string& text) {
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

PresetTextList Publish(Texts&& list) { return std::make_shared<const Texts>(std::move(list)); }

}  // namespace

// Reset leaves empty lists instead of null pointers, so a new applier can be read before Start.
NamedPresetApplier::NamedPresetApplier() { Reset(); }

void NamedPresetApplier::Start() {
  ApplyByObjectName();
  RebuildCategoryList();
  RebuildNameList();
  RebuildAliasList();
}

void NamedPresetApplier::Reset() {
  PresetCategory.clear();
  PresetName.clear();
  AppliedCategory.clear();
  AppliedName.clear();
  AppliedMatch.clear();
  for (PresetTextList* l : {&LinkedNames, &LinkedLabels, &PlacedNames, &PlacedLabels, &AnchorNames})
    *l = std::make_shared<const Texts>();
  for (PresetVectorList* l : {&PlacedOffsets, &PlacedAngles, &AnchorOffsets, &AnchorAngles})
    *l = std::make_shared<const std::vector<engine::Vector3>>();
}

// Names are tried across the whole table before any alias, so an exact name wins over an alias in
// an earlier row. An object called DarkCabinet02 fails the first pass, then matches the second
// alias of Cabinet02: MatchedName becomes DarkCabinet02 and PresetName becomes Cabinet02.
void NamedPresetApplier::ApplyByObjectName() {
  const std::string& objectName = name();
  const auto& presets = *NamedPresetTable::Presets();
  for (const NamedPreset& p : presets)
    if (p.Name == objectName) {
      // Set before CopyPreset, which copies it into AppliedMatch.
      MatchedName = p.Name;
      CopyPreset(p);
      return;
    }
  for (const NamedPreset& p : presets)
    for (const std::string& alias : *p.Aliases)
      if (alias == objectName) {
        MatchedName = alias;
        CopyPreset(p);
        return;
      }
}

void NamedPresetApplier::CopyPreset(const NamedPreset& preset) {
  PresetCategory = preset.Category;
  PresetName = preset.Name;
  LinkedNames = preset.LinkedNames;
  LinkedLabels = preset.LinkedLabels;
  PlacedNames = preset.PlacedNames;
  PlacedLabels = preset.PlacedLabels;
  PlacedOffsets = preset.PlacedOffsets;
  PlacedAngles = preset.PlacedAngles;
  AnchorNames = preset.AnchorNames;
  AnchorOffsets = preset.AnchorOffsets;
  AnchorAngles = preset.AnchorAngles;
  // A record of what was applied, which later edits of the preset fields leave unchanged.
  AppliedCategory = PresetCategory;
  AppliedName = PresetName;
  AppliedMatch = MatchedName;
}

void NamedPresetApplier::RebuildCategoryList() {
  Texts list;
  for (const NamedPreset& p : *NamedPresetTable::Presets()) AppendUnlessContained(list, p.Category);
  CategoryList = Publish(std::move(list));
}

// Lists the names of the current category in table order: Desks gives Desk01 to Desk14. A category
// the table lacks gives an empty list.
void NamedPresetApplier::RebuildNameList() {
  Texts list;
  for (const NamedPreset& p : *NamedPresetTable::Presets())
    if (p.Category == PresetCategory) AppendUnlessContained(list, p.Name);
  NameList = Publish(std::move(list));
}

void NamedPresetApplier::RebuildAliasList() {
  // The name itself comes first and stays even when no row matches, so the list is never empty;
  // for Cabinet02 it becomes Cabinet02, OldCabinet02, DarkCabinet02.
  Texts list{PresetName};
  for (const NamedPreset& p : *NamedPresetTable::Presets())
    if (p.Category == PresetCategory && p.Name == PresetName)
      for (const std::string& alias : *p.Aliases) AppendUnlessContained(list, alias);
  AliasList = Publish(std::move(list));
}

void NamedPresetApplier::Declare(engine::Declaration<NamedPresetApplier>& d) {
  d.Field("PresetCategory", &NamedPresetApplier::PresetCategory)
      .Field("PresetName", &NamedPresetApplier::PresetName)
      .Field("MatchedName", &NamedPresetApplier::MatchedName)
      .Field("LinkedNames", &NamedPresetApplier::LinkedNames)
      .Field("LinkedLabels", &NamedPresetApplier::LinkedLabels)
      .Field("PlacedNames", &NamedPresetApplier::PlacedNames)
      .Field("PlacedLabels", &NamedPresetApplier::PlacedLabels)
      .Field("PlacedOffsets", &NamedPresetApplier::PlacedOffsets)
      .Field("PlacedAngles", &NamedPresetApplier::PlacedAngles)
      .Field("AnchorNames", &NamedPresetApplier::AnchorNames)
      .Field("AnchorOffsets", &NamedPresetApplier::AnchorOffsets)
      .Field("AnchorAngles", &NamedPresetApplier::AnchorAngles)
      .Field("AppliedCategory", &NamedPresetApplier::AppliedCategory)
      .Field("AppliedName", &NamedPresetApplier::AppliedName)
      .Field("AppliedMatch", &NamedPresetApplier::AppliedMatch)
      .ReadOnly("CategoryList", &NamedPresetApplier::CategoryListValue)
      .ReadOnly("NameList", &NamedPresetApplier::NameListValue)
      .ReadOnly("AliasList", &NamedPresetApplier::AliasListValue)
      .Method("Reset", &NamedPresetApplier::Reset);
}
ENGINE_REGISTER(NamedPresetApplier)

void NamedPresetTableProbe::Start() {
  // The first request builds the table. The pointer kept here shares ownership, so the rows
  // outlive a NamedPresetTable::Clear.
  Presets = NamedPresetTable::Presets();
  engine::Debug::Log(kMessage);
}

void NamedPresetTableProbe::Declare(engine::Declaration<NamedPresetTableProbe>& d) {
  d.ReadOnly("PresetCount", &NamedPresetTableProbe::PresetCount);
}
ENGINE_REGISTER(NamedPresetTableProbe)

}  // namespace game

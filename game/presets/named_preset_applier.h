#pragma once
// Configures a scene object from the preset of the built-in table whose name, or failing
// that one of whose aliases, equals the object's name; and a probe that holds the table.
#include <string>

#include "engine/core/behaviour.h"
#include "game/presets/named_preset_table.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class NamedPresetApplier : public engine::MonoBehaviour {
  ENGINE_OBJECT(NamedPresetApplier, engine::MonoBehaviour)

 public:
  // Shared by all appliers, absent until first rebuilt; each rebuild replaces the list,
  // so a holder of an earlier one keeps it as it was.
  static PresetTextList CategoryList;
  static PresetTextList NameList;
  static PresetTextList AliasList;

  std::string PresetCategory;
  std::string PresetName;
  std::string MatchedName;
  PresetTextList LinkedNames;
  PresetTextList LinkedLabels;
  PresetTextList PlacedNames;
  PresetTextList PlacedLabels;
  PresetVectorList PlacedOffsets;
  PresetVectorList PlacedAngles;
  PresetTextList AnchorNames;
  PresetVectorList AnchorOffsets;
  PresetVectorList AnchorAngles;
  std::string AppliedCategory;
  std::string AppliedName;
  std::string AppliedMatch;

  NamedPresetApplier();

  void Start() override;
  // Empties every field but MatchedName; the lists become new ones of this applier's own.
  void Reset();
  // A name that matches nothing changes nothing.
  void ApplyByObjectName();
  // Takes the preset's own list objects, not copies.
  void CopyPreset(const NamedPreset& preset);
  void RebuildCategoryList();
  void RebuildNameList();
  void RebuildAliasList();

  static void Declare(engine::Declaration<NamedPresetApplier>& d);

 private:
  // For inspection, which reads values through an instance.
  PresetTextList CategoryListValue() const { return CategoryList; }
  PresetTextList NameListValue() const { return NameList; }
  PresetTextList AliasListValue() const { return AliasList; }
};

class NamedPresetTableProbe : public engine::MonoBehaviour {
  ENGINE_OBJECT(NamedPresetTableProbe, engine::MonoBehaviour)

 public:
  static constexpr const char* kMessage = "Named preset table probe: table in hand";

  NamedPresetTable::PresetList Presets;

  void Start() override;

  static void Declare(engine::Declaration<NamedPresetTableProbe>& d);

 private:
  int PresetCount() const { return Presets ? static_cast<int>(Presets->size()) : 0; }
};

}  // namespace game

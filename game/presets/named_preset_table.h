#pragma once
// The built-in, read-only table of named presets. It is built once, on the first access
// to its class-level data, and every list in it is shared by the users that take it.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/scriptable_object.h"
#include "engine/math/vector3.h"

namespace game {

// Lists are shared by identity and never written once made.
using PresetTextList = std::shared_ptr<const std::vector<std::string>>;
using PresetVectorList = std::shared_ptr<const std::vector<engine::Vector3>>;

class NamedPresetTable : public engine::ScriptableObject {
  ENGINE_OBJECT(NamedPresetTable, engine::ScriptableObject)

 public:
  class NamedPreset {
   public:
    NamedPreset(std::string name, std::string category, PresetTextList aliases, PresetTextList linkedNames,
                PresetTextList linkedLabels, PresetTextList placedNames, PresetTextList placedLabels,
                PresetVectorList placedOffsets, PresetVectorList placedAngles, PresetTextList anchorNames,
                PresetVectorList anchorOffsets, PresetVectorList anchorAngles);

    std::string Name;
    std::string Category;
    PresetTextList Aliases;
    PresetTextList LinkedNames;
    PresetTextList LinkedLabels;
    PresetTextList PlacedNames;
    PresetTextList PlacedLabels;
    PresetVectorList PlacedOffsets;
    PresetVectorList PlacedAngles;
    PresetTextList AnchorNames;
    PresetVectorList AnchorOffsets;
    PresetVectorList AnchorAngles;
  };
  using PresetList = std::shared_ptr<const std::vector<NamedPreset>>;

  // Both build the table first if no code has touched it yet.
  static const PresetTextList& ExtraTexts();
  static const PresetList& Presets();

  // Drops both lists so that the next access builds them again; holders keep theirs.
  static void Clear();
};

using NamedPreset = NamedPresetTable::NamedPreset;

}  // namespace game

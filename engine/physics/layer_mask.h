#pragma once
// Layers by name and number, and the layer collision matrix, from the project settings
// file <data root>/project/layers.json:
//
//   { "layers": { "8": "Blocking", "9": "Item" },
//     "ignoreCollisions": [ ["Player", "Item"] ] }
//
// Layers 0 Default, 1 TransparentFX, 2 Ignore Raycast, 4 Water and 5 UI exist without
// the file. Every pair of layers collides unless listed. A missing file gives the
// built-in layers; a malformed one is logged and read as missing. The file is read once
// per world, on first use.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/data/field_codec.h"

namespace engine {

struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}  // NOLINT: converts both ways, as in the engine
  constexpr operator int() const { return value; }

  // Unknown names add nothing.
  static int GetMask(std::initializer_list<std::string> layerNames);
  static int GetMask(const std::vector<std::string>& layerNames);
  // -1 for an unknown name.
  static int NameToLayer(const std::string& layerName);
  // Empty for an unnamed layer or one outside 0..31.
  static std::string LayerToName(int layer);
};

// The project's layer table and collision matrix; Physics::IgnoreLayerCollision edits the
// matrix of the running world.
class LayerSettings {
 public:
  static constexpr int kLayerCount = 32;
  // Reads the settings file now (tests point Resources at a folder, then call this).
  static void Reload();
  // Bit i of the result: layer `layer` collides with layer i.
  static unsigned CollisionMask(int layer);
  static bool Collides(int layer1, int layer2);
  static void SetCollides(int layer1, int layer2, bool collides);
  // Replaces the table from a settings document; false (and the built-in table) with
  // `error` set when the document is malformed.
  static bool LoadFromJson(const Json& doc, std::string* error);
};

template <>
struct FieldCodec<LayerMask> {
  // Scene data gives a mask as a number or as a list of layer names.
  static void Load(LayerMask& v, const Json& j, LoadContext& ctx);
  static Json Save(const LayerMask& v) { return v.value; }
  static void Clone(LayerMask& d, const LayerMask& s, const CloneContext&) { d = s; }
};

}  // namespace engine

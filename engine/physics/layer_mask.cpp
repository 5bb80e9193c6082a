/*
 * Keeps one process-wide table of 32 layer names and of which layers collide, and answers name,
 * mask and collision queries from it. Lookups go through Loaded, which fills the table on first
 * use from the built-in names plus an optional project file. A document is parsed into a copy that
 * replaces the table only if all of it is valid. A static reset marks the table stale, so the next
 * lookup loads it again. The scene-data codec at the end turns numbers or name lists into masks.
 */
#include "engine/physics/layer_mask.h"

#include <array>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_loader.h"

namespace engine {

namespace {

struct Table {
  std::array<std::string, LayerSettings::kLayerCount> names;
  // Bit b of collides[a] is set when layers a and b collide. Writers keep the matrix symmetric by
  // changing both entries.
  std::array<unsigned, LayerSettings::kLayerCount> collides;
  bool loaded = false;
};

// A function-local static is built on first call, so the table is ready even for code that runs
// during static initialization.
Table& T() {
  static Table t;
  return t;
}

void SetBuiltIn(Table& t) {
  t.names = {};
  t.names[0] = "Default";
  t.names[1] = "TransparentFX";
  t.names[2] = "Ignore Raycast";
  t.names[4] = "Water";
  t.names[5] = "UI";
  t.collides.fill(~0u);
}

// Applies the document on top of what t already holds. A failure can leave t half changed, so
// callers pass a copy.
bool ParseInto(Table& t, const Json& doc, std::string* error) {
  auto fail = [&](const std::string& m) {
    if (error) *error = m;
    return false;
  };
  if (!doc.is_object()) return fail("expected an object");
  for (auto& [key, value] : doc.items())
    if (key != "layers" && key != "ignoreCollisions") return fail("unknown key '" + key + "'");
  if (doc.contains("layers")) {
    const Json& layers = doc["layers"];
    if (!layers.is_object()) return fail("layers: expected an object of number: name");
    for (auto& [key, value] : layers.items()) {
      int n = -1;
      try {
        size_t used = 0;
        n = std::stoi(key, &used);
        // stoi stops at the first character that is not a digit: "8x" gives 8 with used at 1
        // against a size of 2, and is rejected. Text with no number, or one too large, throws and
        // ends up as -1 too.
        if (used != key.size()) n = -1;
      } catch (const std::exception&) {
        n = -1;
      }
      if (n < 0 || n >= LayerSettings::kLayerCount) return fail("layers: '" + key + "' is not a layer number 0 to 31");
      if (!value.is_string() || value.get<std::string>().empty())
        return fail("layers." + key + ": expected a name");
      t.names[static_cast<size_t>(n)] = value.get<std::string>();
    }
    // Runs on the merged table, so a new name can also clash with a built-in one: "Water" given to
    // layer 8 fails unless the document renames layer 4. Unnamed layers are skipped.
    for (int a = 0; a < LayerSettings::kLayerCount; ++a)
      for (int b = a + 1; b < LayerSettings::kLayerCount; ++b)
        if (!t.names[static_cast<size_t>(a)].empty() && t.names[static_cast<size_t>(a)] == t.names[static_cast<size_t>(b)])
          return fail("layers: '" + t.names[static_cast<size_t>(a)] + "' names two layers");
  }
  // Must follow the layers section, since the pairs are resolved with the names it has just set.
  if (doc.contains("ignoreCollisions")) {
    const Json& pairs = doc["ignoreCollisions"];
    if (!pairs.is_array()) return fail("ignoreCollisions: expected a list of name pairs");
    for (size_t i = 0; i < pairs.size(); ++i) {
      const Json& p = pairs[i];
      std::string where = "ignoreCollisions[" + std::to_string(i) + "]";
      if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
        return fail(where + ": expected two layer names");
      int layer[2];
      for (int k = 0; k < 2; ++k) {
        layer[k] = -1;
        for (int n = 0; n < LayerSettings::kLayerCount; ++n)
          if (t.names[static_cast<size_t>(n)] == p[static_cast<size_t>(k)].get<std::string>()) layer[k] = n;
        if (layer[k] < 0) return fail(where + ": unknown layer '" + p[static_cast<size_t>(k)].get<std::string>() + "'");
      }
      // For layers 4 and 8 this clears bit 8 of entry 4, then bit 4 of entry 8. Naming one layer
      // twice stops it colliding with itself.
      t.collides[static_cast<size_t>(layer[0])] &= ~(1u << layer[1]);
      t.collides[static_cast<size_t>(layer[1])] &= ~(1u << layer[0]);
    }
  }
  return true;
}

Table& Loaded() {
  Table& t = T();
  if (!t.loaded) LayerSettings::Reload();
  return t;
}

bool RegisterReset() {
  // Only drops the flag. The next Loaded call rebuilds the table, which discards changes made
  // through SetCollides or LoadFromJson.
  World::RegisterStaticReset([] { T().loaded = false; });
  return true;
}
[[maybe_unused]] const bool kReset = RegisterReset();

}  // namespace

void LayerSettings::Reload() {
  Table& t = T();
  SetBuiltIn(t);
  // Set before the file is read, so a missing or bad file is not tried again, and its error not
  // logged again, on every lookup.
  t.loaded = true;
  const std::string path = Resources::root() + "/project/layers.json";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::string error;
  try {
    Json doc = ReadJsonFile(path);
    Table parsed = t;
    if (ParseInto(parsed, doc, &error)) {
      t = parsed;
      return;
    }
    error = path + ": " + error;
  } catch (const DataError& e) {
    error = DataErrorText(e);
  }
  Debug::LogError(error + " (using the built-in layers)");
}

bool LayerSettings::LoadFromJson(const Json& doc, std::string* error) {
  Table& t = T();
  SetBuiltIn(t);
  t.loaded = true;
  // Taken after the reset to built-ins, so a rejected document leaves the built-in layers in
  // force, not the previous table.
  Table parsed = t;
  if (!ParseInto(parsed, doc, error)) return false;
  t = parsed;
  return true;
}

unsigned LayerSettings::CollisionMask(int layer) {
  if (layer < 0 || layer >= kLayerCount) return 0;
  return Loaded().collides[static_cast<size_t>(layer)];
}

bool LayerSettings::Collides(int layer1, int layer2) {
  // layer1 is range-checked by CollisionMask, which returns 0 for a bad one. layer2 is checked
  // here because shifting by 32 or more, or by a negative count, is undefined.
  if (layer2 < 0 || layer2 >= kLayerCount) return false;
  return (CollisionMask(layer1) >> layer2) & 1u;
}

void LayerSettings::SetCollides(int layer1, int layer2, bool collides) {
  if (layer1 < 0 || layer1 >= kLayerCount || layer2 < 0 || layer2 >= kLayerCount)
    throw ArgumentException("layer numbers must be between 0 and 31");
  Table& t = Loaded();
  auto set = [&](int a, int b) {
    if (collides) t.collides[static_cast<size_t>(a)] |= 1u << b;
    else t.collides[static_cast<size_t>(a)] &= ~(1u << b);
  };
  set(layer1, layer2);
  set(layer2, layer1);
}

int LayerMask::NameToLayer(const std::string& layerName) {
  const Table& t = Loaded();
  // Unnamed layers are stored as empty strings, so without this an empty name would match the
  // first of them, layer 3 in the built-in table.
  if (layerName.empty()) return -1;
  for (int i = 0; i < LayerSettings::kLayerCount; ++i)
    if (t.names[static_cast<size_t>(i)] == layerName) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= LayerSettings::kLayerCount) return {};
  return Loaded().names[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(const std::vector<std::string>& layerNames) {
  int mask = 0;
  for (auto& n : layerNames) {
    int l = NameToLayer(n);
    // Unknown names are skipped without an error, unlike in the codec below. With the built-in
    // names, "Water" and "UI" give 16 | 32 = 48. The unsigned shift keeps layer 31 valid; its mask
    // is a negative int.
    if (l >= 0) mask |= static_cast<int>(1u << l);
  }
  return mask;
}

int LayerMask::GetMask(std::initializer_list<std::string> layerNames) {
  return GetMask(std::vector<std::string>(layerNames));
}

void FieldCodec<LayerMask>::Load(LayerMask& v, const Json& j, LoadContext& ctx) {
  if (j.is_number_integer()) {
    long long x = j.get<long long>();
    // Accepts a 32-bit mask written as signed or unsigned: -1 and 4294967295 both end up as all
    // bits set.
    if (x < -2147483648LL || x > 4294967295LL) ctx.Fail("layer mask out of range");
    v.value = static_cast<int>(static_cast<unsigned>(x & 0xffffffffLL));
    return;
  }
  if (!j.is_array()) ctx.Fail("expected a layer mask (a number or a list of layer names)");
  int mask = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    LoadContext::Scope s(ctx, "[" + std::to_string(i) + "]");
    if (!j[i].is_string()) ctx.Fail("expected a layer name");
    int l = LayerMask::NameToLayer(j[i].get<std::string>());
    if (l < 0) ctx.Fail("unknown layer '" + j[i].get<std::string>() + "'");
    mask |= static_cast<int>(1u << l);
  }
  v.value = mask;
}

}  // namespace engine

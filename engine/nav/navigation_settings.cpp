/*
 * Holds the navigation settings in one process-wide State, filled from defaults, a JSON document
 * or code. The accessors go through EnsureLoaded, which calls Reload once and again after each
 * static reset. Reload and LoadFromJson both put the defaults in place before reading, so Parse
 * only overwrites what the document names. A parse that fails partway is undone by setting the
 * defaults again. References returned by the accessors point into the shared State, so a later
 * load or Set changes what they show.
 */
#include "engine/nav/navigation_settings.h"

#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_loader.h"

namespace engine {

namespace {

struct State {
  NavMeshBuildSettings build;
  std::vector<NavMeshArea> areas;
  bool loaded = false;
};

State& S() {
  static State s;
  return s;
}

std::vector<NavMeshArea> BuiltInAreas() { return {{"Walkable", 1.0f}, {"Not Walkable", 1.0f}, {"Jump", 2.0f}}; }

void SetDefaults(State& s) {
  s.build = NavMeshBuildSettings{};
  s.areas = BuiltInAreas();
}

// Only the flag is dropped at a reset; the old values stay until the next accessor call makes
// EnsureLoaded read again. The comma expression yields true, so the registration runs as the
// constant is initialised.
[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { S().loaded = false; }), true);

// An absent key succeeds and leaves `out` alone, which is how a default or an already derived
// value survives.
bool ReadPositive(const Json& obj, const char* key, float& out, std::string& error, const std::string& where) {
  if (!obj.contains(key)) return true;
  const Json& v = obj[key];
  if (!v.is_number() || !(v.get<double>() > 0.0) || !std::isfinite(v.get<double>())) {
    error = where + key + ": expected a positive number";
    return false;
  }
  out = static_cast<float>(v.get<double>());
  return true;
}

// Writes into `s` as it goes, so on false `s` may hold half a document; LoadFromJson then resets
// it.
bool Parse(State& s, const Json& doc, std::string& error) {
  if (!doc.is_object()) return error = "expected an object", false;
  // An unknown key fails the whole document, so a misspelt setting is reported instead of quietly
  // keeping its default.
  for (auto& [key, value] : doc.items())
    if (key != "agent" && key != "voxelSize" && key != "tileSize" && key != "minRegionArea" && key != "areas")
      return error = "unknown key '" + key + "'", false;
  NavMeshBuildSettings& b = s.build;
  if (doc.contains("agent")) {
    const Json& a = doc["agent"];
    if (!a.is_object()) return error = "agent: expected an object", false;
    for (auto& [key, value] : a.items())
      if (key != "radius" && key != "height" && key != "stepHeight" && key != "maxSlope")
        return error = "agent: unknown key '" + key + "'", false;
    if (!ReadPositive(a, "radius", b.agentRadius, error, "agent.") ||
        !ReadPositive(a, "height", b.agentHeight, error, "agent.") ||
        !ReadPositive(a, "maxSlope", b.agentSlope, error, "agent."))
      return false;
    // Read apart from the other agent values because zero is a valid step height, which
    // ReadPositive would reject.
    if (a.contains("stepHeight")) {
      const Json& v = a["stepHeight"];
      if (!v.is_number() || v.get<double>() < 0.0) return error = "agent.stepHeight: expected a number >= 0", false;
      b.agentClimb = static_cast<float>(v.get<double>());
    }
    if (b.agentSlope > 89.0f) return error = "agent.maxSlope: at most 89 degrees", false;
    // The default voxel follows the radius, as the engine's bake does.
    if (!doc.contains("voxelSize")) b.voxelSize = b.agentRadius / 3.0f;
  }
  // Must follow the agent block: an explicit voxelSize wins, while a document with only a radius
  // of 0.3 keeps the derived voxel of 0.1.
  if (!ReadPositive(doc, "voxelSize", b.voxelSize, error, "") ||
      !ReadPositive(doc, "minRegionArea", b.minRegionArea, error, ""))
    return false;
  // The integer test also turns down a value written as 64.0.
  if (doc.contains("tileSize")) {
    const Json& v = doc["tileSize"];
    if (!v.is_number_integer() || v.get<long long>() < 16 || v.get<long long>() > 1024)
      return error = "tileSize: expected a whole number of voxels from 16 to 1024", false;
    b.tileSize = static_cast<int>(v.get<long long>());
  }
  if (doc.contains("areas")) {
    const Json& list = doc["areas"];
    if (!list.is_array() || list.empty() || list.size() > NavigationSettings::kMaxAreas)
      return error = "areas: expected a list of 1 to 16 areas", false;
    // A list replaces the built-in areas as a whole. Nothing is merged, so a project that still
    // wants Jump has to name it, and in the place whose number it should have.
    s.areas.clear();
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string where = "areas[" + std::to_string(i) + "]";
      const Json& e = list[i];
      if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
        return error = where + ": expected {\"name\": text, \"cost\": number}", false;
      NavMeshArea area{e["name"].get<std::string>(), 1.0f};
      for (auto& [key, value] : e.items())
        if (key != "name" && key != "cost") return error = where + ": unknown key '" + key + "'", false;
      if (e.contains("cost") && (!e["cost"].is_number() || e["cost"].get<double>() < 1.0))
        return error = where + ".cost: expected a number >= 1", false;
      if (e.contains("cost")) area.cost = static_cast<float>(e["cost"].get<double>());
      // Compares with the areas accepted so far, so the later of two equal names is the one
      // reported.
      for (auto& other : s.areas)
        if (other.name == area.name) return error = where + ": '" + area.name + "' names two areas", false;
      s.areas.push_back(area);
    }
  }
  return true;
}

void EnsureLoaded() {
  if (!S().loaded) NavigationSettings::Reload();
}

}  // namespace

const NavMeshBuildSettings& NavigationSettings::build() {
  EnsureLoaded();
  return S().build;
}

const std::vector<NavMeshArea>& NavigationSettings::areas() {
  EnsureLoaded();
  return S().areas;
}

bool NavigationSettings::LoadFromJson(const Json& doc, std::string* error) {
  State& s = S();
  SetDefaults(s);
  s.loaded = true;
  std::string e;
  if (Parse(s, doc, e)) return true;
  SetDefaults(s);
  if (error) *error = e;
  return false;
}

void NavigationSettings::Reload() {
  State& s = S();
  SetDefaults(s);
  // Set before the file is looked for, so a missing or malformed file is not tried again on every
  // access.
  s.loaded = true;
  const std::string path = Resources::root() + "/project/navigation.json";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  try {
    Json doc = ReadJsonFile(path);
    std::string error;
    if (!LoadFromJson(doc, &error)) Debug::LogError(path + ": " + error + "; using the default navigation settings");
  } catch (const DataError& e) {
    // The defaults set at the top are still in place here, since a read that throws never reaches
    // LoadFromJson.
    Debug::LogError(DataErrorText(e) + "; using the default navigation settings");
  }
}

// Takes the build values as given, without Parse's range checks, and an empty area list means the
// built-in three. Marking the state loaded keeps the file from replacing these values on the next
// access.
void NavigationSettings::Set(const NavMeshBuildSettings& build, std::vector<NavMeshArea> areas) {
  State& s = S();
  s.build = build;
  s.areas = areas.empty() ? BuiltInAreas() : std::move(areas);
  s.loaded = true;
}

}  // namespace engine

#pragma once
// Resources: assets by name from the data folder.
//   <root>/assets/<name>.json   data assets: {"type": "SongLibrary", "fields": {...}}
//   <root>/assets/<name><ext>   files read by a registered loader (".wav", ".png", ...)
//   <root>/prefabs/<name>.json  prefabs, for a GameObject or component request
// Names are "Door" or "Folder/Name", without the extension; a name that is a path out of
// its folder ("../x", "/x") is refused with an error. Loaded assets are cached
// until the next world; prefabs stay staged (no messages, never found by Find).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class GameObject;

// Names are names, not paths: why `name` cannot name a file below its folder, or "" when
// it can. With `folders`, "Folder/Name" is a name; no form reaches out ("..", a leading
// '/', a backslash).
std::string NameProblem(const std::string& name, bool folders);

class Resources {
 public:
  // Gets the file's path and the wanted type; returns null when it cannot make one.
  using Loader = std::function<std::unique_ptr<Object>(const std::string& path, const TypeInfo& wanted)>;

  // The data folder (holding scenes/, prefabs/, assets/); "data" until set.
  static void SetRoot(const std::string& dir);
  static const std::string& root();

  // Null for a missing name, a wrong type, or a malformed file (which is logged).
  template <class T>
  static Ref<T> Load(const std::string& name) {
    return Ref<T>(dynamic_cast<T*>(Load(name, T::StaticType()).get()));
  }
  static Ref<Object> Load(const std::string& name, const TypeInfo& type);

  // Every asset of the type in the folder and below ("" for all), sorted by name.
  template <class T>
  static std::vector<Ref<T>> LoadAll(const std::string& folder) {
    std::vector<Ref<T>> out;
    for (auto& o : LoadAll(folder, T::StaticType())) out.emplace_back(dynamic_cast<T*>(o.get()));
    return out;
  }
  static std::vector<Ref<Object>> LoadAll(const std::string& folder, const TypeInfo& type);

  // Adds a file kind under assets/ ("wav" or ".wav"). A later registration of the same
  // extension replaces the earlier one.
  static void RegisterLoader(const std::string& extension, Loader loader);

  // Assets that are no file (shaders, by their registered name): asked when no file
  // gives an object and the wanted type is `type` or derives from it.
  using Finder = std::function<Ref<Object>(const std::string& name)>;
  static void RegisterFinder(const TypeInfo& type, Finder finder);

  // For the scene loader: a prefab by name, staged; null when there is no such file,
  // DataError when it is malformed, ArgumentException for a name that is a path.
  static GameObject* LoadPrefabOrThrow(const std::string& name);
};

}  // namespace engine

#pragma once
// Scene and prefab files. A file is a JSON object with a list of root objects:
//
//   { "objects": [
//     { "id": 1, "name": "Player", "tag": "Player", "layer": 0, "active": true, "static": false,
//       "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//       "components": [ { "id": 2, "type": "DemoSpinner", "enabled": true,
//                         "fields": { "speed": 45, "target": 3 } } ],
//       "children": [ { "id": 3, "name": "Head", "position": [0, 0.8, 0] } ] },
//     { "prefab": "Door", "id": 10, "name": "Door A", "position": [4, 0, 0], "active": true,
//       "fields": { "DoorScript": { "locked": true } } }
//   ] }
//
// - Transform values are local to the parent. "rotation" is Euler degrees; "quaternion":
//   [x, y, z, w] may be given instead. Every key is optional except a component's "type".
// - Ids are unique within the file and name objects and components. A component entry of
//   type "Transform" names the object's own transform (to give it an id).
// - A reference field holds an id of this file, an asset name (a string, loaded through
//   Resources with the field's type) or null. An id of an object given to a component
//   field takes that object's component of the type; an id of a component given to a
//   GameObject or another component type takes its object or its sibling of the type.
// - A reference may also reach inside an object, such as a prefab instance whose parts
//   have no ids of this file: {"id": 910, "path": "MonitorCanvas/Screen", "type": "RawImage"}.
//   "path" names children by name from the object with the id ("" or no path is the object
//   itself), "type" picks a component of the object reached; the result then adapts to the
//   field's type as an id does. A listener's "target" takes this form to call a method of
//   a component inside an instance:
//     "onClick": [ { "target": { "id": 910, "path": "Panel/Lamp", "type": "Light" }, "method": "Toggle" } ]
// - A prefab entry copies data/prefabs/<Name>.json (one root object, same format) and
//   overrides name, tag, layer, active, static and the transform when given. "fields"
//   overrides fields of the instance root's components by type name; "components" and
//   "children" add to the copy.
// - "renderPipeline" (a scene-level setting beside "objects"): the name of a render
//   pipeline asset under data/assets (data/assets/HDRenderPipeline.json selects the
//   high-definition pipeline) or null for the built-in path. Committing the scene puts
//   it in the graphics settings; a file without the key leaves the setting as it is.
// - Objects nest at most kMaxObjectDepth levels, JSON values kMaxJsonDepth.
// - Fields missing from the data keep their C++ defaults. Unknown keys and fields, wrong
//   value types, unknown component types, duplicate or dangling ids and bad JSON are
//   refused with a DataError naming the file and the field path, e.g.
//   "data/scenes/Demo.json: objects[0].components[1].fields.speed: expected a number".
//
// Loading is all or nothing: every object is built staged, then components, then fields
// (references may point forward), and only a whole file is committed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/field_codec.h"

namespace engine {

// How deep data may nest: JSON values, and objects in "children" (each level of those is
// two of JSON). Real files stay far below; deeper data is refused, not walked.
inline constexpr size_t kMaxJsonDepth = 1024;
inline constexpr size_t kMaxObjectDepth = 256;

// Reads and parses a JSON file (a regular file of bounded size); DataError for a missing
// or unreadable file, bad syntax or nesting past kMaxJsonDepth.
Json ReadJsonFile(const std::string& path);
// The same for text already read, as if from `path`.
Json ParseJsonText(std::string_view text, const std::string& path);
// For measurements: sees the path of each file ReadJsonFile reads (null for none).
using JsonFileObserver = void (*)(const std::string& path);
void SetJsonFileObserver(JsonFileObserver observer);

// A DataError's text without the exception type in front, as it is logged.
std::string DataErrorText(const DataError& e);

// Root objects of a file, staged: no messages and not found until committed. Discarded
// on destruction unless committed or released.
class StagedObjects {
 public:
  StagedObjects() = default;
  explicit StagedObjects(std::vector<Ref<GameObject>> roots) : roots_(std::move(roots)) {}
  StagedObjects(StagedObjects&& o) noexcept
      : renderPipeline(std::move(o.renderPipeline)), roots_(std::move(o.roots_)) {
    o.roots_.clear();
    o.renderPipeline.reset();
  }
  StagedObjects& operator=(StagedObjects&& o) noexcept;
  StagedObjects(const StagedObjects&) = delete;
  StagedObjects& operator=(const StagedObjects&) = delete;
  ~StagedObjects() { Discard(); }

  const std::vector<Ref<GameObject>>& roots() const { return roots_; }
  // The file's pipeline asset (null: the built-in path); unset when it names none.
  std::optional<Ref<Object>> renderPipeline;
  // Moves every root into the scene and activates it (Awake, OnEnable), in file order.
  void Commit(int sceneHandle);
  // Keeps the objects staged for good (prefab assets); the caller owns them now.
  std::vector<Ref<GameObject>> Release();
  void Discard();

 private:
  std::vector<Ref<GameObject>> roots_;
};

class SceneLoader {
 public:
  // Builds every object of the file, staged. Throws DataError and leaves nothing behind.
  static StagedObjects Load(const std::string& path);
  static StagedObjects Load(const Json& doc, const std::string& path);
  // A prefab file (exactly one root object), kept staged and never committed.
  static GameObject* LoadPrefab(const std::string& path);
};

}  // namespace engine

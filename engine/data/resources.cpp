/*
 * Finds assets by name under the data root, loads each file once and hands the result to the
 * world. Resources::Load wraps LoadOrThrow, which checks the name and then tries a data asset, the
 * registered loaders, the finders and last a prefab, turning exceptions into log lines and null.
 * The cache is keyed by full file path and holds references, while ownership of assets goes to the
 * world through AdoptAsset. Data assets can name each other in a circle because they are cached
 * before their fields load; prefabs cannot, and PrefabsLoading detects it.
 */
#include "engine/data/resources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/checked_asset.h"
#include "engine/data/scene_loader.h"
#include "engine/data/scriptable_object.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// This and the next functions keep their state in function-local statics, built on first use, so a
// registration made during static initialisation finds its list ready.
std::string& Root() {
  static std::string root = "data";
  return root;
}

std::vector<std::pair<std::string, Resources::Loader>>& Loaders() {
  static std::vector<std::pair<std::string, Resources::Loader>> loaders;
  return loaders;
}

std::vector<std::pair<const TypeInfo*, Resources::Finder>>& Finders() {
  static std::vector<std::pair<const TypeInfo*, Resources::Finder>> finders;
  return finders;
}

// Per file: what was made of it (a loader may make several types from one file).
std::map<std::string, std::vector<Ref<Object>>>& Cache() {
  static std::map<std::string, std::vector<Ref<Object>>> cache;
  return cache;
}

// Prefab files being read, to refuse a prefab that contains itself.
std::set<std::string>& PrefabsLoading() {
  static std::set<std::string> loading;
  return loading;
}

// The comma expression registers the reset once, during static initialisation. Only what was
// loaded is dropped; the root, loaders and finders stay registered.
[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] {
                                        Cache().clear();
                                        PrefabsLoading().clear();
                                      }),
                                      true);

// The error_code overload reports a path that cannot be examined as no file instead of throwing.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::string BaseName(const std::string& name) {
  auto slash = name.find_last_of('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A null type accepts any object. References that no longer give an object are passed over, so the
// file is loaded again.
Object* Cached(const std::string& path, const TypeInfo* type) {
  auto it = Cache().find(path);
  if (it == Cache().end()) return nullptr;
  for (auto& r : it->second)
    if (Object* o = r.get(); o && (!type || o->GetType().IsSubclassOf(*type))) return o;
  return nullptr;
}

// Asset files name other assets only, by name.
class AssetContext final : public LoadContext {
 public:
  explicit AssetContext(const std::string& f) { file = f; }
  Object* Resolve(const Json& ref, const TypeInfo& wanted) override {
    if (ref.is_null()) return nullptr;
    if (!ref.is_string()) Fail("an asset refers to other assets by name");
    const std::string name = ref.get<std::string>();
    // Load logs the named asset's own error and returns null, so a broken asset is reported once
    // for itself and once more by the asset that names it.
    Ref<Object> asset = Resources::Load(name, wanted);
    if (!asset) Fail("no asset '" + name + "' of type " + wanted.name);
    return asset.get();
  }
};

Object* LoadDataAsset(const std::string& path, const std::string& name) {
  if (Object* o = Cached(path, nullptr)) return o;
  Json doc = ReadJsonFile(path);
  AssetContext ctx(path);
  if (!doc.is_object()) ctx.Fail("expected {\"type\": ..., \"fields\": {...}}");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "type" && it.key() != "fields") {
      LoadContext::Scope s(ctx, it.key());
      ctx.Fail("unknown key");
    }
  const TypeInfo* type = nullptr;
  {
    LoadContext::Scope s(ctx, "type");
    auto typeIt = doc.find("type");
    if (typeIt == doc.end() || !typeIt->is_string()) ctx.Fail("expected an asset type name");
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    type = TypeRegistry::Find(typeName);
    if (!type) ctx.Fail("unknown asset type '" + typeName + "'");
    // Components and game objects are requested through prefabs, and a type without a create
    // function cannot be made here.
    if (type->isComponent || type->IsSubclassOf(GameObject::StaticType()) || !type->create)
      ctx.Fail("'" + typeName + "' is not an asset type");
  }
  std::unique_ptr<Object> asset = type->create();
  asset->set_name(BaseName(name));
  // Cached before its fields load, so assets that name each other resolve.
  auto& entry = Cache()[path];
  entry.assign(1, Ref<Object>(asset.get()));
  try {
    if (auto fieldsIt = doc.find("fields"); fieldsIt != doc.end()) {
      LoadContext::Scope s(ctx, "fields");
      LoadObjectFields(*asset, *fieldsIt, ctx);
    }
    if (auto* checked = dynamic_cast<CheckedAsset*>(asset.get())) checked->CheckLoaded(ctx);
  } catch (...) {
    // Until AdoptAsset the entry points at an object owned by the local unique_ptr, so it is
    // removed before the rethrow destroys that object.
    Cache().erase(path);
    throw;
  }
  Object* raw = World::Current().AdoptAsset(std::move(asset));
  // Sent last, when the fields are loaded, the asset has passed its check and the world owns it.
  if (auto* so = dynamic_cast<ScriptableObject*>(raw)) so->SendCreated();
  return raw;
}

GameObject* LoadPrefabFile(const std::string& path) {
  // The cast holds because prefab paths are cached only by this function, which stores nothing but
  // game objects.
  if (Object* o = Cached(path, nullptr)) return static_cast<GameObject*>(o);
  // If A contains B and B contains A, reading B asks for A again while A's path is still in the
  // set, and this ends the recursion.
  if (PrefabsLoading().count(path)) throw DataError(path, "", "the prefab contains itself");
  PrefabsLoading().insert(path);
  GameObject* prefab = nullptr;
  try {
    prefab = SceneLoader::LoadPrefab(path);
  } catch (...) {
    // Removed on failure as well; otherwise the next attempt would be reported as a prefab
    // containing itself.
    PrefabsLoading().erase(path);
    throw;
  }
  PrefabsLoading().erase(path);
  // As in the engine, a prefab is named after its file.
  prefab->set_name(fs::path(path).stem().string());
  Cache()[path].assign(1, Ref<Object>(prefab));
  return prefab;
}

Object* LoadWithLoader(const std::string& path, const Resources::Loader& loader, const TypeInfo& type) {
  // Looks up by type because one file may have produced several objects; a request for a new type
  // runs the loader again and appends its result below.
  if (Object* o = Cached(path, &type)) return o;
  std::unique_ptr<Object> made = loader(path, type);
  if (!made) return nullptr;
  if (!made->GetType().IsSubclassOf(type)) return nullptr;
  Object* raw = World::Current().AdoptAsset(std::move(made));
  Cache()[path].emplace_back(raw);
  return raw;
}

Object* LoadOrThrow(const std::string& name, const TypeInfo& type) {
  if (name.empty()) return nullptr;
  if (std::string why = NameProblem(name, true); !why.empty()) throw ArgumentException(why);
  const std::string root = Root();
  const bool wantsObject = type.IsSubclassOf(GameObject::StaticType()) || type.isComponent;
  if (!wantsObject) {
    const std::string asset = root + "/assets/" + name + ".json";
    if (FileExists(asset)) {
      Object* o = LoadDataAsset(asset, name);
      // An asset of another type does not end the search: a Door.json that does not fit still lets
      // Door.png answer the request.
      if (o->GetType().IsSubclassOf(type)) return o;
    }
    for (auto& [ext, loader] : Loaders()) {
      const std::string file = root + "/assets/" + name + ext;
      if (FileExists(file))
        if (Object* o = LoadWithLoader(file, loader, type)) {
          // A name set by the loader is kept.
          if (o->name().empty()) o->set_name(BaseName(name));
          return o;
        }
    }
    for (auto& [finderType, finder] : Finders())
      if (type.IsSubclassOf(*finderType))
        if (Ref<Object> o = finder(name); o && o->GetType().IsSubclassOf(type)) return o.get();
    // Only a request for plain Object goes on to prefabs, since a game object is an Object too.
    if (&type != &Object::StaticType()) return nullptr;
  }
  const std::string prefabPath = root + "/prefabs/" + name + ".json";
  if (!FileExists(prefabPath)) return nullptr;
  GameObject* prefab = LoadPrefabFile(prefabPath);
  // True when the request is for GameObject or one of its bases.
  if (GameObject::StaticType().IsSubclassOf(type)) return prefab;
  if (type.isComponent) return prefab->GetComponent(type).get();
  return nullptr;
}

}  // namespace

// Walks the name folder by folder: "a/../b" yields "a", then ".." and is refused. A trailing slash
// is refused as well, since "a/" ends with an empty part. An empty name passes, so callers handle
// it themselves.
std::string NameProblem(const std::string& name, bool folders) {
  if (name.empty()) return "";
  const std::string refused = "'" + name + "' is a path, not a name: ";
  if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
    return refused + "a name holds no '\\'";
  if (!folders && name.find('/') != std::string::npos) return refused + "a name holds no '/'";
  size_t start = 0;
  while (true) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part(name.data() + start, end - start);
    if (part.empty()) return refused + "a name holds no empty folder and starts with no '/'";
    if (part == "." || part == "..") return refused + "a name holds no '.' or '..'";
    if (end == name.size()) return "";
    start = end + 1;
  }
}

void Resources::SetRoot(const std::string& dir) {
  std::string d = dir;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  // Slashes at the end are gone by now, though a lone "/" stays. Cached paths begin with the root,
  // so another root gets entries of its own.
  Root() = d;
}

const std::string& Resources::root() { return Root(); }

Ref<Object> Resources::Load(const std::string& name, const TypeInfo& type) {
  try {
    return Ref<Object>(LoadOrThrow(name, type));
  } catch (const DataError& e) {
    Debug::LogError(DataErrorText(e));
  } catch (const std::exception& e) {
    Debug::LogError("Resources.Load(\"" + name + "\"): " + e.what());
  }
  return nullptr;
}

GameObject* Resources::LoadPrefabOrThrow(const std::string& name) {
  // Stricter than Load: folders are refused here, and errors go to the caller instead of the log.
  if (std::string why = NameProblem(name, false); !why.empty()) throw ArgumentException(why);
  const std::string path = Root() + "/prefabs/" + name + ".json";
  if (!FileExists(path)) return nullptr;
  return LoadPrefabFile(path);
}

std::vector<Ref<Object>> Resources::LoadAll(const std::string& folder, const TypeInfo& type) {
  std::string sub = folder;
  while (!sub.empty() && sub.back() == '/') sub.pop_back();
  // The slashes were stripped first because "Songs/" would be refused for its empty last part.
  if (std::string why = NameProblem(sub, true); !why.empty()) {
    Debug::LogError("Resources.LoadAll(\"" + folder + "\"): " + why);
    return {};
  }
  // Asset names (relative to assets/ or prefabs/, without the extension) under the folder.
  std::set<std::string> names;
  for (const char* kind : {"assets", "prefabs"}) {
    const fs::path base = fs::path(Root()) / kind;
    const fs::path dir = sub.empty() ? base : base / sub;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    // Both the constructor and increment take ec, so an unreadable folder ends the walk without
    // throwing.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      fs::path rel = fs::relative(it->path(), base, ec);
      if (ec) continue;
      // assets/Songs/a.wav becomes "Songs/a". Files differing only in extension, or present under
      // both assets and prefabs, collapse into one name and give at most one object.
      names.insert((rel.parent_path() / rel.stem()).generic_string());
    }
  }
  std::vector<std::pair<std::string, Ref<Object>>> found;
  std::set<const Object*> seen;
  for (auto& n : names) {
    // Files of other types and broken files come back null and are left out; the rest of the
    // folder still loads.
    Ref<Object> o = Load(n, type);
    if (o && seen.insert(o.get()).second) found.emplace_back(o->name(), o);
  }
  // Sorts by object name, which may lack the folder. Being stable, it leaves "A/Door" before
  // "B/Door", the order the set gave.
  std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Ref<Object>> out;
  for (auto& [n, o] : found) out.push_back(o);
  return out;
}

// Keeps the address of type, which must stay valid as long as the finder is registered. Finders
// are asked in registration order.
void Resources::RegisterFinder(const TypeInfo& type, Finder finder) { Finders().emplace_back(&type, std::move(finder)); }

void Resources::RegisterLoader(const std::string& extension, Loader loader) {
  std::string ext = extension.empty() || extension[0] == '.' ? extension : "." + extension;
  // Replacing in place keeps the extension's position in the search order; "png" and ".png" are
  // the same entry.
  for (auto& [e, l] : Loaders())
    if (e == ext) {
      l = std::move(loader);
      return;
    }
  Loaders().emplace_back(ext, std::move(loader));
}

}  // namespace engine

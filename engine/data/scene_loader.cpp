#include "engine/data/scene_loader.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/data/resources.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Json ReadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path, "", "cannot be read");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag.
    std::string what = e.what();
    auto cut = what.find("] ");
    throw DataError(path, "", "bad JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
  }
}

std::string DataErrorText(const DataError& e) {
  std::string what = e.what();
  const std::string prefix = e.type() + ": ";
  return what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what;
}

// ---- staged objects -----------------------------------------------------------------

StagedObjects& StagedObjects::operator=(StagedObjects&& o) noexcept {
  if (this != &o) {
    Discard();
    roots_ = std::move(o.roots_);
    o.roots_.clear();
  }
  return *this;
}

void StagedObjects::Commit(int sceneHandle) {
  auto roots = std::move(roots_);
  roots_.clear();
  World& w = World::Current();
  std::vector<GameObject*> staged;
  for (auto& r : roots)
    if (GameObject* g = r.get(); g && g->staged()) staged.push_back(g);
  w.CommitStaged(staged, sceneHandle);
}

std::vector<Ref<GameObject>> StagedObjects::Release() {
  auto roots = std::move(roots_);
  roots_.clear();
  return roots;
}

void StagedObjects::Discard() {
  auto roots = std::move(roots_);
  roots_.clear();
  World* w = World::CurrentOrNull();
  if (!w) return;
  for (auto& r : roots)
    if (GameObject* g = r.get(); g && g->staged()) w->DiscardStaged(*g);
}

// ---- the loader -----------------------------------------------------------------------

namespace {

const std::set<std::string> kObjectKeys = {"id",    "name",     "tag",        "layer",
                                           "active", "static",  "position",   "rotation",
                                           "quaternion", "scale", "components", "children"};
const std::set<std::string> kPrefabKeys = {"prefab", "fields"};
const std::set<std::string> kComponentKeys = {"id", "type", "enabled", "fields"};

class FileLoader final : public LoadContext {
 public:
  explicit FileLoader(const std::string& f) { file = f; }

  StagedObjects Build(const Json& doc) {
    StagedObjects staged;
    try {
      if (!doc.is_object()) Fail("expected an object with \"objects\"");
      for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") {
          Scope s(*this, it.key());
          Fail("unknown key");
        }
      Scope s(*this, "objects");
      // Pending fields point into the document: no copies of it here.
      static const Json kNone = Json::array();
      const Json& objects = doc.contains("objects") ? doc["objects"] : kNone;
      if (!objects.is_array()) Fail("expected a list of objects");
      for (size_t i = 0; i < objects.size(); ++i) {
        Scope e(*this, "[" + std::to_string(i) + "]");
        BuildEntry(objects[i], nullptr);
      }
    } catch (...) {
      StagedObjects discard(std::move(roots_));
      throw;
    }
    staged = StagedObjects(std::move(roots_));
    // Fields last, so that references may point forward in the file.
    for (auto& p : pending_) {
      path = p.path;
      if (p.overrides) LoadOverrides(*p.root, *p.fields);
      else LoadObjectFields(*p.target, *p.fields, *this);
    }
    path.clear();
    return staged;
  }

  Object* Resolve(const Json& ref, const TypeInfo& wanted) override {
    if (ref.is_null()) return nullptr;
    if (ref.is_number_integer()) {
      long long id = ref.get<long long>();
      auto it = ids_.find(id);
      if (it == ids_.end()) Fail("no object or component with id " + std::to_string(id));
      return Adapt(it->second, wanted, id);
    }
    if (ref.is_object()) return ResolveInside(ref, wanted);
    if (ref.is_string()) {
      const std::string name = ref.get<std::string>();
      Ref<Object> asset = Resources::Load(name, wanted);
      if (!asset) Fail("no asset '" + name + "' of type " + wanted.name);
      return asset.get();
    }
    Fail("expected an id, an asset name, {\"id\", \"path\", \"type\"} or null");
  }

 private:
  struct Pending {
    Object* target = nullptr;
    GameObject* root = nullptr;
    const Json* fields = nullptr;
    std::vector<std::string> path;
    bool overrides = false;
  };

  Object* Adapt(Object* o, const TypeInfo& wanted, long long id) {
    if (o->GetType().IsSubclassOf(wanted)) return o;
    auto* go = dynamic_cast<GameObject*>(o);
    if (!go) go = static_cast<Component*>(o)->gameObjectPtr();
    if (GameObject::StaticType().IsSubclassOf(wanted)) return go;
    if (wanted.IsSubclassOf(Component::StaticType())) {
      if (auto c = go->GetComponent(wanted)) return c.get();
      Fail("object " + std::to_string(id) + " ('" + go->name() + "') has no " + wanted.name);
    }
    Fail("id " + std::to_string(id) + " is a " + o->GetType().name + ", not a " + wanted.name);
  }

  // {"id": 10, "path": "Screen/Canvas", "type": "Canvas"}: an object below the one the id
  // names (a prefab instance's parts have no ids of this file), optionally one of its
  // components, then adapted to the wanted type as a plain id is.
  Object* ResolveInside(const Json& ref, const TypeInfo& wanted) {
    for (auto it = ref.begin(); it != ref.end(); ++it)
      if (it.key() != "id" && it.key() != "path" && it.key() != "type") {
        Scope s(*this, it.key());
        Fail("unknown key");
      }
    auto idIt = ref.find("id");
    if (idIt == ref.end() || !idIt->is_number_integer()) {
      Scope s(*this, "id");
      Fail("expected the id of an object of this file");
    }
    const long long id = idIt->get<long long>();
    auto found = ids_.find(id);
    if (found == ids_.end()) {
      Scope s(*this, "id");
      Fail("no object or component with id " + std::to_string(id));
    }
    auto* go = dynamic_cast<GameObject*>(found->second);
    if (!go) go = static_cast<Component*>(found->second)->gameObjectPtr();
    Object* target = go;
    if (auto pathIt = ref.find("path"); pathIt != ref.end()) {
      Scope s(*this, "path");
      if (!pathIt->is_string()) Fail("expected child names separated by '/'");
      const std::string& childPath = pathIt->get_ref<const std::string&>();
      Ref<Transform> child = go->transformPtr()->Find(childPath);
      if (!child) Fail("object " + std::to_string(id) + " ('" + go->name() + "') has no child '" + childPath + "'");
      go = child->gameObjectPtr();
      target = go;
    }
    if (auto typeIt = ref.find("type"); typeIt != ref.end()) {
      Scope s(*this, "type");
      if (!typeIt->is_string()) Fail("expected a component type name");
      const std::string& typeName = typeIt->get_ref<const std::string&>();
      const TypeInfo* type = TypeRegistry::Find(typeName);
      if (!type || !type->isComponent) Fail("unknown component type '" + typeName + "'");
      Ref<Component> comp = go->GetComponent(*type);
      if (!comp) Fail("'" + go->name() + "' has no " + typeName);
      target = comp.get();
    }
    return Adapt(target, wanted, id);
  }

  void RegisterId(const Json& entry, Object* obj) {
    auto it = entry.find("id");
    if (it == entry.end()) return;
    Scope s(*this, "id");
    if (!it->is_number_integer()) Fail("expected an integer id");
    long long id = it->get<long long>();
    if (!ids_.emplace(id, obj).second) Fail("duplicate id " + std::to_string(id));
  }

  template <class T>
  bool Read(const Json& entry, const char* key, T& out) {
    auto it = entry.find(key);
    if (it == entry.end()) return false;
    Scope s(*this, key);
    FieldCodec<T>::Load(out, *it, *this);
    return true;
  }

  void BuildEntry(const Json& e, Transform* parent) {
    if (!e.is_object()) Fail("expected an object");
    const bool isPrefab = e.contains("prefab");
    for (auto it = e.begin(); it != e.end(); ++it)
      if (!kObjectKeys.count(it.key()) && !(isPrefab && kPrefabKeys.count(it.key()))) {
        Scope s(*this, it.key());
        Fail(it.key() == "fields" ? "\"fields\" overrides need a \"prefab\"" : "unknown key");
      }
    World& w = World::Current();
    GameObject* go = nullptr;
    if (isPrefab) {
      Scope s(*this, "prefab");
      if (!e["prefab"].is_string()) Fail("expected a prefab name");
      const std::string name = e["prefab"].get<std::string>();
      GameObject* prefab = nullptr;
      try {
        prefab = Resources::LoadPrefabOrThrow(name);
      } catch (const DataError& err) {
        Fail(DataErrorText(err));
      }
      if (!prefab) Fail("no prefab '" + name + "'");
      CloneMap map;
      go = CloneHierarchyStaged(*prefab, map);
    } else {
      std::string name = "GameObject";
      Read(e, "name", name);
      go = w.CreateGameObject(name, true);
    }
    // Attach first: from here on a failure discards this object with its root.
    if (parent) AttachKeepingLayout(*go->transformPtr(), *parent);
    else roots_.emplace_back(go);
    RegisterId(e, go);

    std::string name;
    if (isPrefab && Read(e, "name", name)) go->set_name(name);
    std::string tag;
    if (Read(e, "tag", tag)) go->set_tag(tag);
    int layer = 0;
    if (Read(e, "layer", layer)) {
      if (layer < 0 || layer > 31) {
        Scope s(*this, "layer");
        Fail("a layer is 0 to 31");
      }
      go->set_layer(layer);
    }
    bool flag = false;
    if (Read(e, "active", flag)) go->SetActive(flag);
    if (Read(e, "static", flag)) go->set_isStatic(flag);

    Transform* t = go->transformPtr();
    Vector3 v;
    if (Read(e, "position", v)) t->set_localPosition(v);
    if (e.contains("rotation") && e.contains("quaternion")) {
      Scope s(*this, "quaternion");
      Fail("give \"rotation\" or \"quaternion\", not both");
    }
    if (Read(e, "rotation", v)) t->set_localRotation(Quaternion::Euler(v));
    Quaternion q;
    if (Read(e, "quaternion", q)) t->set_localRotation(q);
    if (Read(e, "scale", v)) t->set_localScale(v);

    if (auto it = e.find("components"); it != e.end()) {
      Scope s(*this, "components");
      if (!it->is_array()) Fail("expected a list of components");
      for (size_t i = 0; i < it->size(); ++i) {
        Scope c(*this, "[" + std::to_string(i) + "]");
        BuildComponent((*it)[i], *go);
      }
    }
    if (isPrefab && e.contains("fields")) {
      Scope s(*this, "fields");
      pending_.push_back({nullptr, go, &e["fields"], path, true});
    }
    // A "RectTransform" component entry has replaced the transform. A new one starts at
    // its anchors, as the engine makes it; the plain transform's zero local position
    // would measure from the parent's pivot instead.
    if (go->transformPtr() != t && !e.contains("position"))
      if (RectTransform* rect = AsRect(go->transformPtr())) rect->set_anchoredPosition(Vector2::zero());
    t = go->transformPtr();
    if (auto it = e.find("children"); it != e.end()) {
      Scope s(*this, "children");
      if (!it->is_array()) Fail("expected a list of objects");
      for (size_t i = 0; i < it->size(); ++i) {
        Scope c(*this, "[" + std::to_string(i) + "]");
        BuildEntry((*it)[i], t);
      }
    }
  }

  void BuildComponent(const Json& c, GameObject& go) {
    if (!c.is_object()) Fail("expected an object");
    for (auto it = c.begin(); it != c.end(); ++it)
      if (!kComponentKeys.count(it.key())) {
        Scope s(*this, it.key());
        Fail("unknown key");
      }
    const TypeInfo* type = nullptr;
    {
      Scope s(*this, "type");
      if (!c.contains("type") || !c["type"].is_string()) Fail("expected a component type name");
      const std::string typeName = c["type"].get<std::string>();
      type = TypeRegistry::Find(typeName);
      if (!type) Fail("unknown component type '" + typeName + "'");
      if (!type->isComponent || (!type->create && type != &Transform::StaticType()))
        Fail("'" + typeName + "' is not a component that can be added");
    }
    Component* comp = nullptr;
    if (type == &Transform::StaticType()) {
      comp = go.transformPtr();
    } else {
      try {
        comp = go.AddComponent(*type).get();
      } catch (const std::exception& err) {
        Scope s(*this, "type");
        Fail(err.what());
      }
    }
    RegisterId(c, comp);
    bool enabled = true;
    if (Read(c, "enabled", enabled)) {
      if (auto* b = dynamic_cast<Behaviour*>(comp)) {
        b->set_enabled(enabled);
      } else if (!enabled) {
        Scope s(*this, "enabled");
        Fail("a " + type->name + " cannot be disabled");
      }
    }
    if (c.contains("fields")) {
      Scope s(*this, "fields");
      pending_.push_back({comp, nullptr, &c["fields"], path, false});
    }
  }

  void LoadOverrides(GameObject& root, const Json& fields) {
    if (!fields.is_object()) Fail("expected an object of component types");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      Scope s(*this, it.key());
      const TypeInfo* type = TypeRegistry::Find(it.key());
      if (!type || !type->isComponent) Fail("unknown component type '" + it.key() + "'");
      Ref<Component> comp = root.GetComponent(*type);
      if (!comp) Fail("the prefab root has no " + it.key());
      LoadObjectFields(*comp, it.value(), *this);
    }
  }

  std::map<long long, Object*> ids_;
  std::vector<Ref<GameObject>> roots_;
  std::vector<Pending> pending_;
};

}  // namespace

StagedObjects SceneLoader::Load(const std::string& path) { return Load(ReadJsonFile(path), path); }

StagedObjects SceneLoader::Load(const Json& doc, const std::string& path) {
  FileLoader loader(path);
  return loader.Build(doc);
}

GameObject* SceneLoader::LoadPrefab(const std::string& path) {
  StagedObjects staged = Load(path);
  if (staged.roots().size() != 1)
    throw DataError(path, "objects", "a prefab has exactly one root object, not " +
                                         std::to_string(staged.roots().size()));
  return staged.Release().front().get();
}

}  // namespace engine

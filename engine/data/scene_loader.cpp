/*
 * Turns JSON text into staged object trees that a caller commits to a scene, keeps as a prefab or
 * drops. Text passes through a depth-limited parser into a document, which FileLoader walks twice
 * over: first it creates objects and components and records their ids, then it loads the queued
 * "fields" blocks, whose references are resolved through those ids. The document must stay alive
 * and unchanged until the second pass ends, since the queue points into it. StagedObjects holds
 * the roots from then on and discards them on destruction unless they were committed or released.
 * Problems with the data surface as DataError carrying the file and the field path.
 */
#include "engine/data/scene_loader.h"

#include <map>
#include <set>

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/data/resources.h"
#include "engine/io/file.h"
#include "engine/render/render_pipeline.h"

namespace engine {

namespace {

// The rfind with position 0 can match only at the very start, so it is a prefix test. Text that
// does not begin with the type and ": " comes back whole.
std::string WithoutType(const Exception& e) {
  std::string what = e.what();
  const std::string prefix = e.type() + ": ";
  return what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what;
}

// Builds the document as Json::parse does, refusing nesting past kMaxJsonDepth while it
// parses: the parser itself loops, but copying, comparing or walking a value recurses.
// Where each open level stands is kept, to name the path of the value that goes too deep.
class BoundedDomParser : public nlohmann::detail::json_sax_dom_parser<Json> {
  using Base = nlohmann::detail::json_sax_dom_parser<Json>;

 public:
  // The true turns on the base's exceptions: a syntax error throws, so sax_parse gives a plain
  // false only when a handler here refuses a value.
  explicit BoundedDomParser(Json& result) : Base(result, true) {}

  // These handlers hide the base's rather than override them. sax_parse is a template on the
  // handler's type, so it must be given a BoundedDomParser pointer for them to run. Each one
  // counts the value first and then lets the base store it.
  bool null() { return Value() && Base::null(); }
  bool boolean(bool v) { return Value() && Base::boolean(v); }
  bool number_integer(Json::number_integer_t v) { return Value() && Base::number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value() && Base::number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return Value() && Base::number_float(v, s); }
  bool string(Json::string_t& v) { return Value() && Base::string(v); }
  bool binary(Json::binary_t& v) { return Value() && Base::binary(v); }
  bool start_object(std::size_t n) { return Open(false) && Base::start_object(n); }
  bool start_array(std::size_t n) { return Open(true) && Base::start_array(n); }
  bool key(Json::string_t& k) {
    // A key arrives only inside an open object, so there is a level to write to. It replaces the
    // previous member's key, which keeps the path on the member being read.
    levels_.back().key = k;
    return Base::key(k);
  }
  bool end_object() {
    levels_.pop_back();
    return Base::end_object();
  }
  bool end_array() {
    levels_.pop_back();
    return Base::end_array();
  }

  // The path of the value that went too deep, as a load error names fields.
  std::vector<std::string> TooDeepPath() const {
    std::vector<std::string> out;
    // count already includes the element being read, hence the minus one. For {"a": [1, [ with the
    // inner array refused, the levels hold key "a" and count 2, which gives "a", "[1]".
    for (const Level& l : levels_) out.push_back(l.array ? "[" + std::to_string(l.count - 1) + "]" : l.key);
    return out;
  }
  bool tooDeep() const { return tooDeep_; }

 private:
  struct Level {
    bool array = false;
    size_t count = 0;  // elements begun, in an array
    std::string key;   // of the current member, in an object
  };

  // Counts an element only when the innermost open level is an array; members of an object are
  // tracked by key instead. The result is true in every case so that the handlers can chain it
  // with &&.
  bool Value() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().count;
    return true;
  }
  bool Open(bool array) {
    // Counted before the depth test, so that a refused value is already included and TooDeepPath
    // names it and not the element before it.
    Value();
    // With 1023 levels open another one still fits; with 1024 open the next is refused, and
    // returning false stops the parse before the base builds anything for it.
    if (levels_.size() >= kMaxJsonDepth) {
      tooDeep_ = true;
      return false;
    }
    levels_.push_back({array, 0, {}});
    return true;
  }

  std::vector<Level> levels_;
  bool tooDeep_ = false;
};

}  // namespace

Json ParseJsonText(std::string_view text, const std::string& path) {
  Json doc;
  BoundedDomParser parser(doc);
  try {
    if (!Json::sax_parse(text, &parser) && parser.tooDeep()) {
      std::vector<std::string> where = parser.TooDeepPath();
      throw DataError(path, FieldPathText(where), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    }
  } catch (const Json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag.
    std::string what = e.what();
    auto cut = what.find("] ");
    // cut + 2 skips the bracket and the space. A message without "] " is passed on whole.
    throw DataError(path, "", "bad JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
  }
  return doc;
}

namespace {
JsonFileObserver gJsonFileObserver = nullptr;
}  // namespace

void SetJsonFileObserver(JsonFileObserver observer) { gJsonFileObserver = observer; }

Json ReadJsonFile(const std::string& path) {
  // Called before the read, so the observer also sees paths whose read then fails.
  if (gJsonFileObserver) gJsonFileObserver(path);
  std::string text;
  try {
    text = File::ReadAllText(path, FileKind::DataAsset);
  } catch (const Exception& e) {
    // Rethrown as DataError so that callers handle one type for missing files and bad content
    // alike. The inner type name is cut because it would otherwise stand in the middle of the
    // message.
    throw DataError(path, "", "cannot be read: " + WithoutType(e));
  }
  return ParseJsonText(text, path);
}

std::string DataErrorText(const DataError& e) { return WithoutType(e); }

// ---- staged objects -----------------------------------------------------------------

StagedObjects& StagedObjects::operator=(StagedObjects&& o) noexcept {
  // Without this test, assigning an object to itself would discard its own roots. What this object
  // held is discarded before the new roots move in, as nothing else would do it.
  if (this != &o) {
    Discard();
    roots_ = std::move(o.roots_);
    o.roots_.clear();
    renderPipeline = std::move(o.renderPipeline);
    // A moved-from optional still counts as set, so it is reset by hand; otherwise the source
    // would go on claiming to name a pipeline.
    o.renderPipeline.reset();
  }
  return *this;
}

void StagedObjects::Commit(int sceneHandle) {
  // The roots leave the member before any object is activated, so a Discard that runs during or
  // after the commit finds nothing to take back.
  auto roots = std::move(roots_);
  roots_.clear();
  World& w = World::Current();
  std::vector<GameObject*> staged;
  for (auto& r : roots)
    if (GameObject* g = r.get(); g && g->staged()) staged.push_back(g);
  // One call for the whole batch, in file order. Refs that give null and objects no longer staged
  // were left out above.
  w.CommitStaged(staged, sceneHandle);
  // Tests whether the file had the key, not whether the asset is null: a set but null ref is still
  // passed on, while an unset one leaves the graphics settings alone.
  if (renderPipeline)
    GraphicsSettings::set_defaultRenderPipeline(Ref<RenderPipelineAsset>(ObjectAs<RenderPipelineAsset>(renderPipeline->get())));
  renderPipeline.reset();
}

// Emptying the member is what ends the ownership: the destructor's Discard then has no roots to
// walk.
std::vector<Ref<GameObject>> StagedObjects::Release() {
  auto roots = std::move(roots_);
  roots_.clear();
  return roots;
}

// Also the destructor's work, so it must cope with running twice and with there being no world any
// more; in that case the refs are simply dropped. Objects that have been committed in the meantime
// are no longer staged and are left alone.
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
// Accepted in addition to kObjectKeys, and only in an entry that has a "prefab" key.
const std::set<std::string> kPrefabKeys = {"prefab", "fields"};
const std::set<std::string> kComponentKeys = {"id", "type", "enabled", "fields"};

// Loads one file and serves as the context that field loading calls back to resolve references. A
// Scope adds a step to the path for as long as it lives, and Fail reports that path and does not
// return; the code after each Fail relies on that.
class FileLoader final : public LoadContext {
 public:
  explicit FileLoader(const std::string& f) { file = f; }

  StagedObjects Build(const Json& doc) {
    StagedObjects staged;
    try {
      if (!doc.is_object()) Fail("expected an object with \"objects\"");
      for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "renderPipeline") {
          Scope s(*this, it.key());
          Fail("unknown key");
        }
      // A document without "objects" counts as an empty list. Both arms of the conditional below
      // are const lvalues, so it yields a reference into the document.
      Scope s(*this, "objects");
      // Pending fields point into the document: no copies of it here.
      static const Json kNone = Json::array();
      auto objectsIt = doc.find("objects");
      const Json& objects = objectsIt == doc.end() ? kNone : *objectsIt;
      if (!objects.is_array()) Fail("expected a list of objects");
      for (size_t i = 0; i < objects.size(); ++i) {
        Scope e(*this, "[" + std::to_string(i) + "]");
        BuildEntry(objects[i], nullptr);
      }
    } catch (...) {
      // roots_ is a plain vector that discards nothing by itself. Wrapping it in a StagedObjects
      // makes that object's destructor remove the half-built roots before the error travels on.
      StagedObjects discard(std::move(roots_));
      throw;
    }
    // From here staged owns the roots, so a failure in the pipeline asset or in the fields
    // discards them as the function unwinds.
    staged = StagedObjects(std::move(roots_));
    if (auto p = doc.find("renderPipeline"); p != doc.end()) staged.renderPipeline = PipelineAsset(*p);
    // Fields last, so that references may point forward in the file.
    for (auto& p : pending_) {
      // The scopes of the first pass are long closed, so the saved path is put back; an error in a
      // field then names its full place in the file.
      path = p.path;
      if (p.overrides) LoadOverrides(*p.root, *p.fields);
      else LoadObjectFields(*p.target, *p.fields, *this);
    }
    path.clear();
    return staged;
  }

  // A JSON null gives a null ref, which Build still stores as a set value. That is how a file asks
  // for no pipeline asset, as opposed to leaving the key out.
  Ref<Object> PipelineAsset(const Json& name) {
    Scope s(*this, "renderPipeline");
    if (name.is_null()) return nullptr;
    if (!name.is_string()) Fail("expected the name of a render pipeline asset or null");
    Ref<Object> asset = Resources::Load(name.get<std::string>(), RenderPipelineAsset::StaticType());
    if (!asset) Fail("no render pipeline asset '" + name.get<std::string>() + "'");
    return asset;
  }

  // Reached from LoadObjectFields, which gets this loader as its context. By then the first pass
  // is complete, so an id missing from ids_ is an error and not a forward reference.
  Object* Resolve(const Json& ref, const TypeInfo& wanted) override {
    if (ref.is_null()) return nullptr;
    if (ref.is_number_integer()) {
      long long id = 0;
      FieldCodec<long long>::Load(id, ref, *this);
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
  // One "fields" block waiting for the second pass. target is set for a component's own fields,
  // root for a prefab entry's overrides, and the flag tells which. The path is a copy because the
  // loader's own path moves on.
  struct Pending {
    Object* target = nullptr;
    GameObject* root = nullptr;
    const Json* fields = nullptr;
    std::vector<std::string> path;
    bool overrides = false;
  };

  // Tries the object itself, then its GameObject, then a component on that GameObject. If id 2 is
  // a DemoSpinner and the field wants a Transform, the first two tests fail and the spinner's
  // owner supplies its Transform.
  Object* Adapt(Object* o, const TypeInfo& wanted, long long id) {
    if (o->GetType().IsSubclassOf(wanted)) return o;
    auto* go = dynamic_cast<GameObject*>(o);
    // RegisterId is given only GameObjects and components, so whatever is not the first must be
    // the second.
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
    // Unknown keys are refused first, so a misspelt "path" cannot quietly resolve to the outer
    // object.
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
    long long id = 0;
    {
      Scope s(*this, "id");
      FieldCodec<long long>::Load(id, *idIt, *this);
    }
    auto found = ids_.find(id);
    if (found == ids_.end()) {
      Scope s(*this, "id");
      Fail("no object or component with id " + std::to_string(id));
    }
    auto* go = dynamic_cast<GameObject*>(found->second);
    // An id that names a component starts the search at its owner. With id 2 on "Player", {"id":
    // 2, "path": "Head", "type": "Light"} goes from the component to Player, to its child Head and
    // to the Light there.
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
    // Still adapted, since the "type" picked need not be what the field holds. The id passed on
    // serves only the error text and is that of the starting object.
    return Adapt(target, wanted, id);
  }

  // Objects and components share one id space. emplace keeps an existing entry, so a second use of
  // an id is detected and refused instead of redirecting earlier references.
  void RegisterId(const Json& entry, Object* obj) {
    auto it = entry.find("id");
    if (it == entry.end()) return;
    Scope s(*this, "id");
    if (!it->is_number_integer()) Fail("expected an integer id");
    long long id = 0;
    FieldCodec<long long>::Load(id, *it, *this);
    if (!ids_.emplace(id, obj).second) Fail("duplicate id " + std::to_string(id));
  }

  // Returns false and leaves out untouched when the key is absent, so a caller's default survives.
  // A key that is present, even with null, goes to the codec.
  template <class T>
  bool Read(const Json& entry, const char* key, T& out) {
    auto it = entry.find(key);
    if (it == entry.end()) return false;
    Scope s(*this, key);
    FieldCodec<T>::Load(out, *it, *this);
    return true;
  }

  // Creates one object and, through recursion, its children. Fields are only queued: a component's
  // own first, then the prefab overrides, then those of the children.
  void BuildEntry(const Json& e, Transform* parent) {
    if (!e.is_object()) Fail("expected an object");
    // Counts the levels of recursion and undoes the count on every way out, exceptions included. A
    // root is level 1, so level 256 is built and level 257 refused.
    struct Depth {
      explicit Depth(size_t& d) : depth(++d) {}
      ~Depth() { --depth; }
      size_t& depth;
    } depth(depth_);
    if (depth_ > kMaxObjectDepth) Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    const auto prefabIt = e.find("prefab");
    const bool isPrefab = prefabIt != e.end();
    for (auto it = e.begin(); it != e.end(); ++it)
      if (!kObjectKeys.count(it.key()) && !(isPrefab && kPrefabKeys.count(it.key()))) {
        Scope s(*this, it.key());
        Fail(it.key() == "fields" ? "\"fields\" overrides need a \"prefab\"" : "unknown key");
      }
    World& w = World::Current();
    GameObject* go = nullptr;
    if (isPrefab) {
      Scope s(*this, "prefab");
      if (!prefabIt->is_string()) Fail("expected a prefab name");
      const std::string& name = prefabIt->get_ref<const std::string&>();
      if (std::string why = NameProblem(name, false); !why.empty()) Fail(why);
      GameObject* prefab = nullptr;
      try {
        prefab = Resources::LoadPrefabOrThrow(name);
      } catch (const DataError& err) {
        // The prefab file's error, with its own path in it, becomes the message of an error at
        // this entry, so both files are named.
        Fail(DataErrorText(err));
      }
      if (!prefab) Fail("no prefab '" + name + "'");
      CloneMap map;
      // The copy is staged as well and leaves the loaded prefab as it was. Ids written in the
      // prefab file do not enter ids_, so its parts are reached by path.
      go = CloneHierarchyStaged(*prefab, map);
    } else {
      std::string name = "GameObject";
      Read(e, "name", name);
      go = w.CreateGameObject(name, true);
    }
    // Attach first: from here on a failure discards this object with its root.
    if (parent) go->transformPtr()->PlaceInLayout(parent, nullptr);
    else roots_.emplace_back(go);
    RegisterId(e, go);

    std::string name;
    // Only for prefab copies, as a plain object got its name when it was created.
    if (isPrefab && Read(e, "name", name)) go->set_name(name);
    std::string tag;
    if (Read(e, "tag", tag)) go->set_tag(tag);
    int layer = 0;
    if (Read(e, "layer", layer)) {
      if (layer < 0 || layer > 31) {
        // Read has closed its own scope by now, so the key is added again for the message.
        Scope s(*this, "layer");
        Fail("a layer is 0 to 31");
      }
      go->set_layer(layer);
    }
    bool flag = false;
    if (Read(e, "active", flag)) go->SetActive(flag);
    if (Read(e, "static", flag)) go->set_isStatic(flag);

    // Kept to notice, after the components are built, whether one of them took the transform's
    // place.
    Transform* t = go->transformPtr();
    Vector3 v;
    const bool hasPosition = Read(e, "position", v);
    if (hasPosition) t->set_localPosition(v);
    const bool hasRotation = Read(e, "rotation", v);
    if (hasRotation) t->set_localRotation(Quaternion::Euler(v));
    if (auto it = e.find("quaternion"); it != e.end()) {
      Scope s(*this, "quaternion");
      if (hasRotation) Fail("give \"rotation\" or \"quaternion\", not both");
      Quaternion q;
      FieldCodec<Quaternion>::Load(q, *it, *this);
      t->set_localRotation(q);
    }
    if (Read(e, "scale", v)) t->set_localScale(v);

    if (auto it = e.find("components"); it != e.end()) {
      Scope s(*this, "components");
      if (!it->is_array()) Fail("expected a list of components");
      for (size_t i = 0; i < it->size(); ++i) {
        Scope c(*this, "[" + std::to_string(i) + "]");
        BuildComponent((*it)[i], *go);
      }
    }
    if (auto it = e.find("fields"); isPrefab && it != e.end()) {
      Scope s(*this, "fields");
      pending_.push_back({nullptr, go, &*it, path, true});
    }
    // A component entry may have replaced the transform (a "RectTransform"). A new one
    // places itself as the engine makes it when the data gives no position.
    if (go->transformPtr() != t && !hasPosition) go->transformPtr()->PlaceInLayout(nullptr, nullptr);
    // Fetched again because t may be the replaced transform, and the children must hang from the
    // current one.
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
      auto typeIt = c.find("type");
      if (typeIt == c.end() || !typeIt->is_string()) Fail("expected a component type name");
      const std::string& typeName = typeIt->get_ref<const std::string&>();
      type = TypeRegistry::Find(typeName);
      if (!type) Fail("unknown component type '" + typeName + "'");
      // Types without a create function are refused, except Transform: an entry of that type
      // creates nothing and refers to the one the object already has.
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
    // Only a Behaviour has the switch. For other components true is accepted and changes nothing,
    // while false is refused because it could not be honoured.
    if (Read(c, "enabled", enabled)) {
      if (auto* b = dynamic_cast<Behaviour*>(comp)) {
        b->set_enabled(enabled);
      } else if (!enabled) {
        Scope s(*this, "enabled");
        Fail("a " + type->name + " cannot be disabled");
      }
    }
    if (auto it = c.find("fields"); it != c.end()) {
      Scope s(*this, "fields");
      pending_.push_back({comp, nullptr, &*it, path, false});
    }
  }

  // Each key is a component type name looked up on the copy's root alone, not on its children.
  // Components added by the entry's own "components" are found too, since they were attached in
  // the first pass.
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

  size_t depth_ = 0;
  // Plain pointers that own nothing; the objects are held through roots_ and, after the first
  // pass, through the StagedObjects.
  std::map<long long, Object*> ids_;
  std::vector<Ref<GameObject>> roots_;
  std::vector<Pending> pending_;
};

}  // namespace

// The temporary document lives until the full expression ends, which covers the whole build and
// its pointers into it.
StagedObjects SceneLoader::Load(const std::string& path) { return Load(ReadJsonFile(path), path); }

StagedObjects SceneLoader::Load(const Json& doc, const std::string& path) {
  FileLoader loader(path);
  return loader.Build(doc);
}

// The throw for zero or several roots leaves staged to discard them. A "renderPipeline" in a
// prefab file is checked by the load but not applied, because nothing commits it here.
GameObject* SceneLoader::LoadPrefab(const std::string& path) {
  StagedObjects staged = Load(path);
  if (staged.roots().size() != 1)
    throw DataError(path, "objects", "a prefab has exactly one root object, not " +
                                         std::to_string(staged.roots().size()));
  return staged.Release().front().get();
}

}  // namespace engine

/*
 * Runs the game: it owns the objects, assets, coroutines and delayed calls, and Step drives them
 * through each frame in a fixed order. Changes of state go through ActivationChanged,
 * ComponentAdded and BehaviourEnabledChanged, which send Awake and OnEnable and queue Start; Start
 * in turn puts a behaviour on the update lists. Callbacks may create, destroy or stop nearly
 * anything, so loops here work on indexes, copies or weak references, and removal mostly marks or
 * nulls an entry. The memory of destroyed objects is kept in graveyards until EndOfFrame, which
 * also closes the gaps left in the lists.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
// The innermost living world. The constructor saves the earlier one in previous_ and the
// destructor puts it back, so worlds must end in the reverse order of their making.
World* g_current = nullptr;

std::vector<World::ServiceFactory>& Factories() {
  static std::vector<World::ServiceFactory> f;
  return f;
}
std::vector<std::function<void()>>& StaticResets() {
  static std::vector<std::function<void()>> r;
  return r;
}

// The points at which ResumeRoutines runs. Fixed-update and end-of-frame waits each have their own
// phase; every other wait is tested in the update phase.
enum RoutinePhase { kPhaseFixed, kPhaseUpdate, kPhaseEndOfFrame };

// Clocks are sums of frame deltas; a wait of 10 s over frames of 0.1 s must end on the
// hundredth frame although the sum falls a few ulps short.
constexpr double kTimeSlack = 1e-9;

// A fixed step set through the float API is off the double frame delta by up to one
// float rounding; a step the frame reaches within that runs.
double FixedStepSlack(double fixedDelta) { return std::max(kTimeSlack, fixedDelta * 1e-6); }

void LogFailure(const Object* context, const char* what) {
  Debug::LogError(what, context && context->alive() ? context : nullptr);
}
}  // namespace

// One started coroutine with the wait it is in. Resume runs it to its next wait and fills in the
// fields that wait needs; ResumeRoutines reads them to decide when it is due.
struct World::Routine {
  uint64_t id = 0;
  Ref<MonoBehaviour> owner;
  const GameObject* ownerObject = nullptr;
  std::string name;
  // Nested enumerators, innermost at the back. Only the back one runs; when it ends it is popped
  // and the one below goes on.
  std::vector<IEnumerator> stack;
  WaitKind wait = WaitKind::NextFrame;
  double until = 0;
  std::function<bool()> predicate;
  uint64_t waitOn = 0;
  // The frame and fixed step in which the wait began, so that a routine does not resume in the
  // same update or fixed phase that it yielded in.
  int setFrame = 0;
  uint64_t setFixedStep = 0;
  bool stopped = false;
  bool finished = false;
  // Set while Resume is on the call stack for this routine; it must then be neither resumed again
  // nor freed.
  bool running = false;
  bool done() const { return stopped || finished; }
};

struct World::InvokeEntry {
  Ref<MonoBehaviour> owner;
  // The key into byOwner. It is only compared, so it still finds the entry after owner has begun
  // to give null.
  const MonoBehaviour* ownerPtr = nullptr;
  std::string name;
  double due = 0;
  // Seconds between calls; zero or less means the call fires once.
  double repeat = -1;
  uint64_t seq = 0;  // the order calls were asked for, which is the order due ones fire in
  size_t slot = 0;   // place in its owner-and-name bucket
  bool cancelled = false;
  bool beforeUpdate = false;  // Invoke 0 from Start: runs before this frame's Update
};

// Pending delayed calls, indexed by owner and name and by due time, so that asking,
// cancelling and running the due ones touch only the calls concerned.
struct World::InvokeIndex {
  // The sequence number breaks ties. Without it two calls due at the same time would count as
  // equal and the set would drop the second.
  struct ByDue {
    bool operator()(const InvokeEntry* a, const InvokeEntry* b) const {
      return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    }
  };
  using Bucket = std::vector<std::unique_ptr<InvokeEntry>>;

  std::set<InvokeEntry*, ByDue> byDue;
  std::unordered_map<const MonoBehaviour*, std::unordered_map<std::string, Bucket>> byOwner;
  // Entries removed while a pass still holds pointers to them.
  std::vector<std::unique_ptr<InvokeEntry>> retired;
  uint64_t nextSeq = 1;
  bool firing = false;

  void Add(std::unique_ptr<InvokeEntry> e) {
    // The number must be set before the insert, since the set orders by it.
    e->seq = nextSeq++;
    byDue.insert(e.get());
    Bucket& b = byOwner[e->ownerPtr][e->name];
    e->slot = b.size();
    b.push_back(std::move(e));
  }

  // While calls are firing, RunInvokes holds raw pointers to the due entries, so a removed one is
  // flagged and kept until the pass ends. Otherwise it is freed on return.
  void Retire(std::unique_ptr<InvokeEntry> e) {
    e->cancelled = true;
    if (firing) retired.push_back(std::move(e));
  }

  // Takes one entry out of both indexes.
  void Remove(InvokeEntry* e) {
    byDue.erase(e);
    auto owner = byOwner.find(e->ownerPtr);
    auto bucket = owner->second.find(e->name);
    Bucket& b = bucket->second;
    const size_t slot = e->slot;
    std::unique_ptr<InvokeEntry> taken = std::move(b[slot]);
    // The last entry fills the hole, so removal needs no shifting: taking slot 0 out of three
    // moves slot 2 to 0 and updates its number. Order within a bucket does not matter, as firing
    // order comes from seq.
    if (slot + 1 != b.size()) {
      b[slot] = std::move(b.back());
      b[slot]->slot = slot;
    }
    b.pop_back();
    if (b.empty()) owner->second.erase(bucket);
    if (owner->second.empty()) byOwner.erase(owner);
    Retire(std::move(taken));
  }

  // Leaves null pointers in the bucket, so the caller must erase the bucket straight after.
  void RemoveBucket(Bucket& b) {
    for (auto& e : b) {
      byDue.erase(e.get());
      Retire(std::move(e));
    }
  }

  // A null name cancels all calls of the owner.
  void Cancel(const MonoBehaviour* owner, const std::string* name) {
    auto o = byOwner.find(owner);
    if (o == byOwner.end()) return;
    if (name) {
      auto b = o->second.find(*name);
      if (b == o->second.end()) return;
      RemoveBucket(b->second);
      o->second.erase(b);
      if (o->second.empty()) byOwner.erase(o);
      return;
    }
    for (auto& [n, b] : o->second) RemoveBucket(b);
    byOwner.erase(o);
  }

  bool Has(const MonoBehaviour* owner, const std::string* name) const {
    auto o = byOwner.find(owner);
    if (o == byOwner.end()) return false;
    // Emptied buckets and owners are erased at once, so being present in the map means that a call
    // is pending.
    return !name || o->second.contains(*name);
  }

  // The due time is part of the set's ordering, so the entry has to leave the set before it
  // changes. Its seq stays, and with it its place among calls that fire in the same pass.
  void Reschedule(InvokeEntry* e, double due) {
    byDue.erase(e);
    e->due = due;
    byDue.insert(e);
  }

  double Earliest() const {
    return byDue.empty() ? std::numeric_limits<double>::infinity() : (*byDue.begin())->due;
  }

  void Clear() {
    byDue.clear();
    byOwner.clear();
    retired.clear();
  }
};

namespace {
uint64_t g_fixedStep = 0;
}

World* World::CurrentOrNull() { return g_current; }

World& World::Current() {
  if (!g_current) throw InvalidOperationException("no world is running");
  return *g_current;
}

void World::AddServiceFactory(ServiceFactory factory) { Factories().push_back(std::move(factory)); }

void World::RegisterStaticReset(std::function<void()> reset) {
  StaticResets().push_back(std::move(reset));
}

// Stops an exception at the callback that threw it and logs it, so that one failing script does
// not end the frame or leave a lifecycle pass half done.
void World::Guard(const Object* context, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    LogFailure(context, e.what());
  } catch (...) {
    LogFailure(context, "unknown exception");
  }
}

World::World(WorldOptions options)
    : options_(options), invokes_(std::make_unique<InvokeIndex>()) {
  previous_ = g_current;
  // Made current first, so that the resets and service factories below can already reach this
  // world through Current().
  g_current = this;
  TimeState::Reset();
  Log::Clear();
  Random::InitState(options_.seed);
  g_fixedStep = 0;
  for (auto& reset : StaticResets()) reset();
  SceneRecord& first = CreateScene("Untitled", -1);
  first.isLoaded = true;
  activeScene_ = first.handle;
  // A factory may return null to add no service. Each service starts out in every hook list;
  // FirstHookPass later drops it from those it does not use.
  for (auto& f : Factories())
    if (auto s = f(*this)) {
      for (auto& list : hooked_) list.push_back(s.get());
      services_.push_back(std::move(s));
    }
  static uint64_t made = 0;
  serial_ = ++made;
}

World::~World() {
  // Everything goes with its messages, as when the game ends.
  // By index: an OnDestroy may still create objects.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (GameObject* g = objects_[i].get(); g && g->alive() && !g->ParentObject()) DestroyObjectNow(*g);
  // DestroyObjectNow erases from assets_, so the walk goes over a separate list of weak
  // references, which also skips an asset that an earlier one took with it.
  std::vector<Ref<Object>> assets;
  for (auto& a : assets_) assets.emplace_back(a.get());
  for (auto& a : assets)
    if (Object* o = a.get()) DestroyObjectNow(*o);
  routines_.clear();
  invokes_->Clear();
  pendingStarts_.clear();
  pendingDestroy_.clear();
  // A timed destroy holds a count on the handle, taken in Destroy, which must be given back even
  // though the destroy never comes due.
  for (auto& t : timedDestroys_) ObjectHandle::Release(t.handle);
  timedDestroys_.clear();
  for (auto& l : lists_) l.clear();
  componentGraveyard_.clear();
  graveyard_.clear();
  objects_.clear();
  assets_.clear();
  serial_ = 0;
  // These are raw pointers into services_, so they go first. The services themselves stay until
  // here because destroying objects calls their hooks.
  for (auto& list : hooked_) list.clear();
  services_.clear();
  g_current = previous_;
}

// Once a hook has been pruned its list holds just the services that make use of it, and the call
// is a plain loop. Until then FirstHookPass calls them all to find out which those are.
template <class Fn>
void World::ForEachHooked(EngineService::Hook hook, Fn&& fn) {
  if (hooksPruned_ & (1u << hook)) {
    for (EngineService* s : hooked_[hook]) fn(*s);
    return;
  }
  FirstHookPass(hook, fn);
}

template <class Fn>
[[gnu::noinline]] void World::FirstHookPass(EngineService::Hook hook, Fn& fn) {
  auto& list = hooked_[hook];
  const unsigned bit = 1u << hook;
  // One whole pass has every service that keeps the default hook say so.
  ++hookDepth_[hook];
  for (size_t i = 0; i < list.size(); ++i) fn(*list[i]);
  // Not while an outer call of the same hook walks the list.
  if (--hookDepth_[hook] == 0) {
    std::erase_if(list, [bit](const EngineService* s) { return (s->unused_ & bit) != 0; });
    hooksPruned_ |= bit;
  }
}

// ---- scenes -------------------------------------------------------------------------

SceneRecord& World::CreateScene(const std::string& name, int buildIndex) {
  SceneRecord r;
  r.handle = nextSceneHandle_++;
  r.name = name;
  r.buildIndex = buildIndex;
  scenes_.push_back(r);
  return scenes_.back();
}

const SceneRecord* World::FindScene(int handle) const {
  for (auto& s : scenes_)
    if (s.handle == handle) return &s;
  return nullptr;
}

std::vector<Ref<GameObject>> World::RootObjects(int sceneHandle) const {
  std::vector<Ref<GameObject>> out;
  for (auto& g : objects_)
    if (g && g->alive() && !g->staged() && g->sceneHandle_ == sceneHandle && !g->ParentObject())
      out.emplace_back(g.get());
  return out;
}

void World::UnloadSceneObjects() {
  // Goes by index and reads the size anew each time, since an OnDestroy can add objects and move
  // the array; objects added that way are reached as well. Children go with their roots.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* g = objects_[i].get();
    if (g && g->alive() && !g->staged() && !g->ParentObject() && g->sceneHandle_ != ddolScene_)
      DestroyObjectNow(*g);
  }
  std::erase_if(scenes_, [&](const SceneRecord& s) { return s.handle != ddolScene_; });
}

void World::DontDestroyOnLoad(GameObject& go) {
  if (go.ParentObject()) {
    Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.", &go);
    return;
  }
  if (!ddolScene_) {
    SceneRecord& r = CreateScene("DontDestroyOnLoad", -1);
    r.isLoaded = true;
    ddolScene_ = r.handle;
  }
  // The scene handle is stored on each object, so the whole subtree has to be moved, inactive
  // objects included.
  go.VisitHierarchy(true, [&](const GameObject& g) {
    const_cast<GameObject&>(g).sceneHandle_ = ddolScene_;
    return true;
  });
}

// ---- objects and lifecycle ------------------------------------------------------------

GameObject* World::CreateGameObject(const std::string& name, bool staged) {
  auto go = std::unique_ptr<GameObject>(new GameObject());
  go->set_name(name);
  go->sceneHandle_ = activeScene_;
  go->staged_ = staged;
  go->creationOrder_ = creationCounter_++;
  auto* t = new Transform();
  t->gameObject_ = go.get();
  // Counts as awoken from the start, so activation never sends it Awake.
  t->awoken_ = true;
  go->components_.emplace_back(t);
  go->ComponentsChanged();
  go->transform_ = t;
  go->activeInHierarchy_ = !staged && go->activeSelf_;
  // The object's index in objects_. Destruction uses it to move the owner pointer out without a
  // search, so it must match until EndOfFrame renumbers the slots.
  go->slot_ = objects_.size();
  GameObject* raw = go.get();
  objects_.push_back(std::move(go));
  return raw;
}

// Swaps the transform for one of another type while keeping its place, parent, children and
// position in the component list. The type must derive from Transform and have a creator.
Transform* World::ReplaceTransform(GameObject& go, const TypeInfo& type) {
  Transform* old = go.transform_;
  std::unique_ptr<Object> made = type.create();
  auto* t = static_cast<Transform*>(made.release());
  t->gameObject_ = &go;
  t->awoken_ = true;
  t->localPosition_ = old->localPosition_;
  t->localRotation_ = old->localRotation_;
  t->localScale_ = old->localScale_;
  t->parent_ = old->parent_;
  t->children_ = std::move(old->children_);
  old->children_.clear();
  old->parent_ = nullptr;
  // The new transform takes over the old one's entry in the parent's list, which keeps the sibling
  // order.
  if (t->parent_)
    for (Transform*& s : t->parent_->children_)
      if (s == old) s = t;
  for (Transform* c : t->children_) {
    c->parent_ = t;
    c->InvalidateWorld();  // the new transform starts dirty; so must everything below it
  }
  go.transform_ = t;
  for (auto& c : go.components_)
    if (c.get() == old) {
      // Kept until the end of the frame: callers may still hold the raw pointer.
      componentGraveyard_.push_back(std::move(c));
      c.reset(t);
      go.ComponentsChanged();
      break;
    }
  old->MarkDead();
  return t;
}

Object* World::AdoptAsset(std::unique_ptr<Object> asset) {
  Object* raw = asset.get();
  assets_.push_back(std::move(asset));
  return raw;
}

void World::CommitStaged(GameObject& root, int sceneHandle) {
  std::vector<GameObject*> roots{&root};
  CommitStaged(roots, sceneHandle);
}

// Brings staged trees to life together: the flags of all roots are cleared before any message goes
// out, so an Awake in one tree already finds the others. A scene handle of 0 leaves the objects in
// their scene.
void World::CommitStaged(const std::vector<GameObject*>& roots, int sceneHandle) {
  for (GameObject* root : roots)
    root->VisitHierarchy(true, [&](const GameObject& g) {
      const_cast<GameObject&>(g).staged_ = false;
      if (sceneHandle) const_cast<GameObject&>(g).sceneHandle_ = sceneHandle;
      return true;
    });
  ActivationChanged(roots);
}

// Drops a staged tree without sending Awake, OnDisable or OnDestroy.
void World::DiscardStaged(GameObject& root) {
  std::vector<GameObject*> tree;
  root.VisitHierarchy(true, [&](const GameObject& g) {
    tree.push_back(const_cast<GameObject*>(&g));
    return true;
  });
  // Detached first, or the parent would keep a pointer to a dead child.
  if (root.transform_->parent_) root.transform_->Attach(nullptr, -1);
  for (GameObject* g : tree) {
    // Delayed calls of a dead owner are dropped only when due; none may outlive it.
    for (auto& c : g->components_)
      if (auto* mb = ObjectAs<MonoBehaviour>(c.get())) CancelInvoke(*mb, nullptr);
    for (auto& c : g->components_) c->MarkDead();
    g->MarkDead();
    graveyard_.push_back(std::move(objects_[g->slot_]));
  }
}

void World::ComponentAdded(Component& c) {
  GameObject* go = c.gameObjectPtr();
  // Nothing is sent on an inactive object; ActivationChanged wakes the component when the object
  // becomes active.
  if (!go->activeInHierarchy_) return;
  if (!c.awoken_) {
    // Set before the call, so that an Awake which toggles its own object or component is not sent
    // a second time.
    c.awoken_ = true;
    Guard(&c, [&] { c.LifecycleAwake(); });
  }
  // Awake may have destroyed, disabled or deactivated the component, or already caused it to be
  // enabled, so each condition is tested afresh.
  if (c.alive() && go->activeInHierarchy_ && c.EnabledSelf() && !c.enabledActive_) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
  c.enabledActive_ = true;
  Guard(&c, [&] { c.LifecycleEnable(); });
  // Start is queued after OnEnable and only while it has not run, so enabling a behaviour again
  // later does not repeat it.
  if (auto* mb = ObjectAs<MonoBehaviour>(&c); mb && mb->alive() && !mb->started_) QueueStart(*mb);
}

void World::DisableComponent(Component& c) {
  c.enabledActive_ = false;
  Guard(&c, [&] { c.LifecycleDisable(); });
}

void World::BehaviourEnabledChanged(Behaviour& b) {
  GameObject* go = b.gameObjectPtr();
  if (go->staged_ || !go->activeInHierarchy_) return;
  if (b.enabled() && !b.enabledActive_) {
    if (!b.awoken_) {
      b.awoken_ = true;
      Guard(&b, [&] { b.LifecycleAwake(); });
    }
    if (b.alive() && b.enabled() && !b.enabledActive_) EnableComponent(b);
  } else if (!b.enabled() && b.enabledActive_) {
    DisableComponent(b);
  }
}

void World::ActivationChanged(GameObject& root) {
  std::vector<GameObject*> roots{&root};
  ActivationChanged(roots);
}

void World::ActivationChanged(const std::vector<GameObject*>& roots) {
  ++Transform::hierarchyVersion_;
  // Set every subtree's state first, then send messages: a callback sees its neighbours
  // (the rest of a scene being loaded, say) already in their new state, as in the engine.
  std::vector<std::pair<Ref<GameObject>, bool>> changed;
  auto visit = [&](auto&& self, GameObject& g, bool parentActive) -> void {
    // An object is active only if it is committed, switched on itself and under an active parent.
    // With the parent off, a child whose own switch is on gets false here, and so does everything
    // below it.
    bool now = !g.staged_ && g.activeSelf_ && parentActive;
    if (now != g.activeInHierarchy_) {
      g.activeInHierarchy_ = now;
      changed.emplace_back(Ref<GameObject>(&g), now);
    }
    for (Transform* c : g.transform_->children_) self(self, *c->gameObjectPtr(), now);
  };
  for (GameObject* root : roots) {
    GameObject* parent = root->ParentObject();
    visit(visit, *root, parent ? parent->activeInHierarchy_ : true);
  }
  for (auto& [ref, active] : changed) {
    GameObject* g = ref.get();
    // An earlier callback may have destroyed the object or switched it back. In the second case
    // the nested call has dealt with its messages, so this entry is out of date.
    if (!g || g->activeInHierarchy_ != active) continue;
    std::vector<Ref<Component>> comps = g->GetAllComponents();
    if (active) {
      for (auto& c : comps) {
        if (!c || !g->activeInHierarchy_) continue;
        if (!c->awoken_) {
          c->awoken_ = true;
          Component* cp = c.get();
          Guard(cp, [&] { cp->LifecycleAwake(); });
        }
        if (c && g->activeInHierarchy_ && c->EnabledSelf() && !c->enabledActive_) EnableComponent(*c);
      }
    } else {
      for (auto& c : comps)
        if (c && c->enabledActive_) DisableComponent(*c);
      // Deactivating an object stops its coroutines; BehaviourEnabledChanged, for a single
      // behaviour, makes no such call.
      StopCoroutinesOf(*g);
    }
  }
}

void World::QueueStart(MonoBehaviour& b) {
  if (b.startQueued_) return;
  b.startQueued_ = true;
  pendingStarts_.emplace_back(&b);
}

void World::RunPendingStarts() {
  // Takes the queue as it stands; behaviours queued by these Starts go into the emptied list and
  // not into this batch.
  auto batch = std::move(pendingStarts_);
  pendingStarts_.clear();
  runningStarts_ = true;
  // Lowers the flag however the function is left. While it is up, Invoke marks calls without delay
  // to run before this frame's Update.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{runningStarts_};
  for (auto& r : batch) {
    MonoBehaviour* b = r.get();
    if (!b) continue;
    b->startQueued_ = false;
    // A behaviour that is inactive by now leaves the queue without its Start; EnableComponent
    // queues it again when it comes back.
    if (b->started_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    Guard(b, [&] { b->Start(); });
    // Joining the lists only after Start guarantees that no Update, LateUpdate, FixedUpdate or
    // OnGUI comes before it.
    if (b->alive()) AddToUpdateLists(*b);
  }
}

void World::AddToUpdateLists(MonoBehaviour& b) {
  unsigned cb = b.GetType().callbacks;
  const unsigned flags[kListCount] = {kCbUpdate, kCbLateUpdate, kCbFixedUpdate, kCbOnGUI};
  for (int i = 0; i < kListCount; ++i)
    if ((cb & flags[i]) && b.updateSlot_[i] < 0) {
      b.updateSlot_[i] = static_cast<int>(lists_[i].size());
      lists_[i].push_back(&b);
    }
}

void World::RemoveFromUpdateLists(MonoBehaviour& b) {
  for (int i = 0; i < kListCount; ++i)
    if (b.updateSlot_[i] >= 0) {
      // The slot is nulled and not erased, because RunUpdateList may be walking this list and the
      // other behaviours' slot numbers must stay right. CompactLists closes the gap at the end of
      // the frame.
      lists_[i][static_cast<size_t>(b.updateSlot_[i])] = nullptr;
      b.updateSlot_[i] = -1;
      listsDirty_ = true;
    }
}

void World::RunUpdateList(UpdateList which) {
  auto& list = lists_[which];
  // The length is fixed up front, so a behaviour added during the pass is first called in the next
  // one.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    MonoBehaviour* b = list[i];
    // Disabled and inactive behaviours keep their slots and are merely passed over, so their place
    // in the call order survives being switched off and on.
    if (!b || !b->enabled() || !b->gameObjectPtr()->activeInHierarchy()) continue;
    try {
      switch (which) {
        case kUpdate: b->Update(); break;
        case kLateUpdate: b->LateUpdate(); break;
        case kFixedUpdate: b->FixedUpdate(); break;
        case kOnGUI: b->OnGUI(); break;
        case kListCount: break;
      }
    } catch (const std::exception& e) {
      // Reads the slot again and not b: if the behaviour was destroyed before it threw, the slot
      // is null and the error is logged without a context.
      LogFailure(list[i], e.what());
    } catch (...) {
      LogFailure(list[i], "unknown exception");
    }
  }
}

void World::CompactLists() {
  if (!listsDirty_) return;
  for (int i = 0; i < kListCount; ++i) {
    auto& list = lists_[i];
    // Slides the live entries down in order and renumbers them: from A, null, B, the behaviour B
    // moves from slot 2 to slot 1 and the length becomes 2.
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
      if (list[r]) {
        list[r]->updateSlot_[i] = static_cast<int>(w);
        list[w++] = list[r];
      }
    list.resize(w);
  }
  listsDirty_ = false;
}

// ---- destroy --------------------------------------------------------------------------

void World::Destroy(Object& obj, float delay) {
  if (!obj.alive()) return;
  if (delay > 0.0f) {
    // Retains the handle, not the object, which may be destroyed earlier by other means.
    // destroyPending_ stays unset, so a plain Destroy in the meantime still works.
    ObjectHandle::Retain(obj.handle());
    timedDestroys_.push_back({obj.handle(), TimeState::Get().time + delay});
    return;
  }
  // Asking twice in a frame queues the object once.
  if (obj.destroyPending_) return;
  obj.destroyPending_ = true;
  pendingDestroy_.emplace_back(&obj);
}

void World::DestroyImmediate(Object& obj) {
  if (obj.alive()) DestroyObjectNow(obj);
}

void World::DestroyObjectNow(Object& obj) {
  if (auto* go = ObjectAs<GameObject>(&obj)) {
    DestroyGameObjectTree(*go);
  } else if (auto* c = ObjectAs<Component>(&obj)) {
    if (ObjectAs<Transform>(c)) {
      Debug::LogError("Destroying the transform component is not permitted. Destroy the GameObject instead.", c);
      return;
    }
    DestroyComponentNow(*c);
  } else {
    ForEachHooked(EngineService::kHookObjectDestroyed, [&](EngineService& s) { s.OnObjectDestroyed(obj); });
    obj.DestroyNow();
    // The asset leaves the list but its memory stays until the end of the frame, for callers that
    // still hold a raw pointer.
    for (auto& a : assets_)
      if (a.get() == &obj) graveyard_.push_back(std::move(a));
    std::erase(assets_, nullptr);
  }
}

// Destroys a whole tree in passes: every component is disabled, then every one that had awoken is
// sent its destroy message, and only then is anything taken apart. A callback therefore still
// finds the rest of the tree in place.
void World::DestroyGameObjectTree(GameObject& root) {
  std::vector<Ref<GameObject>> tree;
  root.VisitHierarchy(true, [&](const GameObject& g) {
    tree.emplace_back(const_cast<GameObject*>(&g));
    return true;
  });
  for (auto& r : tree)
    if (GameObject* g = r.get())
      for (auto& c : g->GetAllComponents())
        if (c && c->enabledActive_) DisableComponent(*c);
  for (auto& r : tree)
    if (GameObject* g = r.get())
      for (auto& c : g->GetAllComponents())
        if (c && c->awoken_) {
          Component* cp = c.get();
          cp->awoken_ = false;
          Guard(cp, [&] { cp->LifecycleDestroy(); });
        }
  // A callback above may itself have destroyed the root, in which case the work is done.
  if (!root.alive()) return;
  if (root.transform_->parent_) root.transform_->Attach(nullptr, -1);
  for (auto& r : tree) {
    GameObject* g = r.get();
    if (!g) continue;
    for (auto& c : g->components_) {
      ForEachHooked(EngineService::kHookObjectDestroyed, [&](EngineService& s) { s.OnObjectDestroyed(*c); });
      if (auto* mb = ObjectAs<MonoBehaviour>(c.get())) {
        // Must come before DestroyNow: coroutines are matched through the owner reference, which
        // has to still give this component.
        StopAllCoroutines(mb);
        CancelInvoke(*mb, nullptr);
        RemoveFromUpdateLists(*mb);
      }
    }
    ForEachHooked(EngineService::kHookObjectDestroyed, [&](EngineService& s) { s.OnObjectDestroyed(*g); });
    for (auto& c : g->components_) c->DestroyNow();
    g->DestroyNow();
    g->activeInHierarchy_ = false;
    graveyard_.push_back(std::move(objects_[g->slot_]));
  }
}

void World::DestroyComponentNow(Component& c) {
  if (c.enabledActive_) DisableComponent(c);
  if (c.awoken_) {
    c.awoken_ = false;
    Guard(&c, [&] { c.LifecycleDestroy(); });
  }
  // The callbacks above may have destroyed this component already.
  if (!c.alive()) return;
  ForEachHooked(EngineService::kHookObjectDestroyed, [&](EngineService& s) { s.OnObjectDestroyed(c); });
  if (auto* mb = ObjectAs<MonoBehaviour>(&c)) {
    StopAllCoroutines(mb);
    CancelInvoke(*mb, nullptr);
    RemoveFromUpdateLists(*mb);
  }
  c.DestroyNow();
  GameObject* go = c.gameObjectPtr();
  auto& comps = go->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it)
    if (it->get() == &c) {
      componentGraveyard_.push_back(std::move(*it));
      comps.erase(it);
      go->ComponentsChanged();
      break;
    }
}

void World::FlushDestroysNow(bool timed) {
  if (timed && !timedDestroys_.empty()) {
    const double now = TimeState::Get().time;
    for (size_t i = 0; i < timedDestroys_.size();) {
      auto& t = timedDestroys_[i];
      if (t.due <= now + kTimeSlack) {
        // Only queues the object; the loop below destroys it in this same call. The handle's
        // pointer is null if the object went earlier.
        if (t.handle->ptr) Destroy(*t.handle->ptr, 0.0f);
        ObjectHandle::Release(t.handle);
        timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
  }
  // Repeats until nothing is queued, so objects that an OnDestroy asks to destroy go in the same
  // flush.
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& r : batch)
      if (Object* o = r.get()) DestroyObjectNow(*o);
  }
}

void World::EndOfFrame() {
  FlushDestroys(true);
  if (pendingSceneLoad_) {
    // Moved out before the call, so that the load itself can ask for another one, which then waits
    // for the end of the next frame.
    auto load = std::move(pendingSceneLoad_);
    pendingSceneLoad_ = nullptr;
    load();
    FlushDestroys(false);
  }
  SweepRoutines();
  CompactLists();
  // Every object that leaves its slot goes to the graveyard.
  if (!graveyard_.empty()) {
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
  }
  // Freed last: until here, code run during the frame may still hold raw pointers to destroyed
  // objects and replaced transforms.
  componentGraveyard_.clear();
  graveyard_.clear();
}

// ---- the frame ------------------------------------------------------------------------

// The frame, in order (see the phase list in world.h):
void World::Step(int frames) {
  for (int f = 0; f < frames; ++f) {
    inFrame_ = true;
    TimeState& t = TimeState::Get();
    t.frameCount++;
    const double dt = options_.frameDelta;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.realtime += dt;
    // Limits how far game time moves in one frame. With dt 0.5, timeScale 1, a maximum of 0.25 and
    // a fixed step of 0.02 it moves by 0.25, while the unscaled clocks move by 0.5. The limit is
    // never below one fixed step.
    t.deltaTime = std::min(dt * t.timeScale, std::max(t.maximumDeltaTime, t.fixedDeltaTime));
    t.time += t.deltaTime;

    // 1. input
    ForEachHooked(EngineService::kHookInput, [](EngineService& s) { s.OnInput(); });

    // 2. fixed steps, each followed by the destroys it asked for
    RunStarts();
    // Runs as many steps as fit. At time 0.05 with steps of 0.02 from 0, two run, ending at 0.02
    // and 0.04, and the rest is carried over. A timeScale of 0 runs none, which also keeps it out
    // of the division below.
    while (t.timeScale > 0 && t.fixedTime + t.fixedDeltaTime <= t.time + FixedStepSlack(t.fixedDeltaTime)) {
      // A step that the frame reaches only within rounding (a fixed step set from a
      // float equal to the frame delta) ends at the frame's time, so no drift builds up.
      t.fixedTime = std::min(t.fixedTime + t.fixedDeltaTime, std::max(t.time, t.fixedTime));
      t.fixedUnscaledTime += t.fixedDeltaTime / t.timeScale;
      // Counted before the callbacks, so a fixed-update wait set during this step carries its
      // number and is not due until the next.
      ++g_fixedStep;
      t.inFixedStep = true;
      RunUpdateList(kFixedUpdate);
      ForEachHooked(EngineService::kHookFixedStep, [](EngineService& s) { s.OnFixedStep(); });
      ResumeRoutines(kPhaseFixed);
      t.inFixedStep = false;
      FlushDestroys(false);
    }

    // 3. Update, routines, delayed calls
    RunStarts();
    ForEachHooked(EngineService::kHookBeforeUpdate, [](EngineService& s) { s.OnBeforeUpdate(); });
    // Runs just the calls without delay that were made from Start; the pass after the coroutines
    // takes everything that is due.
    RunInvokes(true);
    RunUpdateList(kUpdate);
    ResumeRoutines(kPhaseUpdate);
    RunInvokes(false);
    ForEachHooked(EngineService::kHookAfterUpdate, [](EngineService& s) { s.OnAfterUpdate(); });

    // 4. LateUpdate
    RunUpdateList(kLateUpdate);

    // 5. destroys of this frame's update loop, before anything is drawn
    FlushDestroys(true);

    // 6. rendering, after the changed texts are rebuilt
    ForEachHooked(EngineService::kHookBeforeRender, [](EngineService& s) { s.OnBeforeRender(); });
    ForEachHooked(EngineService::kHookRender, [](EngineService& s) { s.OnRender(); });
    RunUpdateList(kOnGUI);

    // 7. end of frame
    ResumeRoutines(kPhaseEndOfFrame);

    // 8. destroys asked for while rendering, then a pending scene load
    EndOfFrame();
    inFrame_ = false;
  }
}

bool World::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Step();
    // Tested only after a frame, so at least one runs even if the condition already holds; a
    // maxFrames of 0 gives false.
    if (done()) return true;
  }
  return false;
}

void World::Quit() {
  // Collected first as weak references, since a quit handler may destroy objects while the others
  // are still waiting for their message.
  std::vector<Ref<MonoBehaviour>> all;
  ForEachObject([&](GameObject& g) {
    g.ForEachComponent<MonoBehaviour>([&](MonoBehaviour* b) {
      all.emplace_back(b);
      return true;
    });
  });
  for (auto& b : all)
    if (MonoBehaviour* p = b.get()) Guard(p, [&] { p->OnApplicationQuit(); });
  for (auto& hook : QuitHooks()) hook();
}

std::vector<std::function<void()>>& World::QuitHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

// ---- routines -------------------------------------------------------------------------

Coroutine World::StartCoroutine(MonoBehaviour& owner, IEnumerator routine, const std::string& name) {
  GameObject* go = owner.gameObjectPtr();
  if (!go || !go->activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the the game object '" +
                        (go ? go->name() : std::string()) + "' is inactive!",
                    &owner);
    return {};
  }
  auto r = std::make_unique<Routine>();
  r->id = nextRoutineId_++;
  r->owner = Ref<MonoBehaviour>(&owner);
  r->ownerObject = go;
  r->name = name;
  r->stack.push_back(std::move(routine));
  Routine* raw = r.get();
  routines_.push_back(std::move(r));
  // Runs the routine to its first wait before the caller gets the handle. Resume only marks a
  // finished routine for sweeping, so raw can still be read afterwards.
  Resume(*raw);
  return Coroutine(raw->id);
}

void World::Resume(Routine& r) {
  r.running = true;
  ++routineDepth_;
  const TimeState& t = TimeState::Get();
  while (true) {
    // Tested on every turn, because the step just made may have destroyed the owner.
    if (r.stopped || !r.owner) {
      r.stopped = true;
      break;
    }
    bool more = false;
    try {
      more = r.stack.back().MoveNext();
    } catch (const std::exception& e) {
      LogFailure(r.owner.get(), e.what());
      r.stopped = true;
      break;
    } catch (...) {
      LogFailure(r.owner.get(), "unknown exception");
      r.stopped = true;
      break;
    }
    // The body may have stopped its own routine; whatever it yielded is then ignored.
    if (r.stopped) break;
    if (!more) {
      r.stack.pop_back();
      if (r.stack.empty()) {
        r.finished = true;
        break;
      }
      continue;  // the parent goes on at once
    }
    YieldValue& y = r.stack.back().Current();
    if (y.kind == WaitKind::Nested) {
      // The inner enumerator starts in this same turn, so no frame passes between the outer yield
      // and its first step.
      IEnumerator nested = std::move(*y.nested);
      y.nested.reset();
      r.stack.push_back(std::move(nested));
      continue;
    }
    r.wait = y.kind;
    r.setFrame = t.frameCount;
    r.setFixedStep = g_fixedStep;
    switch (y.kind) {
      // A wait set in a fixed step counts from that step's own time: at fixedTime 1.00 in a frame
      // at 1.01, a wait of 0.5 s ends at 1.50 and not 1.51.
      case WaitKind::Seconds: r.until = (t.inFixedStep ? t.fixedTime : t.time) + y.seconds; break;
      case WaitKind::SecondsRealtime: r.until = t.realtime + y.seconds; break;
      case WaitKind::Until:
      case WaitKind::While: r.predicate = std::move(y.predicate); break;
      case WaitKind::Routine: r.waitOn = y.routine.id(); break;
      default: break;
    }
    break;
  }
  --routineDepth_;
  r.running = false;
  if (r.done()) {
    // Lets go of what the predicate captured without waiting for the sweep.
    r.predicate = nullptr;
    routinesToSweep_ = true;
  }
}

bool World::RoutineFinished(uint64_t id) const {
  for (auto& r : routines_)
    if (r->id == id) return r->done();
  // Finished routines are swept from the list, so an unknown id counts as finished; otherwise a
  // routine waiting on one would never go on.
  return true;
}

void World::ResumeRoutines(int phase) {
  if (routines_.empty()) return;
  const TimeState& t = TimeState::Get();
  // Routines started during this pass lie beyond n and have already run to their first wait. The
  // pointer is fetched by index each time, as adding them can move the array.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    Routine* r = routines_[i].get();
    if (r->done() || r->running) continue;
    bool due = false;
    switch (r->wait) {
      case WaitKind::FixedUpdate: due = phase == kPhaseFixed && r->setFixedStep < g_fixedStep; break;
      // Needs no frame test: each routine is visited once per pass, so one that yields here again
      // waits for the next frame's end.
      case WaitKind::EndOfFrame: due = phase == kPhaseEndOfFrame; break;
      default: break;
    }
    // A wait begun in this frame is not looked at until the next, so a routine started in Update
    // that yields for one frame does not go on in the same frame.
    if (phase == kPhaseUpdate && r->setFrame < t.frameCount) {
      switch (r->wait) {
        case WaitKind::NextFrame: due = true; break;
        case WaitKind::Seconds: due = t.time + kTimeSlack >= r->until; break;
        case WaitKind::SecondsRealtime: due = t.realtime + kTimeSlack >= r->until; break;
        case WaitKind::Until:
        case WaitKind::While: {
          bool value = false;
          try {
            // Without a predicate the value is false, so Until keeps waiting and While ends.
            value = r->predicate && r->predicate();
          } catch (const std::exception& e) {
            LogFailure(r->owner.get(), e.what());
            r->stopped = true;
            routinesToSweep_ = true;
            continue;
          }
          due = r->wait == WaitKind::Until ? value : !value;
          break;
        }
        case WaitKind::Routine: due = RoutineFinished(r->waitOn); break;
        default: break;
      }
    }
    if (due) Resume(*r);
  }
  SweepRoutines();
}

void World::SweepRoutines() {
  // While a Resume is on the call stack it holds a reference to its routine, so nothing is freed;
  // the flag stays set and a later sweep does the work.
  if (routineDepth_ > 0 || !routinesToSweep_) return;
  std::erase_if(routines_, [](const std::unique_ptr<Routine>& r) { return r->done() && !r->running; });
  routinesToSweep_ = false;
}

// Only marks the matches, so it can be called from inside a running coroutine or a pass over the
// list. A routine that stops itself runs on to its next yield, where Resume sees the mark.
template <class Pred>
void World::StopRoutinesWhere(Pred&& matches) {
  for (auto& r : routines_)
    if (matches(*r)) {
      r->stopped = true;
      routinesToSweep_ = true;
    }
}

void World::StopCoroutine(MonoBehaviour& owner, Coroutine c) {
  StopRoutinesWhere([&](const Routine& r) { return r.id == c.id() && r.owner.get() == &owner; });
}

void World::StopCoroutine(MonoBehaviour& owner, const std::string& name) {
  // Routines started without a name are never matched, not even by an empty name.
  StopRoutinesWhere([&](const Routine& r) { return !r.name.empty() && r.name == name && r.owner.get() == &owner; });
}

void World::StopAllCoroutines(const MonoBehaviour* owner) {
  StopRoutinesWhere([&](const Routine& r) { return r.owner.get() == owner; });
}

void World::StopCoroutinesOf(const GameObject& go) {
  StopRoutinesWhere([&](const Routine& r) { return r.ownerObject == &go && !r.done(); });
}

size_t World::runningCoroutines() const {
  size_t n = 0;
  for (auto& r : routines_)
    if (!r->done()) ++n;
  return n;
}

// ---- delayed calls --------------------------------------------------------------------

void World::Invoke(MonoBehaviour& owner, const std::string& name, double delay, double repeat) {
  auto e = std::make_unique<InvokeEntry>();
  e->owner = Ref<MonoBehaviour>(&owner);
  e->ownerPtr = &owner;
  e->name = name;
  // A negative delay counts as zero.
  e->due = TimeState::Get().time + std::max(0.0, delay);
  e->repeat = repeat;
  e->beforeUpdate = runningStarts_ && delay <= 0;
  if (e->beforeUpdate) startInvokes_ = true;
  invokes_->Add(std::move(e));
}

void World::RunInvokes(bool beforeUpdate) {
  if (beforeUpdate) {
    if (!startInvokes_) return;
    startInvokes_ = false;
  }
  const double now = TimeState::Get().time;
  // Start's calls with no delay are due now, so this also covers the pass before Update.
  InvokeIndex& index = *invokes_;
  if (index.Earliest() > now + kTimeSlack) return;
  // The calls due when the pass starts, in the order they were asked for; calls asked for
  // while these run wait for the next pass.
  std::vector<InvokeEntry*> due;
  for (InvokeEntry* e : index.byDue) {
    // The set is sorted by due time, so the first call that is not yet due ends the search.
    if (e->due > now + kTimeSlack) break;
    if (!beforeUpdate || e->beforeUpdate) due.push_back(e);
  }
  // The set gave them by due time, but they fire as asked for: a call asked for first and due at
  // 2.0 runs before a later one due at 1.9 if one frame reaches both.
  std::sort(due.begin(), due.end(), [](const InvokeEntry* a, const InvokeEntry* b) { return a->seq < b->seq; });
  index.firing = true;
  // Ends the firing state and frees the removed entries however the pass is left, once no raw
  // pointers to them are needed.
  struct Settle {
    InvokeIndex& index;
    ~Settle() {
      index.firing = false;
      index.retired.clear();
    }
  } settle{index};
  for (InvokeEntry* e : due) FireInvoke(*e, beforeUpdate, now);
}

void World::FireInvoke(InvokeEntry& entry, bool beforeUpdate, double /*now*/) {
  InvokeEntry* e = &entry;
  // A call that fired earlier in this pass may have cancelled this one; the entry is still
  // readable because Retire kept it.
  if (e->cancelled) return;
  // A repeating entry stays in the index, so the mark is dropped to make its later calls ordinary
  // ones.
  if (beforeUpdate) e->beforeUpdate = false;
  InvokeIndex& index = *invokes_;
  MonoBehaviour* owner = e->owner.get();
  if (!owner) {
    index.Remove(e);
    return;
  }
  // Counts from the due time and not from now, so late frames cause no drift: due at 1.0,
  // repeating every 0.5 and fired at 1.03, it is next due at 1.5. This comes before the method
  // runs, so the method can cancel its own repeat or ask for a new call.
  if (e->repeat > 0) index.Reschedule(e, e->due + e->repeat);
  else index.Remove(e);
  const MethodInfo* m = owner->GetType().FindMethod(e->name, 0);
  if (!m) {
    Debug::LogError("Trying to Invoke method: " + owner->GetType().name + "." + e->name +
                        " couldn't be called.",
                    owner);
    // Drops a repeating call whose method does not exist, so the error is logged once; a single
    // call was already removed above.
    if (!e->cancelled) index.Remove(e);
    return;
  }
  Guard(owner, [&] { m->call(*owner, nullptr); });
}

void World::CancelInvoke(const MonoBehaviour& owner, const std::string* name) { invokes_->Cancel(&owner, name); }

bool World::IsInvoking(const MonoBehaviour& owner, const std::string* name) const {
  return invokes_->Has(&owner, name);
}

// A repeating call counts once, however often it has still to fire.
size_t World::pendingInvokes() const { return invokes_->byDue.size(); }

}  // namespace engine

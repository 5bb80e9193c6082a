#pragma once
// The world: every live object, the frame loop and its schedulers. One world is current
// at a time; the engine's static API (Time, Find, Instantiate...) works on it.
//
// A frame (World::Step), in order:
//  1. input (services' OnInput)
//  2. Start of new behaviours, then the fixed steps the frame's time reaches: each runs
//     FixedUpdate, the physics step with its messages and the fixed-step routines, and
//     then destroys what was destroyed during it (a later step of the frame never sees it)
//  3. Start again, services' OnBeforeUpdate (pointer messages), delayed calls asked for
//     with no delay from Start, Update, routines, the other delayed calls, services'
//     OnAfterUpdate
//  4. LateUpdate
//  5. destroys: everything destroyed since the fixed steps, and the delayed destroys that
//     are due, so nothing destroyed in the update loop is drawn or seen alive by
//     end-of-frame routines
//  6. rendering: first the changed texts are rebuilt (services' OnBeforeRender), then
//     cameras and effects (services' OnRender), then the immediate-mode interface (OnGUI)
//  7. end-of-frame routines
//  8. destroys asked for while rendering or at the end of the frame, then a pending
//     scene load
// Until its destroy phase an object destroyed in an update loop gets the rest of that
// loop (one destroyed in its Update still gets that frame's LateUpdate).
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {

class MonoBehaviour;
class Behaviour;
class World;

// An engine service that takes part in the frame (physics, rendering, input, audio).
// Services are made per world by the factories registered with AddServiceFactory.
class EngineService {
 public:
  virtual ~EngineService() = default;
  // Phase 1: this frame's input.
  virtual void OnInput() { Unused(kHookInput); }
  // Phase 2, once per fixed step after FixedUpdate: the physics step and its contacts.
  virtual void OnFixedStep() { Unused(kHookFixedStep); }
  // After Update and the schedulers, before LateUpdate (audio playback, animation).
  virtual void OnAfterUpdate() { Unused(kHookAfterUpdate); }
  // Phase 5: cameras and effects.
  virtual void OnRender() { Unused(kHookRender); }
  // The rendering phase's start, before any service's OnRender, camera or not (text
  // rebuilds).
  virtual void OnBeforeRender() { Unused(kHookBeforeRender); }
  // An object is about to be destroyed (it is still alive).
  virtual void OnObjectDestroyed(Object&) { Unused(kHookObjectDestroyed); }
  // Phase 3, after the fixed steps and the pending Starts, before Update.
  virtual void OnBeforeUpdate() { Unused(kHookBeforeUpdate); }

 private:
  friend class World;
  enum Hook { kHookInput, kHookFixedStep, kHookAfterUpdate, kHookRender, kHookObjectDestroyed, kHookBeforeRender, kHookBeforeUpdate, kHookCount };
  // The default hooks note that they were not overridden, so the world stops calling them.
  void Unused(Hook h) { unused_ |= 1u << h; }
  unsigned unused_ = 0;
};

struct WorldOptions {
  double frameDelta = 1.0 / 60.0;  // unscaled seconds per Step
  int seed = 0;
};

struct SceneRecord {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool isLoaded = false;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Throws InvalidOperationException when no world exists.
  static World& Current();
  static World* CurrentOrNull();

  // Runs whole frames with the configured delta.
  void Step(int frames = 1);
  // Steps until `done` holds after a frame; false if it never did within `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  double frameDelta() const { return options_.frameDelta; }
  void set_frameDelta(double dt) { options_.frameDelta = dt; }
  // Sends OnApplicationQuit and saves preferences, as the engine does when the game ends.
  void Quit();

  // Scenes. The initial scene exists from the start, empty.
  Scene activeScene() const { return Scene{activeScene_}; }
  void set_activeScene(Scene s) { activeScene_ = s.handle; }
  const SceneRecord* FindScene(int handle) const;
  SceneRecord& CreateScene(const std::string& name, int buildIndex);
  int dontDestroyOnLoadScene() const { return ddolScene_; }
  // Queues `load` for the end of the frame; a later request replaces an earlier one.
  void RequestSceneLoad(std::function<void()> load) { pendingSceneLoad_ = std::move(load); }
  // Destroys now every object that is not kept across loads, as a single-mode load does.
  void UnloadSceneObjects();
  std::vector<Ref<GameObject>> RootObjects(int sceneHandle) const;

  // Objects. A staged object gets no messages until CommitStaged.
  GameObject* CreateGameObject(const std::string& name, bool staged = false);
  // `sceneHandle`, when not 0, is the scene the hierarchy goes into.
  void CommitStaged(GameObject& root, int sceneHandle = 0);
  // Commits several roots as one: every object is active before the first Awake.
  void CommitStaged(const std::vector<GameObject*>& roots, int sceneHandle = 0);
  // Destroys a staged hierarchy without any message (a load that failed).
  void DiscardStaged(GameObject& root);
  template <class Fn>
  void ForEachObject(Fn&& fn) const {
    for (auto& g : objects_)
      if (g && g->alive() && !g->staged()) fn(*g);
  }

  // Assets: objects that are not in a scene (materials, clips, data assets).
  template <class T, class... A>
  T* CreateAsset(A&&... a) {
    auto p = std::make_unique<T>(std::forward<A>(a)...);
    T* raw = p.get();
    assets_.push_back(std::move(p));
    return raw;
  }
  Object* AdoptAsset(std::unique_ptr<Object> asset);

  // Swaps the object's plain Transform for one of `type` (a RectTransform), keeping its
  // parent, children, sibling place and local values; the old one is destroyed.
  Transform* ReplaceTransform(GameObject& go, const TypeInfo& type);

  // Lifecycle entry points used by the object model.
  void ComponentAdded(Component& c);
  void BehaviourEnabledChanged(Behaviour& b);
  void Destroy(Object& obj, float delay);
  void DestroyImmediate(Object& obj);
  void DontDestroyOnLoad(GameObject& go);
  void ActivationChanged(GameObject& go);
  void ActivationChanged(const std::vector<GameObject*>& roots);

  // Routines and named calls.
  Coroutine StartCoroutine(MonoBehaviour& owner, IEnumerator routine, const std::string& name = "");
  void StopCoroutine(MonoBehaviour& owner, Coroutine c);
  void StopCoroutine(MonoBehaviour& owner, const std::string& name);
  void StopAllCoroutines(const MonoBehaviour* owner);
  void StopCoroutinesOf(const GameObject& go);
  size_t runningCoroutines() const;
  void Invoke(MonoBehaviour& owner, const std::string& name, double delay, double repeat);
  void CancelInvoke(const MonoBehaviour& owner, const std::string* name);
  bool IsInvoking(const MonoBehaviour& owner, const std::string* name) const;
  size_t pendingInvokes() const;

  // Services.
  using ServiceFactory = std::function<std::unique_ptr<EngineService>(World&)>;
  static void AddServiceFactory(ServiceFactory factory);
  // The world's services are fixed once it is made, so each kind is looked up once per
  // world; while services are being made or torn down nothing is cached.
  template <class T>
  T* GetService() const {
    struct Cache {
      uint64_t world = 0;
      T* service = nullptr;
    };
    static Cache cache;
    if (serial_ != 0 && cache.world == serial_) return cache.service;
    T* found = nullptr;
    for (auto& s : services_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    if (serial_ != 0) cache = {serial_, found};
    return found;
  }

  // Static caches of the engine or the game that must start clean in every world.
  static void RegisterStaticReset(std::function<void()> reset);
  // Run by Quit after OnApplicationQuit (saved preferences are written here).
  static std::vector<std::function<void()>>& QuitHooks();

  // Runs `fn` the way the loop runs a callback: a thrown failure is logged, not passed on.
  static void Guard(const Object* context, const std::function<void()>& fn);

 private:
  struct Routine;
  struct InvokeEntry;
  struct InvokeIndex;
  struct TimedDestroy {
    ObjectHandle* handle;
    double due;
  };
  enum UpdateList { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2, kOnGUI = 3, kListCount = 4 };

  void RunStarts() {
    if (!pendingStarts_.empty()) RunPendingStarts();
  }
  void RunPendingStarts();
  void RunUpdateList(UpdateList which);
  void ResumeRoutines(int phase);
  void Resume(Routine& r);
  // `beforeUpdate`: only the calls asked for with no delay from Start.
  void RunInvokes(bool beforeUpdate);
  void FireInvoke(InvokeEntry& e, bool beforeUpdate, double now);
  // `timed`: also the delayed destroys that are due.
  void FlushDestroys(bool timed) {
    if (!pendingDestroy_.empty() || (timed && !timedDestroys_.empty())) FlushDestroysNow(timed);
  }
  void FlushDestroysNow(bool timed);
  void EndOfFrame();
  void SweepRoutines();
  void CompactLists();
  void Activate(GameObject& go);
  void Deactivate(GameObject& go);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void DestroyObjectNow(Object& obj);
  void DestroyGameObjectTree(GameObject& go);
  void DestroyComponentNow(Component& c);
  void QueueStart(MonoBehaviour& b);
  void AddToUpdateLists(MonoBehaviour& b);
  void RemoveFromUpdateLists(MonoBehaviour& b);
  bool RoutineFinished(uint64_t id) const;
  template <class Fn>
  void ForEachHooked(EngineService::Hook hook, Fn&& fn);
  template <class Fn>
  void FirstHookPass(EngineService::Hook hook, Fn& fn);

  WorldOptions options_;
  uint64_t serial_ = 0;  // unique per world made in this process; 0 while services change
  World* previous_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<Object>> assets_;
  std::vector<std::unique_ptr<Object>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<Ref<Object>> pendingDestroy_;
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<MonoBehaviour*> lists_[kListCount];
  bool listsDirty_ = false;
  std::vector<Ref<MonoBehaviour>> pendingStarts_;
  template <class Pred>
  void StopRoutinesWhere(Pred&& matches);
  std::vector<std::unique_ptr<Routine>> routines_;
  std::vector<std::unique_ptr<Routine>> newRoutines_;
  int routineDepth_ = 0;
  uint64_t nextRoutineId_ = 1;
  std::unique_ptr<InvokeIndex> invokes_;
  std::vector<std::unique_ptr<EngineService>> services_;
  // Per hook, the services that override it, in service order.
  std::vector<EngineService*> hooked_[EngineService::kHookCount];
  int hookDepth_[EngineService::kHookCount] = {};
  unsigned hooksPruned_ = 0;  // hooks whose lists hold only the services that override them
  std::vector<SceneRecord> scenes_;
  int activeScene_ = 0;
  int ddolScene_ = 0;
  int nextSceneHandle_ = 1;
  std::function<void()> pendingSceneLoad_;
  size_t creationCounter_ = 0;
  bool inFrame_ = false;
  bool runningStarts_ = false;
  bool startInvokes_ = false;  // an Invoke with no delay was asked for from Start
  bool routinesToSweep_ = false;
};

}  // namespace engine

namespace engine {

template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive) {
  std::vector<Ref<T>> out;
  World::Current().ForEachObject([&](GameObject& g) {
    if (!includeInactive && !g.activeInHierarchy()) return;
    g.ForEachComponent<T>([&](T* p) {
      out.emplace_back(p);
      return true;
    });
  });
  return out;
}

template <class T>
Ref<T> FindObjectOfType(bool includeInactive) {
  Ref<T> found;
  World::Current().ForEachObject([&](GameObject& g) {
    if (found || (!includeInactive && !g.activeInHierarchy())) return;
    found = g.GetComponent<T>();
  });
  return found;
}

}  // namespace engine

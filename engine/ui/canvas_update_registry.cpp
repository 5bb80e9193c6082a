/*
 * Keeps a per-world queue of behaviours waiting for a layout rebuild and calls them in stages
 * around a layout pass supplied by the caller. Registering only appends to the queue;
 * PerformLayoutUpdate moves the queue into a second list, sorts it by depth and walks it once per
 * stage. Both lists and the running flag live in a world service, so with no current world the
 * layout pass simply runs on its own.
 */
#include "engine/ui/canvas_update_registry.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine {

namespace {

class RegistryService : public EngineService {
 public:
  std::vector<Ref<Behaviour>> queue;   // for the next pass
  std::vector<Ref<Behaviour>> active;  // in the running pass
  bool performing = false;
};

RegistryService* Service() {
  World* w = World::CurrentOrNull();
  return w ? w->GetService<RegistryService>() : nullptr;
}

[[maybe_unused]] const bool kRegistered =
    (World::AddServiceFactory([](World&) { return std::make_unique<RegistryService>(); }), true);

bool Holds(const std::vector<Ref<Behaviour>>& list, const Behaviour& b) {
  return std::any_of(list.begin(), list.end(), [&](const Ref<Behaviour>& r) { return r.get() == &b; });
}

// Counts ancestors: a root gives 0, its grandchild 2. Sorting on this puts parents ahead of their
// children.
int Depth(const Behaviour& b) {
  int depth = 0;
  for (Transform* p = b.transform()->parent().get(); p; p = p->parent().get()) ++depth;
  return depth;
}

}  // namespace

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(Behaviour& element) {
  if (!dynamic_cast<ICanvasElement*>(&element))
    throw ArgumentException("RegisterCanvasElementForLayoutRebuild: the behaviour is not a canvas element");
  RegistryService* s = Service();
  if (!s) return false;
  if (!Holds(s->queue, element)) s->queue.emplace_back(&element);
  return true;
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(Behaviour& element) {
  if (RegistryService* s = Service()) {
    // Matches by address. Queued entries can be erased outright, but active ones are only blanked,
    // because a stage may be indexing through that list and erasing would shift the elements after
    // it.
    auto same = [&](const Ref<Behaviour>& r) { return r.get() == &element; };
    std::erase_if(s->queue, same);
    // The running pass skips it from now on.
    for (Ref<Behaviour>& r : s->active)
      if (same(r)) r = Ref<Behaviour>();
  }
}

bool CanvasUpdateRegistry::IsRegisteredForLayoutRebuild(const Behaviour& element) {
  RegistryService* s = Service();
  return s && Holds(s->queue, element);
}

bool CanvasUpdateRegistry::IsRebuildingLayout() {
  RegistryService* s = Service();
  return (s && s->performing) || LayoutRebuilder::IsRebuilding();
}

void CanvasUpdateRegistry::PerformLayoutUpdate(const std::function<void()>& layoutPass) {
  RegistryService* s = Service();
  // A nested call during a running pass also takes this path, so it cannot disturb the active list
  // or the flag.
  if (!s || s->queue.empty() || s->performing) {
    layoutPass();
    return;
  }
  // The active list is empty here, cleared at the end of the previous pass. After the swap,
  // registrations made by callbacks land in the queue and survive the final clear.
  s->active.swap(s->queue);
  // Stable, so elements of equal depth keep their registration order. A dead reference sorts as
  // depth 0 and is skipped when the stages run.
  std::stable_sort(s->active.begin(), s->active.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
    return (a ? Depth(*a) : 0) < (b ? Depth(*b) : 0);
  });
  s->performing = true;
  // Indexed, since a callback may unregister (null out) another element.
  auto each = [s](const std::function<void(ICanvasElement&)>& call) {
    for (size_t i = 0; i < s->active.size(); ++i) {
      Behaviour* b = s->active[i].get();
      if (b) World::Guard(b, [&] { call(*dynamic_cast<ICanvasElement*>(b)); });
    }
  };
  each([](ICanvasElement& e) { e.Rebuild(CanvasUpdate::Prelayout); });
  each([](ICanvasElement& e) { e.Rebuild(CanvasUpdate::Layout); });
  layoutPass();
  each([](ICanvasElement& e) { e.Rebuild(CanvasUpdate::PostLayout); });
  each([](ICanvasElement& e) { e.LayoutComplete(); });
  s->active.clear();
  s->performing = false;
}

}  // namespace engine

/*
 * Finds which layout roots need work and runs the four layout steps on each. MarkLayoutForRebuild
 * and AddController feed two lists in a per-world LayoutService, and its OnRender turns them into
 * one sorted list of roots without duplicates. ForceRebuildLayoutImmediate then calculates and
 * places widths, and after that heights, walking the tree with Calculate and Control. Layout
 * callbacks may change the hierarchy, so rects and components are held in Refs and tested again
 * before use.
 */
#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/layout_utility.h"

namespace engine {

namespace {

template <class I>
bool HasEnabled(const RectTransform& rect) {
  for (const Ref<Component>& c : rect.gameObject()->GetComponents<Component>())
    if (dynamic_cast<I*>(c.get()) && !LayoutUtility::IsInactiveBehaviour(*c)) return true;
  return false;
}

// Unlike HasEnabled, this counts disabled groups as well, so Calculate still goes down through a
// rect whose group is switched off.
bool HasAnyGroup(const RectTransform& rect) {
  for (const Ref<Component>& c : rect.gameObject()->GetComponents<Component>())
    if (dynamic_cast<ILayoutGroup*>(c.get())) return true;
  return false;
}

// Copies the child list first, so a callback that adds or removes children does not disturb the
// caller's loop. Children without a RectTransform are left out.
std::vector<Ref<RectTransform>> RectChildren(const RectTransform& rect) {
  std::vector<Ref<RectTransform>> out;
  for (int i = 0; i < rect.childCount(); ++i)
    if (RectTransform* child = AsRect(rect.GetChild(i).get())) out.emplace_back(child);
  return out;
}

// Children before parents: a parent's sizes come from its children's.
void Calculate(RectTransform& rect, bool horizontal) {
  std::vector<Ref<Component>> elements;
  for (const Ref<Component>& c : rect.gameObject()->GetComponents<Component>()) {
    LayoutSizes unused;
    // The sizes are thrown away; the call serves as a test for whether the component takes part in
    // layout, which includes images and texts.
    if (!LayoutUtility::IsInactiveBehaviour(*c) && LayoutUtility::GetElementSizes(*c, unused)) elements.push_back(c);
  }
  if (elements.empty() && !HasAnyGroup(rect)) return;
  for (const Ref<RectTransform>& child : RectChildren(rect))
    if (child) Calculate(*child, horizontal);
  for (const Ref<Component>& c : elements) {
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    // A component can pass the size test without being an ILayoutElement; it has no callback to
    // run and is skipped.
    if (!c || !e) continue;
    if (horizontal)
      e->CalculateLayoutInputHorizontal();
    else
      e->CalculateLayoutInputVertical();
  }
}

// Parents before children: a group places children inside its own, already final, rect.
void Control(RectTransform& rect, bool horizontal) {
  std::vector<Ref<Component>> controllers;
  for (const Ref<Component>& c : rect.gameObject()->GetComponents<Component>())
    if (dynamic_cast<ILayoutController*>(c.get()) && !LayoutUtility::IsInactiveBehaviour(*c)) controllers.push_back(c);
  // Without an enabled controller the walk stops, so groups further down are reached through their
  // own roots.
  if (controllers.empty()) return;
  auto run = [&](bool selfControllers) {
    for (const Ref<Component>& c : controllers) {
      auto* ctl = dynamic_cast<ILayoutController*>(c.get());
      // Lets through self controllers in the first run and the others in the second, so a rect has
      // its own size before a group places children inside it.
      if (!c || !ctl || (dynamic_cast<ILayoutSelfController*>(ctl) != nullptr) != selfControllers) continue;
      if (horizontal)
        ctl->SetLayoutHorizontal();
      else
        ctl->SetLayoutVertical();
    }
  };
  run(true);
  run(false);
  for (const Ref<RectTransform>& child : RectChildren(rect))
    if (child) Control(*child, horizontal);
}

// Counts the ancestors, so a transform without a parent has depth 0.
int Depth(const Transform& t) {
  int depth = 0;
  for (Transform* p = t.parent().get(); p; p = p->parent().get()) ++depth;
  return depth;
}

class LayoutService : public EngineService {
 public:
  void OnRender() override {
    CanvasUpdateRegistry::PerformLayoutUpdate([this] {
      if (!marked_.empty() || !controllers_.empty()) Rebuild();
    });
  }

  // Kept apart so an idle frame does not pay for its setup.
  [[gnu::noinline]] void Rebuild() {
    std::vector<Ref<RectTransform>> roots;
    // Swapping empties marked_ before any callback runs, so marks made during the pass gather in a
    // fresh list and are not lost.
    roots.swap(marked_);
    // Dead entries must go first, since the loop below dereferences each one.
    std::erase_if(controllers_, [](const Ref<Behaviour>& b) { return !b; });
    for (const Ref<Behaviour>& b : controllers_)
      if (b->isActiveAndEnabled())
        if (RectTransform* rt = AsRect(b->transform().get())) roots.emplace_back(&LayoutRebuilder::LayoutRootOf(*rt));
    std::erase_if(roots, [](const Ref<RectTransform>& r) { return !r || !r->gameObject()->activeInHierarchy(); });
    std::vector<std::pair<int, RectTransform*>> order;
    for (const Ref<RectTransform>& r : roots) order.emplace_back(Depth(*r), r.get());
    // Sorts by depth and then by pointer, so outer roots run before inner ones and duplicates sit
    // side by side, as std::unique needs. Entries (2,B), (1,A), (2,B) become (1,A), (2,B).
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    // Rebuilding one root may destroy a later one. The Refs let the loop notice that, which the
    // raw pointers in order could not.
    std::vector<Ref<RectTransform>> sorted;
    for (auto& [depth, rt] : order) sorted.emplace_back(rt);
    rebuilding_ = true;
    for (const Ref<RectTransform>& r : sorted)
      if (r) World::Guard(r.get(), [&] { LayoutRebuilder::ForceRebuildLayoutImmediate(*r); });
    rebuilding_ = false;
  }

  std::vector<Ref<Behaviour>> controllers_;
  std::vector<Ref<RectTransform>> marked_;
  bool rebuilding_ = false;
};

// Returns null when there is no current world; callers then do nothing.
LayoutService* Service() {
  World* w = World::CurrentOrNull();
  return w ? w->GetService<LayoutService>() : nullptr;
}

// The initializer registers the factory during static initialization; the comma expression just
// gives the constant its value.
[[maybe_unused]] const bool kRegistered =
    (World::AddServiceFactory([](World&) { return std::make_unique<LayoutService>(); }), true);

}  // namespace

// Widths are placed before heights are calculated, so an element can base its height on its final
// width. A callback may destroy the root, so keep is tested between the steps.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& layoutRoot) {
  Ref<RectTransform> keep(&layoutRoot);
  Calculate(layoutRoot, true);
  if (!keep) return;
  Control(layoutRoot, true);
  if (!keep) return;
  Calculate(layoutRoot, false);
  if (!keep) return;
  Control(layoutRoot, false);
}

RectTransform& LayoutRebuilder::LayoutRootOf(RectTransform& rect) {
  RectTransform* root = &rect;
  // Climbs while the parent is a rect with an enabled group and stops at the first gap. With A
  // above B above C and groups on A and B, the root of C is A; if B's group is disabled, the root
  // of C is C itself, whatever A has.
  for (RectTransform* p = AsRect(root->parent().get()); p && HasEnabled<ILayoutGroup>(*p); p = AsRect(p->parent().get()))
    root = p;
  return *root;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  LayoutService* s = Service();
  if (!s) return;
  RectTransform& root = LayoutRootOf(rect);
  // With no group above and no enabled controller of its own, a rebuild from this rect would place
  // nothing for it, so nothing is queued.
  if (&root == &rect && !HasEnabled<ILayoutController>(rect)) return;
  s->marked_.emplace_back(&root);
}

bool LayoutRebuilder::IsRebuilding() {
  LayoutService* s = Service();
  return s && s->rebuilding_;
}

void LayoutRebuilder::AddController(Behaviour& controller) {
  LayoutService* s = Service();
  if (!s) return;
  // A controller is listed once, however often it is added.
  for (const Ref<Behaviour>& b : s->controllers_)
    if (b.get() == &controller) return;
  s->controllers_.emplace_back(&controller);
}

void LayoutRebuilder::RemoveController(Behaviour& controller) {
  if (LayoutService* s = Service())
    std::erase_if(s->controllers_, [&](const Ref<Behaviour>& b) { return b.get() == &controller; });
}

}  // namespace engine

// Opening the desktop's context menu with 10 and with 50 button entries: the right click
// that builds the rows and places the popup, and the frames until every row's layout
// refresh has switched the (vertically laid out) row list off and on again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout_group.h"
#include "game/desktop/shell/context_menu_popup.h"
#include "game/desktop/shell/context_menu_trigger.h"
#include "game/desktop/shell/taskbar_button.h"

namespace bench {

using namespace engine;
using namespace game;

// Builds an object whose transform is a RectTransform and returns that transform, so calls can
// nest. A null parent leaves it at the root; otherwise the false argument keeps its local values
// instead of preserving its world position.
Ref<Transform> Rect(const std::string& name, const Ref<Transform>& parent) {
  Ref<GameObject> go = GameObject::Create(name);
  Ref<RectTransform> rt = go->AddComponent<RectTransform>();
  if (parent) rt->SetParent(parent, false);
  return rt;
}

// The world comes first, in the initialiser list, because the objects are created without naming
// one. The constructor wires trigger, popup and row templates together, then runs one frame, so
// the benchmark starts from a settled scene with the menu closed.
struct Desktop {
  explicit Desktop(int entries) : world(std::make_unique<World>()) {
    Ref<Transform> canvas = Rect("Canvas", nullptr);
    canvas->gameObject()->AddComponent<Canvas>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();

    Ref<Transform> background = Rect("Background", canvas);
    // Kept inactive while it is assembled, so the trigger only comes alive once its entries, the
    // popup and the row templates exist.
    background->gameObject()->SetActive(false);
    background->gameObject()->AddComponent<Image>();
    trigger = background->gameObject()->AddComponent<ContextMenuTrigger>();
    for (int i = 0; i < entries; ++i) trigger->AddEntry("Entry " + std::to_string(i), nullptr);

    Ref<Transform> p = Rect("Popup", canvas);
    Ref<AnimatorController> c = AnimatorController::Create();
    for (const char* s : {"MenuIdle", TaskbarButton::States::MenuShow, TaskbarButton::States::MenuHide})
      c->AddState(s, 0.2f);
    p->gameObject()->AddComponent<Animator>()->set_runtimeAnimatorController(c);
    popup = p->gameObject()->AddComponent<ContextMenuPopup>();
    popup->useMaterialFade = false;
    content = Rect(ContextMenuTrigger::kContentChild, p);
    content->gameObject()->AddComponent<VerticalLayoutGroup>();
    popup->menuPanel = content->gameObject();

    Ref<Transform> holder = Rect("Templates", canvas);
    // Only the holder is switched off: the templates stay out of the frame, yet remain active
    // themselves, so a copy placed under an active parent shows at once.
    holder->gameObject()->SetActive(false);
    Ref<Transform> row = Rect("ButtonRow", holder);
    row->gameObject()->AddComponent<Image>();
    row->gameObject()->AddComponent<Button>();
    Rect("Label", row)->gameObject()->AddComponent<Text>();
    Rect(ContextMenuPopup::kIconChild, row)->gameObject()->AddComponent<Image>();
    popup->buttonRowPrefab = row->gameObject();
    popup->dividerRowPrefab = Rect("DividerRow", holder)->gameObject();

    background->gameObject()->SetActive(true);
    world->Step();
  }
  // Lets go of the components before the world that holds their objects is destroyed.
  ~Desktop() {
    trigger = nullptr;
    popup = nullptr;
    content = nullptr;
    world.reset();
  }

  std::unique_ptr<World> world;
  Ref<ContextMenuTrigger> trigger;
  Ref<ContextMenuPopup> popup;
  Ref<Transform> content;
};

// The same right click opens and closes the menu, so each pass must close it again or the next
// would time a closing. Closing and its frame run with the clock paused.
void BM_OpenContextMenu(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  Desktop d(entries);
  PointerEventData right;
  right.set_button(PointerEventData::InputButton::Right);
  for (auto _ : state) {
    d.trigger->OnPointerClick(right);  // opens: builds every row
    d.world->Step(2);                  // the refreshes, 0.01 s later
    state.PauseTiming();
    // The exact count also catches rows left over from the pass before: with 10 entries, 20
    // children would fail.
    if (!d.popup->isOpen || d.content->childCount() != entries) state.SkipWithError("the menu was not built");
    d.trigger->OnPointerClick(right);  // closes
    d.world->Step();
    state.ResumeTiming();
  }
  // Counts rows, not openings: 50 entries over 100 passes give 5000 items, so both sizes compare
  // per row.
  state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_OpenContextMenu)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();

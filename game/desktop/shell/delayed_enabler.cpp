/*
 * Keeps an on/off choice for one of three layout groups and applies it to the group that
 * `layoutKind` selects. Awake finds that group, and Start launches a delayed Apply that opens the
 * way for Enable and Disable to act directly.
 */
#include "game/desktop/shell/delayed_enabler.h"

#include "engine/core/game_object.h"

using namespace engine;

namespace game {

void DelayedEnabler::Declare(Declaration<DelayedEnabler>& d) {
  d.Field("rectTransform", &DelayedEnabler::rectTransform)
      .Field("gridLayout", &DelayedEnabler::gridLayout)
      .Field("horizontalLayout", &DelayedEnabler::horizontalLayout)
      .Field("verticalLayout", &DelayedEnabler::verticalLayout)
      .Field("layoutKind", &DelayedEnabler::layoutKind)
      .Field("layoutOff", &DelayedEnabler::layoutOff)
      .Field("linkedObject", &DelayedEnabler::m_LinkedObject)
      .Field("ready", &DelayedEnabler::ready)
      .Method("Disable", &DelayedEnabler::Disable)
      .Method("Enable", &DelayedEnabler::Enable)
      .Method("Apply", &DelayedEnabler::Apply)
      .Routine(kApplyRoutine, &DelayedEnabler::ApplyLater);
}

ENGINE_REGISTER(DelayedEnabler)

LayoutGroup* DelayedEnabler::Group() const {
  switch (layoutKind) {
    case LayoutGroupKind::Horizontal: return horizontalLayout.get();
    case LayoutGroupKind::Vertical: return verticalLayout.get();
    case LayoutGroupKind::Grid: break;
  }
  return gridLayout.get();
}

void DelayedEnabler::Awake() {
  // The field is declared as data, so a stored value could otherwise pass for a drag in progress.
  m_LinkedObject = nullptr;
  // A group set in scene data stays when the object has none of that kind.
  auto lookUp = [this](auto& field) {
    using G = typename std::decay_t<decltype(field)>::element_type;
    if (Ref<G> found = GetComponent<G>()) field = found;
  };
  switch (layoutKind) {
    case LayoutGroupKind::Horizontal: lookUp(horizontalLayout); break;
    case LayoutGroupKind::Vertical: lookUp(verticalLayout); break;
    case LayoutGroupKind::Grid: lookUp(gridLayout); break;
  }
  if (!rectTransform) rectTransform = GetComponent<RectTransform>();
}

void DelayedEnabler::Start() { StartCoroutine(kApplyRoutine); }

void DelayedEnabler::Disable() {
  // Before `ready` is set only the choice is recorded, and the delayed Apply then carries it out.
  // Afterwards the group is switched at once.
  layoutOff = 1;
  if (LayoutGroup* g = Group(); ready && g) g->set_enabled(false);
}

void DelayedEnabler::Enable() {
  layoutOff = 0;
  if (LayoutGroup* g = Group(); ready && g) g->set_enabled(true);
}

void DelayedEnabler::Apply() {
  // Only the value 1 turns the group off; any other value turns it on.
  if (LayoutGroup* g = Group()) g->set_enabled(layoutOff != 1);
}

IEnumerator DelayedEnabler::ApplyLater() {
  co_yield WaitForSeconds(kApplyDelay);
  Apply();
  ready = true;
}

}  // namespace game

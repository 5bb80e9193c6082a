/*
 * Shows or hides a group of on-screen controls and sees to it that the scene can dispatch UI
 * events. Only the children are switched, not the rig's own object, so the rig itself stays active
 * and can show them again.
 */
#include "game/player/touch_controls_rig.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/ui/event_system.h"
#include "engine/ui/standalone_input_module.h"

namespace game {

using namespace engine;

void TouchControlsRig::Declare(Declaration<TouchControlsRig>& d) {
  d.Method("SetControlsActive", &TouchControlsRig::SetControlsActive)
      .Method("EnableControlRig", &TouchControlsRig::EnableControlRig);
}
ENGINE_REGISTER(TouchControlsRig)

void TouchControlsRig::SetControlsActive(bool active) {
  // Taken first: a child's enable or disable may change the hierarchy.
  std::vector<Ref<GameObject>> children;
  const Ref<Transform> own = transform();
  // Direct children are enough: whatever lies below them is hidden along with its parent.
  for (int i = 0; i < own->childCount(); ++i) children.emplace_back(own->GetChild(i)->gameObject());
  for (auto& child : children)
    if (child) child->SetActive(active);
}

void TouchControlsRig::Start() {
  // An event system that is already there is kept, so the scene does not get a second one.
  if (FindObjectOfType<EventSystem>()) return;
  Ref<GameObject> go = GameObject::Create(kEventSystemName);
  go->AddComponent<EventSystem>();
  go->AddComponent<StandaloneInputModule>();
}

}  // namespace game

/*
 * Frees a body once when it is shot, then counts the task and schedules its own hiding by name.
 */
#include "game/items/tool_release_target.h"

#include "engine/data/declare.h"
#include "game/items/use_target_steps.h"

namespace game {

void ToolReleaseTarget::Start() { ownBody = GetComponent<engine::Rigidbody>(); }

void ToolReleaseTarget::Release() {
  // The three rays of one shot can all hit this part; without the flag each would count a task.
  if (done) return;
  UseTargetSteps::ReleaseBody(*ownBody);
  done = true;
  UseTargetSteps::PutOnDefaultLayer(linkedObject);
  UseTargetSteps::CountTask();
  UseTargetSteps::HideLater(*this);
}

void ToolReleaseTarget::HideSelf() { gameObject()->SetActive(false); }

void ToolReleaseTarget::Declare(engine::Declaration<ToolReleaseTarget>& d) {
  using T = ToolReleaseTarget;
  d.Field("ownBody", &T::ownBody)
      .Field("linkedObject", &T::linkedObject)
      .Field("done", &T::done)
      .Method("Release", &T::Release)
      .Method(UseTargetSteps::kHideSelf, &T::HideSelf);
}

ENGINE_REGISTER(ToolReleaseTarget)

}  // namespace game

#pragma once
// Steps the use targets and the physics items share.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

namespace game {

struct UseTargetSteps {
  static constexpr float kHideDelay = 3.0f;
  static constexpr const char* kHideSelf = "HideSelf";

  // Dynamic, continuous collision, falling.
  static void ReleaseBody(engine::Rigidbody& body);
  // Kinematic with speculative collision, no gravity.
  static void FreezeBody(engine::Rigidbody& body);
  // One more task for the level exit.
  static void CountTask();
  // Deactivates the behaviour's object after the hide delay, through its HideSelf.
  static void HideLater(engine::MonoBehaviour& self);
  static void PutOnDefaultLayer(const engine::Ref<engine::GameObject>& object);
};

}  // namespace game

#pragma once
// Steps the use targets and the physics items share.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "game/items/player_hands.h"

namespace engine {
class AudioClip;
}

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
  // A one-shot clip at the behaviour's world position.
  static void ClipAtPoint(const engine::Ref<engine::AudioClip>& clip, const engine::Component& at, float volume);
  template <class Required>
  static bool Holding() {
    return PlayerHands::instance && PlayerHands::instance->IsHolding<Required>();
  }
};

// The Animator and legacy-animation state names the use targets and item scripts play.
struct UseStates {
  static constexpr const char* kOpen = "Open";
  static constexpr const char* kUse = "Use";
  static constexpr const char* kRelease = "Release";
  static constexpr const char* kSpring = "Spring";
};

}  // namespace game

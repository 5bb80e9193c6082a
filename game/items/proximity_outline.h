#pragma once
// Shows an object's outline while the player is within range. With the rigidbody check,
// an object knocked loose (no longer kinematic) loses its outline for good.
#include "engine/core/behaviour.h"
#include "game/items/outline_highlight.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class PlayerCaptureHandler;

class ProximityOutline : public engine::MonoBehaviour {
  ENGINE_OBJECT(ProximityOutline, engine::MonoBehaviour)

 public:
  static constexpr float kArmDelay = 0.1f;
  static constexpr float kStartWidth = 1.5f;

  bool armed = false;
  bool checkRigidbody = false;
  engine::Ref<OutlineHighlight> outline;
  engine::Ref<PlayerCaptureHandler> player;
  float range = 2.5f;
  bool active = true;

  void Start() override;
  void Update() override;
  // Scene events.
  void ForceOn();
  void SetOutline(bool on);
  // The distance rule alone, without the rigidbody check.
  void ApplyRange();

  static void Declare(engine::Declaration<ProximityOutline>& d);

 private:
  void Arm() { armed = true; }
};

}  // namespace game

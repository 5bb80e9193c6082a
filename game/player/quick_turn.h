#pragma once
// Turns its object about its own up axis by turnAngle (half a turn) at turnSpeed × 100
// degrees a second: Q turns clockwise seen from above, E the other way, or the two
// on-screen buttons. The `turning` flag is shared by all instances.
//
// Q and E are also the action input's keys: in the shipped levels keysEnabled is clear and
// only the two on-screen buttons turn; the player demo turns by the keys.
#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/ui/button.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class QuickTurn : public engine::MonoBehaviour {
  ENGINE_OBJECT(QuickTurn, engine::MonoBehaviour)

 public:
  static constexpr const char* kPositiveKey = "q";
  static constexpr const char* kNegativeKey = "e";
  // Dot product of target and rotation above which the turn is done.
  static constexpr float kReachedDot = 0.999999f;

  float turnSpeed = 5.5f;
  float turnAngle = 180.0f;
  engine::Ref<engine::Button> positiveButton;
  engine::Ref<engine::Button> negativeButton;
  bool keysEnabled = true;

  engine::Ref<engine::Transform> body;
  engine::Quaternion target = engine::Quaternion::identity();

  static inline bool turning = false;
  static void ResetShared() { turning = false; }

  void Setup();
  void TurnPositive();
  void TurnNegative();
  void UpdateTurn();

  void Start() override { Setup(); }
  void Update() override { UpdateTurn(); }

  static void Declare(engine::Declaration<QuickTurn>& d);

 private:
  void TurnBy(float degrees);
};

}  // namespace game

/*
 * Buttons or keys set a target rotation, and each update moves the object some way toward it until
 * the two nearly match. A request only stores the target and raises the flag; the rotation itself
 * changes in UpdateTurn. Setup must come first, as it supplies the transform and a starting
 * target.
 */
#include "game/player/quick_turn.h"

#include <functional>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/input/input.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { QuickTurn::ResetShared(); }), true);

// Held by handle: a click after the turn component is gone does nothing.
void Listen(engine::Button& button, engine::Ref<QuickTurn> self, void (QuickTurn::*turn)()) {
  button.onClick().AddListener(std::function<void()>([self, turn] {
    if (self) ((*self).*turn)();
  }));
}
}

void QuickTurn::Setup() {
  body = transform();
  // Not the zero quaternion: another instance's request must not turn this one anywhere.
  target = body->rotation();
  if (positiveButton) Listen(*positiveButton, engine::Ref<QuickTurn>(this), &QuickTurn::TurnPositive);
  if (negativeButton) Listen(*negativeButton, engine::Ref<QuickTurn>(this), &QuickTurn::TurnNegative);
}

void QuickTurn::TurnBy(float degrees) {
  const engine::Transform& t = *body;
  // The target is counted from the present rotation, not from the old target: a 180 degree request
  // made 60 degrees into a turn aims 240 degrees from the start.
  target = engine::Quaternion::AngleAxis(degrees, t.up()) * t.rotation();
  turning = true;
}

void QuickTurn::TurnPositive() { TurnBy(turnAngle); }
void QuickTurn::TurnNegative() { TurnBy(-turnAngle); }

void QuickTurn::UpdateTurn() {
  if (keysEnabled) {
    if (engine::Input::GetKeyDown(kPositiveKey))
      TurnPositive();
    else if (engine::Input::GetKeyDown(kNegativeKey))
      TurnNegative();
  }
  engine::Transform& t = *body;
  // The dot product is the cosine of half the angle between the rotations, so this limit means
  // about 0.16 degrees.
  if (engine::Quaternion::Dot(target, t.rotation()) > kReachedDot) {
    turning = false;
    return;
  }
  // With the defaults this is 550 degrees a second, about a third of a second for a half turn.
  // RotateTowards stops at the target, so a long frame does not overshoot.
  if (turning)
    t.set_rotation(engine::Quaternion::RotateTowards(t.rotation(), target, turnSpeed * 100.0f * engine::Time::deltaTime()));
}

void QuickTurn::Declare(engine::Declaration<QuickTurn>& d) {
  d.Field("turnSpeed", &QuickTurn::turnSpeed)
      .Field("turnAngle", &QuickTurn::turnAngle)
      .Field("positiveButton", &QuickTurn::positiveButton)
      .Field("negativeButton", &QuickTurn::negativeButton)
      .Field("keysEnabled", &QuickTurn::keysEnabled)
      .Method("TurnPositive", &QuickTurn::TurnPositive)
      .Method("TurnNegative", &QuickTurn::TurnNegative);
}
ENGINE_REGISTER(QuickTurn)

}  // namespace game

/*
 * Adds up an angle from scaled game time and writes it as the rect's z rotation, so the rect
 * stands still while time is stopped.
 */
#include "game/desktop/kit/spinner.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"

using namespace engine;

namespace game {

void Spinner::Declare(Declaration<Spinner>& d) {
  d.Field("target", &Spinner::target).Field("speed", &Spinner::speed).Field("angle", &Spinner::angle);
}

ENGINE_REGISTER(Spinner)

void Spinner::Start() {
  if (!target) target = GetComponent<RectTransform>();
}

void Spinner::Update() {
  angle += Time::deltaTime() * speed;
  target->set_localRotation(Quaternion::Euler(0.0f, 0.0f, angle));
  // With a positive speed this keeps the stored angle from growing without end.
  if (angle >= 360.0f) angle = 0.0f;
}

}  // namespace game

/*
 * Switches an object's outline by its distance from the player. Start looks up both, and Update
 * applies the range rule each frame before checking whether the object has been knocked loose.
 * Once active is false, ApplyRange and SetOutline do nothing, but ForceOn still works.
 */
#include "game/items/proximity_outline.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/math/vector3.h"
#include "engine/physics/rigidbody.h"
#include "game/threats/player_capture_handler.h"

using namespace engine;

namespace game {

void ProximityOutline::Declare(Declaration<ProximityOutline>& d) {
  using P = ProximityOutline;
  d.Field("armed", &P::armed)
      .Field("checkRigidbody", &P::checkRigidbody)
      .Field("range", &P::range)
      .Field("active", &P::active)
      .Method("ForceOn", &P::ForceOn)
      .Method("SetOutline", &P::SetOutline)
      .Method("ApplyRange", &P::ApplyRange)
      .Method("Arm", &P::Arm);
}

ENGINE_REGISTER(ProximityOutline)

void ProximityOutline::Start() {
  player = FindObjectOfType<PlayerCaptureHandler>();
  outline = GetComponent<OutlineHighlight>();
  if (!outline) return;
  outline->set_width(kStartWidth);
  outline->set_visibility(HighlightVisibility::Visible);
}

void ProximityOutline::ForceOn() {
  // While active is set and a player exists, the next ApplyRange overwrites this with the distance
  // result.
  if (outline) outline->set_enabled(true);
  Invoke("Arm", kArmDelay);
}

void ProximityOutline::SetOutline(bool on) {
  if (active && outline) outline->set_enabled(on);
}

void ProximityOutline::ApplyRange() {
  // Without a player or an outline there is no distance to show.
  if (!active || !player || !outline) return;
  const float d = Vector3::Distance(transform()->position(), player->transform()->position());
  // The limit is inclusive: with range 2.5, a distance of exactly 2.5 still shows the outline.
  outline->set_enabled(d <= range);
}

void ProximityOutline::Update() {
  ApplyRange();
  if (!checkRigidbody || !active) return;
  Ref<Rigidbody> body = GetComponent<Rigidbody>();
  // Coming after ApplyRange, this overrides an outline it has just switched on.
  if (body && !body->isKinematic()) {
    active = false;
    if (outline) outline->set_enabled(false);
  }
}

}  // namespace game

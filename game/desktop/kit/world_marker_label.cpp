/*
 * Trigger messages only flip playerInside; LateUpdate reads that flag and moves and fades the
 * marker built in Start. CreateMarker has to run first, since it fills the references that Move
 * and the fade work on, and without a canvas group LateUpdate does nothing. The velocity field
 * carries the glide's speed from one frame to the next.
 */
#include "game/desktop/kit/world_marker_label.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/data/instantiate.h"
#include "engine/physics/collider.h"

using namespace engine;

namespace game {

void WorldMarkerLabel::Declare(Declaration<WorldMarkerLabel>& d) {
  d.Field("viewCamera", &WorldMarkerLabel::viewCamera)
      .Field("markerParent", &WorldMarkerLabel::markerParent)
      .Field("markerPrefab", &WorldMarkerLabel::markerPrefab)
      .Field("markerIcon", &WorldMarkerLabel::markerIcon)
      .Field("visibilityRenderer", &WorldMarkerLabel::visibilityRenderer)
      .Field("fadeStep", &WorldMarkerLabel::fadeStep)
      .Field("playerTag", &WorldMarkerLabel::playerTag)
      .Field("playerInside", &WorldMarkerLabel::playerInside)
      .Field("marker", &WorldMarkerLabel::marker)
      .Field("markerImage", &WorldMarkerLabel::markerImage)
      .Field("markerGroup", &WorldMarkerLabel::markerGroup)
      .Field("velocity", &WorldMarkerLabel::velocity)
      .Field("smoothing", &WorldMarkerLabel::smoothing)
      .Method("CreateMarker", &WorldMarkerLabel::CreateMarker)
      .Method("RemoveMarker", &WorldMarkerLabel::RemoveMarker);
}

ENGINE_REGISTER(WorldMarkerLabel)

void WorldMarkerLabel::Start() {
  if (!viewCamera) viewCamera = Camera::main();
  CreateMarker();
}

void WorldMarkerLabel::CreateMarker() {
  if (!markerPrefab) return;
  marker = Instantiate(markerPrefab, Vector3::zero(), Quaternion::identity());
  marker->set_name(markerPrefab->name());
  marker->transform()->SetParent(markerParent, false);
  if (Ref<Transform> icon = marker->transform()->Find(kIconChild)) {
    markerImage = icon->GetComponent<Image>();
    if (markerImage) markerImage->set_sprite(markerIcon);
  }
  markerGroup = marker->GetComponent<CanvasGroup>();
  // Zero keeps the marker unseen until the first entry; LateUpdate neither moves nor fades it at
  // alpha 0 while the player is outside.
  if (markerGroup) markerGroup->set_alpha(0.0f);
}

void WorldMarkerLabel::RemoveMarker() {
  // The marker hangs under markerParent and need not go when this object is destroyed, so
  // OnDestroy comes here too.
  if (marker) Object::Destroy(marker);
}

void WorldMarkerLabel::OnTriggerEnter(Collider& other) {
  if (other.gameObject()->CompareTag(playerTag)) playerInside = true;
}

void WorldMarkerLabel::OnTriggerExit(Collider& other) {
  if (other.gameObject()->CompareTag(playerTag)) playerInside = false;
}

void WorldMarkerLabel::Move() {
  if (!viewCamera || !marker) return;
  const Vector3 target = viewCamera->WorldToScreenPoint(transform()->position());
  const float dt = Time::deltaTime();
  Ref<Transform> t = marker->transform();
  // The smoothing time is counted in frames: smoothing 10 at a dt of 0.02 gives 0.2 seconds.
  t->set_position(Vector3::SmoothDamp(t->position(), target, velocity, smoothing * dt, dt));
}

void WorldMarkerLabel::LateUpdate() {
  if (!markerGroup) return;
  // Tested before the fade, and alpha is reset, so a renderer that comes back into view fades the
  // marker in again from zero.
  if (playerInside && visibilityRenderer && !visibilityRenderer->isVisible()) {
    markerGroup->set_alpha(0.0f);
    return;
  }
  if (playerInside) {
    Move();
    // The step is per frame, not per second: 0.1 takes about ten frames for a full fade.
    if (markerGroup->alpha() != 1.0f) markerGroup->set_alpha(markerGroup->alpha() + fadeStep);
  } else if (markerGroup->alpha() != 0.0f) {
    Move();
    markerGroup->set_alpha(markerGroup->alpha() - fadeStep);
  }
}

}  // namespace game

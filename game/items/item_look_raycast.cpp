/*
 * Finds the interactable item straight ahead of this object and reports its state. Update
 * refreshes target every frame from a single ray, and GetTargetState turns that stored target into
 * a number without casting again. Both the ray hit and what the player carries decide the answer,
 * so PlayerHands must exist before it is asked.
 */
#include "game/items/item_look_raycast.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "game/items/player_hands.h"

namespace game {

namespace {
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { ItemLookRaycast::instance = nullptr; }), true);
}

void ItemLookRaycast::Awake() { instance = engine::Ref<ItemLookRaycast>(this); }

void ItemLookRaycast::Update() {
  const engine::Transform& self = *transform();
  // The blocking layer is in the mask so that a wall nearer than an item becomes the hit and
  // clears the target. Without it the ray would pass through to the item behind.
  const int mask = engine::LayerMask::GetMask({kBlockingLayer, kItemLayers[0], kItemLayers[1], kItemLayers[2]});
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(self.position(), self.forward(), hit, maxDistance, mask) || !hit.collider()) {
    target = nullptr;
    return;
  }
  engine::GameObject& hitObject = *hit.transform()->gameObject();
  const int layer = hitObject.layer();
  if (layer == engine::LayerMask::NameToLayer(kBlockingLayer)) {
    target = nullptr;
    return;
  }
  for (const char* itemLayer : kItemLayers)
    if (layer == engine::LayerMask::NameToLayer(itemLayer)) {
      // Becomes null when the hit object has no InteractableItem of its own.
      target = hitObject.GetComponent<InteractableItem>();
      return;
    }
}

int ItemLookRaycast::GetTargetState() const {
  if (PlayerHands::instance->HasCarried() || !target) return -1;
  const int state = target->holdStateValue();
  return state == static_cast<int>(HoldState::Unavailable) ? -1 : state;
}

void ItemLookRaycast::Declare(engine::Declaration<ItemLookRaycast>& d) {
  d.Field("target", &ItemLookRaycast::target).Field("maxDistance", &ItemLookRaycast::maxDistance);
}

ENGINE_REGISTER(ItemLookRaycast)

}  // namespace game

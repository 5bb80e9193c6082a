/*
 * Lets the player take, fire and drop a tool that holds a single shot. Interact and Drop leave the
 * slot work to shared tool helpers, while Use builds a temporary ToolShot, fires it and spends the
 * ready flag. Reload sets that flag again, and so does ApplyUnlock when the tool is unlimited.
 */
#include "game/items/raycast_tool_item.h"

#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "game/flow/unlock_switches.h"
#include "game/items/held_item_hint_panel.h"
#include "game/items/held_item_views.h"
#include "game/items/pickup_view.h"
#include "game/items/player_hands.h"
#include "game/items/player_view_marker.h"
#include "game/items/tool_shot.h"

namespace game {

void RaycastToolItem::Start() {
  PickupItem::Start();
  // viewMarker must be set by this point, since it is dereferenced without a test.
  shotSource = viewMarker->GetComponent<engine::AudioSource>();
  ApplyUnlock();
}

void RaycastToolItem::Update() { Gate(true); }

void RaycastToolItem::Interact() {
  toolFlags->flagB = true;
  TakeTool(*this, kViewSlot, TakeStates::K, *this);
}

void RaycastToolItem::Drop(bool throwForward) { DropTool(*this, throwForward); }

void RaycastToolItem::Use() {
  if (!ready) return;
  ToolShot{viewMarker, shotSource, hitEffectA, hitEffectB, muzzleEffect, false}.Fire(HeldItemViews::slots.at(kViewSlot));
  // In limited mode a second Use stops at the ready test until a reload.
  if (!unlimited) ready = false;
}

void RaycastToolItem::ApplyUnlock() {
  // The switch can only grant: when it is off, an unlimited value from scene data stays as it was.
  if (UnlockSwitches::instance->switchZero) unlimited = true;
  if (unlimited) ready = true;
}

void RaycastToolItem::Declare(engine::Declaration<RaycastToolItem>& d) {
  d.Field("ready", &RaycastToolItem::ready)
      .Field("toolFlags", &RaycastToolItem::toolFlags)
      .Field("unlimited", &RaycastToolItem::unlimited)
      .Field("muzzleEffect", &RaycastToolItem::muzzleEffect)
      .Field("hitEffectA", &RaycastToolItem::hitEffectA)
      .Field("hitEffectB", &RaycastToolItem::hitEffectB)
      .Field("shotSource", &RaycastToolItem::shotSource)
      .Method("ApplyUnlock", &RaycastToolItem::ApplyUnlock)
      .Method("Reload", &RaycastToolItem::Reload);
}

ENGINE_REGISTER(RaycastToolItem)

}  // namespace game

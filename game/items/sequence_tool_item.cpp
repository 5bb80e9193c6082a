/*
 * Takes a shooting tool from pickup to empty. Start finds the hint panel and the sound source and
 * then settles the ready flag, which Use tests before each shot. Shots lower the ammunition and
 * clear the flag at zero, AddAmmo raises both again, and the shot itself is handed to ToolShot.
 */
#include "game/items/sequence_tool_item.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/flow/unlock_switches.h"
#include "game/items/held_item_views.h"
#include "game/items/pickup_view.h"
#include "game/items/player_hands.h"
#include "game/items/player_view_marker.h"
#include "game/items/tool_shot.h"

namespace game {

void SequenceToolItem::Start() {
  PickupItem::Start();
  toolFlags = engine::FindObjectOfType<HeldItemHintPanel>();
  shotSource = viewMarker->GetComponent<engine::AudioSource>();
  Prepare();
}

void SequenceToolItem::Update() { Gate(true); }

void SequenceToolItem::Interact() {
  toolFlags->flagC = true;
  // The item is both the pickup and the tool, so it is passed twice.
  TakeTool(*this, kViewSlot, TakeStates::K, *this);
}

void SequenceToolItem::Drop(bool throwForward) { DropTool(*this, throwForward); }

void SequenceToolItem::Use() {
  if (!secondFlag) return;
  shotAnimation->Play(shotAnimationName);
  --ammo;
  ToolShot{viewMarker, shotSource, hitEffectA, hitEffectB, muzzleEffect, true}.Fire(HeldItemViews::slots.at(kViewSlot));
  // From 2 shots, the first use leaves 1 and the second leaves 0 and clears the flag. In unlimited
  // mode the count still falls but the flag stays.
  if (!unlimited && ammo == 0) secondFlag = false;
}

void SequenceToolItem::Prepare() {
  shotAnimation->Play(shotAnimationName);
  // The zero check runs before the unlimited one, so a tool with 0 shots and unlimited set still
  // ends up ready.
  if (ammo == 0) secondFlag = false;
  if (UnlockSwitches::instance->switchZero) unlimited = true;
  if (unlimited) secondFlag = true;
}

void SequenceToolItem::AddAmmo() {
  ++ammo;
  secondFlag = true;
}

void SequenceToolItem::Declare(engine::Declaration<SequenceToolItem>& d) {
  d.Field("shotAnimationName", &SequenceToolItem::shotAnimationName)
      .Field("shotAnimation", &SequenceToolItem::shotAnimation)
      .Field("ammo", &SequenceToolItem::ammo)
      .Field("unlimited", &SequenceToolItem::unlimited)
      .Field("muzzleEffect", &SequenceToolItem::muzzleEffect)
      .Field("hitEffectA", &SequenceToolItem::hitEffectA)
      .Field("hitEffectB", &SequenceToolItem::hitEffectB)
      .Method("Prepare", &SequenceToolItem::Prepare)
      .Method("AddAmmo", &SequenceToolItem::AddAmmo);
}

ENGINE_REGISTER(SequenceToolItem)

}  // namespace game

/*
 * Watches the held tool every frame and, when it is short, lets Consume refill it and switch this
 * pickup off. Start looks up the hint flags and both tools once, and the later calls work on those
 * references.
 */
#include "game/items/ammo_pickup.h"

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/items/held_item_hint_panel.h"
#include "game/items/player_hands.h"
#include "game/items/raycast_tool_item.h"
#include "game/items/sequence_tool_item.h"
#include "game/items/sound_library.h"

namespace game {

void AmmoPickup::Start() {
  PickupItem::Start();
  toolFlags = engine::FindObjectOfType<HeldItemHintPanel>();
  sequenceTool = engine::FindObjectOfType<SequenceToolItem>();
  raycastTool = engine::FindObjectOfType<RaycastToolItem>();
}

void AmmoPickup::Update() {
  InteractableItem* tool = PlayerHands::instance->tool.get();
  if (auto* raycast = dynamic_cast<RaycastToolItem*>(tool); raycast && !raycast->ready) Consume();
  if (dynamic_cast<SequenceToolItem*>(tool) && sequenceTool->ammo != kFullAmmo) Consume();
}

void AmmoPickup::Consume() {
  const HeldItemHintPanel& flags = *toolFlags;
  // Played at a point in the world, not from this object, which is switched off right after.
  auto reloadSound = [this] {
    engine::AudioSource::PlayClipAtPoint(SoundLibrary::instance->reloadClip, transform()->position(), kReloadVolume);
  };
  // The flags are tested separately, so one pickup can refill both tools. With neither set, the
  // pickup stays active.
  if (flags.flagC) {
    reloadSound();
    sequenceTool->AddAmmo();
    gameObject()->SetActive(false);
  }
  if (flags.flagB) {
    reloadSound();
    raycastTool->ready = true;
    gameObject()->SetActive(false);
  }
}

void AmmoPickup::Declare(engine::Declaration<AmmoPickup>& d) { d.Method("Consume", &AmmoPickup::Consume); }

ENGINE_REGISTER(AmmoPickup)

}  // namespace game

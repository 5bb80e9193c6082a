/*
 * Turns one use of a shooting tool into ray hits and their consequences. Fire casts the rays first
 * and then plays sound, view and muzzle effect, whether or not anything was hit. Ray picks the
 * reaction from the hit object's tag, and a tag it does not list gives none. Apart from the
 * watcher branch, the component a reaction needs is used untested, so tagged objects must carry
 * it.
 */
#include "game/items/tool_shot.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/math/quaternion.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "game/items/drag_joint.h"
#include "game/items/held_item_views.h"
#include "game/items/hud_value_message.h"
#include "game/items/interactable_item.h"
#include "game/items/item_look_raycast.h"
#include "game/items/particle_sequence_item.h"
#include "game/items/pickup_view.h"
#include "game/items/player_hands.h"
#include "game/items/player_view_marker.h"
#include "game/items/sound_library.h"
#include "game/items/tool_release_target.h"
#include "game/threats/jump_scare.h"
#include "game/threats/killer_ai.h"
#include "game/threats/roaming/nav_wanderer.h"
#include "game/threats/witnesses/watcher_npc.h"

namespace game {

using engine::Vector3;

// item is what gets picked up, and tool is what a later use reaches through the hands; they may be
// different objects.
void TakeTool(PickupItem& item, int viewSlot, const char* takeState, InteractableItem& tool) {
  item.PickUp();
  HeldItemViews::ShowHeld(HeldItemViews::slots.at(static_cast<size_t>(viewSlot)), takeState);
  PlayerHands::instance->tool = engine::Ref<InteractableItem>(&tool);
}

// Clears the hands' reference, so a later use no longer reaches the dropped tool.
void DropTool(PickupItem& item, bool throwForward) {
  item.DropOrThrow(throwForward);
  PlayerHands::instance->tool = nullptr;
}

// Colliders on layers outside this mask are passed through. Of the item layers, the one at index 1
// is left out.
int ToolShot::LayerMask() {
  return engine::LayerMask::GetMask({ItemLookRaycast::kItemLayers[0], ItemLookRaycast::kItemLayers[2],
                                     InteractableItem::kUnavailableLayer, kFurtherLayer});
}

void ToolShot::Fire(const engine::Ref<engine::GameObject>& view) const {
  engine::Transform& marker = *viewMarker->transform();
  for (int i = 0; i < kRays; ++i) {
    // a before b: the draw order is part of a replay.
    const float a = engine::Random::Range(-kSpreadDegrees, kSpreadDegrees);
    const float b = engine::Random::Range(-kSpreadDegrees, kSpreadDegrees);
    // Both angles turn the marker's forward direction; a turn of 1 degree moves the end of a 100
    // unit ray by about 1.75 units.
    Ray(marker.position(), engine::Quaternion::Euler(a, b, 0.0f) * marker.forward());
  }
  engine::AudioSource& source = *shotSource;
  // Clip and volume are set on each shot, because the marker's source may also serve the hold-use
  // target, whose fade leaves the volume at 0.
  source.set_clip(SoundLibrary::instance->strikeClip);
  source.set_volume(kStrikeVolume);
  source.Play();
  HeldItemViews::ShowHeld(view, TakeStates::Shot);
  muzzleEffect->Play();
}

void ToolShot::Ray(const Vector3& origin, const Vector3& direction) const {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(origin, direction, hit, kRange, LayerMask())) return;
  const engine::Ref<engine::Transform> hitTransform = hit.transform();
  engine::GameObject& hitObject = *hitTransform->gameObject();
  const std::string& tag = hitObject.tag();
  if (tag == ShotTags::kKiller) {
    JumpScare& scare = *JumpScare::instance;
    // Only the first hit starts the knock-out. Further rays find the flag set and go straight to
    // the effect and the shove, so one shot does not show the message three times.
    if (!scare.knockDownActive) {
      scare.knockDownActive = true;
      engine::FindObjectOfType<KillerAI>()->SetKnockedOut(true);
      if (showsKnockOutMessage) engine::FindObjectOfType<HudValueMessage>()->Show();
    }
    Spawn(hitEffectA, hit.point());
    hitTransform->GetComponent<DragJoint>()->Attach(origin, direction, kShoveReach, hit.point());
  } else if (tag == ShotTags::kReleaseTarget) {
    hitTransform->GetComponent<ToolReleaseTarget>()->Release();
  } else if (tag == ShotTags::kParticle) {
    hitTransform->GetComponent<ParticleSequenceItem>()->Play();
  } else if (tag == ShotTags::kRoaming) {
    engine::Debug::Log("Shot hit a roaming character");
    hitObject.GetComponent<NavWanderer>()->shutDown = true;
    Spawn(hitEffectB, hit.point());
  } else if (tag == ShotTags::kSurface || tag == PickupItem::kNoisySurfaceTag) {
    engine::Debug::Log("Shot hit a surface");
    Spawn(hitEffectB, hit.point());
  } else if (tag == ShotTags::kWatcher) {
    // An object with the watcher tag but no such component gets no reaction, not even the effect.
    if (auto watcher = hitTransform->GetComponent<WatcherNpc>()) {
      watcher->alarmed = true;
      Spawn(hitEffectA, hit.point());
    }
  }
}

void ToolShot::Spawn(const engine::Ref<engine::GameObject>& effect, const Vector3& at) const {
  engine::Instantiate(effect, at, engine::Quaternion::identity());
}

}  // namespace game

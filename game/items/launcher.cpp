/*
 * Moves a projectile between two pickups. Interacting with it while an unloaded launcher is the
 * held tool stores it in the linked launcher and hides it; using that launcher shows it again,
 * detaches it and pushes it forward. The launcher's loaded flag steers both halves, since it
 * closes the projectile's gate and permits the shot. The projectile's flying flag, set by the shot
 * and cleared by loading, makes its collisions count.
 */
#include "game/items/launcher.h"

#include "engine/audio/audio_source.h"
#include "engine/core/exceptions.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/physics/collision.h"
#include "game/items/carryable_object.h"
#include "game/items/held_item_hint_panel.h"
#include "game/items/held_item_views.h"
#include "game/items/hud_value_message.h"
#include "game/items/open_gate.h"
#include "game/items/pickup_view.h"
#include "game/items/player_hands.h"
#include "game/items/sound_library.h"
#include "game/items/tool_shot.h"
#include "game/items/use_target_steps.h"
#include "game/threats/killer_ai.h"

namespace game {

void ParentedPickup::Update() { Gate(GateIsOpen(gate)); }

void ParentedPickup::Interact() {
  if (!GateIsOpen(gate)) return;
  toolFlags->flagA = true;
  // The last argument is the pickup on the slot 9 view, not this world object, so a later Load or
  // Use works on the view's own loaded and projectile.
  TakeTool(*this, kViewSlot, TakeStates::G, *HeldItemViews::slots.at(kViewSlot)->GetComponent<ParentedPickup>());
}

void ParentedPickup::Drop(bool throwForward) { DropTool(*this, throwForward); }

void ParentedPickup::Load(const engine::Ref<ThrowablePickup>& p) {
  projectile = p;
  p->transform()->SetParent(transform(), true);
  loaded = true;
}

void ParentedPickup::Use() {
  if (!loaded) return;
  ThrowablePickup& shot = *projectile;
  engine::Transform& at = *shot.transform();
  // Done while the projectile is still the launcher's child, so the offset is measured from the
  // launcher. After detaching, the same numbers would be a world position.
  at.set_localPosition(kMuzzleOffset);
  at.set_forward(transform()->forward());
  shot.gameObject()->SetActive(true);
  shot.flying = true;
  engine::Rigidbody& rb = *shot.GetComponent<engine::Rigidbody>();
  // Must come before the push: a projectile that stuck earlier was left kinematic, and a kinematic
  // body ignores forces. An impulse of 20 gives a body of mass 2 a speed of 10.
  UseTargetSteps::ReleaseBody(rb);
  rb.AddForce(at.forward() * launchForce, engine::ForceMode::Impulse);
  // A trigger collider gets no OnCollisionEnter, so without this a reused projectile would neither
  // bounce nor stick.
  shot.GetComponent<engine::Collider>()->set_isTrigger(false);
  at.SetParent(nullptr, true);
  loaded = false;
  projectile = nullptr;
  lastShotTime = engine::Time::time();
  engine::AudioSource::PlayClipAtPoint(SoundLibrary::instance->launchClip, transform()->position(), kLaunchVolume);
}

void ParentedPickup::Declare(engine::Declaration<ParentedPickup>& d) {
  d.Field("loaded", &ParentedPickup::loaded)
      .Field("toolFlags", &ParentedPickup::toolFlags)
      .Field("projectile", &ParentedPickup::projectile)
      .Field("launchForce", &ParentedPickup::launchForce)
      .Field("gate", &ParentedPickup::gate)
      .Field("lastShotTime", &ParentedPickup::lastShotTime);
}

ENGINE_REGISTER(ParentedPickup)

void ThrowablePickup::Start() {
  PickupItem::Start();
  projectileBody = GetComponent<engine::Rigidbody>();
  projectileCollider = GetComponent<engine::Collider>();
}

bool ThrowablePickup::LauncherWaitsForProjectile() {
  // Empty hands and a tool of another type both give null here, and so false.
  const auto* tool = dynamic_cast<const ParentedPickup*>(PlayerHands::instance->tool.get());
  return tool && !tool->loaded;
}

void ThrowablePickup::Update() { Gate(LauncherWaitsForProjectile()); }

void ThrowablePickup::Interact() {
  if (LauncherWaitsForProjectile()) LoadDirect();
}

void ThrowablePickup::LoadDirect() {
  launcher->Load(engine::Ref<ThrowablePickup>(this));
  flying = false;
  gameObject()->SetActive(false);
  engine::AudioSource::PlayClipAtPoint(SoundLibrary::instance->pickupClip, transform()->position(), kPickupVolume);
}

void ThrowablePickup::OnCollisionEnter(const engine::Collision& collision) {
  if (!flying) return;
  engine::GameObject& other = *collision.gameObject();
  if (other.tag() != ShotTags::kKiller) {
    // The bounce keeps a fifth of the velocity: 10 becomes 2, then 0.4 on the next hit. The flying
    // flag stays set, so a projectile that has bounced can still stick.
    projectileBody->set_velocity(projectileBody->velocity() * kBounceKeep);
    return;
  }
  // An object with the killer's tag must carry a CarryableObject with its killer and body set.
  CarryableObject& part = *other.GetComponent<CarryableObject>();
  part.killer->SetKnockedOut(true);
  part.body->set_velocity(transform()->forward() * kStuckPushSpeed);
  // From here the projectile follows its new parent instead of the physics.
  projectileBody->set_isKinematic(true);
  projectileBody->set_useGravity(false);
  projectileCollider->set_isTrigger(true);
  transform()->SetParent(other.transform(), true);
  engine::FindObjectOfType<HudValueMessage>()->Show();
  engine::AudioSource::PlayClipAtPoint(SoundLibrary::instance->materialSwapClip, transform()->position(), kStickVolume);
}

void ThrowablePickup::Declare(engine::Declaration<ThrowablePickup>& d) {
  d.Field("launcher", &ThrowablePickup::launcher)
      .Field("flying", &ThrowablePickup::flying)
      .Method("LoadDirect", &ThrowablePickup::LoadDirect);
}

ENGINE_REGISTER(ThrowablePickup)

}  // namespace game

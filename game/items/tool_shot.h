#pragma once
// The shot the two shooting tools share: three spread rays from the camera marker, each
// acting on what it hits by its tag, then the strike sound, the shot view and the muzzle.
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/math/vector3.h"
#include "engine/render/particle_system.h"

namespace game {

class InteractableItem;
class PickupItem;
class PlayerViewMarker;

// Taking an item into the hands as the tool `tool` (the view's own component for the
// launcher), showing `viewSlot`; and letting it go again.
void TakeTool(PickupItem& item, int viewSlot, const char* takeState, InteractableItem& tool);
void DropTool(PickupItem& item, bool throwForward);

struct ShotTags {
  static constexpr const char* kKiller = "Killer";
  static constexpr const char* kReleaseTarget = "ReleaseTarget";
  static constexpr const char* kParticle = "ParticleTarget";
  static constexpr const char* kRoaming = "Roamer";
  // The other surface tag is the pickups' noisy one.
  static constexpr const char* kSurface = "ShotSurface";
  static constexpr const char* kWatcher = "Watcher";
};

struct ToolShot {
  static constexpr int kRays = 3;
  static constexpr float kSpreadDegrees = 1.0f;
  static constexpr float kRange = 100.0f;
  static constexpr float kShoveReach = 1.5f;
  static constexpr float kStrikeVolume = 0.4f;
  // Walls stop a shot.
  static constexpr const char* kFurtherLayer = "Blocking";

  engine::Ref<PlayerViewMarker> viewMarker;
  engine::Ref<engine::AudioSource> shotSource;
  engine::Ref<engine::GameObject> hitEffectA;
  engine::Ref<engine::GameObject> hitEffectB;
  engine::Ref<engine::ParticleSystem> muzzleEffect;
  // The sequence tool also shows the knock-out message.
  bool showsKnockOutMessage = false;

  // The rays, the sound, `view` in the shot state and the muzzle effect.
  void Fire(const engine::Ref<engine::GameObject>& view) const;

  static int LayerMask();

 private:
  void Ray(const engine::Vector3& origin, const engine::Vector3& direction) const;
  void Spawn(const engine::Ref<engine::GameObject>& effect, const engine::Vector3& at) const;
};

}  // namespace game

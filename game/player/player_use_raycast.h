#pragma once
// The use key sends the use message to an animator trigger straight ahead (a door within
// reach); the light key switches a light object, with a click either way.
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/input/key_code.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class PlayerUseRaycast : public engine::MonoBehaviour {
  ENGINE_OBJECT(PlayerUseRaycast, engine::MonoBehaviour)

 public:
  static constexpr float kUseReach = 2.3f;

  engine::Ref<engine::GameObject> rayOrigin;
  engine::Ref<engine::GameObject> lightObject;
  engine::KeyCode useKey = engine::KeyCode::E;
  engine::KeyCode lightKey = engine::KeyCode::F;
  engine::Ref<engine::AudioSource> toggleSound;

  void UpdateKeys();
  void UseStep();
  void Update() override { UpdateKeys(); }

  static void Declare(engine::Declaration<PlayerUseRaycast>& d);
};

}  // namespace game

#pragma once
// Volumes that switch scene objects when a tagged collider enters or leaves them. Every
// qualifying contact repeats the effect.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_messages.h"
#include "game/threats/level_scripts/level_tags.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// The player in: both objects on; out: both off.
class TagTriggerShow : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(TagTriggerShow, engine::MonoBehaviour)

 public:
  engine::Ref<engine::GameObject> objectA, objectB;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  static void Declare(engine::Declaration<TagTriggerShow>& d);
};

class TagTriggerToggle : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(TagTriggerToggle, engine::MonoBehaviour)

 public:
  engine::Ref<engine::GameObject> object;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  static void Declare(engine::Declaration<TagTriggerToggle>& d);
};

// The player in: A and B on, C off; 11.3 s later C comes back and D is removed.
class TagTriggerDestroy : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(TagTriggerDestroy, engine::MonoBehaviour)

 public:
  static constexpr float kDelay = 11.3f;
  engine::Ref<engine::GameObject> objectA, objectB, objectC, removedObject;

  void OnTriggerEnter(engine::Collider& other) override;
  engine::IEnumerator RestoreAndRemove();
  static void Declare(engine::Declaration<TagTriggerDestroy>& d);
};

// Completes once every required prop has been gathered inside it, and again on each later
// entry while all are still in.
class TagTriggerEvents : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(TagTriggerEvents, engine::MonoBehaviour)

 public:
  // The Item layer, so the relayered object can be taken.
  static constexpr int kRelayeredLayer = 9;
  static constexpr int kPresentLayer = 0;

  std::vector<engine::Ref<engine::GameObject>> requiredObjects;
  engine::Ref<engine::GameObject> hiddenObject, shownObject, relayeredObject;
  std::vector<engine::Ref<engine::GameObject>> presentObjects;  // a set: no object twice

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  bool AllPresent() const;
  static void Declare(engine::Declaration<TagTriggerEvents>& d);

 private:
  void Complete();
};

// The player in: the nearest audio source (own object or an ancestor) on; out: off.
class TagBehaviourToggle : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(TagBehaviourToggle, engine::MonoBehaviour)

 public:
  engine::Ref<engine::AudioSource> audioSource;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  static void Declare(engine::Declaration<TagBehaviourToggle>& d);
};

// A carrier with a look-at turner that enters starts following this volume's parent; on
// leaving it stops.
class TagTriggerProbe : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(TagTriggerProbe, engine::MonoBehaviour)

 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  static void Declare(engine::Declaration<TagTriggerProbe>& d);
};

// The key reaching it gives the door its key, and the trigger goes.
class DoorKeyTrigger : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(DoorKeyTrigger, engine::MonoBehaviour)

 public:
  std::string keyTag = level_tags::kCarrier;
  engine::Ref<engine::GameObject> door;

  void OnTriggerEnter(engine::Collider& other) override;
  void Collect();
  static void Declare(engine::Declaration<DoorKeyTrigger>& d);
};

}  // namespace game

#pragma once
// Small level scripts: a velocity damper, a range keeper that pushes a body back between
// two planes, a rotator, a clock hand on the local wall clock, a smooth look-at, a one-time
// layer sound, a click activator, object switches by game mode, and two scene loaders.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_messages.h"
#include "engine/physics/rigidbody.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class VelocityDamper : public engine::MonoBehaviour {
  ENGINE_OBJECT(VelocityDamper, engine::MonoBehaviour)

 public:
  float damping = 0;
  engine::Ref<engine::Rigidbody> body;

  void Awake() override;
  void FixedUpdate() override;

  static void Declare(engine::Declaration<VelocityDamper>& d);
};

// Pushes its body back toward world z between 1 and 8.
class ForwardRangeKeeper : public engine::MonoBehaviour {
  ENGINE_OBJECT(ForwardRangeKeeper, engine::MonoBehaviour)

 public:
  static constexpr float kNearZ = 1, kFarZ = 8, kPush = 10;

  engine::Ref<engine::Rigidbody> body;

  void Awake() override;
  void FixedUpdate() override;

  static void Declare(engine::Declaration<ForwardRangeKeeper>& d);
};

class Rotator : public engine::MonoBehaviour {
  ENGINE_OBJECT(Rotator, engine::MonoBehaviour)

 public:
  float speed = 100;  // degrees per second
  bool useFixedSpeed = false;

  void Update() override;

  static void Declare(engine::Declaration<Rotator>& d);
};

// Jumps 6 degrees per second of the local wall clock (engine/core/local_clock.h).
class ClockSecondHand : public engine::MonoBehaviour {
  ENGINE_OBJECT(ClockSecondHand, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Transform> hand;

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<ClockSecondHand>& d);

 private:
  void Show();
};

class SmoothLookAt : public engine::MonoBehaviour {
  ENGINE_OBJECT(SmoothLookAt, engine::MonoBehaviour)

 public:
  static inline engine::Ref<SmoothLookAt> instance;

  engine::Ref<engine::Component> turner;
  engine::Ref<engine::Transform> target;
  engine::Vector3 rememberedTarget;

  void Awake() override;
  void RememberTarget();
  void TurnToward(const engine::Ref<engine::Transform>& t, bool useRemembered);

  static void Declare(engine::Declaration<SmoothLookAt>& d);
};

// Plays its clip once, the first time something on the named layer enters its trigger.
class LayerCheck : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(LayerCheck, engine::MonoBehaviour)

 public:
  static const char* DefaultLayer();

  engine::Ref<engine::AudioClip> clip;
  std::string layerName = DefaultLayer();
  bool played = false;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Declare(engine::Declaration<LayerCheck>& d);
};

class ClickActivator : public engine::MonoBehaviour {
  ENGINE_OBJECT(ClickActivator, engine::MonoBehaviour)

 public:
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> companion;
  float cooldown = 30;
  bool ready = true;

  void Start() override;
  void Update() override;
  void Rearm();
  void Activate();

  static void Declare(engine::Declaration<ClickActivator>& d);
};

// Applies one of two configurations of thirteen objects and behaviours by the game mode.
class StateSwitcher : public engine::MonoBehaviour {
  ENGINE_OBJECT(StateSwitcher, engine::MonoBehaviour)

 public:
  engine::Ref<engine::GameObject> object1, object2, object3;
  engine::Ref<engine::Behaviour> behaviour4;
  engine::Ref<engine::GameObject> object5, object6, object7, object8, object9, object10, object11, object12,
      object13;

  void Start() override;
  // The configuration for a mode below two, or the other one.
  void Apply(bool modeBelowTwo);

  static void Declare(engine::Declaration<StateSwitcher>& d);
};

class RendererHider : public engine::MonoBehaviour {
  ENGINE_OBJECT(RendererHider, engine::MonoBehaviour)

 public:
  void Start() override;

  static void Declare(engine::Declaration<RendererHider>& d);
};

class ColliderSwap : public engine::MonoBehaviour {
  ENGINE_OBJECT(ColliderSwap, engine::MonoBehaviour)

 public:
  static constexpr int kSwapMode = 3;

  engine::Ref<engine::Collider> colliderA;
  engine::Ref<engine::Collider> colliderB;
  int mode = 0;

  void Start() override;

  static void Declare(engine::Declaration<ColliderSwap>& d);
};

// Holds two values and does nothing with them.
class PlaceholderBehaviour : public engine::MonoBehaviour {
  ENGINE_OBJECT(PlaceholderBehaviour, engine::MonoBehaviour)

 public:
  float valueA = 0.65f;
  float valueB = 0.05f;

  static void Declare(engine::Declaration<PlaceholderBehaviour>& d);
};

// Loads build index 1 in single mode.
class FixedSceneLoader : public engine::MonoBehaviour {
  ENGINE_OBJECT(FixedSceneLoader, engine::MonoBehaviour)

 public:
  static constexpr int kSceneIndex = 1;

  void LoadScene();

  static void Declare(engine::Declaration<FixedSceneLoader>& d);
};

class IndexedSceneLoader : public engine::MonoBehaviour {
  ENGINE_OBJECT(IndexedSceneLoader, engine::MonoBehaviour)

 public:
  int sceneIndex = 0;

  void LoadScene();

  static void Declare(engine::Declaration<IndexedSceneLoader>& d);
};

}  // namespace game

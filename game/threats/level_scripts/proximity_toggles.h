#pragma once
// Lights and behaviours switched by distance, an object that hides itself far from the
// camera, a two-way behaviour swap and a transform that follows another.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/light.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// Lights its light while the watched object (found by tag) is within the radius of the
// centre, and, with sameFloorOnly, within 2 of the floor height.
class ProximityActivator : public engine::MonoBehaviour {
  ENGINE_OBJECT(ProximityActivator, engine::MonoBehaviour)

 public:
  static constexpr const char* kWatchedTag = "Player";
  // Without anyone to watch it removes itself.
  static constexpr const char* kRemovedType = "ProximityActivator";
  static constexpr float kFloorBand = 2.0f;

  engine::Ref<engine::GameObject> centre;
  float radius = 0.0f;
  float floorHeight = 0.0f;
  bool sameFloorOnly = false;
  float lastDistance = 0.0f;
  engine::Ref<engine::Light> light;
  engine::Ref<engine::GameObject> watchedObject;
  float lastHeight = 0.0f;

  void Start() override;
  void Update() override;
  static void Declare(engine::Declaration<ProximityActivator>& d);
};

// Enables the behaviour exactly while the target is within the radius (inclusive).
class ProximityEnabler : public engine::MonoBehaviour {
  ENGINE_OBJECT(ProximityEnabler, engine::MonoBehaviour)

 public:
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::Behaviour> behaviour;
  float radius = 5.0f;

  void Update() override;
  static void Declare(engine::Declaration<ProximityEnabler>& d);
};

// A second copy the levels use beside the first.
class ProximityEnabler2 : public ProximityEnabler {
  ENGINE_OBJECT(ProximityEnabler2, ProximityEnabler)

 public:
  static void Declare(engine::Declaration<ProximityEnabler2>& d);
};

// Switches its own object off beyond the radius from the target (checked every slow
// interval) and back on within it (every fast interval); the checks run while it is off.
class CameraDistanceToggle : public engine::MonoBehaviour {
  ENGINE_OBJECT(CameraDistanceToggle, engine::MonoBehaviour)

 public:
  static constexpr const char* kOffCheck = "CheckFar";
  static constexpr const char* kOnCheck = "CheckNear";
  static constexpr const char* kStartHide = "HideAtStart";
  static constexpr float kStartHideDelay = 0.01f;

  int radius = 1000;
  engine::Ref<engine::Transform> target;
  bool useMainCamera = false;
  float slowInterval = 10.0f;
  float fastInterval = 1.0f;
  bool hideAtStart = false;

  void Start() override;
  void CheckFar();
  void CheckNear();
  void HideAtStart();
  static void Declare(engine::Declaration<CameraDistanceToggle>& d);

 private:
  float SquaredDistance() const;
  float SquaredRadius() const;
};

class BehaviourToggle : public engine::MonoBehaviour {
  ENGINE_OBJECT(BehaviourToggle, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Behaviour> behaviourA, behaviourB;

  void ShowFirst();
  void ShowSecond();
  static void Declare(engine::Declaration<BehaviourToggle>& d);
};

class TransformSnapper : public engine::MonoBehaviour {
  ENGINE_OBJECT(TransformSnapper, engine::MonoBehaviour)

 public:
  engine::Ref<engine::Transform> target;
  bool copyPosition = false;
  bool copyRotation = false;

  void Update() override;
  static void Declare(engine::Declaration<TransformSnapper>& d);
};

}  // namespace game

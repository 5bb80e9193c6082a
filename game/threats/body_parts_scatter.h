#pragma once
// A body part that flies off with physics when the player dies and snaps back to its home
// at the respawn; only while the capture handler's scatterOnDeath is set.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"

namespace engine {
template <class C>
class Declaration;
class Camera;
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class PlayerCaptureHandler;

class BodyPartsScatter : public engine::MonoBehaviour {
  ENGINE_OBJECT(BodyPartsScatter, engine::MonoBehaviour)

 public:
  // The field of view the camera snaps to when the part comes home.
  static constexpr float kRestoredFieldOfView = 70.0f;

  engine::Ref<engine::GameObject> effect;
  engine::Ref<engine::Transform> homeParent;
  float impulseAMin = 0.3f;
  float impulseAMax = 1.0f;
  float impulseBMin = 0.0f;
  float impulseBMax = 0.0f;
  engine::Ref<engine::Collider> partCollider;
  engine::Ref<engine::Rigidbody> partBody;
  engine::Ref<PlayerCaptureHandler> capture;
  engine::Ref<engine::GameObject> part;
  engine::Ref<engine::Transform> home;
  engine::Vector3 homeEuler;
  engine::Ref<engine::Camera> camera;

  void Awake() override;
  void Start() override;

  void Detach();
  void Restore();
  void ImpulseA() { Impulse(impulseAMin, impulseAMax); }
  void ImpulseB() { Impulse(impulseBMin, impulseBMax); }
  // A random push in the horizontal plane, of a magnitude in [a, b].
  void Impulse(float a, float b);

  static void Declare(engine::Declaration<BodyPartsScatter>& d);
};

}  // namespace game

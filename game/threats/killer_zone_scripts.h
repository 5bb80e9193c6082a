#pragma once
// Small scripts of the killer's stretch of level: a zone that makes a chasing killer give
// up and search, the camera height that follows the crouch, the look-sensitivity slider
// kept in a save file, and a rare random ambient sound.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/physics/physics_messages.h"

namespace engine {
template <class C>
class Declaration;
class AudioSource;
class Slider;
}  // namespace engine

namespace game {

class FirstPersonCameraMotion;
class FirstPersonMotor;
class KillerAI;
class KillerVision;

// Entered by the player while the killer chases without seeing them: the killer stops
// where it is and searches.
class KillerStateTrigger : public engine::MonoBehaviour, public engine::PhysicsMessages {
  ENGINE_OBJECT(KillerStateTrigger, engine::MonoBehaviour)

 public:
  engine::Ref<KillerAI> killer;
  engine::Ref<KillerVision> vision;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Declare(engine::Declaration<KillerStateTrigger>& d);
};

// Eases its local position toward (0, h, 0), h by the motor's crouch, at 15 per second.
class LocalSlerpMover : public engine::MonoBehaviour {
  ENGINE_OBJECT(LocalSlerpMover, engine::MonoBehaviour)

 public:
  static constexpr float kRate = 15.0f;

  engine::Ref<FirstPersonMotor> motor;
  float standingHeight = 0.65f;
  float crouchedHeight = 0.001f;

  void Start() override;
  void Update() override;

  static void Declare(engine::Declaration<LocalSlerpMover>& d);
};

// The slider beside it sets the camera's look sensitivity and keeps it under a float key
// of the save-file store. A missing or unreadable file (or one holding no usable number)
// keeps the camera's own value, which is then stored.
class LookSensitivitySlider : public engine::MonoBehaviour {
  ENGINE_OBJECT(LookSensitivitySlider, engine::MonoBehaviour)

 public:
  static constexpr const char* kSensitivityKey = "lookSensitivity";

  engine::Ref<engine::Slider> slider;
  engine::Ref<FirstPersonCameraMotion> cameraMotion;

  void Awake() override;
  void Start() override;
  // Wired to the slider's change event in scene data.
  void OnValueChanged();

  static void Declare(engine::Declaration<LookSensitivitySlider>& d);

 private:
  void Store(float value);
};

// Plays its source first after 60 to 179 whole seconds, then every 180 to 239.
class AmbientSoundRepeater : public engine::MonoBehaviour {
  ENGINE_OBJECT(AmbientSoundRepeater, engine::MonoBehaviour)

 public:
  static constexpr int kFirstMin = 60, kFirstMax = 180;
  static constexpr int kRepeatMin = 180, kRepeatMax = 240;

  engine::Ref<engine::AudioSource> source;

  void Start() override;
  void PlayNow();

  static void Declare(engine::Declaration<AmbientSoundRepeater>& d);
};

}  // namespace game

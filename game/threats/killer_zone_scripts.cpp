/*
 * Holds four independent behaviours that share no state with each other. The zone trigger changes
 * the killer and its vision together, so that a broken-off chase does not resume by itself. The
 * mover and the slider act on the player's view: one follows the crouch every frame, the other
 * copies a value between slider, camera and save file. The ambient sound keeps itself going by
 * scheduling its next call each time it plays.
 */
#include "game/threats/killer_zone_scripts.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/physics/collider.h"
#include "engine/ui/slider.h"
#include "game/flow/save_file_store.h"
#include "game/player/first_person_camera_motion.h"
#include "game/player/first_person_motor.h"
#include "game/threats/killer_ai.h"
#include "game/threats/killer_state.h"
#include "game/threats/killer_vision.h"

namespace game {

// ---- KillerStateTrigger ---------------------------------------------------------------------

void KillerStateTrigger::Start() {
  killer = engine::FindObjectOfType<KillerAI>();
  vision = engine::FindObjectOfType<KillerVision>();
}

void KillerStateTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(KillerAI::kPlayerTag) || !killer || !vision) return;
  // Both conditions matter: a killer that sees the player keeps chasing, and one that is not
  // chasing is not disturbed.
  if (vision->seeing || !killer->chasing) return;
  // While this flag is set, KillerVision goes on pursuing an unseen player inside its cone and
  // would send the killer off again, out of the search.
  vision->pursuing = false;
  killer->SetState(killer->searchState);
  // The cones return to the idle arrangement, just as when the player leaves the cone.
  if (vision->idleCollider) vision->idleCollider->set_enabled(true);
  if (vision->pursuitCollider) vision->pursuitCollider->set_enabled(false);
}

// Both references are looked up in Start, so there is nothing to declare.
void KillerStateTrigger::Declare(engine::Declaration<KillerStateTrigger>&) {}

ENGINE_REGISTER(KillerStateTrigger)

// ---- LocalSlerpMover ------------------------------------------------------------------------

void LocalSlerpMover::Start() { motor = engine::FindObjectOfType<FirstPersonMotor>(); }

void LocalSlerpMover::Update() {
  // Without a motor the standing height applies.
  const float h = motor && motor->crouched ? crouchedHeight : standingHeight;
  engine::Transform& t = *transform();
  // The step is a fraction of the way still left, so the movement slows as it nears the target. At
  // 60 frames a second the fraction is 15 / 60 = 0.25.
  t.set_localPosition(
      engine::Vector3::Slerp(t.localPosition(), engine::Vector3(0.0f, h, 0.0f), engine::Time::deltaTime() * kRate));
}

void LocalSlerpMover::Declare(engine::Declaration<LocalSlerpMover>& d) {
  d.Field("standingHeight", &LocalSlerpMover::standingHeight).Field("crouchedHeight", &LocalSlerpMover::crouchedHeight);
}

ENGINE_REGISTER(LocalSlerpMover)

// ---- LookSensitivitySlider ------------------------------------------------------------------

void LookSensitivitySlider::Awake() {
  slider = GetComponent<engine::Slider>();
  cameraMotion = engine::FindObjectOfType<FirstPersonCameraMotion>();
}

void LookSensitivitySlider::Start() {
  // Both parts are required, since the value is copied between them in either direction.
  if (!slider || !cameraMotion) {
    engine::Debug::LogError("The look-sensitivity slider needs a Slider and the camera motion", this);
    return;
  }
  float v = SaveFileStore::LoadFloat(kSensitivityKey);
  // A stored infinity or NaN would freeze or spin the look; it counts as nothing stored.
  if (!std::isfinite(v)) v = 0.0f;
  // Zero stands for "nothing stored", so a sensitivity saved as exactly 0 is replaced by the
  // camera's own value at the next start.
  if (v != 0.0f) {
    slider->set_value(v);
    cameraMotion->lookSensitivity = v;
  } else {
    slider->set_value(cameraMotion->lookSensitivity);
    Store(cameraMotion->lookSensitivity);
  }
}

void LookSensitivitySlider::OnValueChanged() {
  if (!slider || !cameraMotion) return;
  // The camera is updated before the store, so a failed write does not undo the change.
  cameraMotion->lookSensitivity = slider->value();
  Store(slider->value());
}

// A value that cannot be stored still applies for this run.
void LookSensitivitySlider::Store(float value) {
  try {
    SaveFileStore::SaveFloat(kSensitivityKey, value);
  } catch (const engine::IOException& e) {
    engine::Debug::LogError(std::string("The look sensitivity could not be stored: ") + e.what(), this);
  }
}

void LookSensitivitySlider::Declare(engine::Declaration<LookSensitivitySlider>& d) {
  d.Method("OnValueChanged", &LookSensitivitySlider::OnValueChanged);
}

ENGINE_REGISTER(LookSensitivitySlider)

// ---- AmbientSoundRepeater -------------------------------------------------------------------

void AmbientSoundRepeater::Start() {
  // The call goes by name, so this string and the name given in Declare should change together.
  // The integer range leaves out its upper end, which makes 179 the longest first wait.
  Invoke("PlayNow", static_cast<float>(engine::Random::Range(kFirstMin, kFirstMax)));
}

void AmbientSoundRepeater::PlayNow() {
  if (source) {
    // A clip still sounding from the last round is cut off and begins again.
    if (source->isPlaying()) source->Stop();
    source->Play();
  }
  // Rescheduling happens even with no source, so one assigned later is picked up at the next
  // round.
  Invoke("PlayNow", static_cast<float>(engine::Random::Range(kRepeatMin, kRepeatMax)));
}

void AmbientSoundRepeater::Declare(engine::Declaration<AmbientSoundRepeater>& d) {
  d.Field("source", &AmbientSoundRepeater::source).Method("PlayNow", &AmbientSoundRepeater::PlayNow);
}

ENGINE_REGISTER(AmbientSoundRepeater)

}  // namespace game

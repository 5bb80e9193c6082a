#pragma once
// One member of a flying swarm: flies from one random target in its area's box to the
// next, switching between flying, gliding and descending with cross-faded legacy
// animations, turns away from obstacles with raycasts and keeps its model level when its
// area asks for it. Perch spots take it over while it sits. Nearly every number comes from
// the area; the time it moves by is the area's frame delta, not the engine's.
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class SwarmArea;

class SwarmFlyer : public engine::MonoBehaviour {
  ENGINE_OBJECT(SwarmFlyer, engine::MonoBehaviour)

 public:
  static constexpr const char* kModelChildName = "Model";
  static constexpr const char* kDecide = "Decide";

  engine::Ref<SwarmArea> area;
  engine::Vector3 target;
  float speed = 0;
  bool descending = true;
  float arrivalSlack = 0;
  float turnSpeed = 0;
  bool gliding = true;
  bool perched = false;
  float targetSpeed = 0;
  bool moving = true;
  engine::Ref<engine::GameObject> model;
  engine::Ref<engine::Transform> modelTransform;
  float sideRayOffset = 0;
  float rayLength = 0;
  float glideTimer = 0;
  bool started = false;
  int updateGroup = -1;
  bool avoidEnabled = true;
  engine::Ref<engine::Transform> ownTransform;
  engine::Vector3 perchOffset;

  // Shared by every flyer of every area; a new world starts it at 0.
  static int groupCounter;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void ScheduleDecision(float delay);
  void Decide();
  void Fly();
  void Glide();
  void Descend();
  engine::Vector3 RandomTarget() const;
  void RandomizeAnimationSpeeds();
  void RandomizeScale();
  void CheckGlideTimeOut();
  void Move();
  void Avoid();
  void LevelModel();

  // The model's legacy animation; null without a model.
  engine::Ref<engine::Animation> ModelAnimation() const;
  void CrossFade(const std::string& state, float fadeLength);
  // Plays a state of the model at once.
  void PlayState(const std::string& state);

  static void Declare(engine::Declaration<SwarmFlyer>& d);
};

// Plays a flyer's calls: now and then in flight or on a perch, and once on take-off after
// a perch call.
class FlyerSoundPlayer : public engine::MonoBehaviour {
  ENGINE_OBJECT(FlyerSoundPlayer, engine::MonoBehaviour)

 public:
  std::vector<engine::Ref<engine::AudioClip>> perchClips;
  float perchChance = 0.05f;
  std::vector<engine::Ref<engine::AudioClip>> flightClips;
  float flightChance = 0.05f;
  std::vector<engine::Ref<engine::AudioClip>> takeOffClips;
  float minPitch = 0.85f, maxPitch = 1.0f;
  float minVolume = 0.6f, maxVolume = 0.8f;
  engine::Ref<SwarmFlyer> flyer;
  engine::Ref<engine::AudioSource> source;
  bool perchSoundPlayed = false;

  void Start() override;
  void SoundTick();
  void TakeOffCheck();

  static void Declare(engine::Declaration<FlyerSoundPlayer>& d);

 private:
  void PlayRandom(const std::vector<engine::Ref<engine::AudioClip>>& clips);
  engine::IEnumerator PlayAfter(float delay);
};

}  // namespace game

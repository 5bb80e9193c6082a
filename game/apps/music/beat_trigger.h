#pragma once
// Decorations that react to the sound: BeatTrigger fires a beat when the shared spectrum
// level crosses its threshold (either way), at most once per minimum interval; the two
// effects move a colour or a scale to a target on each beat and ease it back between.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/ui/image.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class BeatTrigger : public engine::MonoBehaviour {
  ENGINE_OBJECT(BeatTrigger, engine::MonoBehaviour)

 public:
  float threshold = 0.0f;
  float minInterval = 0.0f;
  float pulseDuration = 0.0f;
  float returnSpeed = 0.0f;
  float previousLevel = 0.0f;
  float currentLevel = 0.0f;
  float sinceLastBeat = 0.0f;
  bool beating = false;

  void Update() override { OnUpdate(); }
  virtual void OnBeat();
  virtual void OnUpdate();

  // How far a pulse of `duration` has come after `elapsed`; a duration of 0 or less is
  // there at once (0 / 0 would leave the pulse NaN, never at its target).
  static float PulseShare(float elapsed, float duration);

  static void Declare(engine::Declaration<BeatTrigger>& d);
};

class BeatColorFlash : public BeatTrigger {
  ENGINE_OBJECT(BeatColorFlash, BeatTrigger)

 public:
  static constexpr const char* kFlashRoutine = "FlashRoutine";

  std::vector<engine::Color> palette;
  engine::Color restColor;
  int lastColorIndex = 0;
  engine::Ref<engine::Image> graphic;

  void Start() override;
  void OnBeat() override;
  void OnUpdate() override;
  engine::IEnumerator FlashRoutine(engine::Color target);

  static void Declare(engine::Declaration<BeatColorFlash>& d);
};

class BeatScalePulse : public BeatTrigger {
  ENGINE_OBJECT(BeatScalePulse, BeatTrigger)

 public:
  static constexpr const char* kPulseRoutine = "PulseRoutine";

  engine::Vector3 pulseScale;
  engine::Vector3 restScale;

  void OnBeat() override;
  void OnUpdate() override;
  engine::IEnumerator PulseRoutine(engine::Vector3 target);

  static void Declare(engine::Declaration<BeatScalePulse>& d);
};

}  // namespace game

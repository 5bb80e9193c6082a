/*
 * Takes one amplified microphone level per frame and drives the bar, the indicator and the killer
 * from it. Start finds the killer and, if there is a slider, centres it and runs its handler. That
 * handler maps the slider's 0 to 1 onto the range between two limits and keeps the result in
 * sliderSensitivity.
 */
#include "game/threats/noise_detector.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "game/threats/killer_ai.h"
#include "game/threats/microphone_input.h"
#include "game/threats/player_capture_handler.h"

namespace game {

using namespace engine;

void NoiseDetector::Start() {
  killer = FindObjectOfType<KillerAI>();
  if (sensitivitySlider) {
    sensitivitySlider->set_value(0.5f);
    // Called directly, so the value is worked out even if setting the slider raises no event. With
    // limits 100 and 1000, 0.5 gives 550.
    OnSensitivityChanged(sensitivitySlider->value());
  }
}

void NoiseDetector::Update() {
  // Without a microphone nothing records; leave the bar, the indicator and the killer be.
  if (!recorder->clip) return;
  float x = recorder->CurrentLoudness() * sensitivity;
  Debug::Log("Microphone level: " + std::to_string(x));
  // With a floor of 0.1, a level of 0.09 shows as a constant 0.01. The replaced value also feeds
  // the loudness test, so a floor above 0.5 would raise the level at which the killer hears.
  if (displayFloor > x) x = kFloorValue;
  levelBar->set_fillAmount(x);
  const bool loud = x > kLoudAbove;
  // Switches only on a difference, so a steady level does not set the indicator again each frame.
  if (loud != indicator->activeInHierarchy()) indicator->SetActive(loud);
  if (loud) {
    // Looked up on each loud frame instead of being kept, and used without a check: a player
    // capture handler must be in the scene.
    Ref<PlayerCaptureHandler> player = FindObjectOfType<PlayerCaptureHandler>();
    killer->HearNoise(player->transform(), false);
  }
}

void NoiseDetector::OnSensitivityChanged(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  // With limits 100 and 1000, a slider value of 0.25 gives 100 + 900 x 0.25 = 325.
  sliderSensitivity = sliderMinimum + (sliderMaximum - sliderMinimum) * value;
  Debug::Log("Microphone sensitivity: " + std::to_string(sliderSensitivity));
}

void NoiseDetector::Declare(Declaration<NoiseDetector>& d) {
  d.Field("levelBar", &NoiseDetector::levelBar)
      .Field("recorder", &NoiseDetector::recorder)
      .Field("sensitivitySlider", &NoiseDetector::sensitivitySlider)
      .Field("indicator", &NoiseDetector::indicator)
      .Field("killer", &NoiseDetector::killer)
      .Field("sensitivity", &NoiseDetector::sensitivity)
      .Field("displayFloor", &NoiseDetector::displayFloor)
      .Field("sliderMinimum", &NoiseDetector::sliderMinimum)
      .Field("sliderMaximum", &NoiseDetector::sliderMaximum)
      .Field("sliderSensitivity", &NoiseDetector::sliderSensitivity)
      .Method("OnSensitivityChanged", &NoiseDetector::OnSensitivityChanged);
}

ENGINE_REGISTER(NoiseDetector)

}  // namespace game

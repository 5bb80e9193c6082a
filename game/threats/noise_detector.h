#pragma once
// Turns the recorder's loudness into a bar, an indicator and, above 0.5, a noise the
// killer hears from the player's position, every frame.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class KillerAI;
class MicrophoneInput;

class NoiseDetector : public engine::MonoBehaviour {
  ENGINE_OBJECT(NoiseDetector, engine::MonoBehaviour)

 public:
  static constexpr float kLoudAbove = 0.5f;
  static constexpr float kFloorValue = 0.01f;

  engine::Ref<engine::Image> levelBar;
  engine::Ref<MicrophoneInput> recorder;
  engine::Ref<engine::Slider> sensitivitySlider;
  engine::Ref<engine::GameObject> indicator;
  engine::Ref<KillerAI> killer;
  float sensitivity = 100.0f;
  float displayFloor = 0.1f;
  float sliderMinimum = 100.0f;
  float sliderMaximum = 1000.0f;
  float sliderSensitivity = 500.0f;

  void Start() override;
  void Update() override;
  void OnSensitivityChanged(float value);

  static void Declare(engine::Declaration<NoiseDetector>& d);
};

}  // namespace game

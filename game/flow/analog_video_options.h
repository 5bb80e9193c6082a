#pragma once
// The options menu's analog-video switches, and a frames-per-second counter that shows
// texts made once at start.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/text.h"
#include "game/effects/analog_video_effect.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AnalogVideoOptions : public engine::MonoBehaviour {
  ENGINE_OBJECT(AnalogVideoOptions, engine::MonoBehaviour)

 public:
  static constexpr int kMaxShownRate = 60;
  static constexpr const char* kNumberFormat = "F0";

  float interval = 0.5f;
  engine::Ref<engine::Text> label;
  engine::Ref<AnalogVideoEffect> effect;  // the scene's, found at start
  float elapsed = 0.0f;
  int frames = 0;
  std::vector<std::string> numberTexts;  // 0 to kMaxShownRate

  void Start() override;
  void Update() override;

  // Toggle handlers. Without an effect, or for the features without its settings asset,
  // they raise the null-reference failure.
  void SetEffectEnabled(bool on);
  void SetFeatureA(bool on);  // glowEnabled
  void SetFeatureB(bool on);  // compositeOptionA
  void SetFeatureC(bool on);  // overlayEnabled
  void SetFeatureD(bool on);  // compositeOptionB

  static void Declare(engine::Declaration<AnalogVideoOptions>& d);

 private:
  AnalogVideoSettings& Settings();
};

}  // namespace game

#pragma once
// A test component for the custom post effect: T or the left mouse button toggles it, B
// plays a short pulse of the shared closure, F fades the grain in. A label shows whether
// the effect is on.
#include "engine/core/behaviour.h"
#include "engine/render/volume_profile.h"

namespace game {

class CustomPostEffectVolume;

class CustomPostEffectTester : public engine::MonoBehaviour {
  ENGINE_OBJECT(CustomPostEffectTester, engine::MonoBehaviour)

 public:
  static constexpr const char* kOnText = "Post effect: ON";
  static constexpr const char* kOffText = "Post effect: OFF";
  static constexpr const char* kLabelName = "PostEffectLabel";

  engine::Ref<engine::VolumeProfile> profile;
  engine::Ref<CustomPostEffectVolume> effect;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void UpdateLabel();
  engine::IEnumerator FadeGrain(float duration, float from, float to);

  static void Declare(engine::Declaration<CustomPostEffectTester>& d);
};

}  // namespace game

#pragma once
// A frames-per-second counter that also holds the frame rate at 60 while interface
// buttons drive the player.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/ui/text.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class FrameRateLimiter : public engine::MonoBehaviour {
  ENGINE_OBJECT(FrameRateLimiter, engine::MonoBehaviour)

 public:
  static constexpr const char* kPrefix = "FPS: ";
  static constexpr const char* kNoLabelError = "FrameRateLimiter has no label; it switches itself off";

  engine::Ref<engine::Text> label;
  float interval = 0.5f;
  float frames = 0.0f;
  float elapsed = 0.0f;
  float framesPerSecond = 0.0f;

  void Start() override;
  // Needs the scene's QualitySettingsApplier.
  void Update() override;

  static void Declare(engine::Declaration<FrameRateLimiter>& d);
};

}  // namespace game

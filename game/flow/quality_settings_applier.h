#pragma once
// The scene's control scheme and pause flag. With simple controls the keys drive the
// player and the frame rate is 200; otherwise interface buttons wired in scene data
// drive it, at 60 frames a second and the lowest quality level.
#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/ui/toggle.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class QualitySettingsApplier : public engine::MonoBehaviour {
  ENGINE_OBJECT(QualitySettingsApplier, engine::MonoBehaviour)

 public:
  static constexpr int kSimpleFrameRate = 200;
  static constexpr int kButtonFrameRate = 60;
  static constexpr int kButtonQualityLevel = 0;

  // Its first declared field, a bool, follows simpleControls at start.
  engine::Ref<engine::Component> mirrorFlagTarget;
  engine::Ref<engine::Toggle> simpleControlsToggle;
  bool paused = false;
  bool simpleControls = false;

  // Each scene that holds one replaces it; null in a scene without one.
  static inline engine::Ref<QualitySettingsApplier> instance;

  void Awake() override;
  void Start() override;

  static void Declare(engine::Declaration<QualitySettingsApplier>& d);
};

}  // namespace game

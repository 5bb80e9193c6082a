#pragma once
// The analog-video effect's settings asset. The options menu writes glowEnabled,
// compositeOptionA, overlayEnabled and compositeOptionB; the effect reads every value
// each frame.
#include <string>

#include "engine/core/type_info.h"
#include "engine/data/scriptable_object.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AnalogVideoSettings : public engine::ScriptableObject {
  ENGINE_OBJECT(AnalogVideoSettings, engine::ScriptableObject)

 public:
  // The name of a settings object made at run time for an effect that has none.
  static constexpr const char* kRuntimeName = "AnalogVideoSettings (runtime)";

  bool glowEnabled = true;
  float prefilterThreshold = 0.6f;
  float glowIntensity = 2.5f;
  engine::Color glowTint{1, 1, 1, 1};
  bool autoGlowWidth = false;
  int glowWidth = 128;
  int glowHeight = 128;
  engine::Vector3 prefilterWeights{1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f};
  bool compositeOptionA = true;
  engine::Color32 fadeColour{0, 0, 0, 0};
  bool overlayEnabled = true;
  float overlayShapeA = 0.166f;
  float overlayShapeB = 1.34f;
  engine::Color overlayColour{0, 0, 0, 1};
  bool compositeOptionB = true;
  float contrast = 0.0f;
  float brightness = 0.0f;

  static void Declare(engine::Declaration<AnalogVideoSettings>& d);
};

}  // namespace game

/*
 * Binds the tuning values of the analog-video effect to text names and registers their type with
 * the engine.
 */
#include "game/effects/analog_video_settings.h"

#include "engine/data/declare.h"

namespace game {

void AnalogVideoSettings::Declare(engine::Declaration<AnalogVideoSettings>& d) {
  // Each string equals its member's name, and a new member needs its own entry here to be known by
  // name. Default values are not set here but come from the member initialisers in the class. The
  // runtime name is a constant, not a field, so it has no entry.
  d.Field("glowEnabled", &AnalogVideoSettings::glowEnabled)
      .Field("prefilterThreshold", &AnalogVideoSettings::prefilterThreshold)
      .Field("glowIntensity", &AnalogVideoSettings::glowIntensity)
      .Field("glowTint", &AnalogVideoSettings::glowTint)
      .Field("autoGlowWidth", &AnalogVideoSettings::autoGlowWidth)
      .Field("glowWidth", &AnalogVideoSettings::glowWidth)
      .Field("glowHeight", &AnalogVideoSettings::glowHeight)
      .Field("prefilterWeights", &AnalogVideoSettings::prefilterWeights)
      .Field("compositeOptionA", &AnalogVideoSettings::compositeOptionA)
      .Field("fadeColour", &AnalogVideoSettings::fadeColour)
      .Field("overlayEnabled", &AnalogVideoSettings::overlayEnabled)
      .Field("overlayShapeA", &AnalogVideoSettings::overlayShapeA)
      .Field("overlayShapeB", &AnalogVideoSettings::overlayShapeB)
      .Field("overlayColour", &AnalogVideoSettings::overlayColour)
      .Field("compositeOptionB", &AnalogVideoSettings::compositeOptionB)
      .Field("contrast", &AnalogVideoSettings::contrast)
      .Field("brightness", &AnalogVideoSettings::brightness);
}
ENGINE_REGISTER(AnalogVideoSettings)

}  // namespace game

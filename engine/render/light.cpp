/*
 * Lists Light's six private fields by name for the data layer, so loaded data can set them, and
 * registers the type.
 */
#include "engine/render/light.h"

#include "engine/data/declare.h"

namespace engine {

void Light::Declare(Declaration<Light>& d) {
  d.Field("type", &Light::type_)
      .Field("color", &Light::color_)
      .Field("intensity", &Light::intensity_)
      .Field("range", &Light::range_)
      .Field("spotAngle", &Light::spotAngle_)
      .Field("cullingMask", &Light::cullingMask_);
}
ENGINE_REGISTER(Light)

}  // namespace engine

/*
 * Holds the engine type definition for the custom post-process base component.
 */
#include "engine/render/custom_post_process.h"

#include "engine/core/type_builder.h"

namespace engine {

ENGINE_DEFINE_TYPE(CustomPostProcessVolumeComponent)

}  // namespace engine

/*
 * Holds just the engine type definition of the mesh effect base.
 */
#include "engine/ui/base_mesh_effect.h"

#include "engine/core/type_builder.h"

namespace engine {

ENGINE_DEFINE_TYPE(BaseMeshEffect)

}  // namespace engine

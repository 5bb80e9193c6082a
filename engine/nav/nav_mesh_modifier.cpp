/*
 * Binds the modifier's four settings to names in its declaration and registers the type; how they
 * act is decided during the bake.
 */
#include "engine/nav/nav_mesh_modifier.h"

#include "engine/data/declare.h"

namespace engine {

void NavMeshModifier::Declare(Declaration<NavMeshModifier>& d) {
  d.Field("overrideArea", &NavMeshModifier::overrideArea_)
      .Field("area", &NavMeshModifier::area_)
      .Field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild_)
      .Field("applyToChildren", &NavMeshModifier::applyToChildren_);
}

ENGINE_REGISTER(NavMeshModifier)

}  // namespace engine

/*
 * Draws a random index on every pick, independent of the last, so the same material can come up
 * twice running.
 */
#include "game/player/camera_tools/random_material_picker.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/declare.h"

namespace game {

void RandomMaterialPicker::Pick() {
  if (materials.empty()) {
    if (!warned_) engine::Debug::LogWarning(kNoMaterials, this);
    warned_ = true;
    return;
  }
  // The upper bound is exclusive: three materials give 0 to 2. The empty list has returned above,
  // so the range holds at least one index.
  const int index = engine::Random::Range(0, static_cast<int>(materials.size()));
  targetRenderer->set_material(materials[static_cast<size_t>(index)]);
}

void RandomMaterialPicker::Declare(engine::Declaration<RandomMaterialPicker>& d) {
  d.Field("renderer", &RandomMaterialPicker::targetRenderer)
      .Field("materials", &RandomMaterialPicker::materials)
      .Method("Pick", &RandomMaterialPicker::Pick);
}
ENGINE_REGISTER(RandomMaterialPicker)

}  // namespace game

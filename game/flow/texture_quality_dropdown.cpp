/*
 * Connects a dropdown to the global mipmap limit: Start subscribes, and each change passes the
 * chosen index to Apply. The dropdown must be assigned before Start runs.
 */
#include "game/flow/texture_quality_dropdown.h"

#include <array>
#include <functional>

#include "engine/data/declare.h"
#include "engine/render/quality_settings.h"

namespace game {

void TextureQualityDropdown::Start() {
  // A handle, so a destroyed component is not called.
  engine::Ref<TextureQualityDropdown> self(this);
  dropdown->onValueChanged().AddListener(std::function<void(int)>([self](int index) {
    if (self) self->Apply(index);
  }));
}

void TextureQualityDropdown::Apply(int index) {
  // A positive limit skips that many of the largest mip levels, so entry 0, with limit 2, loads a
  // 2048 texture at 512.
  static constexpr std::array<int, 4> kLimits = {2, 1, 0, -1};
  if (index < 0 || index >= static_cast<int>(kLimits.size())) return;
  engine::QualitySettings::set_globalTextureMipmapLimit(kLimits[static_cast<size_t>(index)]);
}

void TextureQualityDropdown::Declare(engine::Declaration<TextureQualityDropdown>& d) {
  d.Field("dropdown", &TextureQualityDropdown::dropdown).Method("Apply", &TextureQualityDropdown::Apply);
}

ENGINE_REGISTER(TextureQualityDropdown)

}  // namespace game

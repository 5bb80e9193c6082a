/*
 * Puts one of two textures on the object's renderer material. Apply does so unconditionally, while
 * ApplyIfEnabled first consults applyEnabled. Both are declared by name to the engine along with
 * the fields.
 */
#include "game/effects/material_texture_variant.h"

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/render/renderer.h"
#include "game/flow/unlock_switches.h"

namespace game {

void MaterialTextureVariant::Apply() {
  // Fetched anew on each call, replacing whatever ownMaterial held; the object needs a Renderer.
  ownMaterial = GetComponent<engine::Renderer>()->material();
  // The short circuit means UnlockSwitches::instance is not read while followChoice is off, so the
  // default texture works without it.
  const bool alternate = followChoice && UnlockSwitches::instance->switchOne;
  ownMaterial->set_mainTexture(alternate ? alternateTexture : defaultTexture);
}

void MaterialTextureVariant::ApplyIfEnabled() {
  if (applyEnabled) Apply();
}

void MaterialTextureVariant::Declare(engine::Declaration<MaterialTextureVariant>& d) {
  d.Field("applyEnabled", &MaterialTextureVariant::applyEnabled)
      .Field("defaultTexture", &MaterialTextureVariant::defaultTexture)
      .Field("alternateTexture", &MaterialTextureVariant::alternateTexture)
      .Field("followChoice", &MaterialTextureVariant::followChoice)
      .Field("ownMaterial", &MaterialTextureVariant::ownMaterial)
      .Method("Apply", &MaterialTextureVariant::Apply)
      .Method("ApplyIfEnabled", &MaterialTextureVariant::ApplyIfEnabled);
}
ENGINE_REGISTER(MaterialTextureVariant)

}  // namespace game

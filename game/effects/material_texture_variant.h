#pragma once
// Gives an object's own material the alternate texture while the bought unlock of the
// second switch is on, else the default one.
//
// Engine messages: `Apply` is the start message (Start); `ApplyIfEnabled` is the enable
// message (OnEnable), so an object switched on again picks up a changed unlock.
#include "engine/core/behaviour.h"
#include "engine/core/type_info.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class MaterialTextureVariant : public engine::MonoBehaviour {
  ENGINE_OBJECT(MaterialTextureVariant, engine::MonoBehaviour)

 public:
  bool applyEnabled = false;
  engine::Ref<engine::Texture> defaultTexture;
  engine::Ref<engine::Texture> alternateTexture;
  // Off: always the default texture, and the unlocks are not read.
  bool followChoice = true;
  engine::Ref<engine::Material> ownMaterial;

  void Start() override { Apply(); }
  void OnEnable() override { ApplyIfEnabled(); }
  void Apply();
  void ApplyIfEnabled();

  static void Declare(engine::Declaration<MaterialTextureVariant>& d);
};

}  // namespace game

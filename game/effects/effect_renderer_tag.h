/*
 * Holds the state that links a tagged object to the mask drawing: its look, the renderer and mesh
 * found on enable, and the property block that carries the look to the shader. The look can be set
 * at any time, but reaches the renderer only once the tag has been enabled. Disabling takes the
 * tag out of the registry and keeps its values for the next enable.
 */
#pragma once
// Marks an object whose renderer the screen effect pass draws into its masks. Every
// enabled tag is in one static draw registry; the pass invokes it once per camera with
// the frustum planes, and each tag culls itself and draws its sub-meshes.
#include <array>
#include <optional>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/behaviour.h"
#include "engine/core/type_info.h"
#include "engine/math/plane.h"
#include "engine/render/command_buffer.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace game {

class EffectRendererTag : public engine::MonoBehaviour {
  ENGINE_OBJECT(EffectRendererTag, engine::MonoBehaviour)

 public:
  using Planes = std::array<engine::Plane, 6>;
  using DrawRegistry = engine::Event<engine::CommandBuffer&, const Planes&>;

  static constexpr const char* kColorProperty = "_TagColor";
  static constexpr const char* kValueAProperty = "_TagValueA";
  static constexpr const char* kValueBProperty = "_TagValueB";
  static constexpr const char* kValueCProperty = "_TagValueC";
  static constexpr const char* kTextureProperty = "_TagTexture";
  // The draw material's float that asks for the second pass (5 or 7).
  static constexpr const char* kDrawModeProperty = "_TagDrawMode";
  static constexpr const char* kNotEnabledText = "EffectRendererTag: properties set before the tag was enabled: ";
  static constexpr const char* kDrawFailedText = "EffectRendererTag: the tag could not be drawn: ";

  static DrawRegistry& drawRegistry();

  const engine::Ref<engine::Material>& drawMaterial() const { return drawMaterial_; }
  // Needs no property update: Draw reads the material each time, so a change shows at the next
  // draw.
  void set_drawMaterial(const engine::Ref<engine::Material>& m) { drawMaterial_ = m; }
  const engine::Color& tagColor() const { return tagColor_; }
  void set_tagColor(const engine::Color& c);
  const engine::Ref<engine::Texture>& tagTexture() const { return tagTexture_; }
  void set_tagTexture(const engine::Ref<engine::Texture>& t);
  float tagValueA() const { return tagValueA_; }
  void set_tagValueA(float v);
  float tagValueB() const { return tagValueB_; }
  void set_tagValueB(float v);
  float tagValueC() const { return tagValueC_; }
  void set_tagValueC(float v);

  // Both are empty until the first enable and are looked up again at each later one; a mesh
  // swapped in between is not noticed until then.
  const engine::Ref<engine::Renderer>& tagRenderer() const { return tagRenderer_; }
  const engine::Ref<engine::Mesh>& tagMesh() const { return tagMesh_; }

  void OnEnable() override { Init(); }
  void OnDisable() override { Unregister(); }
  // Unregisters again on destruction; removal does not depend on the tag still being registered.
  void OnDestroy() override { Unregister(); }

  void Draw(engine::CommandBuffer& cmd, const Planes& planes);

  static void Declare(engine::Declaration<EffectRendererTag>& d);

 private:
  void Init();
  void ApplyProperties();
  void Register();
  void Unregister();
  engine::Delegate<engine::CommandBuffer&, const Planes&> Key();

  // Must offer pass 0, and pass 1 as well when its draw mode is 5 or 7.
  engine::Ref<engine::Material> drawMaterial_;
  engine::Color tagColor_{1, 1, 1, 1};
  engine::Ref<engine::Texture> tagTexture_;
  float tagValueA_ = 2.0f;
  float tagValueB_ = 2.0f;
  float tagValueC_ = 0.5f;
  engine::Ref<engine::Renderer> tagRenderer_;
  engine::Ref<engine::Mesh> tagMesh_;
  // Empty until the first enable and kept from then on, even while disabled. That is how
  // ApplyProperties tells a setter called too early, which it logs, from a lost renderer, which it
  // throws.
  std::optional<engine::MaterialPropertyBlock> propertyBlock_;
};

}  // namespace game

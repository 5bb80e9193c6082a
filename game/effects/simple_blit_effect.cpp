/*
 * Registers the effect's shader, then on each rendered image copies the component's two public
 * floats into the material and blits source to destination through it. The control component
 * writes `valueB` on the effect directly, so a change takes effect with the next image rendered.
 */
#include "game/effects/simple_blit_effect.h"

#include "engine/data/declare.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"

namespace game {

namespace {

struct Ids {
  int valueA = engine::Shader::PropertyToID(SimpleBlitEffect::kValueAProperty);
  int valueB = engine::Shader::PropertyToID(SimpleBlitEffect::kValueBProperty);
};
// The function-local static looks the property names up once, on the first call, and later frames
// reuse the numeric ids.
const Ids& PropertyIds() {
  static const Ids ids;
  return ids;
}

// The constant exists for its initialiser, which registers the shader during static
// initialisation; nothing reads the value, hence the attribute.
[[maybe_unused]] const bool kShaders = engine::Shader::Register(
    {SimpleBlitEffect::kShader, 1, {"_MainTex", SimpleBlitEffect::kValueAProperty, SimpleBlitEffect::kValueBProperty}});

}  // namespace

// Needs `material` to be assigned. The floats are written on every call, so values set on the
// material elsewhere under these two names do not last.
void SimpleBlitEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
  material->set_shader(engine::Shader::Find(kShader));
  material->SetFloat(PropertyIds().valueA, valueA);
  material->SetFloat(PropertyIds().valueB, valueB);
  engine::Graphics::Blit(engine::Ref<engine::Texture>(source), engine::Ref<engine::RenderTexture>(destination),
                         material);
}

void SimpleBlitEffect::Declare(engine::Declaration<SimpleBlitEffect>& d) {
  d.Field("material", &SimpleBlitEffect::material)
      .Field("valueA", &SimpleBlitEffect::valueA)
      .Field("valueB", &SimpleBlitEffect::valueB);
}
ENGINE_REGISTER(SimpleBlitEffect)

void SimpleBlitEffectControl::SetValueB(float value) { effect->valueB = value; }

void SimpleBlitEffectControl::Declare(engine::Declaration<SimpleBlitEffectControl>& d) {
  d.Field("effect", &SimpleBlitEffectControl::effect).Method("SetValueB", &SimpleBlitEffectControl::SetValueB);
}
ENGINE_REGISTER(SimpleBlitEffectControl)

}  // namespace game

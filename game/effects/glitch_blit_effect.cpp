/*
 * Draws the camera image through a glitch material whose parameters are rewritten every frame.
 * Each call selects the plain or coloured shader, sets the fixed amounts, draws new random values
 * and then blits. The material also serves as memory: the drift is read back from it and moved on,
 * so it must be assigned before start and carries over between frames.
 */
#include "game/effects/glitch_blit_effect.h"

#include "engine/core/random.h"
#include "engine/data/declare.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"

namespace game {

namespace {

using E = GlitchBlitEffect;
using engine::Shader;

struct Ids {
  int noise = Shader::PropertyToID(E::kNoiseProperty);
  int amountA = Shader::PropertyToID(E::kAmountAProperty);
  int amountB = Shader::PropertyToID(E::kAmountBProperty);
  int amountC = Shader::PropertyToID(E::kAmountCProperty);
  int flicker = Shader::PropertyToID(E::kFlickerProperty);
  int drift = Shader::PropertyToID(E::kDriftProperty);
  int jolt = Shader::PropertyToID(E::kJoltProperty);
  int tint = Shader::PropertyToID(E::kTintProperty);
  int colourAmount = Shader::PropertyToID(E::kColourAmountProperty);
};
// Names are turned into ids once, on first use, instead of on every frame.
const Ids& PropertyIds() {
  static const Ids ids;
  return ids;
}

[[maybe_unused]] const bool kShaders = [] {
  std::vector<std::string> plain = {"_MainTex",          E::kNoiseProperty, E::kAmountAProperty,
                                    E::kAmountBProperty, E::kAmountCProperty, E::kFlickerProperty,
                                    E::kDriftProperty,   E::kJoltProperty};
  Shader::Register({E::kPlainShader, 1, plain});
  // The first registration took its own copy of the list, so the plain shader keeps eight
  // properties and the coloured one gets these two as well.
  plain.emplace_back(E::kTintProperty);
  plain.emplace_back(E::kColourAmountProperty);
  Shader::Register({E::kColouredShader, 1, plain});
  return true;
}();

}  // namespace

void GlitchBlitEffect::Initialise() { material->SetFloat(PropertyIds().jolt, jolt); }

void GlitchBlitEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
  const Ids& ids = PropertyIds();
  engine::Material& m = *material;
  // Checked every frame, so switching the flag at run time takes effect on the next image. The
  // tint values are written only here because the plain shader does not declare them.
  if (coloured) {
    m.set_shader(Shader::Find(kColouredShader));
    m.SetColor(ids.tint, tint);
    m.SetFloat(ids.colourAmount, colourAmount);
  } else {
    m.set_shader(Shader::Find(kPlainShader));
  }
  m.SetFloat(ids.amountC, amountC);
  m.SetFloat(ids.amountB, amountB);
  m.SetFloat(ids.flicker, engine::Random::Range(0.0f, kFlickerMax));
  m.SetTexture(ids.noise, noiseTexture);
  // A random walk: each frame adds a step of at most kDriftStep either way to the previous value,
  // so the drift wanders instead of jumping.
  m.SetFloat(ids.drift, m.GetFloat(ids.drift) + engine::Random::Range(-kDriftStep, kDriftStep));
  m.SetFloat(ids.amountA, amountA);
  m.SetFloat(ids.jolt, NextJolt());
  engine::Graphics::Blit(engine::Ref<engine::Texture>(source), engine::Ref<engine::RenderTexture>(destination),
                         material);
}

// A non-zero jolt sets the sign and the limit. At 0.4, a draw of 0.1 gives 0.3 and the result
// stays within 0 to 0.4; at -0.4 it stays within -0.4 to 0. The field itself is not changed, so
// the limit does not shrink.
float GlitchBlitEffect::NextJolt() {
  const float j = jolt;
  if (j > 0.0f) return j - engine::Random::Range(0.0f, j);
  if (j < 0.0f) return engine::Random::Range(0.0f, -j) + j;
  material->SetFloat(PropertyIds().jolt, 0.0f);
  // At zero the image is normally still, and only a draw of exactly 1 gives a single-frame jolt in
  // either direction.
  return engine::Random::Range(0, kJoltChance) == 1 ? engine::Random::Range(-kJoltRange, kJoltRange) : 0.0f;
}

void GlitchBlitEffect::Declare(engine::Declaration<GlitchBlitEffect>& d) {
  d.Field("material", &E::material)
      .Field("noiseTexture", &E::noiseTexture)
      .Field("amountA", &E::amountA)
      .Field("jolt", &E::jolt)
      .Field("amountB", &E::amountB)
      .Field("amountC", &E::amountC)
      .Field("coloured", &E::coloured)
      .Field("colourAmount", &E::colourAmount)
      .Field("tint", &E::tint);
}
ENGINE_REGISTER(GlitchBlitEffect)

}  // namespace game

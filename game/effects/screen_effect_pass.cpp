/*
 * Records a masked full-screen effect into a command buffer. Render allocates mask textures, lets
 * the registered renderers draw into them, processes the mask, and hands over to Composite, which
 * combines it with the source in either the Styled or the Blurred way. The temporary textures are
 * shared between the steps through the cached property IDs rather than through members. Setup must
 * run before Render in any mode but Off, since the materials are made there, and Cleanup drops
 * them again.
 */
#include "game/effects/screen_effect_pass.h"

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/data/resources.h"
#include "engine/io/application.h"
#include "engine/math/mathf.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/shader.h"
#include "game/effects/effect_renderer_tag.h"

namespace game {

using engine::Material;
using engine::Ref;
using engine::RTHandle;
using engine::Shader;
using I = ScreenEffectShaderIds;

ENGINE_DEFINE_TYPE(ScreenEffectPass)

const char* const ScreenEffectShaderIds::kNames[kCount] = {
    "_MaskTexture",   "_MaskCopy",     "_SecondMask",    "_BlurTextureA",   "_BlurTextureB",   "_BlurSpread",
    "_BlurredValue",  "_BlurredParam", "_ScreenSource",  "_StyledValue",    "_ComposeAmount",  "_OverlayTexture",
    "_OverlayTiling", "_OverlayAmount", "_MaskGlobal",   "_MaskScale",
};

// Resolves all names once, on first use, and then serves them from the array. Entry k comes from
// kNames[k], so the name list has to stay in the order of the Index values.
int ScreenEffectShaderIds::Get(Index i) {
  static const std::array<int, kCount> ids = [] {
    std::array<int, kCount> t{};
    for (int k = 0; k < kCount; ++k) t[static_cast<size_t>(k)] = Shader::PropertyToID(kNames[k]);
    return t;
  }();
  return engine::At(ids, i);
}

namespace {

[[maybe_unused]] const bool kShaders = [] {
  using P = ScreenEffectPass;
  const auto n = [](I::Index i) { return std::string(I::kNames[i]); };
  Shader::Register({P::kMaskShader, 1, {}});
  Shader::DeclareKeywords(P::kMaskShader, {P::kMaskKeyword});
  Shader::Register({P::kBlurShader, 1, {n(I::BlurSpread)}});
  Shader::Register({P::kProcessShader, 1, {}});
  // Registered with 2 because Composite draws with pass 0 for Styled and pass 1 for Blurred.
  Shader::Register({P::kCompositeShader, 2,
                    {n(I::ScreenSource), n(I::StyledValue), n(I::ComposeAmount), n(I::OverlayTexture),
                     n(I::OverlayTiling), n(I::OverlayAmount), n(I::BlurredValue), n(I::BlurredParam)}});
  Shader::DeclareKeywords(P::kCompositeShader,
                          {P::kStyleKeywords[0], P::kStyleKeywords[1], P::kStyleKeywords[2], P::kToggleKeyword});
  return true;
}();

Ref<Material> Make(const char* shaderName) {
  Ref<Shader> shader = engine::Resources::Load<Shader>(shaderName);
  return Material::New(shader);  // a missing shader throws, as the engine's constructor does
}

}  // namespace

ScreenEffectPass::ScreenEffectPass() {
  AddParameter("effectMode", effectMode);
  AddParameter("styledValue", styledValue);
  AddParameter("composeAmount", composeAmount);
  AddParameter("overlayTexture", overlayTexture);
  AddParameter("overlayAmount", overlayAmount);
  AddParameter("overlayTiling", overlayTiling);
  AddParameter("style", style);
  AddParameter("blurSpread", blurSpread);
  AddParameter("blurIterations", blurIterations);
  AddParameter("blurredValue", blurredValue);
  AddParameter("blurredToggle", blurredToggle);
  AddParameter("blurredParam", blurredParam);
  AddParameter("stereoTargets", stereoTargets);
}

// mask_ gets its keyword here once; no later step changes it. The composite keywords, by contrast,
// depend on parameters and are set in Composite.
void ScreenEffectPass::Setup() {
  mask_ = Make(kMaskShader);
  blur_ = Make(kBlurShader);
  process_ = Make(kProcessShader);
  composite_ = Make(kCompositeShader);
  composite_->set_enableInstancing(true);
  mask_->set_enableInstancing(true);
  mask_->EnableKeyword(kMaskKeyword);
}

void ScreenEffectPass::Render(engine::CommandBuffer& cmd, engine::HDCamera& camera, const RTHandle& source,
                              const RTHandle& destination) {
  // Recomputed on each Render and before any target is made, because SetupTargets and BindTargets
  // must agree on whether there are one or two slices.
  stereoActive_ = engine::Application::isPlaying() && camera.camera &&
                  camera.camera->cameraType() != engine::CameraType::SceneView && stereoTargets.value();
  // The source still has to reach the destination when the effect is off, so it is copied, and no
  // temporary texture is requested.
  if (effectMode.value() == Mode::Off) {
    engine::HDUtils::BlitCameraTexture(cmd, source, destination, 0.0f, false);
    return;
  }
  SetupTargets(cmd, camera);
  const int firstPropertyId = 0;
  cmd.Blit(engine::RenderTargetIdentifier(firstPropertyId), I::Get(I::MaskTexture), mask_);
  // Comes after the mask_ blit, which has its own render target; the registry draws below need
  // both mask textures bound.
  BindTargets(cmd);
  auto& registry = EffectRendererTag::drawRegistry();
  // With no registered renderers the mask simply stays cleared, and the passes below still run.
  // The frustum planes are worked out once and shared by all draws.
  if (!registry.empty() && camera.camera) {
    const auto planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera.camera);
    registry.Invoke(cmd, planes);
  }
  cmd.SetGlobalTexture(I::Get(I::SecondMask), engine::RenderTargetIdentifier(I::Get(I::SecondMask)));
  cmd.SetGlobalTexture(I::Get(I::MaskGlobal), engine::RenderTargetIdentifier(I::Get(I::MaskTexture)));
  cmd.SetGlobalVector(I::Get(I::MaskScale), engine::Vector4(1, 1, 0, 0));
  // The mask is copied so that process_ can read the copy while writing MaskTexture. The array
  // variant of the blit material matches the Tex2DArray targets from SetupTargets.
  cmd.Blit(I::Get(I::MaskTexture), I::Get(I::MaskCopy),
           engine::HDUtils::GetBlitMaterial(engine::TextureDimension::Tex2DArray, false));
  cmd.Blit(I::Get(I::MaskCopy), I::Get(I::MaskTexture), process_);
  Composite(cmd, source, destination);
}

void ScreenEffectPass::SetupTargets(engine::CommandBuffer& cmd, const engine::HDCamera& camera) {
  engine::RenderTextureDescriptor d(camera.actualWidth, camera.actualHeight, engine::RenderTextureFormat::ARGBFloat,
                                    32);
  d.msaaSamples = 1;
  d.dimension = engine::TextureDimension::Tex2DArray;
  // One slice per eye: 2 in stereo, otherwise 1. The texture stays an array in both cases, so the
  // shaders see the same dimension.
  d.volumeDepth = stereoActive_ ? 2 : 1;
  d.vrUsage = stereoActive_ ? engine::VRTextureUsage::TwoEyes : engine::VRTextureUsage::None;
  cmd.GetTemporaryRT(I::Get(I::MaskTexture), d);
  cmd.GetTemporaryRT(I::Get(I::SecondMask), d);
  cmd.GetTemporaryRT(I::Get(I::MaskCopy), d);
  if (effectMode.value() == Mode::Blurred) {
    // The descriptor is reused, so this must follow the three mask requests, which keep their
    // depth buffer. The blur textures hold colour only.
    d.depthBufferBits = 0;
    cmd.GetTemporaryRT(I::Get(I::BlurTextureA), d);
    cmd.GetTemporaryRT(I::Get(I::BlurTextureB), d);
  }
}

void ScreenEffectPass::BindTargets(engine::CommandBuffer& cmd) {
  const std::vector<engine::RenderTargetIdentifier> colours{I::Get(I::MaskTexture), I::Get(I::SecondMask)};
  const engine::RenderTargetIdentifier depth(I::Get(I::MaskTexture));
  // Slice -1 binds all slices, so one set of draws can reach both eyes.
  if (stereoActive_)
    cmd.SetRenderTarget(colours, depth, 0, engine::CubemapFace::Unknown, -1);
  else
    cmd.SetRenderTarget(colours, depth);
  // Clears colour but not depth, so the registry draws meet the depth left by the mask_ blit,
  // while that blit's colour is wiped.
  cmd.ClearRenderTarget(false, true, engine::Color(0, 0, 0, 0));
}

void ScreenEffectPass::Composite(engine::CommandBuffer& cmd, const RTHandle& source, const RTHandle& destination) {
  Material& c = *composite_;
  c.SetTexture(I::Get(I::OverlayTexture), overlayTexture.value());
  const engine::Vector2 tiling = overlayTiling.value();
  c.SetVector(I::Get(I::OverlayTiling), engine::Vector4(tiling.x, tiling.y, 0, 0));
  c.SetFloat(I::Get(I::OverlayAmount), overlayAmount.value());
  if (effectMode.value() == Mode::Styled) {
    cmd.SetGlobalTexture(I::Get(I::MaskTexture), engine::RenderTargetIdentifier(I::Get(I::MaskTexture)));
    for (const char* k : kStyleKeywords) c.DisableKeyword(k);
    const int s = static_cast<int>(style.value());
    // Styles 1 to 3 map to keyword entries 0 to 2, so style 2 enables entry 1. Any other value
    // leaves all three off.
    if (s >= 1 && s <= 3) c.EnableKeyword(kStyleKeywords[s - 1]);
    c.SetFloat(I::Get(I::StyledValue), styledValue.value());
    c.SetFloat(I::Get(I::ComposeAmount), composeAmount.value());
    c.SetTexture(I::Get(I::ScreenSource), source.rt());
    engine::HDUtils::DrawFullScreen(cmd, composite_, &destination, nullptr, 0);
    return;
  }
  if (effectMode.value() != Mode::Blurred) return;
  const int a = I::Get(I::BlurTextureA);
  const int b = I::Get(I::BlurTextureB);
  // A spread of about 0 would blur nothing, so the mask is copied as it is and blurIterations is
  // ignored.
  if (engine::Mathf::Approximately(blurSpread.value(), 0.0f)) {
    cmd.Blit(I::Get(I::MaskTexture), a);
  } else {
    blur_->SetFloat(I::Get(I::BlurSpread), blurSpread.value());
    cmd.Blit(I::Get(I::MaskTexture), a, blur_);
    // Each round goes to b and back, so the result always ends in a, the texture bound below. With
    // 3 iterations there are 1 + 2 * 3 = 7 blur blits; with 0, just the first one.
    for (int i = 0; i < blurIterations.value(); ++i) {
      cmd.Blit(a, b, blur_);
      cmd.Blit(b, a, blur_);
    }
  }
  if (blurredToggle.value())
    c.EnableKeyword(kToggleKeyword);
  else
    c.DisableKeyword(kToggleKeyword);
  cmd.SetGlobalTexture(I::Get(I::MaskTexture), engine::RenderTargetIdentifier(I::Get(I::MaskTexture)));
  cmd.SetGlobalTexture(a, engine::RenderTargetIdentifier(a));
  c.SetFloat(I::Get(I::BlurredValue), blurredValue.value());
  c.SetFloat(I::Get(I::BlurredParam), blurredParam.value());
  c.SetFloat(I::Get(I::ComposeAmount), composeAmount.value());
  c.SetTexture(I::Get(I::ScreenSource), source.rt());
  engine::HDUtils::DrawFullScreen(cmd, composite_, &destination, nullptr, 1);
}

// Clears each reference after destroying its material, so Setup has to run again before the next
// Render that draws the effect.
void ScreenEffectPass::Cleanup() {
  for (Ref<Material>* m : {&mask_, &blur_, &process_, &composite_}) {
    engine::CoreUtils::Destroy(*m);
    *m = nullptr;
  }
}

}  // namespace game

/*
 * Runs a chain of full-quad passes in which later passes read what earlier ones drew. The
 * prefilter fills a small buffer, the glow passes blur it when glow is on, the shape pass writes
 * the shaped signal, and the composite draws the full frame with that signal bound beside it.
 * Setup makes the materials, buffers and mesh and binds the textures that stay the same from frame
 * to frame, so it must run before the chain and again after Release. The settings object supplies
 * the values written to the materials on each run.
 */
#include "game/effects/analog_video_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/math/mathf.h"
#include "engine/render/graphics.h"
#include "engine/render/quality_settings.h"
#include "engine/render/shader.h"
#include "engine/render/system_info.h"
#include "game/effects/analog_video_shader_ids.h"

namespace game {

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::Ref;
using engine::RenderTexture;
using engine::RenderTextureFormat;
using engine::Texture;
using engine::Vector4;

namespace {

// Our shaders: one pass each; properties by the ids' table.
[[maybe_unused]] const bool kShaders = [] {
  using I = AnalogVideoShaderIds;
  // Names come from the same table as the cached ids, so a registered property and its id cannot
  // drift apart. That table holds only string literals and is constant-initialised, so it can be
  // read here during static start-up although another file defines it.
  auto props = [](std::initializer_list<int> indices) {
    std::vector<std::string> out;
    for (int i : indices) out.emplace_back(I::kNames[i]);
    return out;
  };
  // The 1 is the pass count, which is why the chain draws every step with pass index 0.
  engine::Shader::Register({AnalogVideoEffect::kPrefilterShader, 1, props({I::kWeights, I::kMainTex, I::kTexelSize})});
  engine::Shader::Register({AnalogVideoEffect::kGlowDownsampleShader, 1, props({I::kMainTex, I::kTexelSize})});
  engine::Shader::Register(
      {AnalogVideoEffect::kGlowBlurShader, 1, props({I::kMainTex, I::kSecondTex, I::kTexelSize})});
  engine::Shader::Register({AnalogVideoEffect::kShapeShader, 1,
                            props({I::kGlowIntensity, I::kGlowTint, I::kMainTex, I::kSecondTex, I::kOverlayShape,
                                   I::kOverlayColour})});
  engine::Shader::Register({AnalogVideoEffect::kCompositeShader, 1,
                            props({I::kWeights, I::kMainTex, I::kSignalTex, I::kFade, I::kContrastBrightness})});
  return true;
}();

int Id(int index) { return AnalogVideoShaderIds::Get(index); }

constexpr const char* kPrefilterBufferName = "AnalogVideo Prefilter";
constexpr const char* kGlowBufferAName = "AnalogVideo Glow A";
constexpr const char* kGlowAuxBufferName = "AnalogVideo Glow Aux";
constexpr const char* kGlowBufferBName = "AnalogVideo Glow B";
constexpr const char* kShapedBufferName = "AnalogVideo Shaped";
// Devices whose RGB565 targets are not trusted for the anti-aliased buffer.
constexpr const char* kNo565DeviceText = "PowerVR";

// Keeps the sign: a threshold just above 1 still inverts the ramp.
float AwayFromZero(float d) {
  // A threshold of 1.00005 gives a divisor of -0.00005, which becomes -0.0001. A divisor of
  // exactly 0 becomes +0.0001, so its reciprocal is about 10000.
  if (std::fabs(d) >= AnalogVideoEffect::kMinDivisor) return d;
  return std::signbit(d) ? -AnalogVideoEffect::kMinDivisor : AnalogVideoEffect::kMinDivisor;
}

}  // namespace

// Only the settings reference is declared, because Setup makes the materials, buffers and mesh
// anew.
void AnalogVideoEffect::Declare(engine::Declaration<AnalogVideoEffect>& d) {
  d.Field("settings", &AnalogVideoEffect::settings);
}
ENGINE_REGISTER(AnalogVideoEffect)

// ---- start-up and shut-down ------------------------------------------------------------

void AnalogVideoEffect::Initialise() {
  // Must come first, since Setup reads the glow size through settings.
  EnsureSettings();
  Setup();
}

void AnalogVideoEffect::Shutdown() { Release(); }

void AnalogVideoEffect::EnsureSettings() {
  if (settings) return;
  settings = engine::ScriptableObject::CreateInstance<AnalogVideoSettings>();
  settings->set_name(AnalogVideoSettings::kRuntimeName);
}

void AnalogVideoEffect::Setup() {
  // The camera has to sit on the same object, as its pixel size is read below.
  camera = GetComponent<engine::Camera>();
  prefilterMaterial = Material::New(engine::Shader::Find(kPrefilterShader));
  glowDownsampleMaterial = Material::New(engine::Shader::Find(kGlowDownsampleShader));
  glowBlurMaterial = Material::New(engine::Shader::Find(kGlowBlurShader));
  shapeMaterial = Material::New(engine::Shader::Find(kShapeShader));
  compositeMaterial = Material::New(engine::Shader::Find(kCompositeShader));

  const int W = camera->pixelWidth();
  const int H = camera->pixelHeight();
  lastPixelWidth = W;
  lastPixelHeight = H;
  const AnalogVideoSettings& s = *settings;

  // Above 720 lines the small buffers stop growing.
  const float scale = static_cast<float>(std::min(H, 720)) / static_cast<float>(H);
  // A 1920 x 1080 camera has a scale of 2/3 and gets 256 x 144, the same as a 1280 x 720 one. A
  // 640 x 360 camera has a scale of 1 and gets 128 x 72.
  const int w = engine::Mathf::RoundToInt(static_cast<float>(W) * scale / 5.0f);
  const int h = engine::Mathf::RoundToInt(static_cast<float>(H) * scale / 5.0f);
  const int gh = s.glowHeight;
  // The automatic width follows the camera's aspect: at 16:9 and a glow height of 128 it is 1.778
  // * 0.7 * 128, rounded to 159.
  const int gw = s.autoGlowWidth ? engine::Mathf::RoundToInt(AutoWidthFactor(camera) * static_cast<float>(gh))
                                 : s.glowWidth;

  prefilterBuffer = CreateBuffer(kPrefilterBufferName, w, h);
  glowBufferA = CreateBuffer(kGlowBufferAName, gw, gh);
  glowAuxBuffer = CreateBuffer(kGlowAuxBufferName, gw, gh);
  glowBufferB = CreateBuffer(kGlowBufferBName, gw, gh);
  shapedBuffer = CreateBuffer(kShapedBufferName, w, h);

  // One texel in texture coordinates, so a glow size of 128 gives 1/128. All three glow buffers
  // share this size, so one vector serves both glow materials.
  const Vector4 glowTexel(1.0f / static_cast<float>(gw), 1.0f / static_cast<float>(gh), 0, 0);
  // Bound once here and not per pass. The binding names this particular buffer, so buffers and
  // materials have to be replaced together.
  glowBlurMaterial->SetTexture(Id(AnalogVideoShaderIds::kSecondTex), glowAuxBuffer);
  glowBlurMaterial->SetVector(Id(AnalogVideoShaderIds::kTexelSize), glowTexel);
  glowDownsampleMaterial->SetVector(Id(AnalogVideoShaderIds::kTexelSize), glowTexel);
  shapeMaterial->SetTexture(Id(AnalogVideoShaderIds::kSecondTex), glowBufferB);
  // This is the texel size of the prefilter's own target, not of the frame it reads.
  prefilterMaterial->SetVector(Id(AnalogVideoShaderIds::kTexelSize),
                               Vector4(1.0f / static_cast<float>(prefilterBuffer->width()),
                                       1.0f / static_cast<float>(prefilterBuffer->height()), 0, 0));
  compositeMaterial->SetTexture(Id(AnalogVideoShaderIds::kSignalTex), shapedBuffer);
  // Rec. 709 luma.
  compositeMaterial->SetVector(Id(AnalogVideoShaderIds::kWeights), Vector4(0.2126f, 0.7152f, 0.0722f, 0.0f));

  quadMesh = BuildQuadMesh();
  // New materials start with no keywords on.
  compositeKeywordAOn = false;
  glowKeywordOn = false;
  overlayKeywordOn = false;
  compositeKeywordBOn = false;
}

// The camera reference and the settings object are left alone, so a later Setup works from the
// same settings.
void AnalogVideoEffect::Release() {
  DestroyIfPresent(prefilterMaterial);
  DestroyIfPresent(glowDownsampleMaterial);
  DestroyIfPresent(glowBlurMaterial);
  DestroyIfPresent(shapeMaterial);
  DestroyIfPresent(compositeMaterial);
  DestroyIfPresent(prefilterBuffer);
  DestroyIfPresent(glowBufferA);
  DestroyIfPresent(glowAuxBuffer);
  DestroyIfPresent(glowBufferB);
  DestroyIfPresent(shapedBuffer);
  DestroyIfPresent(quadMesh);
}

void AnalogVideoEffect::RebuildIfNeeded(const Ref<engine::Camera>& cam) {
  const AnalogVideoSettings& s = *settings;
  const bool sizeChanged = cam->pixelWidth() != lastPixelWidth || cam->pixelHeight() != lastPixelHeight;
  // The auxiliary buffer stands for all three glow buffers, which Setup makes equal in size. Its
  // real dimensions are compared with the settings, so no copy of the old glow size has to be
  // stored.
  const int auxHeight = glowAuxBuffer->height();
  const int expectedWidth =
      s.autoGlowWidth ? engine::Mathf::RoundToInt(AutoWidthFactor(cam) * static_cast<float>(auxHeight)) : s.glowWidth;
  bool glowChanged = auxHeight != s.glowHeight || glowAuxBuffer->width() != expectedWidth;
  if (s.autoGlowWidth != lastAutoGlowWidth) {
    lastAutoGlowWidth = s.autoGlowWidth;
    glowChanged = true;
  }
  if (sizeChanged || glowChanged) {
    // Release has to come first, because Setup overwrites the references without destroying what
    // they held.
    Release();
    Setup();
  }
}

// ---- the chain ---------------------------------------------------------------------------

void AnalogVideoEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination) {
  // Read once, so that the blur and the shape pass agree on glow within one frame.
  const bool glow = settings->glowEnabled;
  Prefilter(source);
  BlurGlow(glow);
  ShapeSignal(glow);
  Composite(source, destination);
}

// Runs the same steps as the image callback but stops before the composite, leaving its result in
// shapedBuffer.
void AnalogVideoEffect::RenderSignal(const Ref<Texture>& source) {
  const bool glow = settings->glowEnabled;
  Prefilter(source);
  BlurGlow(glow);
  ShapeSignal(glow);
}

void AnalogVideoEffect::Prefilter(const Ref<Texture>& source) {
  const AnalogVideoSettings& s = *settings;
  // Maps a weighted brightness of t to 0 and of 1 to 1.
  const float t = s.prefilterThreshold;
  // A threshold of 0.6 gives f = 2.5 and an offset of -1.5, so a weighted brightness of 0.8 comes
  // out as 0.8 * 2.5 - 1.5 = 0.5.
  const float f = 1.0f / AwayFromZero(1.0f - t);
  const engine::Vector3 wgt = s.prefilterWeights;
  prefilterMaterial->SetVector(Id(AnalogVideoShaderIds::kWeights), Vector4(wgt.x * f, wgt.y * f, wgt.z * f, -t * f));
  DrawPass(source, prefilterBuffer, prefilterMaterial, 0);
}

void AnalogVideoEffect::BlurGlow(bool enabled) {
  // The glow buffers keep their old contents when glow is off. The shape pass turns its glow
  // keyword off in that case.
  if (!enabled) return;
  // The last glow pass has to end in buffer B, since that is the texture Setup bound to the shape
  // material.
  DrawPass(prefilterBuffer, glowBufferA, glowDownsampleMaterial, 0);
  DrawPass(glowBufferA, glowBufferB, glowBlurMaterial, 0);
}

// Touches the material only when the wanted state differs from the flag. The flag must therefore
// match the material's real state: if a new material arrived while the flag was still true, the
// keyword would never be enabled on it.
void AnalogVideoEffect::FollowKeyword(Material& material, const char* keyword, bool wanted, bool& flag) {
  if (wanted && !flag) {
    material.EnableKeyword(keyword);
    flag = true;
  } else if (!wanted && flag) {
    material.DisableKeyword(keyword);
    flag = false;
  }
}

void AnalogVideoEffect::ShapeSignal(bool glowOn) {
  const AnalogVideoSettings& s = *settings;
  Material& shape = *shapeMaterial;
  FollowKeyword(shape, kOverlayKeyword, s.overlayEnabled, overlayKeywordOn);
  if (s.overlayEnabled) {
    const float a = s.overlayShapeA, b = s.overlayShapeB;
    // With a = 0.166 and b = 1.34 the divisor is about 1.478 and e about 0.676, so the vector
    // starts with about 1.83 and -0.0186.
    const float e = 1.0f / AwayFromZero(a + b - a * a);
    shape.SetVector(Id(AnalogVideoShaderIds::kOverlayShape), Vector4(4.0f * e * e, -e * a * a, 0, 0));
    const Color& c = s.overlayColour;
    // The colour is premultiplied by its alpha: a red of 0.8 at alpha 0.5 is sent as 0.4.
    shape.SetColor(Id(AnalogVideoShaderIds::kOverlayColour), Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a));
  }
  // While glow is off the material keeps its last intensity and tint. Both are refreshed here
  // before the keyword can come on again.
  if (glowOn) {
    shape.SetFloat(Id(AnalogVideoShaderIds::kGlowIntensity), s.glowIntensity);
    shape.SetColor(Id(AnalogVideoShaderIds::kGlowTint), s.glowTint);
  }
  FollowKeyword(shape, kGlowKeyword, glowOn, glowKeywordOn);
  DrawPass(prefilterBuffer, shapedBuffer, shapeMaterial, 0);
}

void AnalogVideoEffect::Composite(const Ref<Texture>& source, const Ref<RenderTexture>& destination) {
  const AnalogVideoSettings& s = *settings;
  Material& composite = *compositeMaterial;
  // The fade colour is stored as bytes, so it is scaled to the range 0 to 1 first.
  const float r = s.fadeColour.r / 255.0f, g = s.fadeColour.g / 255.0f, b = s.fadeColour.b / 255.0f,
              alpha = s.fadeColour.a / 255.0f;
  // Premultiplied colour, with the complement of alpha in the fourth component. Full red at alpha
  // 51 gives 0.2 for red and 0.8 for the fourth, and an all-zero fade colour gives (0, 0, 0, 1).
  composite.SetColor(Id(AnalogVideoShaderIds::kFade), Color(alpha * r, alpha * g, alpha * b, 1.0f - alpha));
  FollowKeyword(composite, kCompositeKeywordA, s.compositeOptionA, compositeKeywordAOn);
  // value * x + z: contrast about mid-grey, then brightness.
  const float c = s.contrast, k = s.brightness;
  // With a contrast of 0.2 and a brightness of 0, x is 1.2 and z is -0.1, so 0.5 stays at 0.5
  // while 1.0 becomes 1.1.
  composite.SetVector(Id(AnalogVideoShaderIds::kContrastBrightness), Vector4(1.0f + c, (1.0f + k) / 2.0f, k - c / 2.0f, 0));
  FollowKeyword(composite, kCompositeKeywordB, s.compositeOptionB, compositeKeywordBOn);
  DrawPass(source, destination, compositeMaterial, 0);
}

// ---- drawing helpers -----------------------------------------------------------------------

void AnalogVideoEffect::DrawPass(const Ref<Texture>& source, const Ref<RenderTexture>& target,
                                 const Ref<Material>& material, int pass) {
  // The clear acts on the active target, so the target is set first. It is still active when the
  // pass ends, as nothing here restores the previous one.
  RenderTexture::set_active(target);
  engine::GL::Clear(true, true, kClearColour);
  DrawPassNoClear(source, material, pass);
}

void AnalogVideoEffect::DrawPassNoClear(const Ref<Texture>& source, const Ref<Material>& material, int pass) {
  // The draw call below takes no material, so the texture and the pass have to be set before it.
  material->SetTexture(Id(AnalogVideoShaderIds::kMainTex), source);
  material->SetPass(pass);
  engine::Graphics::DrawMeshNow(quadMesh, engine::Matrix4x4::identity());
}

void AnalogVideoEffect::ClearTarget(const Ref<RenderTexture>& target) {
  RenderTexture::set_active(target);
  engine::GL::Clear(true, true, kClearColour);
}

Ref<RenderTexture> AnalogVideoEffect::CreateBuffer(const std::string& name, int width, int height) {
  Ref<RenderTexture> rt = RenderTexture::New(width, height, 0, RenderTextureFormat::ARGB32);
  rt->set_name(name);
  rt->set_filterMode(engine::FilterMode::Bilinear);
  // Clamping keeps samples taken past one edge from picking up colour from the opposite edge.
  rt->set_wrapMode(engine::TextureWrapMode::Clamp);
  return rt;
}

Ref<RenderTexture> AnalogVideoEffect::CreateAntialiasedBuffer(int width, int height) {
  const bool use565 = engine::SystemInfo::graphicsDeviceType() != engine::GraphicsDeviceType::Metal &&
                      engine::SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RGB565) &&
                      engine::SystemInfo::graphicsDeviceName().find(kNo565DeviceText) == std::string::npos;
  Ref<RenderTexture> rt =
      RenderTexture::New(width, height, 16, use565 ? RenderTextureFormat::RGB565 : RenderTextureFormat::ARGB32);
  const int aa = engine::QualitySettings::antiAliasing();
  // The quality setting uses 0 for no anti-aliasing, while a texture counts samples and needs at
  // least 1.
  rt->set_antiAliasing(aa == 0 ? 1 : aa);
  return rt;
}

float AnalogVideoEffect::AutoWidthFactor(const Ref<engine::Camera>& cam) { return cam->aspect() * 0.7f; }

// Accepts an empty reference, so Release also works when Setup has not made everything.
void AnalogVideoEffect::DestroyIfPresent(const Ref<engine::Object>& object) {
  if (object) engine::Object::DestroyImmediate(object);
}

Ref<Mesh> AnalogVideoEffect::BuildQuadMesh() {
  Ref<Mesh> mesh = Mesh::New();
  mesh->set_name("AnalogVideo Quad");
  // The corners span -1 to 1 on both axes, which is the whole target in clip space when a vertex
  // shader passes them through. The texture coordinates and colours below follow the same corner
  // order.
  mesh->set_vertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  mesh->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  // Red and green repeat the texture coordinates.
  mesh->set_colors({{0, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}, {1, 0, 1, 1}});
  // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way.
  mesh->set_triangles({0, 1, 2, 2, 3, 0});
  mesh->UploadMeshData(true);
  return mesh;
}

}  // namespace game

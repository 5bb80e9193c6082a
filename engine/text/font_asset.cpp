/*
 * Makes and finds the materials that fonts render with. When the program's statics are
 * initialised, it registers the text shaders, a finder that turns a name into a material, and a
 * hook that empties the preset cache. Both font classes make their material on the first request
 * and keep it, and the finder reaches a font asset's material through that same accessor. Presets
 * are copies of that material, cached by full name in one map shared by the finder and the reset
 * hook.
 */
#include "engine/text/font_asset.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/resources.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace engine {

int ShaderUtilities::ID_GlowPower() { return Shader::PropertyToID("_GlowPower"); }

namespace {

[[maybe_unused]] const bool kShaders = [] {
  const std::vector<std::string> sdf = {"_MainTex", "_FaceColor", "_OutlineColor", "_OutlineWidth", "_FaceDilate",
                                        "_GradientScale", "_ScaleRatioA"};
  Shader::Register({TextShaders::kDistanceField, 1, sdf});
  Shader::Register({TextShaders::kDistanceFieldOverlay, 1, sdf});
  Shader::Register({TextShaders::kMobileDistanceField, 1, sdf});
  Shader::Register({TextShaders::kBitmap, 1, {"_MainTex", "_FaceTex", "_FaceColor"}});
  Shader::Register({TextShaders::kSprite, 1, {"_MainTex", "_Color"}});
  Shader::Register({TextShaders::kLegacyText, 1, {"_MainTex", "_Color"}});
  return true;
}();

Ref<Material> MakeMaterial(const char* shader, const std::string& name) {
  Ref<Material> m = Material::New(Shader::Find(shader));
  m->set_name(name);
  return m;
}

bool IsDistanceField(GlyphRenderMode mode) {
  return mode == GlyphRenderMode::SDF || mode == GlyphRenderMode::SDFAA || mode == GlyphRenderMode::SDFAA_HINTED;
}

// A function-local static is built on its first call, so the cache exists whichever static
// initialiser or finder call reaches it first.
std::map<std::string, Ref<Material>>& Presets() {
  static std::map<std::string, Ref<Material>> presets;
  return presets;
}

[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] { Presets().clear(); }), true);

// Tries a cached preset, then a font asset of exactly this name, then a new preset. The exact
// match comes before the split, so an asset whose own name contains " - " is still found whole.
Ref<Object> FindTextMaterial(const std::string& name) {
  // An entry whose reference tests false is passed over, and the code below then replaces it.
  if (auto it = Presets().find(name); it != Presets().end() && it->second) return Ref<Object>(it->second.get());
  if (auto asset = Resources::Load<TMP_FontAsset>(name)) return Ref<Object>(asset->material().get());
  // The split is at the last separator: "A - B - C" is a preset of asset "A - B", not of "A".
  const size_t dash = name.rfind(" - ");
  if (dash == std::string::npos) return nullptr;
  auto asset = Resources::Load<TMP_FontAsset>(name.substr(0, dash));
  if (!asset) return nullptr;
  Ref<Material> preset = Material::New(asset->material());
  preset->set_name(name);
  Presets()[name] = preset;
  return Ref<Object>(preset.get());
}

[[maybe_unused]] const bool kFinder = (Resources::RegisterFinder(Material::StaticType(), FindTextMaterial), true);

}  // namespace

Ref<Material> Font::material() {
  if (!m_Material) m_Material = MakeMaterial(TextShaders::kLegacyText, name() + " Material");
  return m_Material;
}

void Font::Declare(Declaration<Font>& d) { d.Field("fontName", &Font::fontName).Field("fontSize", &Font::fontSize); }

ENGINE_REGISTER(Font)

Ref<Material> TMP_FontAsset::material() {
  // The shader and name are chosen once. Changing atlasRenderMode or the asset's name after the
  // first call leaves the existing material as it was.
  if (!m_Material)
    m_Material = MakeMaterial(IsDistanceField(atlasRenderMode) ? TextShaders::kDistanceField : TextShaders::kBitmap,
                              name() + " Material");
  return m_Material;
}

Ref<TMP_FontAsset> TMP_FontAsset::CreateFontAsset(const Ref<Font>& font, int samplingPointSize, int atlasPadding,
                                                  GlyphRenderMode renderMode, int atlasWidth, int atlasHeight,
                                                  AtlasPopulationMode populationMode, bool enableMultiAtlasSupport) {
  if (!font) {
    Log::Write(LogType::Error, "CreateFontAsset: the source font is null");
    return nullptr;
  }
  // No material is made here, so the first material() call sees the render mode and name set
  // below.
  auto* a = World::Current().CreateAsset<TMP_FontAsset>();
  a->set_name(font->name() + " SDF");
  a->sourceFontFile = font;
  a->samplingPointSize = samplingPointSize;
  a->atlasPadding = atlasPadding;
  a->atlasRenderMode = renderMode;
  a->atlasWidth = atlasWidth;
  a->atlasHeight = atlasHeight;
  a->atlasPopulationMode = populationMode;
  a->isMultiAtlasTexturesEnabled = enableMultiAtlasSupport;
  return Ref<TMP_FontAsset>(a);
}

void TMP_FontAsset::Declare(Declaration<TMP_FontAsset>& d) {
  d.Field("sourceFontFile", &TMP_FontAsset::sourceFontFile)
      .Field("samplingPointSize", &TMP_FontAsset::samplingPointSize)
      .Field("atlasPadding", &TMP_FontAsset::atlasPadding)
      .Field("atlasRenderMode", &TMP_FontAsset::atlasRenderMode)
      .Field("atlasWidth", &TMP_FontAsset::atlasWidth)
      .Field("atlasHeight", &TMP_FontAsset::atlasHeight)
      .Field("atlasPopulationMode", &TMP_FontAsset::atlasPopulationMode)
      .Field("isMultiAtlasTexturesEnabled", &TMP_FontAsset::isMultiAtlasTexturesEnabled);
}

ENGINE_REGISTER(TMP_FontAsset)

}  // namespace engine

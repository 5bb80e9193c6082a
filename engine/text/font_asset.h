#pragma once
// Fonts: the legacy `Font` and the text package's `TMP_FontAsset`. Both load by name as
// data assets ({"type": "TMP_FontAsset", "fields": {...}}). Glyphs are never rasterised
// (the layout model has fixed metrics); what matters is the material a font renders with.
//
// Materials by name: Resources::Load<Material>("A") gives the material of the font asset
// "A", and "A - B" a preset of it (a copy named "A - B", made once per world), following
// the text package's naming of material presets. The text shaders below are registered
// with Shader::Find.
#include <string>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

template <class C>
class Declaration;
class Material;

namespace TextShaders {
inline constexpr const char* kDistanceField = "TextMeshPro/Distance Field";
inline constexpr const char* kDistanceFieldOverlay = "TextMeshPro/Distance Field Overlay";
inline constexpr const char* kMobileDistanceField = "TextMeshPro/Mobile/Distance Field";
inline constexpr const char* kBitmap = "TextMeshPro/Bitmap";
inline constexpr const char* kSprite = "TextMeshPro/Sprite";
inline constexpr const char* kLegacyText = "GUI/Text Shader";
}  // namespace TextShaders

// Shader property ids of the text shaders.
struct ShaderUtilities {
  // The glow power of the distance-field shader.
  static int ID_GlowPower();
};

// The engine's GlyphRenderMode values that the samples name.
enum class GlyphRenderMode : int {
  SMOOTH_HINTED = 4121,
  SMOOTH = 4117,
  RASTER_HINTED = 4105,
  RASTER = 4101,
  SDF = 4134,
  SDFAA_HINTED = 4169,
  SDFAA = 4165,
};

enum class AtlasPopulationMode : int { Static = 0, Dynamic = 1, DynamicOS = 2 };

class Font : public Object {
  ENGINE_OBJECT(Font, Object)

 public:
  std::string fontName;
  int fontSize = 16;

  // Made on first use with the legacy text shader.
  Ref<Material> material();
  void set_material(const Ref<Material>& m) { m_Material = m; }

  static void Declare(Declaration<Font>& d);

 private:
  Ref<Material> m_Material;
};

class TMP_FontAsset : public Object {
  ENGINE_OBJECT(TMP_FontAsset, Object)

 public:
  Ref<Font> sourceFontFile;
  int samplingPointSize = 90;
  int atlasPadding = 9;
  GlyphRenderMode atlasRenderMode = GlyphRenderMode::SDFAA;
  int atlasWidth = 1024;
  int atlasHeight = 1024;
  AtlasPopulationMode atlasPopulationMode = AtlasPopulationMode::Dynamic;
  bool isMultiAtlasTexturesEnabled = false;

  // Made on first use: the distance-field shader for the SDF modes, the bitmap one
  // otherwise; named after the asset.
  Ref<Material> material();
  void set_material(const Ref<Material>& m) { m_Material = m; }

  // Records its arguments; the material is the stand-in above. Null, with an error
  // logged, for a null font.
  static Ref<TMP_FontAsset> CreateFontAsset(const Ref<Font>& font, int samplingPointSize, int atlasPadding,
                                            GlyphRenderMode renderMode, int atlasWidth, int atlasHeight,
                                            AtlasPopulationMode populationMode = AtlasPopulationMode::Dynamic,
                                            bool enableMultiAtlasSupport = true);

  static void Declare(Declaration<TMP_FontAsset>& d);

 private:
  Ref<Material> m_Material;
};

}  // namespace engine

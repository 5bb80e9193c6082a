#pragma once
// The pipeline's render-target handles. A handle from RTHandles::Alloc owns a render
// texture until Release (a second Release does nothing); a handle from a texture only
// wraps it (the pipeline's camera targets) and owns nothing. liveCount counts owning
// handles not yet released.
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/math/vector4.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace engine {

enum class GraphicsFormat {
  None = 0,
  R8G8B8A8_UNorm = 8,
  R8G8B8A8_SRGB = 29,
  R16G16B16A16_SFloat = 48,
  R32G32B32A32_SFloat = 52,
  B10G11R11_UFloatPack32 = 74,
};
enum class DepthBits { None = 0, Depth8 = 8, Depth16 = 16, Depth24 = 24, Depth32 = 32 };
enum class TextureDimension { Unknown = -1, None = 0, Any = 1, Tex2D = 2, Tex3D = 3, Cube = 4, Tex2DArray = 5 };
enum class MSAASamples { None = 1, MSAA2x = 2, MSAA4x = 4, MSAA8x = 8 };

// The pipeline's extended-reality texture settings; the stand-in runs without a headset.
class TextureXR {
 public:
  static int slices() { return 1; }
  static TextureDimension dimension() { return TextureDimension::Tex2DArray; }
};

struct RTHandleProperties {
  // Scale of the used part of the texture; the stand-in has no dynamic resolution.
  Vector4 rtHandleScale{1, 1, 1, 1};
};

class RTHandle {
 public:
  // Null for the screen.
  const Ref<RenderTexture>& rt() const { return rt_; }
  const std::string& name() const { return name_; }
  GraphicsFormat graphicsFormat() const { return format_; }
  FilterMode filterMode() const { return filter_; }
  TextureDimension dimension() const { return dimension_; }
  const Vector4& rtHandleScale() const { return properties_.rtHandleScale; }
  const RTHandleProperties& rtHandleProperties() const { return properties_; }
  bool owning() const { return owning_; }
  bool released() const { return released_; }
  // Frees an owned texture; a second call does nothing.
  void Release();

 private:
  friend class RTHandles;
  Ref<RenderTexture> rt_;
  std::string name_;
  GraphicsFormat format_ = GraphicsFormat::R8G8B8A8_UNorm;
  FilterMode filter_ = FilterMode::Bilinear;
  TextureDimension dimension_ = TextureDimension::Tex2D;
  RTHandleProperties properties_;
  bool owning_ = false;
  bool released_ = false;
};

using RTHandlePtr = std::shared_ptr<RTHandle>;

class RTHandles {
 public:
  // The pipeline's full list of arguments; what the stand-in keeps is the size, format,
  // filter, wrap mode, dimension and name. Sizes below 1 are raised to 1.
  static RTHandlePtr Alloc(int width, int height, int slices = 1, DepthBits depthBufferBits = DepthBits::None,
                           GraphicsFormat colorFormat = GraphicsFormat::R8G8B8A8_SRGB,
                           FilterMode filterMode = FilterMode::Point, TextureWrapMode wrapMode = TextureWrapMode::Repeat,
                           TextureDimension dimension = TextureDimension::Tex2D, bool enableRandomWrite = false,
                           bool useMipMap = false, bool autoGenerateMips = true, bool isShadowMap = false,
                           int anisoLevel = 1, float mipMapBias = 0.0f, MSAASamples msaaSamples = MSAASamples::None,
                           bool bindTextureMS = false, bool useDynamicScale = false, bool memoryless = false,
                           bool vrUsage = false, const std::string& name = "");
  // Wraps a texture (null: the screen); owns nothing.
  static RTHandlePtr Alloc(const Ref<RenderTexture>& texture);
  static int liveCount();
};

// The colour format of a render texture as the pipeline names it.
GraphicsFormat GraphicsFormatOf(RenderTextureFormat format);

}  // namespace engine

/*
 * Makes handles around render textures and translates between the two format enums. Alloc with a
 * size creates a texture, marks the handle as owning and raises the live count; the first Release
 * of such a handle takes all that back. Alloc with a texture only copies its details and leaves
 * the count alone. The live count and the naming serial are shared statics that the world's static
 * reset sets to zero.
 */
#include "engine/render/rt_handle.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

namespace {

int& Live() {
  static int live = 0;
  return live;
}

// Numbers unnamed handles, so the log tells same-size targets apart.
int& Serial() {
  static int serial = 0;
  return serial;
}

// The comma expression registers the reset during static initialisation and then yields true; the
// constant exists only for that side effect.
[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] {
                                        Live() = 0;
                                        Serial() = 0;
                                      }),
                                      true);

// Formats without a case fall back to ARGB32, among them R8G8B8A8_SRGB, the default of Alloc. The
// mapping therefore loses detail: that format would come back from GraphicsFormatOf as
// R8G8B8A8_UNorm.
RenderTextureFormat TextureFormatOf(GraphicsFormat f) {
  switch (f) {
    case GraphicsFormat::R16G16B16A16_SFloat: return RenderTextureFormat::ARGBHalf;
    case GraphicsFormat::R32G32B32A32_SFloat: return RenderTextureFormat::ARGBFloat;
    case GraphicsFormat::B10G11R11_UFloatPack32: return RenderTextureFormat::RGB111110Float;
    default: return RenderTextureFormat::ARGB32;
  }
}

}  // namespace

GraphicsFormat GraphicsFormatOf(RenderTextureFormat format) {
  switch (format) {
    case RenderTextureFormat::ARGBHalf:
    case RenderTextureFormat::DefaultHDR: return GraphicsFormat::R16G16B16A16_SFloat;
    case RenderTextureFormat::ARGBFloat: return GraphicsFormat::R32G32B32A32_SFloat;
    case RenderTextureFormat::RGB111110Float: return GraphicsFormat::B10G11R11_UFloatPack32;
    default: return GraphicsFormat::R8G8B8A8_UNorm;
  }
}

void RTHandle::Release() {
  if (released_) return;
  released_ = true;
  // A wrapping handle ends here: it counts as released but keeps its texture reference, and the
  // live count never included it.
  if (!owning_) return;
  --Live();
  // With no current world the texture is not destroyed here; the handle just drops its reference.
  if (rt_ && World::CurrentOrNull()) Object::DestroyImmediate(rt_);
  rt_ = nullptr;
}

RTHandlePtr RTHandles::Alloc(int width, int height, int /*slices*/, DepthBits depthBufferBits,
                             GraphicsFormat colorFormat, FilterMode filterMode, TextureWrapMode wrapMode,
                             TextureDimension dimension, bool, bool, bool, bool, int anisoLevel, float,
                             MSAASamples msaaSamples, bool, bool, bool, bool, const std::string& name) {
  auto h = std::make_shared<RTHandle>();
  h->rt_ = RenderTexture::New(std::max(1, width), std::max(1, height), static_cast<int>(depthBufferBits),
                              TextureFormatOf(colorFormat));
  // Taken for named handles too, so numbers can skip: unnamed, named, unnamed uses "RTHandle 0",
  // the given name, then "RTHandle 2".
  const int serial = Serial()++;
  h->rt_->set_name(name.empty() ? "RTHandle " + std::to_string(serial) + " " + std::to_string(h->rt_->width()) + "x" +
                                      std::to_string(h->rt_->height())
                                : name);
  h->rt_->set_filterMode(filterMode);
  h->rt_->set_wrapMode(wrapMode);
  h->rt_->set_anisoLevel(anisoLevel);
  h->rt_->set_antiAliasing(static_cast<int>(msaaSamples));
  h->rt_->Create();
  h->name_ = h->rt_->name();
  // Keeps the format asked for, since the texture's own format may be the ARGB32 fallback.
  h->format_ = colorFormat;
  h->filter_ = filterMode;
  h->dimension_ = dimension;
  h->owning_ = true;
  ++Live();
  return h;
}

RTHandlePtr RTHandles::Alloc(const Ref<RenderTexture>& texture) {
  auto h = std::make_shared<RTHandle>();
  h->rt_ = texture;
  if (RenderTexture* t = texture.get()) {
    h->name_ = t->name();
    h->format_ = GraphicsFormatOf(t->format());
    h->filter_ = t->filterMode();
  } else {
    // The other fields keep their defaults for the screen, so its format reads R8G8B8A8_UNorm.
    h->name_ = "<screen>";
  }
  return h;
}

int RTHandles::liveCount() { return Live(); }

}  // namespace engine

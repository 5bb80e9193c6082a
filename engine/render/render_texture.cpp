/*
 * Keeps the shape and created state of render targets, without any device work of its own. The
 * shape can be set freely until Create succeeds, whether called directly or through set_active;
 * from then on Changeable makes the setters refuse until Release. The static methods for the
 * active target and the temporaries keep no state: they forward to the current world's
 * RenderService, which holds both, and throw when there is none.
 */
#include "engine/render/render_texture.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/render/render_service.h"

namespace engine {

void RenderTexture::Declare(Declaration<RenderTexture>& d) {
  // Size lives in Texture but is only data for render textures.
  using Size = int RenderTexture::*;
  // width_ belongs to Texture, so &RenderTexture::width_ has the type int Texture::*; the cast
  // gives it the RenderTexture form that the other fields have. The created flag and its counter
  // are run-time state and not declared.
  d.Field("width", static_cast<Size>(&RenderTexture::width_))
      .Field("height", static_cast<Size>(&RenderTexture::height_))
      .Field("depth", &RenderTexture::depth_)
      .Field("format", &RenderTexture::format_)
      .Field("antiAliasing", &RenderTexture::antiAliasing_);
}
ENGINE_REGISTER(RenderTexture)

const char* RenderTextureFormatName(RenderTextureFormat f) {
  // There is no default case: a number without an enumerator, such as 21, falls out of the switch
  // and gets "Unknown".
  switch (f) {
    case RenderTextureFormat::ARGB32: return "ARGB32";
    case RenderTextureFormat::Depth: return "Depth";
    case RenderTextureFormat::ARGBHalf: return "ARGBHalf";
    case RenderTextureFormat::Shadowmap: return "Shadowmap";
    case RenderTextureFormat::RGB565: return "RGB565";
    case RenderTextureFormat::ARGB4444: return "ARGB4444";
    case RenderTextureFormat::ARGB1555: return "ARGB1555";
    case RenderTextureFormat::Default: return "Default";
    case RenderTextureFormat::ARGB2101010: return "ARGB2101010";
    case RenderTextureFormat::DefaultHDR: return "DefaultHDR";
    case RenderTextureFormat::ARGB64: return "ARGB64";
    case RenderTextureFormat::ARGBFloat: return "ARGBFloat";
    case RenderTextureFormat::RGFloat: return "RGFloat";
    case RenderTextureFormat::RGHalf: return "RGHalf";
    case RenderTextureFormat::RFloat: return "RFloat";
    case RenderTextureFormat::RHalf: return "RHalf";
    case RenderTextureFormat::R8: return "R8";
    case RenderTextureFormat::ARGBInt: return "ARGBInt";
    case RenderTextureFormat::RGInt: return "RGInt";
    case RenderTextureFormat::RInt: return "RInt";
    case RenderTextureFormat::BGRA32: return "BGRA32";
    case RenderTextureFormat::RGB111110Float: return "RGB111110Float";
    case RenderTextureFormat::RG32: return "RG32";
    case RenderTextureFormat::RGBAUShort: return "RGBAUShort";
    case RenderTextureFormat::RG16: return "RG16";
    case RenderTextureFormat::R16: return "R16";
  }
  return "Unknown";
}

RenderTexture::RenderTexture() {
  width_ = 256;
  height_ = 256;
  filterMode_ = FilterMode::Bilinear;
  wrapMode_ = TextureWrapMode::Clamp;
}

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : depth_(depth), format_(format) {
  // Inherited members cannot stand in the initializer list, so they are assigned here.
  width_ = width;
  height_ = height;
  wrapMode_ = TextureWrapMode::Clamp;
}

Ref<RenderTexture> RenderTexture::New(int width, int height, int depth, RenderTextureFormat format) {
  return Ref<RenderTexture>(World::Current().CreateAsset<RenderTexture>(width, height, depth, format));
}

bool RenderTexture::Changeable(const char* what) const {
  // The flag alone decides, so on a created target even setting the value it already has is
  // refused and logged.
  if (!created_) return true;
  Debug::LogError(std::string("Setting ") + what + " of already created render texture '" + name() +
                      "' is not supported; release it first.",
                  this);
  return false;
}

// The value is not range-checked; a size below 1 is stored, and only Create rejects it.
void RenderTexture::set_width(int v) {
  if (Changeable("the width")) width_ = v;
}
void RenderTexture::set_height(int v) {
  if (Changeable("the height")) height_ = v;
}
void RenderTexture::set_depth(int v) {
  if (Changeable("the depth")) depth_ = v;
}
void RenderTexture::set_format(RenderTextureFormat f) {
  if (Changeable("the format")) format_ = f;
}
void RenderTexture::set_antiAliasing(int v) {
  if (v != 1 && v != 2 && v != 4 && v != 8) {
    Debug::LogError("Render texture anti-aliasing must be 1, 2, 4 or 8, got " + std::to_string(v) + ".", this);
    return;
  }
  if (Changeable("anti-aliasing")) antiAliasing_ = v;
}

// Repeated calls return true without counting again: Create, Create, Release, Create leaves
// createCount_ at 2. A refused size returns before the flag is set, so the shape can still be
// corrected.
bool RenderTexture::Create() {
  if (created_) return true;
  if (width_ < 1 || height_ < 1) {
    Debug::LogError("RenderTexture.Create failed: width and height must be larger than 0 ('" + name() + "' is " +
                        std::to_string(width_) + "x" + std::to_string(height_) + ").",
                    this);
    return false;
  }
  created_ = true;
  ++createCount_;
  return true;
}

// Unlocks the setters; the object and its counter remain, and the next Create or set_active brings
// it back.
void RenderTexture::Release() { created_ = false; }

Ref<RenderTexture> RenderTexture::active() { return RenderService::Current().active(); }

void RenderTexture::set_active(const Ref<RenderTexture>& rt) { RenderService::Current().set_active(rt); }

Ref<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format) {
  return RenderService::Current().GetTemporary(width, height, depth, format);
}

void RenderTexture::ReleaseTemporary(const Ref<RenderTexture>& rt) { RenderService::Current().ReleaseTemporary(rt); }

}  // namespace engine

#pragma once
// Render targets. Nothing is drawn into them; what would have been drawn is in the frame's
// command log (engine/render/render_log.h).
#include <string>

#include "engine/render/texture.h"

namespace engine {

// The engine's values.
enum class RenderTextureFormat {
  ARGB32 = 0,
  Depth = 1,
  ARGBHalf = 2,
  Shadowmap = 3,
  RGB565 = 4,
  ARGB4444 = 5,
  ARGB1555 = 6,
  Default = 7,
  ARGB2101010 = 8,
  DefaultHDR = 9,
  ARGB64 = 10,
  ARGBFloat = 11,
  RGFloat = 12,
  RGHalf = 13,
  RFloat = 14,
  RHalf = 15,
  R8 = 16,
  ARGBInt = 17,
  RGInt = 18,
  RInt = 19,
  BGRA32 = 20,
  RGB111110Float = 22,
  RG32 = 23,
  RGBAUShort = 24,
  RG16 = 25,
  R16 = 28,
};

const char* RenderTextureFormatName(RenderTextureFormat format);

class RenderTexture : public Texture {
  ENGINE_OBJECT(RenderTexture, Texture)

 public:
  // For data assets: 256 x 256 with a 24-bit depth buffer.
  RenderTexture();
  RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::Default);
  // The engine's `new RenderTexture(...)`: owned by the world until destroyed.
  static Ref<RenderTexture> New(int width, int height, int depth,
                                RenderTextureFormat format = RenderTextureFormat::Default);

  // Size, depth, format and anti-aliasing cannot change once created (an error is
  // logged and the value kept).
  void set_width(int v);
  void set_height(int v);
  int depth() const { return depth_; }
  void set_depth(int v);
  RenderTextureFormat format() const { return format_; }
  void set_format(RenderTextureFormat f);
  // 1, 2, 4 or 8.
  int antiAliasing() const { return antiAliasing_; }
  void set_antiAliasing(int v);

  // Made on the device when first used, or here; false (and an error logged) for a size
  // below 1.
  bool Create();
  void Release();
  bool IsCreated() const { return created_; }
  int createCount() const { return createCount_; }

  // The target that drawing goes to; null is the screen.
  static Ref<RenderTexture> active();
  static void set_active(const Ref<RenderTexture>& rt);

  // Pooled targets for one frame's work; a released one is reused by a later request of
  // the same shape, and freed after a few frames unused.
  static Ref<RenderTexture> GetTemporary(int width, int height, int depth = 0,
                                         RenderTextureFormat format = RenderTextureFormat::Default);
  static void ReleaseTemporary(const Ref<RenderTexture>& rt);

  static void Declare(Declaration<RenderTexture>& d);

 private:
  bool Changeable(const char* what) const;

  int depth_ = 24;
  RenderTextureFormat format_ = RenderTextureFormat::Default;
  int antiAliasing_ = 1;
  bool created_ = false;
  int createCount_ = 0;
};

}  // namespace engine

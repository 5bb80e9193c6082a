#pragma once
// Textures. Nothing is drawn, so a texture is its size, sampling settings and, for
// Texture2D, the pixels kept on the CPU.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace engine {

template <class C>
class Declaration;

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

class Texture : public Object {
  ENGINE_OBJECT(Texture, Object)

 public:
  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filterMode_; }
  void set_filterMode(FilterMode m) { filterMode_ = m; }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void set_wrapMode(TextureWrapMode m) { wrapMode_ = m; }
  int anisoLevel() const { return anisoLevel_; }
  void set_anisoLevel(int v) { anisoLevel_ = v; }
  Vector2 texelSize() const;

  static void Declare(Declaration<Texture>& d);

 protected:
  int width_ = 0;
  int height_ = 0;
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
  int anisoLevel_ = 1;
};

// The engine's values, so data written as numbers means the same.
enum class TextureFormat {
  Alpha8 = 1,
  ARGB4444 = 2,
  RGB24 = 3,
  RGBA32 = 4,
  ARGB32 = 5,
  RGB565 = 7,
  R16 = 9,
  RGBA4444 = 13,
  BGRA32 = 14,
  RHalf = 15,
  RGHalf = 16,
  RGBAHalf = 17,
  RFloat = 18,
  RGFloat = 19,
  RGBAFloat = 20,
  R8 = 63,
};

class Texture2D : public Texture {
  ENGINE_OBJECT(Texture2D, Texture)

 public:
  Texture2D() : Texture2D(2, 2) {}
  // Pixels start transparent black.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true,
            bool linear = false);
  // The engine's `new Texture2D(...)`: owned by the world until destroyed.
  static Ref<Texture2D> New(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                            bool mipChain = true, bool linear = false);
  // The engine's shared 4 x 4 opaque white texture, one per world.
  static Ref<Texture2D> whiteTexture();

  TextureFormat format() const { return format_; }
  // Whether the format keeps an alpha channel (RGB24 does not).
  bool hasAlpha() const;
  int mipmapCount() const { return mipmapCount_; }
  bool isReadable() const { return readable_; }

  // Coordinates outside the texture follow the wrap mode. Reading or writing a texture
  // that is no longer readable throws InvalidOperationException.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  // u, v in 0..1 across the texture, sampled between pixel centres.
  Color GetPixelBilinear(float u, float v) const;
  // Row by row from the bottom; a list of the wrong size throws ArgumentException.
  std::vector<Color> GetPixels() const;
  void SetPixels(const std::vector<Color>& colors);
  std::vector<Color32> GetPixels32() const;
  void SetPixels32(const std::vector<Color32>& colors);
  // Copies the screen's back buffer rectangle `source` (pixels, from the bottom left) to
  // (destX, destY). What falls outside the screen or the texture is logged as an error and
  // not read; a screen too large for a back buffer reads nothing.
  void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);
  // Resizes and clears the pixels; false for a size below 1.
  bool Reinitialize(int width, int height);

  // Sends the pixels to the device (counted); with makeNoLongerReadable the CPU copy goes.
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
  int applyCount() const { return applyCount_; }

 private:
  // Encoding reads the pixels in place: a copy of a large frame costs more than the encode.
  friend class ImageConversion;

  size_t Index(int x, int y) const;
  void CheckReadable() const;
  Color Stored(const Color& c) const;

  TextureFormat format_ = TextureFormat::RGBA32;
  int mipmapCount_ = 1;
  bool mipChain_ = true;
  bool linear_ = false;
  bool readable_ = true;
  int applyCount_ = 0;
  std::vector<Color> pixels_;
};

// Volume textures (the beams' 3D noise): size and format only, as nothing samples them.
class Texture3D : public Texture {
  ENGINE_OBJECT(Texture3D, Texture)

 public:
  // For data assets: 1 x 1 x 1.
  Texture3D() : Texture3D(1, 1, 1) {}
  Texture3D(int width, int height, int depth, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
  static Ref<Texture3D> New(int width, int height, int depth, TextureFormat format = TextureFormat::RGBA32,
                            bool mipChain = false);

  int depth() const { return depth_; }
  TextureFormat format() const { return format_; }

  static void Declare(Declaration<Texture3D>& d);

 private:
  int depth_ = 1;
  TextureFormat format_ = TextureFormat::RGBA32;
  bool mipChain_ = false;
};

}  // namespace engine

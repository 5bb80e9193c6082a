/*
 * Keeps textures as plain CPU data: size, sampling settings and, for the 2D kind, one colour per
 * pixel in an array that starts with the bottom row. The writers here pass each colour through
 * Stored, which reduces it to what the format can hold, so the readers return the array's content
 * as it is. Access by coordinate goes through Index and Wrap, which bring outside positions back
 * into the array. CheckReadable comes first in the pixel methods, because Apply can throw the
 * array away.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/render/back_buffer.h"
#include "engine/render/png_file.h"

namespace engine {

// Only the sampling settings are data fields here; Texture3D declares its size itself.
void Texture::Declare(Declaration<Texture>& d) {
  d.Field("filterMode", &Texture::filterMode_)
      .Field("wrapMode", &Texture::wrapMode_)
      .Field("anisoLevel", &Texture::anisoLevel_);
}
ENGINE_REGISTER(Texture)

Vector2 Texture::texelSize() const {
  // A texture without a size gives 0 instead of dividing by zero; a 4 x 2 texture gives (0.25,
  // 0.5).
  return Vector2(width_ > 0 ? 1.0f / static_cast<float>(width_) : 0.0f,
                 height_ > 0 ? 1.0f / static_cast<float>(height_) : 0.0f);
}

ENGINE_REGISTER(Texture2D)

namespace {

// Linked with every texture user, so data can always name a PNG.
[[maybe_unused]] const bool kPngLoader = PngFile::RegisterLoader();

// A static inside a function is built on first use, so the handle exists whichever static
// initialiser asks for it first.
Ref<Texture2D>& White() {
  static Ref<Texture2D> white;
  return white;
}

// The handle is static and can outlive a world, so a reset has to empty it. The comma expression
// gives the constant a value to be initialised with.
[[maybe_unused]] const bool kWhiteReset = (World::RegisterStaticReset([] { White() = nullptr; }), true);

// Counts the levels down to 1 x 1 by halving the longer side in whole numbers: 8 x 2 goes 8, 4, 2,
// 1 and gives 4, while 5 x 3 goes 5, 2, 1 and gives 3.
int MipCount(int w, int h) {
  int n = 1;
  for (int s = std::max(w, h); s > 1; s /= 2) ++n;
  return n;
}

// Where a coordinate outside 0..size-1 lands under the wrap mode.
int Wrap(int c, int size, TextureWrapMode mode) {
  switch (mode) {
    case TextureWrapMode::Repeat: {
      // The remainder takes the sign of c, so with size 4 a c of -1 leaves -1 and adding the size
      // gives 3.
      int m = c % size;
      return m < 0 ? m + size : m;
    }
    case TextureWrapMode::Mirror: {
      // One period is the image followed by its reflection, with the edge pixel repeated. For size
      // 4, 4 lands on 3, 5 on 2 and 7 on 0; -1 becomes 7 and so lands on 0.
      int period = 2 * size;
      int m = c % period;
      if (m < 0) m += period;
      return m < size ? m : period - 1 - m;
    }
    // Reflects about the low edge only, then clamps: for size 4, -1 gives 0, -2 gives 1, -9 gives
    // 3 and 6 gives 3.
    case TextureWrapMode::MirrorOnce: return std::clamp(c < 0 ? -c - 1 : c, 0, size - 1);
    // The return after the switch also serves a mode number that matches no enumerator.
    case TextureWrapMode::Clamp: break;
  }
  return std::clamp(c, 0, size - 1);
}

// Formats whose channels Stored rounds to steps of 1/255; the others keep the float values.
bool EightBit(TextureFormat f) {
  switch (f) {
    case TextureFormat::Alpha8:
    case TextureFormat::RGB24:
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
    case TextureFormat::BGRA32:
    case TextureFormat::R8:
      return true;
    default:
      return false;
  }
}

// Lists the formats without alpha, so a format newly added to the enumeration counts as having
// alpha until it is named here.
bool HasAlpha(TextureFormat f) {
  switch (f) {
    case TextureFormat::RGB24:
    case TextureFormat::RGB565:
    case TextureFormat::R16:
    case TextureFormat::RHalf:
    case TextureFormat::RGHalf:
    case TextureFormat::RFloat:
    case TextureFormat::RGFloat:
    case TextureFormat::R8:
      return false;
    default:
      return true;
  }
}

// Clamps before rounding, so 1.7 becomes 1; 0.5 is 127.5 steps, rounds up to 128 and is kept as
// 128/255.
float Byte(float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; }

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear)
    : format_(format), mipChain_(mipChain), linear_(linear) {
  // Tested before the sizes are cast to size_t, where a negative number would become a huge pixel
  // count.
  if (width < 1 || height < 1)
    throw ArgumentException("Texture2D size must be at least 1x1, got " + std::to_string(width) + "x" +
                            std::to_string(height) + ".");
  width_ = width;
  height_ = height;
  mipmapCount_ = mipChain ? MipCount(width, height) : 1;
  // The clear colour is reduced by the format as well: without an alpha channel the pixels start
  // with alpha 1, and Alpha8 pixels start white with alpha 0.
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Stored(Color::clear()));
}

Ref<Texture2D> Texture2D::New(int width, int height, TextureFormat format, bool mipChain, bool linear) {
  return Ref<Texture2D>(World::Current().CreateAsset<Texture2D>(width, height, format, mipChain, linear));
}

Ref<Texture2D> Texture2D::whiteTexture() {
  Ref<Texture2D>& white = White();
  // The handle is empty on first use and after the world reset. Otherwise callers share one
  // texture, so a change made by one is seen by the others.
  if (!white) {
    white = New(4, 4, TextureFormat::RGBA32, false);
    white->set_name("white");
    // The 16 colours must match the 4 x 4 size, or SetPixels throws.
    white->SetPixels(std::vector<Color>(16, Color::white()));
    white->Apply();
  }
  return white;
}

bool Texture2D::hasAlpha() const { return HasAlpha(format_); }

// Must run before pixels_ is indexed: once Apply has released the array it is empty, while width_
// and height_ still describe the old size.
void Texture2D::CheckReadable() const {
  if (!readable_)
    throw InvalidOperationException("Texture '" + name() +
                                    "' is not readable: Apply was called with makeNoLongerReadable.");
}

// Both axes use the same wrap mode. For width 4, (1, 2) is element 9. The size must be at least 1,
// since Wrap divides by it; the constructor and Reinitialize see to that.
size_t Texture2D::Index(int x, int y) const {
  const int wx = Wrap(x, width_, wrapMode_);
  const int wy = Wrap(y, height_, wrapMode_);
  return static_cast<size_t>(wy) * static_cast<size_t>(width_) + static_cast<size_t>(wx);
}

// What the pixel format can hold of a colour.
Color Texture2D::Stored(const Color& c) const {
  // Alpha8 keeps only its rounded alpha and reads back as white. RGB24 given (0.5, 0, 2, 0) keeps
  // (128/255, 0, 1, 1).
  Color s = c;
  if (EightBit(format_)) s = Color(Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
  if (format_ == TextureFormat::Alpha8) s = Color(1, 1, 1, s.a);
  if (!HasAlpha(format_)) s.a = 1.0f;
  return s;
}

Color Texture2D::GetPixel(int x, int y) const {
  CheckReadable();
  return pixels_[Index(x, y)];
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  CheckReadable();
  pixels_[Index(x, y)] = Stored(color);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  CheckReadable();
  // Pixel centres lie at half positions, hence the shift. For width 4, u = 0.375 gives exactly 1,
  // so pixel 1 alone; u = 0 gives -0.5, an even mix of pixel 0 and pixel -1, which the wrap mode
  // turns into 3 for Repeat or 0 for Clamp.
  const float fx = u * static_cast<float>(width_) - 0.5f;
  const float fy = v * static_cast<float>(height_) - 0.5f;
  // A plain cast would round -0.5 to 0 and leave a weight of -0.5; floor gives -1 and a weight of
  // 0.5.
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0);
  const float ty = fy - static_cast<float>(y0);
  // Blends along x in two neighbouring rows, then between the rows. filterMode_ plays no part
  // here.
  const Color bottom = Color::LerpUnclamped(pixels_[Index(x0, y0)], pixels_[Index(x0 + 1, y0)], tx);
  const Color top = Color::LerpUnclamped(pixels_[Index(x0, y0 + 1)], pixels_[Index(x0 + 1, y0 + 1)], tx);
  return Color::LerpUnclamped(bottom, top, ty);
}

std::vector<Color> Texture2D::GetPixels() const {
  CheckReadable();
  return pixels_;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
  CheckReadable();
  // Tested before the first write, so a list of the wrong length leaves the pixels unchanged.
  if (colors.size() != pixels_.size())
    throw ArgumentException("SetPixels: " + std::to_string(colors.size()) + " colours for " +
                            std::to_string(pixels_.size()) + " pixels.");
  for (size_t i = 0; i < colors.size(); ++i) pixels_[i] = Stored(colors[i]);
}

std::vector<Color32> Texture2D::GetPixels32() const {
  CheckReadable();
  std::vector<Color32> out;
  out.reserve(pixels_.size());
  for (const Color& c : pixels_) out.emplace_back(c);
  return out;
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
  CheckReadable();
  if (colors.size() != pixels_.size())
    throw ArgumentException("SetPixels32: " + std::to_string(colors.size()) + " colours for " +
                            std::to_string(pixels_.size()) + " pixels.");
  for (size_t i = 0; i < colors.size(); ++i) pixels_[i] = Stored(Color(colors[i]));
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool /*recalculateMipMaps*/) {
  CheckReadable();
  std::string why;
  BackBuffer* screen = BackBuffer::Current(&why);
  if (!screen) {
    Debug::LogError("ReadPixels: nothing read, " + why + ".", this);
    return;
  }
  // Position and size are rounded separately, halves away from zero, so 10.5 becomes 11.
  const int sx = static_cast<int>(std::lround(source.x())), sy = static_cast<int>(std::lround(source.y()));
  const int sw = static_cast<int>(std::lround(source.width())), sh = static_cast<int>(std::lround(source.height()));
  // Clipped to the screen and to this texture; anything cut off is an error, as in the engine.
  const int x0 = std::max({0, sx, sx - destX}), y0 = std::max({0, sy, sy - destY});
  // The end is exclusive, and the last term is the texture's right edge in screen coordinates:
  // with sx 10, destX 50 and width_ 64 it is 24, which leaves 14 columns. The sums are 64-bit
  // because sx + sw can exceed an int.
  const long long x1 = std::min({static_cast<long long>(sx) + sw, static_cast<long long>(screen->width()),
                                 static_cast<long long>(sx) - destX + width_});
  const long long y1 = std::min({static_cast<long long>(sy) + sh, static_cast<long long>(screen->height()),
                                 static_cast<long long>(sy) - destY + height_});
  // A bound that differs from the request means something was cut off. This only logs; with a
  // negative size the end lies before the start, so the loops below copy nothing.
  if (sw < 0 || sh < 0 || x0 != sx || y0 != sy || x1 != static_cast<long long>(sx) + sw ||
      y1 != static_cast<long long>(sy) + sh)
    Debug::LogError("ReadPixels: the rectangle (" + std::to_string(sx) + ", " + std::to_string(sy) + ", " +
                        std::to_string(sw) + ", " + std::to_string(sh) + ") at (" + std::to_string(destX) + ", " +
                        std::to_string(destY) + ") reaches outside the " + std::to_string(screen->width()) + " x " +
                        std::to_string(screen->height()) + " screen or the " + std::to_string(width_) + " x " +
                        std::to_string(height_) + " texture; only the part inside is read.",
                    this);
  for (long long y = y0; y < y1; ++y) {
    const Color32* row = screen->Row(static_cast<int>(y));
    // Starting at sy - destY or later keeps this row from going below 0, and y1 keeps it under
    // height_.
    Color* out = pixels_.data() + static_cast<size_t>(y - sy + destY) * static_cast<size_t>(width_);
    for (long long x = x0; x < x1; ++x) out[x - sx + destX] = Stored(Color(row[x]));
  }
}

// A bad size returns false and changes nothing, where the constructor throws. The format is kept,
// the old pixels are not.
bool Texture2D::Reinitialize(int width, int height) {
  CheckReadable();
  if (width < 1 || height < 1) return false;
  width_ = width;
  height_ = height;
  // The choice made at construction is kept in mipChain_, since a count of 1 could also come from
  // a 1 x 1 texture with a chain.
  mipmapCount_ = mipChain_ ? MipCount(width, height) : 1;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Stored(Color::clear()));
  return true;
}

void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
  CheckReadable();
  // Pixel writes are visible to readers without Apply; here the call is counted and no mip levels
  // are computed. After a release, another Apply throws in the check above and is not counted.
  ++applyCount_;
  if (makeNoLongerReadable) {
    readable_ = false;
    pixels_.clear();
    // Clearing alone keeps the capacity; this asks for the memory back.
    pixels_.shrink_to_fit();
  }
}

// ---- Texture3D --------------------------------------------------------------------------

void Texture3D::Declare(Declaration<Texture3D>& d) {
  using Size = int Texture3D::*;
  // width_ and height_ are members of Texture, so their pointers have the base class's type; the
  // cast makes them members of Texture3D like the other fields.
  d.Field("width", static_cast<Size>(&Texture3D::width_))
      .Field("height", static_cast<Size>(&Texture3D::height_))
      .Field("depth", &Texture3D::depth_)
      .Field("format", &Texture3D::format_)
      .Field("mipChain", &Texture3D::mipChain_);
}
ENGINE_REGISTER(Texture3D)

Texture3D::Texture3D(int width, int height, int depth, TextureFormat format, bool mipChain)
    : depth_(depth), format_(format), mipChain_(mipChain) {
  if (width < 1 || height < 1 || depth < 1)
    throw ArgumentException("Texture3D: width, height and depth must be at least 1.");
  // Inherited members cannot be set in this constructor's initialiser list, so they are assigned
  // here.
  width_ = width;
  height_ = height;
}

Ref<Texture3D> Texture3D::New(int width, int height, int depth, TextureFormat format, bool mipChain) {
  return Ref<Texture3D>(World::Current().CreateAsset<Texture3D>(width, height, depth, format, mipChain));
}

}  // namespace engine

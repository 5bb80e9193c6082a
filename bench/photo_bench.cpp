// Photos: PNG encoding of a 1920 x 1080 RGB frame at zlib levels 1 (the engine's) and 6
// (libpng's default), and a whole photo: screen readback into a texture, encoding and
// the atomic write. The frame is smooth gradients with light grain, as the game renders.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/file.h"
#include "engine/render/back_buffer.h"
#include "engine/render/display.h"
#include "engine/render/image_conversion.h"
#include "engine/render/png_file.h"
#include "engine/render/texture.h"

namespace bench {

using namespace engine;

constexpr int kW = 1920;
constexpr int kH = 1080;

Color32 FramePixel(int x, int y) {
  uint32_t n = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  n ^= n >> 13;
  const int grain = static_cast<int>(n % 7) - 3;
  auto ch = [grain](int v) { return static_cast<uint8_t>(std::clamp(v + grain, 0, 255)); };
  return Color32(ch(x * 200 / kW + 20), ch(y * 150 / kH + 40), ch((x + y) * 90 / (kW + kH) + 60), 255);
}

std::vector<uint8_t> FrameRows() {
  std::vector<uint8_t> rows(static_cast<size_t>(kW) * kH * 3);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const Color32 c = FramePixel(x, y);
      uint8_t* p = &rows[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 3];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  return rows;
}

// range(0): the zlib level.
void BM_EncodePng1080pRgbBytes(benchmark::State& state) {
  const std::vector<uint8_t> rows = FrameRows();
  std::vector<uint8_t> png;
  std::string error;
  for (auto _ : state) {
    PngFile::Encode(kW, kH, 3, rows.data(), png, error, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_kib"] = static_cast<double>(png.size()) / 1024.0;
}
BENCHMARK(BM_EncodePng1080pRgbBytes)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

// The engine call on an RGB24 texture: the flip and the byte conversion included.
void BM_EncodeToPng1080pRgbTexture(benchmark::State& state) {
  World world;
  Texture2D texture(kW, kH, TextureFormat::RGB24, false);
  std::vector<Color32> pixels(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) pixels[static_cast<size_t>(y) * kW + static_cast<size_t>(x)] = FramePixel(x, y);
  texture.SetPixels32(pixels);
  size_t size = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> png = ImageConversion::EncodeToPNG(texture);
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["png_kib"] = static_cast<double>(size) / 1024.0;
}
BENCHMARK(BM_EncodeToPng1080pRgbTexture)->Unit(benchmark::kMillisecond);

// What CameraItem does after the frame: a texture of the screen, ReadPixels, Apply,
// EncodeToPNG, File::ReplaceAtomically (with its flush to disk), and the texture freed.
void BM_WholePhoto1080p(benchmark::State& state) {
  World world;
  Display::main().SetRenderingResolution(kW, kH);
  BackBuffer& screen = *BackBuffer::Current();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) screen.SetPixel(x, y, FramePixel(x, y));
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "photo-bench";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "Photo.png").string();
  for (auto _ : state) {
    Texture2D picture(kW, kH, TextureFormat::RGB24, false);
    picture.ReadPixels(Rect(0, 0, kW, kH), 0, 0);
    picture.Apply();
    const std::vector<uint8_t> png = ImageConversion::EncodeToPNG(picture);
    File::ReplaceAtomically(path, png.data(), png.size());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WholePhoto1080p)->Unit(benchmark::kMillisecond);

}  // namespace bench

BENCHMARK_MAIN();

// The palette strip build at the two sizes that matter and the refusal of a 1024 x 1024
// image (which must cost no more than reading its size); and a 1920 x 1080 frame with
// the retro volume after the custom post-effect volume, whose counter gives the commands
// recorded per frame.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/volume.h"
#include "engine/render/volume_manager.h"
#include "game/effects/custom_post_effect_volume.h"
#include "game/effects/post_effect_tables.h"
#include "game/effects/retro_post_effect_volume.h"

namespace bench {

using namespace engine;
using game::PostEffectTextureBuilder;

Ref<Texture2D> Noise(int w, int h) {
  Ref<Texture2D> t = Texture2D::New(w, h, TextureFormat::RGBA32, false);
  unsigned s = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s = s * 1103515245u + 12345u;
      t->SetPixel(x, y, Color32(static_cast<uint8_t>(s >> 24), static_cast<uint8_t>(s >> 16),
                                static_cast<uint8_t>(s >> 8), 255));
    }
  return t;
}

void BM_PaletteBuild(benchmark::State& state) {
  World world;
  const int side = static_cast<int>(state.range(0));
  Ref<Texture2D> image = Noise(side, side);
  for (auto _ : state) {
    PostEffectTextureBuilder b(image);
    benchmark::DoNotOptimize(b.paletteSize);
  }
  state.counters["pixels"] = side * side;
}
BENCHMARK(BM_PaletteBuild)->Arg(64)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_PaletteRefusal1024(benchmark::State& state) {
  World world;
  Ref<Texture2D> image = Noise(1024, 1024);
  for (auto _ : state) {
    PostEffectTextureBuilder b(image);
    benchmark::DoNotOptimize(b.paletteSize);
  }
}
BENCHMARK(BM_PaletteRefusal1024)->Unit(benchmark::kMicrosecond);

void BM_RetroAfterCustomFrame(benchmark::State& state) {
  World world;
  Display::main().SetRenderingResolution(1920, 1080);
  GraphicsSettings::set_defaultRenderPipeline(ScriptableObject::CreateInstance<HighDefinitionRenderPipelineAsset>());
  GameObject::Create("Main Camera")->AddComponent<Camera>();
  Ref<VolumeProfile> profile = ScriptableObject::CreateInstance<VolumeProfile>();
  profile->Add<game::CustomPostEffectVolume>()->intensity.Override(1.0f);
  Ref<game::RetroPostEffectVolume> retro = profile->Add<game::RetroPostEffectVolume>();
  if (state.range(0)) {
    retro->fixedResolution.Override(true);
    retro->resolutionPreset.Override(5);
    retro->paletteEnabled.Override(true);
    retro->patternAEnabled.Override(true);
  }
  Ref<GameObject> vol = GameObject::Create("Global Volume");
  vol->AddComponent<Volume>()->sharedProfile = profile;
  world.Step(2);
  for (auto _ : state) world.Step();
  state.counters["commands"] = static_cast<double>(VolumeManager::Current()->lastCommandCount());
}
// 0: the retro volume inactive (the custom volume alone); 1: it joins.
BENCHMARK(BM_RetroAfterCustomFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();

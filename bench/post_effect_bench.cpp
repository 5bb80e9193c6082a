// One 1920 x 1080 camera with the custom post-effect volume at full intensity, depth of
// field with the pre-blur and the extra chain, on the high-definition pipeline: the
// recording, the command buffer's run and the logged draws of a frame. The counter gives
// the commands recorded per frame.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/render_log.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/volume.h"
#include "engine/render/volume_manager.h"
#include "game/effects/custom_post_effect_volume.h"

namespace bench {

using namespace engine;
using game::CustomPostEffectVolume;

void BM_PostEffectFrame(benchmark::State& state) {
  World world;
  Display::main().SetRenderingResolution(1920, 1080);
  GraphicsSettings::set_defaultRenderPipeline(ScriptableObject::CreateInstance<HighDefinitionRenderPipelineAsset>());
  GameObject::Create("Main Camera")->AddComponent<Camera>();
  Ref<VolumeProfile> profile = ScriptableObject::CreateInstance<VolumeProfile>();
  Ref<CustomPostEffectVolume> e = profile->Add<CustomPostEffectVolume>();
  e->intensity.Override(1.0f);
  e->depthOfField.Override(true);
  e->preBlur.Override(true);
  e->extraBlurMode.Override(CustomPostEffectVolume::ExtraBlurMode::Chain);
  e->vignetteStrength.Override(0.4f);
  e->grainIntensity.Override(0.5f);
  Ref<GameObject> vol = GameObject::Create("Global Volume");
  vol->AddComponent<Volume>()->sharedProfile = profile;
  // The volume was enabled before its profile was set: the stack reads it every frame.
  world.Step(2);
  if (RenderLog::Count(RenderCommandKind::FullScreen) != 12) state.SkipWithError("the chain did not run");
  for (auto _ : state) world.Step();
  state.counters["commands"] = static_cast<double>(VolumeManager::Current()->lastCommandCount());
  state.counters["draws"] = RenderLog::Count(RenderCommandKind::FullScreen);
}
BENCHMARK(BM_PostEffectFrame)->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();

/*
 * Holds the chosen pipeline asset, the pipeline made from it and the camera event in one shared
 * State. GraphicsSettings writes only the asset; BeginCamera later compares it with the pipeline
 * and rebuilds or drops that before raising the event. Between those two calls currentPipeline()
 * can still return the previous pipeline.
 */
#include "engine/render/render_pipeline.h"

#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/render/camera.h"

namespace engine {

ENGINE_REGISTER(RenderPipelineAsset)
ENGINE_REGISTER(HighDefinitionRenderPipelineAsset)

namespace {

struct State {
  Ref<RenderPipelineAsset> asset;
  std::unique_ptr<RenderPipeline> pipeline;
  RenderPipelineManager::CameraEvent beginCamera;
};

State& S() {
  static State s;
  return s;
}

[[maybe_unused]] const bool kReset = (World::RegisterStaticReset([] {
                                        RenderPipelineManager::Reset();
                                        GraphicsSettings::Reset();
                                      }),
                                      true);

}  // namespace

RenderPipeline* RenderPipelineManager::currentPipeline() { return S().pipeline.get(); }

RenderPipelineManager::CameraEvent& RenderPipelineManager::beginCameraRendering() { return S().beginCamera; }

void RenderPipelineManager::BeginCamera(Camera& camera) {
  State& s = S();
  if (!s.asset) {
    s.pipeline.reset();
    return;
  }
  // The same asset keeps its pipeline object from camera to camera; another asset replaces it,
  // which invalidates pointers taken from currentPipeline().
  if (!s.pipeline || s.pipeline->asset() != s.asset) s.pipeline = std::make_unique<RenderPipeline>(s.asset);
  ScriptableRenderContext context;
  s.beginCamera.Invoke(context, camera);
}

// Leaves the asset alone, so without GraphicsSettings::Reset as well, the next BeginCamera would
// build the pipeline again.
void RenderPipelineManager::Reset() {
  S().pipeline.reset();
  S().beginCamera.Clear();
}

Ref<RenderPipelineAsset> GraphicsSettings::defaultRenderPipeline() { return S().asset; }

void GraphicsSettings::set_defaultRenderPipeline(const Ref<RenderPipelineAsset>& asset) { S().asset = asset; }

void GraphicsSettings::Reset() { S().asset = nullptr; }

}  // namespace engine

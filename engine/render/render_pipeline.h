#pragma once
// The scriptable render pipeline as the game sees it: an asset in the graphics settings
// selects a pipeline; while one is set, the render service makes the pipeline object on
// its next camera render and raises beginCameraRendering before each camera renders.
// Without an asset the built-in path runs and nothing here is raised. Every new world
// starts on the built-in path with no handlers.
#include <memory>

#include "engine/core/events.h"
#include "engine/core/object.h"
#include "engine/data/scriptable_object.h"

namespace engine {

class Camera;

// The pipeline asset; its run-time type name tells which pipeline family it is.
class RenderPipelineAsset : public ScriptableObject {
  ENGINE_OBJECT(RenderPipelineAsset, ScriptableObject)
};

// Our stand-in for the high-definition pipeline's asset, the one the game ships with.
class HighDefinitionRenderPipelineAsset : public RenderPipelineAsset {
  ENGINE_OBJECT(HighDefinitionRenderPipelineAsset, RenderPipelineAsset)
};

// Passed to pipeline callbacks; the recorded renderer needs nothing in it.
struct ScriptableRenderContext {};

// The running pipeline made from an asset.
class RenderPipeline {
 public:
  explicit RenderPipeline(const Ref<RenderPipelineAsset>& asset) : asset_(asset) {}
  Ref<RenderPipelineAsset> asset() const { return asset_; }

 private:
  Ref<RenderPipelineAsset> asset_;
};

class RenderPipelineManager {
 public:
  using CameraEvent = Event<ScriptableRenderContext&, Camera&>;

  // Null until a camera has rendered with a pipeline asset set, and again once the asset
  // is cleared.
  static RenderPipeline* currentPipeline();
  static CameraEvent& beginCameraRendering();

  // The render service's side: brings the pipeline in line with the graphics settings,
  // then raises beginCameraRendering for `camera` when a pipeline runs.
  static void BeginCamera(Camera& camera);
  static void Reset();
};

class GraphicsSettings {
 public:
  static Ref<RenderPipelineAsset> defaultRenderPipeline();
  static void set_defaultRenderPipeline(const Ref<RenderPipelineAsset>& asset);
  // The asset rendering uses: the default one (quality levels carry none here).
  static Ref<RenderPipelineAsset> currentRenderPipeline() { return defaultRenderPipeline(); }
  static void Reset();
};

}  // namespace engine

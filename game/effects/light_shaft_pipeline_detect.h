#pragma once
// Which render pipeline the beams run under, and the subscription to its per-camera
// event.
#include "engine/core/events.h"
#include "engine/render/render_pipeline.h"

namespace game {

enum class LightShaftPipelineKind {
  Undetected = 0,  // only the cache's "not asked yet"
  BuiltIn = 1,
  ScriptableKindA = 2,  // universal family
  ScriptableKindB = 3,  // lightweight family
  ScriptableKindC = 4,  // high-definition family
};

class LightShaftPipelineDetect {
 public:
  using CameraHandler = engine::Delegate<engine::ScriptableRenderContext&, engine::Camera&>;

  // Fragments of the pipeline asset's type name, tested in this order.
  static constexpr const char* kFragmentA = "Universal";
  static constexpr const char* kFragmentB = "Lightweight";
  static constexpr const char* kFragmentC = "HighDefinition";

  // Detected on the first call and kept: a later change of the pipeline asset is not
  // seen.
  static LightShaftPipelineKind Current();
  static LightShaftPipelineKind Detect();
  static bool IsScriptablePipelineActive();
  // With a scriptable pipeline: (re)registers the handler so it is registered once, true.
  static bool SubscribeBeginCameraRendering(const CameraHandler& handler);
  static bool UnsubscribeBeginCameraRendering(const CameraHandler& handler);

  static void Reset();
};

}  // namespace game

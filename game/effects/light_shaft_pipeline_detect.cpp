/*
 * Sorts the default render pipeline asset into a kind by searching its type name, and attaches
 * camera handlers to the pipeline's event. Current serves a cached kind and calls Detect while the
 * cache holds Undetected; Detect itself leaves the cache alone. Subscribing and unsubscribing do
 * not use the kind: they ask IsScriptablePipelineActive afresh and return false without touching
 * the event when it says no.
 */
#include "game/effects/light_shaft_pipeline_detect.h"

#include <string>

#include "engine/core/world.h"

namespace game {

namespace {

int& Cached() {
  static int kind = 0;
  return kind;
}

// The comma operator yields true after registering, so the registration runs during static
// initialization.
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { LightShaftPipelineDetect::Reset(); }), true);

}  // namespace

LightShaftPipelineKind LightShaftPipelineDetect::Current() {
  if (Cached() == static_cast<int>(LightShaftPipelineKind::Undetected)) Cached() = static_cast<int>(Detect());
  return static_cast<LightShaftPipelineKind>(Cached());
}

LightShaftPipelineKind LightShaftPipelineDetect::Detect() {
  const engine::Ref<engine::RenderPipelineAsset> asset = engine::GraphicsSettings::defaultRenderPipeline();
  if (!asset) return LightShaftPipelineKind::BuiltIn;
  const std::string& type = asset->GetType().name;
  // The first match wins; a name with none of the fragments ends as BuiltIn, the same answer as
  // having no asset.
  if (type.find(kFragmentA) != std::string::npos) return LightShaftPipelineKind::ScriptableKindA;
  if (type.find(kFragmentB) != std::string::npos) return LightShaftPipelineKind::ScriptableKindB;
  if (type.find(kFragmentC) != std::string::npos) return LightShaftPipelineKind::ScriptableKindC;
  return LightShaftPipelineKind::BuiltIn;
}

bool LightShaftPipelineDetect::IsScriptablePipelineActive() {
  if (engine::RenderPipelineManager::currentPipeline()) return true;
  return static_cast<bool>(engine::GraphicsSettings::defaultRenderPipeline());
}

bool LightShaftPipelineDetect::SubscribeBeginCameraRendering(const CameraHandler& handler) {
  if (!IsScriptablePipelineActive()) return false;
  auto& event = engine::RenderPipelineManager::beginCameraRendering();
  event.Remove(handler);
  event.Add(handler);
  return true;
}

bool LightShaftPipelineDetect::UnsubscribeBeginCameraRendering(const CameraHandler& handler) {
  if (!IsScriptablePipelineActive()) return false;
  engine::RenderPipelineManager::beginCameraRendering().Remove(handler);
  return true;
}

void LightShaftPipelineDetect::Reset() { Cached() = 0; }

}  // namespace game

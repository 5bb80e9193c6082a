#pragma once
// Scene set-up helpers of the samples: write one shader value to every renderer of the
// sample shader under this object, then, while playing, remove the inactive objects
// under it and the helper itself.
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/renderer.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class RendererParamSetterAlt : public engine::MonoBehaviour {
  ENGINE_OBJECT(RendererParamSetterAlt, engine::MonoBehaviour)

 public:
  static constexpr const char* kShaderName = "LightShaft/Demo Surface";
  static constexpr const char* kPropertyName = "_Angle";

  float Angle = 0.0f;

  int MatchedCount() const { return matched_; }
  void Apply();
  // 0, 90, 180, 270, then 0 again.
  void CycleAngle() { Angle = Angle < 270.0f ? Angle + 90.0f : 0.0f; }

  void Start() override;

  static void Declare(engine::Declaration<RendererParamSetterAlt>& d);

 protected:
  void CollectHierarchy();

  engine::MaterialPropertyBlock block_;
  int matched_ = 0;
  std::vector<engine::Ref<engine::Transform>> hierarchy_;
};

class RendererParamSetter : public RendererParamSetterAlt {
  ENGINE_OBJECT(RendererParamSetter, RendererParamSetterAlt)

 public:
  // Keyed by instance id: a material's renderers, in the order found.
  struct MaterialEntry {
    engine::Ref<engine::Material> material;
    std::vector<engine::Ref<engine::Renderer>> renderers;
  };

  const std::unordered_map<int, MaterialEntry>& MaterialMap() const { return materialMap_; }
  void BuildMaterialMap();

  static void Declare(engine::Declaration<RendererParamSetter>& d);

 private:
  std::unordered_map<int, MaterialEntry> materialMap_;
};

}  // namespace game

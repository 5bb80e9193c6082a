#pragma once
// What beams share: one unit cone for every beam of the project-wide resolution, one
// property block for every beam without a material of its own, and a pool of beam
// materials, one per shader variant and group, so equal beams draw with one material.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh.h"

namespace game {

// The shader variant a beam needs. Accessors return 0 for a field whose configuration
// feature switch is off; pool slot and keywords both follow them.
struct LightShaftMaterialKey {
  int32_t BlendStyle = 0;     // 0..2
  int32_t Noise = 0;          // 0..1
  int32_t SoftEdge = 0;       // 0..1
  int32_t TintRamp = 0;       // 0 flat, 1 gradient at 8 levels, 2 gradient at 64
  int32_t Occlusion = 0;      // 0 none, 1 clipping plane, 2 depth map
  int32_t Skew = 0;           // 0..1
  int32_t ShaderVariant = 0;  // 0..1

  int GatedBlendStyle() const { return BlendStyle; }
  int GatedNoise() const;
  int GatedSoftEdge() const;
  int GatedTintRamp() const;
  int GatedOcclusion() const;
  int GatedSkew() const;
  int GatedShaderVariant() const;

  // 0..431.
  int Index() const;
  // Keywords and blend states of the variant; IndexOutOfRangeException for a blending
  // mode outside 0..2.
  void ApplyTo(const engine::Ref<engine::Material>& m) const;
};

class LightShaftMaterialSlots {
 public:
  static constexpr int kVariantCount = 432;
  std::array<engine::Ref<engine::Material>, kVariantCount> materials;
};

class LightShaftMeshes {
 public:
  static constexpr int VariantCount = LightShaftMaterialSlots::kVariantCount;

  static constexpr const char* kBlendKeyword = "LS_ALPHA_AS_BLACK";
  static constexpr const char* kGradientHighKeyword = "LS_COLOR_GRADIENT_HIGH";
  static constexpr const char* kGradientLowKeyword = "LS_COLOR_GRADIENT_LOW";
  static constexpr const char* kDepthBlendKeyword = "LS_DEPTH_BLEND";
  static constexpr const char* kNoiseKeyword = "LS_NOISE_3D";
  static constexpr const char* kOcclusionPlaneKeyword = "LS_OCCLUSION_CLIPPING_PLANE";
  static constexpr const char* kOcclusionDepthKeyword = "LS_OCCLUSION_DEPTH_TEXTURE";
  static constexpr const char* kSkewKeyword = "LS_MESH_SKEWING";
  static constexpr const char* kShaderVariantKeyword = "LS_SHADER_ACCURACY_HIGH";
  // The beam shader's blend factors per blending mode (additive, soft additive,
  // traditional transparency), as the engine's BlendMode values.
  static constexpr std::array<int, 3> kBlendSource{1, 4, 5};
  static constexpr std::array<int, 3> kBlendDestination{1, 1, 10};
  static constexpr std::array<bool, 3> kBlendKeywordOn{true, true, false};

  // Rebuilt when missing or when the configuration's face mode changed.
  static engine::Ref<engine::Mesh> GetSharedConeMesh();
  static bool DestroySharedConeMesh();
  static bool SharedConeMeshDoubleSided();
  static engine::MaterialPropertyBlock& PropertyBlock();
  // From the configuration's beam shader; null (and an error) without one.
  static engine::Ref<engine::Material> NewBeamMaterial(bool instancing);
  static engine::Ref<engine::Material> GetPooledMaterial(uint32_t group, const LightShaftMaterialKey& key);
  static size_t GroupCount();

  static void Reset();
};

}  // namespace game

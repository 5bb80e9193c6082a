#include "game/effects/light_shaft_occlusion.h"

#include "engine/data/declare.h"
#include "game/effects/light_shaft_meshes.h"

namespace game {

bool LightShaftOcclusionBase::RandomFirstFrame = true;

void LightShaftOcclusionBase::Declare(engine::Declaration<LightShaftOcclusionBase>& d) {
  d.Field("RefreshWhen", &LightShaftOcclusionBase::RefreshWhen)
      .Field("FrameInterval", &LightShaftOcclusionBase::FrameInterval);
}
ENGINE_REGISTER(LightShaftOcclusionBase)

std::string LightShaftDepthOcclusion::ShaderKeyword() const { return LightShaftMeshes::kOcclusionDepthKeyword; }

void LightShaftDepthOcclusion::Declare(engine::Declaration<LightShaftDepthOcclusion>& d) {
  d.Field("OccluderLayers", &LightShaftDepthOcclusion::OccluderLayers)
      .Field("DepthCameraCulling", &LightShaftDepthOcclusion::DepthCameraCulling)
      .Field("DepthTextureSize", &LightShaftDepthOcclusion::DepthTextureSize)
      .Field("ClipFadeDistance", &LightShaftDepthOcclusion::ClipFadeDistance);
}
ENGINE_REGISTER(LightShaftDepthOcclusion)

}  // namespace game

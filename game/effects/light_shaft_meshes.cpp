/*
 * Keeps the render objects that beams share: one cone mesh, one property block, and pools of
 * materials sorted by group and by feature key. A key first passes its values through the
 * configuration's switches, then yields both a slot number and the keywords and blend factors for
 * the material in that slot. Mesh and materials are made on first request and kept in a single
 * static state, which Reset empties when the world's static reset runs.
 */
#include "game/effects/light_shaft_meshes.h"

#include <memory>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/effects/light_shaft_config.h"
#include "game/effects/light_shaft_mesh_generator.h"
#include "game/effects/light_shaft_shader_ids.h"
#include "game/effects/light_shaft_utils.h"

namespace game {

using engine::Ref;

namespace {

struct State {
  Ref<engine::Mesh> sharedCone;
  bool sharedConeDoubleSided = false;
  engine::MaterialPropertyBlock block;
  std::unordered_map<uint32_t, std::unique_ptr<LightShaftMaterialSlots>> groups;
  State() { groups.reserve(1); }
};

// A function-local static is built on first use, so it is ready even if other static initialisers
// call in early.
State& S() {
  static State s;
  return s;
}

// The comma expression exists for its side effect: registering Reset while statics are
// initialised.
[[maybe_unused]] const bool kReset = (engine::World::RegisterStaticReset([] { LightShaftMeshes::Reset(); }), true);

const LightShaftConfig& Config() { return *LightShaftConfig::Instance(); }

}  // namespace

// ---- key ----------------------------------------------------------------------------------

int LightShaftMaterialKey::GatedNoise() const { return Config().AllowNoise ? Noise : 0; }
// A feature switched off in the configuration counts as 0 whatever the beam asked for, so beams
// differing only in that feature share a material.
int LightShaftMaterialKey::GatedSoftEdge() const { return Config().AllowSoftEdge ? SoftEdge : 0; }
int LightShaftMaterialKey::GatedTintRamp() const { return Config().AllowTintRamp != 0 ? TintRamp : 0; }
int LightShaftMaterialKey::GatedOcclusion() const { return Config().AllowOcclusion ? Occlusion : 0; }
int LightShaftMaterialKey::GatedSkew() const { return Config().AllowSkew ? Skew : 0; }
int LightShaftMaterialKey::GatedShaderVariant() const { return Config().AllowShaderVariant ? ShaderVariant : 0; }

// Packs the gated values as digits of a mixed-base number, shader variant lowest. Blend 1, noise
// 1, soft edge 0, ramp 2, occlusion 1, skew 0, variant 1 go 6, 20, 61, 122, 245. Slots stay
// distinct only while ramp and occlusion are 0 to 2 and the other features 0 or 1; a new option
// needs a larger factor here.
int LightShaftMaterialKey::Index() const {
  return ((3 * (3 * (4 * GatedBlendStyle() + 2 * GatedNoise() + GatedSoftEdge()) + GatedTintRamp()) + GatedOcclusion()) *
              2 +
          GatedSkew()) *
             2 +
         GatedShaderVariant();
}

void LightShaftMaterialKey::ApplyTo(const Ref<engine::Material>& m) const {
  // The gated values, as Index uses: a pooled slot must not depend on which beam filled it.
  const int blend = GatedBlendStyle(), tint = GatedTintRamp(), occlusion = GatedOcclusion();
  const bool blendKeyword = engine::At(LightShaftMeshes::kBlendKeywordOn, blend);
  LightShaftUtils::SetKeywordEnabled(m, LightShaftMeshes::kBlendKeyword, blendKeyword);
  // Ramp values 1 and 2 pick one keyword each and 0 turns both off; the occlusion pair works the
  // same way.
  LightShaftUtils::SetKeywordEnabled(m, LightShaftMeshes::kGradientHighKeyword, tint == 2);
  LightShaftUtils::SetKeywordEnabled(m, LightShaftMeshes::kGradientLowKeyword, tint == 1);
  LightShaftUtils::SetKeywordEnabled(m, LightShaftMeshes::kDepthBlendKeyword, GatedSoftEdge() == 1);
  LightShaftUtils::SetKeywordEnabled(m, LightShaftMeshes::kNoiseKeyword, GatedNoise() == 1);
  LightShaftUtils::SetKeywordEnabled(m, LightShaftMeshes::kOcclusionPlaneKeyword, occlusion == 1);
  LightShaftUtils::SetKeywordEnabled(m, LightShaftMeshes::kOcclusionDepthKeyword, occlusion == 2);
  LightShaftUtils::SetKeywordEnabled(m, LightShaftMeshes::kSkewKeyword, GatedSkew() == 1);
  LightShaftUtils::SetKeywordEnabled(m, LightShaftMeshes::kShaderVariantKeyword, GatedShaderVariant() == 1);
  const auto& ids = LightShaftShaderIds::Get();
  m->SetInt(ids.BlendStateA, engine::At(LightShaftMeshes::kBlendSource, blend));
  m->SetInt(ids.BlendStateB, engine::At(LightShaftMeshes::kBlendDestination, blend));
}

// ---- shared objects -------------------------------------------------------------------------

Ref<engine::Mesh> LightShaftMeshes::GetSharedConeMesh() {
  const LightShaftConfig& config = Config();
  const bool doubleSided = config.RequiresDoubleSidedMesh();
  State& s = S();
  // Only a change of sidedness triggers a rebuild. New side or segment counts take effect once the
  // mesh has been destroyed or reset.
  if (s.sharedCone && s.sharedConeDoubleSided == doubleSided) return s.sharedCone;
  DestroySharedConeMesh();
  // Length and both radii are 1, so this is a unit cylinder. The start radius above zero keeps the
  // cap, which the SharedCone counts in the generator rely on.
  s.sharedCone = LightShaftMeshGenerator::GenerateCone(1.0f, 1.0f, 1.0f, config.SharedConeSides,
                                                       config.SharedConeSegments, true, doubleSided);
  s.sharedCone->set_name("LightShaft Shared Cone");
  s.sharedCone->set_hideFlags(LightShaftObjectFlags::GetHideFlags());
  s.sharedConeDoubleSided = doubleSided;
  return s.sharedCone;
}

// Returns whether there was a mesh to destroy. The sidedness flag is left alone, so it still
// describes the last mesh built.
bool LightShaftMeshes::DestroySharedConeMesh() {
  State& s = S();
  if (!s.sharedCone) return false;
  engine::Object::DestroyImmediate(s.sharedCone);
  s.sharedCone = nullptr;
  return true;
}

bool LightShaftMeshes::SharedConeMeshDoubleSided() { return S().sharedConeDoubleSided; }

// One block serves all callers by reference, so values left by one beam remain until they are
// overwritten or cleared.
engine::MaterialPropertyBlock& LightShaftMeshes::PropertyBlock() { return S().block; }

// Makes a new material on each call, or logs an error and returns null when the configuration has
// no shader; callers must handle the null.
Ref<engine::Material> LightShaftMeshes::NewBeamMaterial(bool instancing) {
  const LightShaftConfig& config = Config();
  if (!config.BeamShader) {
    engine::Debug::LogError("LightShaftMeshes: the light-shaft configuration has no beam shader, so beams cannot draw.");
    return nullptr;
  }
  Ref<engine::Material> m = engine::Material::New(config.BeamShader);
  m->set_name("LightShaft Beam");
  m->set_enableInstancing(instancing);
  m->set_hideFlags(LightShaftObjectFlags::GetHideFlags());
  m->set_renderQueue(config.BeamRenderQueue);
  return m;
}

Ref<engine::Material> LightShaftMeshes::GetPooledMaterial(uint32_t group, const LightShaftMaterialKey& key) {
  auto& slot = S().groups[group];
  if (!slot) slot = std::make_unique<LightShaftMaterialSlots>();
  // A reference into the slot array, so the assignment below fills the pool itself.
  Ref<engine::Material>& m = engine::At(slot->materials, key.Index());
  if (m) return m;
  Ref<engine::Material> made = NewBeamMaterial(true);
  // A failure leaves the slot empty, so a later call tries again once a shader is set.
  if (!made) return made;
  m = made;
  // Needed only once per slot: the index covers the same gated values, so a changed switch leads
  // to another slot instead of a stale material.
  key.ApplyTo(made);
  return made;
}

size_t LightShaftMeshes::GroupCount() { return S().groups.size(); }

// Drops the references without calling DestroyImmediate, unlike DestroySharedConeMesh.
void LightShaftMeshes::Reset() {
  State& s = S();
  s.sharedCone = nullptr;
  s.sharedConeDoubleSided = false;
  s.block.Clear();
  s.groups.clear();
  s.groups.reserve(1);
}

}  // namespace game

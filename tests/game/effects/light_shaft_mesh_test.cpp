// Cone meshes, the shared cone and the pooled beam materials.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/effects/light_shaft_mesh_generator.h"
#include "game/effects/light_shaft_meshes.h"
#include "game/effects/light_shaft_shader_ids.h"
#include "light_shaft_fixture.h"

using namespace game;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using lightshaft_test::BeamWorld;

namespace {

using LightShaftMeshTest = BeamWorld;

// The arguments are length, start radius, end radius, sides, segments, cap and double-sided. With
// four sides the first corner sits at 45 degrees, (0.7071, 0.7071), rather than at (1, 0), which
// turns the flat sides towards the axes.
TEST_F(LightShaftMeshTest, FourSidedConeHasItsEdgesOnTheAxes) {
  Ref<engine::Mesh> m = LightShaftMeshGenerator::GenerateCone(1, 1, 1, 4, 0, false, false);
  const auto v = m->vertices();
  // Zero segments still leaves the two end rings: 4 sides x 2 rings = 8 vertices.
  ASSERT_EQ(v.size(), 8u);
  EXPECT_NEAR(v[0].x, 0.7071f, 1e-4f);
  EXPECT_NEAR(v[0].y, 0.7071f, 1e-4f);
  EXPECT_FLOAT_EQ(v[0].z, 0.0f);
  EXPECT_FLOAT_EQ(v[4].z, 1.0f);  // ring 1 at the far end
  const auto t = m->triangles();
  ASSERT_EQ(t.size(), 24u);
  // One side is two triangles, 0-1-4 and 5-4-1, where 4 and 5 are the far-end partners of 0 and 1.
  EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + 6), (std::vector<int>{0, 1, 4, 5, 4, 1}));
  EXPECT_EQ(m->bounds().center(), Vector3(0, 0, 0.5f));
  // The bounds come from the radius of 1, not from the corners, which reach only 0.7071 along x
  // and y.
  EXPECT_EQ(m->bounds().extents(), Vector3(1, 1, 0.5f));
  // A nonzero uv.x marks the cap's centre and a nonzero uv.y the inner copy. This mesh has
  // neither.
  for (auto& uv : m->uv()) EXPECT_EQ(uv, Vector2(0, 0));
}

// A cap is asked for but the start radius is 0, so none is built: 6 sides x 3 rings = 18 vertices,
// where a cap would add 7. The index count therefore has to match the formula without a cap.
TEST_F(LightShaftMeshTest, CapNeedsAStartRadius) {
  Ref<engine::Mesh> m = LightShaftMeshGenerator::GenerateCone(2, 0, 1, 6, 1, true, false);
  EXPECT_EQ(m->vertexCount(), 6 * 3);
  EXPECT_EQ(static_cast<int>(m->triangles().size()), LightShaftMeshGenerator::IndexCount(6, 1, false, false));
  EXPECT_NEAR(m->vertices()[0].magnitude(), 0.001f, 1e-6f);  // the start ring sits at the minimum radius
}

// One face has 3 x 2 ring vertices plus 4 for the cap, so the inner copy starts at vertex 10. It
// repeats the positions and sets uv.y to 1.
TEST_F(LightShaftMeshTest, InnerCopyFacesTheOtherWay) {
  Ref<engine::Mesh> m = LightShaftMeshGenerator::GenerateCone(1, 0.5f, 1, 3, 0, true, true);
  const auto v = m->vertices();
  const auto uv = m->uv();
  const auto t = m->triangles();
  ASSERT_EQ(v.size(), 20u);  // 2 x (3 x 2 + 4)
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(v[i + 10], v[i]);
    EXPECT_EQ(uv[i].y, 0.0f);
    EXPECT_EQ(uv[i + 10], Vector2(uv[i].x, 1.0f));
  }
  EXPECT_EQ(uv[6], Vector2(1, 0));  // the cap's centre
  const size_t half = t.size() / 2;
  for (size_t i = 0; i < half; i += 3) {
    // The inner triangle of (a, b, c) is (a + 10, c + 10, b + 10). Swapping the last two indices
    // reverses the winding, which is what makes it face inwards.
    EXPECT_EQ(t[half + i], t[i] + 10);
    EXPECT_EQ(t[half + i + 1], t[i + 2] + 10);
    EXPECT_EQ(t[half + i + 2], t[i + 1] + 10);
  }
}

struct CountCase {
  const char* name;
  // Segments are the extra rings between the two ends, so 5 segments mean 7 rings and 6 bands.
  int sides, segments;
  bool cap, doubleSided;
  // Per face there are sides x (segments + 2) vertices, plus sides + 1 for a cap, and sides x
  // (segments + 1) x 6 indices, plus sides x 3. For 24 sides, 5 segments and a cap that is 168 +
  // 25 = 193 and 864 + 72 = 936; a second face doubles both.
  int vertices, indices;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

// BeamWorld already derives from ::testing::Test, so only the parameter interface is added.
// Deriving from TestWithParam would bring in a second Test base.
class LightShaftMeshCounts : public BeamWorld, public ::testing::WithParamInterface<CountCase> {};

// Formulas and built mesh are each compared with literal counts, so an error made in both alike
// still shows.
TEST_P(LightShaftMeshCounts, FormulasMatchTheMeshBuilt) {
  const CountCase& c = GetParam();
  EXPECT_EQ(LightShaftMeshGenerator::VertexCount(c.sides, c.segments, c.cap, c.doubleSided), c.vertices);
  EXPECT_EQ(LightShaftMeshGenerator::IndexCount(c.sides, c.segments, c.cap, c.doubleSided), c.indices);
  Ref<engine::Mesh> m = LightShaftMeshGenerator::GenerateCone(1, 1, 1, c.sides, c.segments, c.cap, c.doubleSided);
  EXPECT_EQ(m->vertexCount(), c.vertices);
  EXPECT_EQ(static_cast<int>(m->triangles().size()), c.indices);
  // ASSERT stops at the first index out of range instead of reporting hundreds.
  for (int i : m->triangles()) ASSERT_LT(i, c.vertices);
}

// The lambda turns each case's name into part of the test's name, so names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Shapes, LightShaftMeshCounts,
                         ::testing::Values(CountCase{"Shared", 24, 5, true, true, 386, 1872},
                                           CountCase{"SharedOneFace", 24, 5, true, false, 193, 936},
                                           CountCase{"NoCap", 18, 5, false, false, 126, 648},
                                           CountCase{"Triangle", 3, 0, true, true, 20, 54},
                                           CountCase{"Square", 4, 0, false, false, 8, 24}),
                         [](const auto& info) { return std::string(info.param.name); });

// DrawPath 0 uses a one-faced cone and 1 a two-faced one. The switch is noticed at the next
// request, which replaces the old mesh.
TEST_F(LightShaftMeshTest, SharedConeFollowsTheFaceMode) {
  Ref<LightShaftConfig> config = Config({{"DrawPath", 0}});
  Ref<engine::Mesh> single = LightShaftMeshes::GetSharedConeMesh();
  EXPECT_FALSE(LightShaftMeshes::SharedConeMeshDoubleSided());
  EXPECT_EQ(single->vertexCount(), 193);
  EXPECT_EQ(LightShaftMeshes::GetSharedConeMesh(), single);  // kept while the mode holds

  lightshaft_test::SetField(*config, "DrawPath", 1);
  Ref<engine::Mesh> twoFaced = LightShaftMeshes::GetSharedConeMesh();
  EXPECT_FALSE(single);  // destroyed, not left behind
  EXPECT_EQ(twoFaced->vertexCount(), 386);
  EXPECT_EQ(LightShaftMeshGenerator::SharedConeVertexCount(), 386);
  EXPECT_EQ(twoFaced->hideFlags(), LightShaftObjectFlags::GetHideFlags());
  EXPECT_TRUE(LightShaftMeshes::DestroySharedConeMesh());
  // The second call finds nothing left to destroy and says so.
  EXPECT_FALSE(LightShaftMeshes::DestroySharedConeMesh());
}

// 3 x 2 x 2 x 3 x 3 x 2 x 2 = 432 combinations. With 432 distinct values, a lowest of 0 and a
// highest of 431, the indices have no gap and no collision.
TEST_F(LightShaftMeshTest, EveryKeyHasItsOwnIndex) {
  Config();
  std::set<int> seen;
  LightShaftMaterialKey k;
  for (k.BlendStyle = 0; k.BlendStyle < 3; ++k.BlendStyle)
    for (k.Noise = 0; k.Noise < 2; ++k.Noise)
      for (k.SoftEdge = 0; k.SoftEdge < 2; ++k.SoftEdge)
        for (k.TintRamp = 0; k.TintRamp < 3; ++k.TintRamp)
          for (k.Occlusion = 0; k.Occlusion < 3; ++k.Occlusion)
            for (k.Skew = 0; k.Skew < 2; ++k.Skew)
              for (k.ShaderVariant = 0; k.ShaderVariant < 2; ++k.ShaderVariant) seen.insert(k.Index());
  EXPECT_EQ(seen.size(), 432u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 431);
  const LightShaftMaterialKey max{2, 1, 1, 2, 2, 1, 1};
  EXPECT_EQ(max.Index(), 431);
}

// With noise forbidden, the plain and the noisy key come down to the same slot and so to one
// material. Groups do not share theirs.
TEST_F(LightShaftMeshTest, PoolSharesAVariantAndSwitchesOffWhatTheConfigurationForbids) {
  Config({{"AllowNoise", false}});
  LightShaftMaterialKey plain;
  LightShaftMaterialKey noisy;
  noisy.Noise = 1;
  Ref<engine::Material> a = LightShaftMeshes::GetPooledMaterial(0, plain);
  ASSERT_TRUE(a);
  EXPECT_EQ(LightShaftMeshes::GetPooledMaterial(0, noisy), a);
  EXPECT_NE(LightShaftMeshes::GetPooledMaterial(1, plain), a);  // another group
  EXPECT_TRUE(a->enableInstancing());
  EXPECT_EQ(a->renderQueue(), 3000);
  EXPECT_EQ(a->hideFlags(), LightShaftObjectFlags::GetHideFlags());
}

// Whichever beam asks first, the pooled material renders the slot's variant: a beam that
// wants noise where noise is switched off must not put the noise keyword on the slot.
TEST_F(LightShaftMeshTest, PooledKeywordsFollowTheSlotNotTheFirstAsker) {
  Config({{"AllowNoise", false}, {"AllowSkew", false}});
  LightShaftMaterialKey first;
  // Noise and skew are forbidden, while the ramp and blend style below are allowed. Both kinds are
  // requested so that dropping everything would fail as well.
  first.Noise = 1;
  first.Skew = 1;
  first.TintRamp = 2;
  first.BlendStyle = 2;
  Ref<engine::Material> m = LightShaftMeshes::GetPooledMaterial(0, first);
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->IsKeywordEnabled(LightShaftMeshes::kNoiseKeyword));
  EXPECT_FALSE(m->IsKeywordEnabled(LightShaftMeshes::kSkewKeyword));
  EXPECT_TRUE(m->IsKeywordEnabled(LightShaftMeshes::kGradientHighKeyword));
  EXPECT_FALSE(m->IsKeywordEnabled(LightShaftMeshes::kBlendKeyword));
  const auto& ids = LightShaftShaderIds::Get();
  EXPECT_EQ(m->GetInt(ids.BlendStateA), 5);
  EXPECT_EQ(m->GetInt(ids.BlendStateB), 10);
}

// A failed request is not remembered: the second one tries again and logs again, hence two errors.
TEST_F(LightShaftMeshTest, NoShaderMeansNoMaterialAndAnErrorEachTime) {
  Config({{"BeamShader", nullptr}});
  LightShaftMaterialKey k;
  EXPECT_FALSE(LightShaftMeshes::GetPooledMaterial(0, k));
  EXPECT_FALSE(LightShaftMeshes::GetPooledMaterial(0, k));
  int errors = 0;
  for (auto& r : engine::Log::records()) errors += r.type == engine::LogType::Error;
  EXPECT_EQ(errors, 2);
}

TEST_F(LightShaftMeshTest, BlendingModeOutsideTheTableIsAnIndexError) {
  Config();
  LightShaftMaterialKey k;
  // Valid styles are 0 to 2, so this is the first value past the end.
  k.BlendStyle = 3;
  Ref<engine::Material> m = LightShaftMeshes::NewBeamMaterial(false);
  EXPECT_THROW(k.ApplyTo(m), engine::IndexOutOfRangeException);
  EXPECT_THROW(LightShaftMeshes::GetPooledMaterial(0, k), engine::IndexOutOfRangeException);
}

}  // namespace

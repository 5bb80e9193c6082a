// The beam component with its geometry object: values, migration, the light, the child
// it draws with, distance fade, tracking and the camera-dependent upload.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/render/render_log.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/sorting_layer.h"
#include "game/effects/light_shaft_mesh_generator.h"
#include "game/effects/light_shaft_meshes.h"
#include "game/effects/light_shaft_occlusion.h"
#include "game/effects/light_shaft_shader_ids.h"
#include "game/effects/light_shaft_utils.h"
#include "light_shaft_fixture.h"

namespace lightshaft_test {

// Counts the re-applications the tracking routine asks for.
class CountingBeam : public game::LightShaft {
  ENGINE_OBJECT(CountingBeam, game::LightShaft)

 public:
  // Goes up on every call, including those the tracking routine makes through the base class, so
  // tests compare it before and after a number of frames.
  int reapplies = 0;
  // Counts first and then forwards to the base, so a counted beam still updates its light values
  // and material like a plain one. Without the forward call the tracking tests would run on a beam
  // that never refreshes.
  void ReapplyProperties() override {
    ++reapplies;
    game::LightShaft::ReapplyProperties();
  }
};
ENGINE_REGISTER(CountingBeam)

}  // namespace lightshaft_test

using namespace game;
using engine::Color;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using lightshaft_test::BeamWorld;
using lightshaft_test::CountingBeam;
using lightshaft_test::SetField;

namespace {

// Adds a written configuration to the bare world. Tests that need the configuration to be absent
// use BeamWorld directly through the alias below.
class LightShaftTest : public BeamWorld {
 protected:
  void SetUp() override {
    BeamWorld::SetUp();
    WriteConfig();
  }
  static const LightShaftShaderIds& Ids() { return LightShaftShaderIds::Get(); }
  // Counts the error records logged so far and never clears them. Tests that call it several times
  // therefore expect running totals such as 1, 2, 3, not the errors since the last call.
  static int Errors() {
    int n = 0;
    for (auto& r : engine::Log::records()) n += r.type == engine::LogType::Error;
    return n;
  }
};

// ---- derived geometry ------------------------------------------------------------------------

using LightShaftNoConfigTest = BeamWorld;

// Without a configuration, making the beam logs one error and leaves it half made. The size is
// asserted before element 0 is read, so an empty log ends the test instead of being indexed.
TEST_F(LightShaftNoConfigTest, BeamFailsOnTheNullReference) {
  Ref<LightShaft> beam = MakeBeam();
  MakeCamera({0, 0, -5});
  ASSERT_EQ(engine::Log::records().size(), 1u);
  EXPECT_NE(engine::Log::records()[0].text.find("Object reference"), std::string::npos);
  EXPECT_EQ(engine::Log::records()[0].type, engine::LogType::Error);
  world->Step(2);  // a camera drawing the half-made beam breaks nothing further
  for (auto& r : engine::Log::records()) EXPECT_NE(r.text.find("Object reference"), std::string::npos) << r.text;
}

// Passing false as the last argument leaves the beam unbuilt, so the first block reads measures
// worked out from fields alone, and the geometry appears only with the first Step. Tests that omit
// the argument can use geometry() at once.
TEST_F(LightShaftTest, DefaultBeamWithoutALight) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  EXPECT_FLOAT_EQ(beam->GeometryLength(), 3.0f);
  // The three numbers fit a 35 degree beam with start radius 0.1 and length 3. The end radius is 3
  // * tan(17.5°) = 0.9459, the opening angle is 2 * atan((0.9459 - 0.1) / 3) = 31.49°, and the
  // apex shift is 0.1 * 3 / (0.9459 - 0.1) = 0.3547.
  EXPECT_NEAR(beam->EndRadius(), 0.9459f, 1e-4f);
  EXPECT_NEAR(beam->OpeningAngle(), 31.49f, 0.01f);
  EXPECT_NEAR(beam->ApexShift(), 0.3547f, 1e-4f);
  EXPECT_EQ(beam->DescribeGeometry(), "No geometry yet.");
  EXPECT_EQ(beam->Bounds().size(), Vector3::zero());
  world->Step();
  ASSERT_TRUE(beam->HasGeometry());
  EXPECT_FLOAT_EQ(beam->GeometryLength(), 3.0f);  // no light changed anything
  EXPECT_EQ(beam->VertexCount(), 386);
  // A triangle takes three indices, so 1872 indices make 624 triangles.
  EXPECT_EQ(beam->TriangleCount(), 1872 / 3);
  EXPECT_NE(beam->DescribeGeometry().find("31.49"), std::string::npos);
  EXPECT_EQ(beam->DataVersion(), 1960);
}

TEST_F(LightShaftTest, DerivedMeasures) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  // The tilt lengthens the geometry from 3 to 3 + 1 = 4. That is the larger absolute component;
  // adding both would give 4.5 and adding the vector's length about 4.12.
  beam->EndTilt = Vector2(0.5f, -1);
  EXPECT_FLOAT_EQ(beam->GeometryLength(), 4.0f);
  EXPECT_TRUE(beam->IsTilted());
  // An end radius equal to the length puts the cone's edge at 45 degrees from the axis, so the
  // full angle must come back as 90. This checks that SetEndRadius inverts the radius formula
  // through BeamAngle.
  beam->SetEndRadius(beam->GeometryLength());
  EXPECT_NEAR(beam->BeamAngle, 90.0f, 1e-4f);
  beam->EndTilt = Vector2(0, 0);

  // Equal radii make the divisor in start * length / (end - start) zero, so the shift has to come
  // back as the largest float and not as infinity or NaN.
  beam->StartRadius = 1;
  beam->SetEndRadius(1);
  EXPECT_EQ(beam->ApexShift(), std::numeric_limits<float>::max());  // a cylinder has no apex

  // In this mode the beam runs along the object's x axis. The scale is reordered to match: object
  // scale (1, 2, 3) becomes (3, 2, 1), so the beam's length follows the object's x scale of 1.
  beam->SpaceKind = 1;
  beam->transform()->set_localScale(Vector3(1, 2, 3));
  EXPECT_EQ(beam->BeamLocalAxis(), Vector3(1, 0, 0));
  EXPECT_EQ(beam->LossyScale(), Vector3(3, 2, 1));
  EXPECT_EQ(beam->GeometryLocalRotation() * Vector3::forward(), Vector3(1, 0, 0));
}

// The sign tells inside from outside and the result is limited to -1..1. On the axis at the start
// it is 1, just behind the start it is -1, and 5 units to the side at z 0.01, where the cone is
// only about 0.1 wide, it is also -1.
TEST_F(LightShaftTest, InsideAmount) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  EXPECT_EQ(beam->InsideAmount(Vector3(0, 0, 0)), 1.0f);
  EXPECT_EQ(beam->InsideAmount(Vector3(0, 0, -0.1f)), -1.0f);
  EXPECT_EQ(beam->InsideAmount(Vector3(5, 0, 0.01f)), -1.0f);
  EXPECT_GT(beam->InsideAmount(Vector3(0, 0, 2)), 0.0f);
  // The world variant converts the point into beam space first. With the beam at z 10 the world
  // origin becomes local z -10, which is behind the start.
  beam->transform()->set_position(Vector3(0, 0, 10));
  EXPECT_EQ(beam->InsideAmountWorld(Vector3(0, 0, 0)), -1.0f);
}

// A skew direction has no effect on the shared mesh; it counts only once the mesh source is
// Custom.
TEST_F(LightShaftTest, SkewNeedsACustomGeometryAndAForwardDirection) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  beam->LocalSkewDirection = Vector3(1, 0, 1);
  EXPECT_FALSE(beam->IsSkewed());
  beam->MeshSource = LightShaftMeshSource::Custom;
  EXPECT_TRUE(beam->IsSkewed());
  // Normalized, (1, 0, 1) has a z part of 0.7071, so reaching depth 3 along the slanted axis takes
  // 3 / 0.7071 = 4.24 units.
  EXPECT_NEAR(beam->FarDistance(), 3.0f / 0.70710677f, 1e-4f);
  // A direction with no forward part would make that division run into zero. It is replaced by
  // straight ahead, and one error is logged.
  beam->LocalSkewDirection = Vector3(1, 0, 0);
  EXPECT_EQ(beam->SkewDirectionNormalized(), Vector3(0, 0, 1));
  EXPECT_EQ(Errors(), 1);
}

TEST_F(LightShaftTest, AnUnusableSkewIsReportedOnceUntilItChanges) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  beam->MeshSource = LightShaftMeshSource::Custom;
  beam->LocalSkewDirection = Vector3(1, 0, 0);
  // Runs 80 queries over four methods that may need the skew direction. A report per call would
  // flood the log, so each round may add at most one error.
  auto query = [&] {
    for (int i = 0; i < 20; ++i) {
      beam->IsSkewed();
      beam->FarDistance();
      beam->BeamDirection();
      beam->InsideAmount(Vector3(0, 0, 1));
    }
  };
  query();
  EXPECT_EQ(Errors(), 1);
  beam->LocalSkewDirection = Vector3(0, 1, 0);  // another unusable value
  query();
  EXPECT_EQ(Errors(), 2);
  // The value set afterwards equals the one reported last, yet it must be reported again. A usable
  // direction in between has to reset the memory of what was reported, so comparing with the last
  // bad value alone is not enough.
  beam->LocalSkewDirection = Vector3(1, 0, 1);  // usable again, then broken again
  query();
  beam->LocalSkewDirection = Vector3(0, 1, 0);
  query();
  EXPECT_EQ(Errors(), 3);
  // Each beam reports its own.
  Ref<LightShaft> other = MakeBeam("Other", {2, 0, 0}, false);
  // This beam still uses the shared mesh, and asking for the direction reports it all the same.
  // The total rises from 3 to 4 because the memory is kept per beam and not shared.
  other->LocalSkewDirection = Vector3(0, 1, 0);
  other->SkewDirectionNormalized();
  EXPECT_EQ(Errors(), 4);
}

// ---- values ----------------------------------------------------------------------------------

struct ValidateCase {
  // Doubles as the suffix of the generated test name, so it must be unique within the table and
  // contain only characters GoogleTest accepts in names.
  const char* name;
  std::function<void(LightShaft&)> set;
  // Takes the beam as const, so a check can read the validated fields but cannot change them.
  std::function<void(const LightShaft&)> check;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const ValidateCase& c, std::ostream* os) { *os << c.name; }

class LightShaftValidate : public LightShaftTest, public ::testing::WithParamInterface<ValidateCase> {};

// The beam is not built yet, so Validate is called directly on the bad values and the result does
// not depend on a build having run.
TEST_P(LightShaftValidate, ClampsIntoRange) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  GetParam().set(*beam);
  beam->Validate();
  GetParam().check(*beam);
}

// Sides end up within 3..256, segments at 0 or more, and the angle within 0.1..179.9. The upper
// angle limit matters because the end radius uses the tangent of half the angle, which has no
// finite value at 90 degrees.
INSTANTIATE_TEST_SUITE_P(
    Values, LightShaftValidate,
    ::testing::Values(
        ValidateCase{"ZeroRange", [](LightShaft& b) { b.RangeEnd = 0; },
                     [](const LightShaft& b) {
                       // The end is raised to 0.01 first and the start is then held 0.01 below it,
                       // which gives 0.01 - 0.01 = 0. In the next case the same rule turns a start
                       // of 5 with the end at 3 into 2.99.
                       EXPECT_FLOAT_EQ(b.RangeEnd, 0.01f);
                       EXPECT_FLOAT_EQ(b.RangeStart, 0.0f);
                     }},
        ValidateCase{"StartAfterEnd", [](LightShaft& b) { b.RangeStart = 5; },
                     [](const LightShaft& b) { EXPECT_FLOAT_EQ(b.RangeStart, 2.99f); }},
        ValidateCase{"TooFewSides", [](LightShaft& b) { b.OwnSides = 2; },
                     [](const LightShaft& b) { EXPECT_EQ(b.OwnSides, 3); }},
        ValidateCase{"TooManySides", [](LightShaft& b) { b.OwnSides = 300; },
                     [](const LightShaft& b) { EXPECT_EQ(b.OwnSides, 256); }},
        ValidateCase{"NegativeSegments", [](LightShaft& b) { b.OwnSegments = -1; },
                     [](const LightShaft& b) { EXPECT_EQ(b.OwnSegments, 0); }},
        ValidateCase{"ZeroAngle", [](LightShaft& b) { b.BeamAngle = 0; },
                     [](const LightShaft& b) { EXPECT_FLOAT_EQ(b.BeamAngle, 0.1f); }},
        ValidateCase{"FlatAngle", [](LightShaft& b) { b.BeamAngle = 180; },
                     [](const LightShaft& b) { EXPECT_FLOAT_EQ(b.BeamAngle, 179.9f); }},
        ValidateCase{"NegativeValues",
                     [](LightShaft& b) {
                       // These fields are clamped independently, so one case can cover them
                       // together. The negatives must rise to 0, while NoiseStrength goes in at 2
                       // to test the upper limit of 1.
                       b.IntensityPrimary = -1;
                       b.StartRadius = -1;
                       b.ShaderFactorD = -1;
                       b.NoiseStrength = 2;
                       b.FadeCurveBlend = -1;
                     },
                     [](const LightShaft& b) {
                       EXPECT_EQ(b.IntensityPrimary, 0.0f);
                       EXPECT_EQ(b.StartRadius, 0.0f);
                       EXPECT_EQ(b.ShaderFactorD, 0.0f);
                       EXPECT_EQ(b.NoiseStrength, 1.0f);
                       EXPECT_EQ(b.FadeCurveBlend, 0.0f);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of the migration table: the saved version and values going in, then the values expected
// after. The rows below are filled by position, so adding or moving a field means changing each of
// them.
struct MigrateCase {
  const char* name;
  // The version the data claims to have been saved with. -1 stands for a new beam, which must come
  // through unchanged like current data.
  int version;
  float secondary, primary;
  bool split;
  // after
  int fadeCurve;
  LightShaftMeshSource source;
  bool useLightIntensity, splitAfter;
  float secondaryAfter;
};
void PrintTo(const MigrateCase& c, std::ostream* os) { *os << c.name; }

class LightShaftMigrate : public LightShaftTest, public ::testing::WithParamInterface<MigrateCase> {};

// Each row starts from a fresh, unbuilt beam and calls MigrateData directly, so the build's own
// migration cannot run first and hide a result.
TEST_P(LightShaftMigrate, OlderDataIsBroughtUpToDate) {
  const MigrateCase& c = GetParam();
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  // A value that differs from the migrated one, so it shows whether the step ran: data old enough
  // to be switched to the Custom mesh gets 5 segments, and newer data keeps 9.
  beam->OwnSegments = 9;
  beam->IntensitySecondary = c.secondary;
  beam->IntensityPrimary = c.primary;
  beam->SplitIntensity = c.split;
  beam->MigrateData(c.version, 1960);
  EXPECT_EQ(beam->FadeCurve, c.fadeCurve);
  EXPECT_EQ(beam->MeshSource, c.source);
  EXPECT_EQ(beam->OwnSegments, c.source == LightShaftMeshSource::Custom ? 5 : 9);
  EXPECT_EQ(beam->UseLightIntensity, c.useLightIntensity);
  EXPECT_EQ(beam->SplitIntensity, c.splitAfter);
  EXPECT_FLOAT_EQ(beam->IntensitySecondary, c.secondaryAfter);
  // The primary intensity must survive each version. Where the two intensities are merged, the
  // secondary one is overwritten and not this one.
  EXPECT_FLOAT_EQ(beam->IntensityPrimary, c.primary);
}

// Neighbouring rows bracket each step. The fade curve changes for 1200 but not 1400, the mesh
// source for 1400 but not 1600, and light intensity is turned off for 1600 but not 1700. Up to
// 1600, unequal intensities switch SplitIntensity on to keep both; at 1700 an unsplit beam has its
// secondary set to the primary, so 2 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Versions, LightShaftMigrate,
    ::testing::Values(MigrateCase{"V1200", 1200, 2, 1, false, 0, LightShaftMeshSource::Custom, false, true, 2},
                      MigrateCase{"V1400", 1400, 1, 1, false, 1, LightShaftMeshSource::Custom, false, false, 1},
                      MigrateCase{"V1600", 1600, 2, 1, false, 1, LightShaftMeshSource::Shared, false, true, 2},
                      MigrateCase{"V1700Equal", 1700, 1, 1, false, 1, LightShaftMeshSource::Shared, true, false, 1},
                      MigrateCase{"V1700Unequal", 1700, 2, 1, false, 1, LightShaftMeshSource::Shared, true, false, 1},
                      MigrateCase{"V1700Split", 1700, 2, 1, true, 1, LightShaftMeshSource::Shared, true, true, 2},
                      MigrateCase{"Current", 1960, 2, 1, false, 1, LightShaftMeshSource::Shared, true, false, 2},
                      MigrateCase{"New", -1, 2, 1, false, 1, LightShaftMeshSource::Shared, true, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LightShaftTest, SavedVersionIsMigratedOnceAtTheFirstBuild) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  // Set by field name because the public DataVersion() only reads. It has to happen before the
  // first Step, since that build is what migrates.
  SetField(*beam, "DataVersion", 1200);
  world->Step();
  EXPECT_EQ(beam->MeshSource, LightShaftMeshSource::Custom);
  EXPECT_EQ(beam->DataVersion(), 1960);
  // Undoes the migrated value by hand and builds again. If the build did not store version 1960,
  // the second one would migrate again and force Custom back.
  beam->MeshSource = LightShaftMeshSource::Shared;
  beam->BuildGeometry();
  EXPECT_EQ(beam->MeshSource, LightShaftMeshSource::Shared);
}

// ---- the light -------------------------------------------------------------------------------

TEST_F(LightShaftTest, RedSpotLightGivesAFlatRedTint) {
  // The lamp is set up before the beam is added, with values unlike the beam's defaults, so each
  // copied value can be recognised.
  Ref<engine::GameObject> go = engine::GameObject::Create("Lamp");
  Ref<engine::Light> lamp = AddSpotLight(*go, Color::red());
  lamp->set_range(7);
  lamp->set_spotAngle(50);
  lamp->set_intensity(2);
  Ref<LightShaft> beam = go->AddComponent<LightShaft>();
  // Set on purpose to the mode the light must override: a light has a single colour, so the beam
  // is switched to Flat.
  beam->TintMode = LightShaftTintMode::Gradient;
  world->Step();
  EXPECT_EQ(beam->light(), lamp);
  EXPECT_EQ(beam->TintMode, LightShaftTintMode::Flat);
  EXPECT_EQ(beam->SolidTint, Color::red());
  EXPECT_FLOAT_EQ(beam->RangeEnd, 7);
  EXPECT_FLOAT_EQ(beam->BeamAngle, 50);
  EXPECT_EQ(beam->GetIntensities(), std::make_pair(2.0f, 2.0f));
  Ref<engine::Material> m = beam->geometry()->OwnMaterial;
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetColor(Ids().SolidTint), Color::red());
  EXPECT_FLOAT_EQ(m->GetFloat(Ids().IntensityPrimary), 2.0f);

  // Repeats the override on a live beam. The earlier reference m is read again below, so
  // re-applying must write into the existing material and not replace it.
  beam->TintMode = LightShaftTintMode::Gradient;
  lamp->set_color(Color::green());
  beam->ReapplyProperties();
  EXPECT_EQ(beam->TintMode, LightShaftTintMode::Flat);
  EXPECT_EQ(m->GetColor(Ids().SolidTint), Color::green());
}

TEST_F(LightShaftTest, OnlyASpotLightCounts) {
  Ref<engine::GameObject> go = engine::GameObject::Create("Lamp");
  // The status reports why no light came back: 0 means there is no light at all, 1 a light of
  // another type, and 2 a spot light. Starting at -1 shows that the function writes it even when
  // it finds nothing.
  int status = -1;
  EXPECT_FALSE(LightShaft::FindSpotLight(*go->transform(), status));
  EXPECT_EQ(status, 0);
  Ref<engine::Light> lamp = go->AddComponent<engine::Light>();
  lamp->set_color(Color::red());
  EXPECT_FALSE(LightShaft::FindSpotLight(*go->transform(), status));
  EXPECT_EQ(status, 1);
  // The lamp is red but not yet a spot light, so the beam must ignore it and keep its white tint.
  Ref<LightShaft> beam = go->AddComponent<LightShaft>();
  world->Step();
  EXPECT_FALSE(beam->light());
  EXPECT_EQ(beam->SolidTint, Color::white());
  lamp->set_type(engine::LightType::Spot);
  EXPECT_EQ(LightShaft::FindSpotLight(*go->transform(), status), lamp);
  EXPECT_EQ(status, 2);
}

// ---- the geometry object ----------------------------------------------------------------------

TEST_F(LightShaftTest, GeometryChildIsHiddenFittedAndOwnsItsMaterial) {
  Ref<LightShaft> beam = MakeBeam("Beam", {1, 2, 3});
  Ref<LightShaftGeometry> g = beam->geometry();
  ASSERT_TRUE(g);
  Ref<engine::GameObject> child = g->gameObject();
  EXPECT_EQ(child->name(), LightShaft::kGeometryObjectName);
  EXPECT_EQ(child->transform()->parent(), beam->transform());
  EXPECT_EQ(child->transform()->localPosition(), Vector3::zero());
  EXPECT_EQ(child->hideFlags(), LightShaftObjectFlags::GetHideFlags());
  EXPECT_EQ(child->layer(), 1);
  // The mesh is scaled to fit instead of being rebuilt: the end radius, about 0.9459, sets x and
  // y, and the beam length of 3 sets z.
  EXPECT_EQ(child->transform()->localScale(), Vector3(beam->EndRadius(), beam->EndRadius(), 3));
  Ref<engine::MeshRenderer> r = g->MeshRenderer();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->shadowCastingMode(), engine::ShadowCastingMode::Off);
  EXPECT_FALSE(r->receiveShadows());
  EXPECT_TRUE(r->enabled());
  EXPECT_EQ(g->MeshFilter()->sharedMesh(), LightShaftMeshes::GetSharedConeMesh());
  ASSERT_TRUE(g->OwnMaterial);  // single-pass beams draw with a material of their own
  EXPECT_EQ(r->sharedMaterial(), g->OwnMaterial);
  EXPECT_FALSE(g->OwnMaterial->enableInstancing());
  EXPECT_TRUE(g->OwnMaterial->IsKeywordEnabled(LightShaftMeshes::kDepthBlendKeyword));
  const Vector4 range = g->OwnMaterial->GetVector(Ids().RangeVector);
  EXPECT_EQ(range, Vector4(0, 3, 3, 0));
  EXPECT_NEAR(g->OwnMaterial->GetFloat(Ids().ApexShift), 0.3547f, 1e-4f);
  // The world bounds follow the fitted child.
  EXPECT_EQ(beam->Bounds().center(), Vector3(1, 2, 4.5f));
}

TEST_F(LightShaftTest, InstancedBeamsShareAPooledMaterialAndWriteTheBlock) {
  Ref<LightShaftConfig> config = LightShaftConfig::Instance();
  // Selects the instanced path and must be set before the beams are built, because the build
  // decides between a pooled material and an own one.
  SetField(*config, "DrawPath", 2);
  Ref<LightShaft> a = MakeBeam("A", {0, 0, 0}, false);
  Ref<LightShaft> b = MakeBeam("B", {2, 0, 0}, false);
  b->IntensityPrimary = 3;
  world->Step();
  Ref<engine::MeshRenderer> ra = a->geometry()->MeshRenderer(), rb = b->geometry()->MeshRenderer();
  EXPECT_FALSE(a->geometry()->OwnMaterial);
  EXPECT_EQ(ra->sharedMaterial(), rb->sharedMaterial());
  EXPECT_TRUE(ra->sharedMaterial()->enableInstancing());
  // One block is reused for both reads, so each read has to replace its contents. Otherwise B's 3
  // would still be there when A's 1 is expected.
  engine::MaterialPropertyBlock block;
  rb->GetPropertyBlock(block);
  EXPECT_FLOAT_EQ(block.GetFloat(Ids().IntensityPrimary), 3.0f);
  ra->GetPropertyBlock(block);
  EXPECT_FLOAT_EQ(block.GetFloat(Ids().IntensityPrimary), 1.0f);  // each keeps its own copy
  // A value written to the pooled material would apply to each beam drawing with it, so per-beam
  // values may live only in the property blocks.
  EXPECT_FALSE(ra->sharedMaterial()->HasProperty(Ids().IntensityPrimary) &&
               ra->sharedMaterial()->properties().HasFloat(Ids().IntensityPrimary));
}

TEST_F(LightShaftTest, AfterGeometryBuiltRunsOnce) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  int early = 0, late = 0;
  // Registered before there is geometry, so the call is held until the build. The one added after
  // the build runs at once, and both are dropped afterwards, which is why building again leaves
  // the sum at 2.
  beam->AddAfterGeometryBuilt([&] { ++early; });
  EXPECT_EQ(early, 0);
  world->Step();
  EXPECT_EQ(early, 1);
  beam->AddAfterGeometryBuilt([&] { ++late; });
  EXPECT_EQ(late, 1);
  beam->BuildGeometry();
  EXPECT_EQ(early + late, 2);
}

TEST_F(LightShaftTest, SortingLayerMustExist) {
  const int front = engine::SortingLayer::Add("Front");
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  // An id that was never registered. The build logs one error and leaves the renderer on layer 0
  // instead of passing the bad id on.
  beam->BeamSortingLayer = 12345;
  world->Step();
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(beam->geometry()->MeshRenderer()->sortingLayerID(), 0);
  beam->SetBeamSortingLayerName("Front");
  beam->SetBeamSortingOrder(4);
  EXPECT_EQ(beam->geometry()->MeshRenderer()->sortingLayerID(), front);
  EXPECT_EQ(beam->geometry()->MeshRenderer()->sortingOrder(), 4);
  EXPECT_EQ(beam->BeamSortingLayerName(), "Front");
}

TEST_F(LightShaftTest, CustomGeometryIsRebuiltAndItsOldMeshDestroyed) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  beam->MeshSource = LightShaftMeshSource::Custom;
  beam->OwnSides = 6;
  beam->OwnSegments = 1;
  beam->DrawStartCap = true;
  world->Step();
  // Kept across the rebuild to watch the old mesh. A Ref tests false once its object is destroyed,
  // so the check below proves that BuildGeometry removes the mesh it replaces and does not leave
  // one behind per build.
  Ref<engine::Mesh> first = beam->geometry()->BeamMesh();
  // Compares with the generator's own formula, so a changed vertex layout needs no new number
  // here.
  EXPECT_EQ(first->vertexCount(), LightShaftMeshGenerator::VertexCount(6, 1, true, true));
  beam->BuildGeometry();
  EXPECT_FALSE(first);
  EXPECT_TRUE(beam->geometry()->BeamMesh());
  EXPECT_EQ(beam->EffectiveSides(), 6);
  beam->SetEffectiveSides(8);
  EXPECT_EQ(beam->OwnSides, 8);
  int warnings = 0;
  for (auto& r : engine::Log::records()) warnings += r.type == engine::LogType::Warning;
  EXPECT_EQ(warnings, 1);
}

TEST_F(LightShaftTest, SkewedMeshGetsWiderBoundsAndUnskewedKeepsThem) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  beam->MeshSource = LightShaftMeshSource::Custom;
  world->Step();
  const engine::Bounds plain = beam->geometry()->BeamMesh()->bounds();
  // The mesh is one unit long, from z 0 to 1, and the child's scale stretches it to the real
  // length.
  EXPECT_EQ(plain.center(), Vector3(0, 0, 0.5f));
  beam->LocalSkewDirection = Vector3(1, 0, 1);
  beam->BuildGeometry();
  const engine::Bounds skewed = beam->geometry()->BeamMesh()->bounds();
  // At direction (1, 0, 1) the far end moves 3 units sideways over a length of 3. Mesh bounds are
  // in unscaled units, so that is divided by the child's x scale: 3 / 0.9459 is about 3.17. The
  // bounds grow only on the skewed side, to about 4.17, and stay at -1 on the other.
  const float sx = 3.0f / beam->geometry()->transform()->localScale().x;
  EXPECT_NEAR(skewed.max().x, 1 + sx, 1e-4f);
  EXPECT_NEAR(skewed.min().x, -1, 1e-4f);
  EXPECT_TRUE(beam->geometry()->OwnMaterial->IsKeywordEnabled(LightShaftMeshes::kSkewKeyword));
}

TEST_F(LightShaftTest, DestroyingTheBeamTakesItsGeometryAndMaterial) {
  Ref<LightShaft> beam = MakeBeam();
  Ref<engine::GameObject> child = beam->geometry()->gameObject();
  Ref<engine::Material> m = beam->geometry()->OwnMaterial;
  // The references are checked after a Step because Destroy takes effect in the frame loop. The
  // material was created for this beam alone, so it has to go along with the child.
  engine::Object::Destroy(beam->gameObject());
  world->Step();
  EXPECT_FALSE(child);
  EXPECT_FALSE(m);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(LightShaftTest, OrphanGeometryRemovesItself) {
  // Makes the geometry component on an object of its own with no beam above it. It has nothing to
  // draw for, so it must be gone after one frame.
  Ref<LightShaftGeometry> g = LightShaftUtils::NewObjectWith<LightShaftGeometry>("Stray");
  world->Step();
  EXPECT_FALSE(g);
}

// ---- distance fade ---------------------------------------------------------------------------

TEST_F(LightShaftTest, DistanceFadeFromTheTaggedCamera) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  beam->DistanceFadeStart = 10;
  beam->DistanceFadeEnd = 20;
  MakeCamera({0, 15, 1.5f});  // the beam's bounds centre is at z 1.5
  // The loop's first run comes while the child is made, before it is fitted; the next
  // frame measures the fitted beam.
  world->Step(2);
  Ref<LightShaftGeometry> g = beam->geometry();
  ASSERT_TRUE(g->IsDistanceFadeRoutineRunning());
  // The fade works on squared distances. The camera is 15 away, so the factor is (400 - 225) /
  // (400 - 100) = 0.5833; plain distances would give 0.5.
  EXPECT_NEAR(g->OwnMaterial->GetFloat(Ids().DistanceFadeFactor), 0.5833f, 1e-4f);
  EXPECT_NEAR(g->UpdateDistanceFade(), 0.5833f, 1e-4f);
  EXPECT_TRUE(g->Visible());
}

// The loop measures from the tagged object. When none exists there is no distance, and the beam
// has to stay fully visible instead of vanishing.
TEST_F(LightShaftTest, DistanceFadeWithoutATaggedObjectIsOne) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  beam->DistanceFadeStart = 10;
  beam->DistanceFadeEnd = 20;
  MakeCamera({0, 15, 1.5f}, "Untagged");
  world->Step(2);
  EXPECT_EQ(beam->geometry()->OwnMaterial->GetFloat(Ids().DistanceFadeFactor), 1.0f);
  EXPECT_TRUE(beam->geometry()->Visible());
}

TEST_F(LightShaftTest, FadeEdgesHideOrShowTheBeam) {
  Ref<LightShaft> beam = MakeBeam();
  Ref<LightShaftGeometry> g = beam->geometry();
  MakeCamera({0, 0, 1.5f});
  beam->DistanceFadeStart = 5;
  // With both at 5 the fade range has zero width and the formula would divide by zero, so the
  // result is fixed at 0 even though the camera sits right at the beam's centre.
  beam->DistanceFadeEnd = 5;  // equal distances: factor 0
  EXPECT_EQ(g->UpdateDistanceFade(), 0.0f);
  EXPECT_FALSE(g->Visible());
  beam->DistanceFadeEnd = 50;
  // Left untagged so that it does not become the default viewpoint. Passed in explicitly it is
  // 98.5 away, past the end at 50, and hides the beam; the call without an argument measures from
  // the tagged camera at distance 0 and shows it again.
  Ref<engine::Camera> far = MakeCamera({0, 0, 100}, "Untagged");
  EXPECT_EQ(g->UpdateDistanceFade(far->transform()), 0.0f);  // beyond the end
  EXPECT_EQ(g->UpdateDistanceFade(), 1.0f);                   // nearer than the start
  EXPECT_TRUE(g->Visible());
}

TEST_F(LightShaftTest, FadeLoopRestartsOnlyWhenFadeBecomesEnabled) {
  Ref<LightShaft> beam = MakeBeam();
  Ref<LightShaftGeometry> g = beam->geometry();
  EXPECT_FALSE(g->IsDistanceFadeRoutineRunning());
  // Both distances must be usable for the fade to count as enabled, so the loop starts only when
  // the second setter completes the pair.
  beam->SetDistanceFadeStart(10);  // end still -200
  EXPECT_FALSE(g->IsDistanceFadeRoutineRunning());
  beam->SetDistanceFadeEnd(20);
  EXPECT_TRUE(g->IsDistanceFadeRoutineRunning());
  beam->SetDistanceFadeStart(-1);  // the loop sees it next frame, sets 1 and ends
  world->Step();
  EXPECT_FALSE(g->IsDistanceFadeRoutineRunning());
  EXPECT_EQ(g->OwnMaterial->GetFloat(Ids().DistanceFadeFactor), 1.0f);
}

// The fade loop runs on the child and used to switch the renderer back on every frame.
TEST_F(LightShaftTest, DisabledBeamStaysOffWhileTheFadeLoopRuns) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  beam->DistanceFadeStart = 10;
  beam->DistanceFadeEnd = 20;
  // The distance to the beam's centre is 11.5, inside the 10 to 20 range. The fade therefore stays
  // above 0, and the running loop would want the renderer on while the beam is disabled.
  MakeCamera({0, 0, -10});
  world->Step();
  Ref<LightShaftGeometry> g = beam->geometry();
  ASSERT_TRUE(g->Visible());
  ASSERT_EQ(engine::RenderLog::Count(engine::RenderCommandKind::DrawMesh), 1);
  beam->set_enabled(false);
  EXPECT_FALSE(g->Visible());
  world->Step(3);
  EXPECT_FALSE(g->Visible());
  // The earlier draw is no longer counted here, so the log covers the latest frame and 0 means the
  // disabled beam was not drawn in it.
  EXPECT_EQ(engine::RenderLog::Count(engine::RenderCommandKind::DrawMesh), 0);
  beam->set_enabled(true);
  world->Step();
  EXPECT_TRUE(g->Visible());
  EXPECT_EQ(engine::RenderLog::Count(engine::RenderCommandKind::DrawMesh), 1);
}

// ---- tracking --------------------------------------------------------------------------------

TEST_F(LightShaftTest, TrackingReappliesEveryFrameAndStopsWhenAskedTo) {
  Ref<engine::GameObject> go = engine::GameObject::Create("Beam");
  Ref<CountingBeam> beam = go->AddComponent<CountingBeam>();
  world->Step();
  // The routine runs up to its first wait inside this call, which gives the count of 1 before any
  // further frame. Three frames then bring it to 4.
  beam->SetReapplyEveryFrame(true);
  EXPECT_TRUE(beam->HasTrackingCoroutine());
  EXPECT_EQ(beam->reapplies, 1);  // the first run is at once
  world->Step(3);
  EXPECT_EQ(beam->reapplies, 4);
  // Writes the field directly instead of using the setter, so nothing stops the routine at that
  // moment. It checks the field on its next turn and ends without re-applying, which keeps the
  // count at 4.
  beam->ReapplyEveryFrame = false;
  world->Step();
  EXPECT_FALSE(beam->HasTrackingCoroutine());
  EXPECT_EQ(beam->reapplies, 4);
}

// Disabling used to forget the routine without stopping it, so enabling again in the same
// frame started a second one.
TEST_F(LightShaftTest, DisableAndEnableInOneFrameKeepsOneRoutine) {
  Ref<engine::GameObject> go = engine::GameObject::Create("Beam");
  Ref<CountingBeam> beam = go->AddComponent<CountingBeam>();
  world->Step();
  beam->SetReapplyEveryFrame(true);
  world->Step();
  // Asks the world and not the beam, since a routine the beam had lost track of would still be
  // counted there.
  ASSERT_EQ(world->runningCoroutines(), 1u);
  const int before = beam->reapplies;
  beam->set_enabled(false);
  beam->set_enabled(true);
  // Enabling starts a new routine whose first run is immediate, hence one extra call. After that
  // three frames must add 3; two routines side by side would add 6.
  const int afterRestart = beam->reapplies;
  world->Step(3);
  EXPECT_EQ(beam->reapplies - afterRestart, 3);
  EXPECT_EQ(afterRestart - before, 1);
  EXPECT_EQ(world->runningCoroutines(), 1u);
}

TEST_F(LightShaftTest, TrackingSwitchedOnWhileDisabledEndsAtOnce) {
  Ref<CountingBeam> beam = engine::GameObject::Create("Beam")->AddComponent<CountingBeam>();
  world->Step();
  beam->set_enabled(false);
  // The setter still starts the routine, but it sees the disabled beam on its immediate first run
  // and ends before re-applying, so the count stays at 0.
  beam->SetReapplyEveryFrame(true);
  EXPECT_FALSE(beam->HasTrackingCoroutine());
  EXPECT_EQ(beam->reapplies, 0);
  world->Step();
  EXPECT_EQ(beam->reapplies, 0);
}

// ---- cameras ---------------------------------------------------------------------------------

TEST_F(LightShaftTest, CameraValuesArePushedBeforeEachCameraDraws) {
  Ref<LightShaft> beam = MakeBeam();
  std::vector<std::string> seen;
  beam->AddBeforeCameraDraw(engine::Delegate<const Ref<engine::Camera>&>(
      [&](const Ref<engine::Camera>& c) { seen.push_back(c->gameObject()->name()); }, &seen));
  Ref<engine::Camera> cam = MakeCamera({0, 0, -5});
  world->Step();
  ASSERT_EQ(seen, std::vector<std::string>{"Camera"});
  Ref<engine::Material> m = beam->geometry()->OwnMaterial;
  // The first three parts hold the camera's view direction in beam space, and w holds the inside
  // amount, which the shader needs anew for each camera.
  const Vector4 v = m->GetVector(Ids().CameraVector);
  EXPECT_EQ(Vector3(v.x, v.y, v.z), Vector3(0, 0, 1));
  EXPECT_EQ(v.w, -1.0f);  // behind the start
  // Depth blending reads the camera's depth texture, so the beam has to switch it on for the
  // cameras that draw it.
  EXPECT_TRUE(cam->depthTextureMode() & engine::DepthTextureModeDepth);
  auto draws = engine::RenderLog::Find(engine::RenderCommandKind::DrawMesh);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0]->renderer, LightShaft::kGeometryObjectName);
  EXPECT_EQ(draws[0]->vertexCount, 386);
  // The log keeps the values the draw was made with. Finding the same vector there shows it was
  // written before the draw and not only by the end of the frame.
  EXPECT_EQ(draws[0]->material.values.GetVector(Ids().CameraVector), v);

  cam->transform()->set_position(Vector3(0, 0, 1));
  world->Step();
  EXPECT_EQ(m->GetVector(Ids().CameraVector).w, 1.0f);  // on the axis, inside
  // The camera has not moved and is still inside the beam, but an orthographic view always reports
  // -1, the value for outside.
  cam->set_orthographic(true);
  world->Step();
  EXPECT_EQ(m->GetVector(Ids().CameraVector).w, -1.0f);
  // From z -50 with a far plane of 10 the view ends at z -40, well short of the beam at 0. The
  // list is cleared first so that the earlier frames' names do not count.
  cam->transform()->set_position(Vector3(0, 0, -50));
  cam->set_orthographic(false);
  cam->set_farClipPlane(10);
  seen.clear();
  world->Step();
  EXPECT_TRUE(seen.empty());  // out of view: culled, not told
}

TEST_F(LightShaftTest, UnderAPipelineTheAnnouncedCameraIsUsed) {
  // Set before the beam is made, so that its geometry subscribes to the pipeline's camera event
  // when it is built.
  engine::GraphicsSettings::set_defaultRenderPipeline(
      engine::ScriptableObject::CreateInstance<engine::HighDefinitionRenderPipelineAsset>());
  Ref<LightShaft> beam = MakeBeam();
  Ref<engine::Camera> cam = MakeCamera({0, 0, -5});
  world->Step();
  EXPECT_EQ(beam->geometry()->LastPipelineCamera, cam);
  EXPECT_EQ(engine::RenderPipelineManager::beginCameraRendering().count(), 1u);
  EXPECT_EQ(beam->geometry()->OwnMaterial->GetVector(Ids().CameraVector).w, -1.0f);
  // Disabling has to remove the subscription and forget the camera; a leftover handler would go on
  // being called for a component that is off.
  beam->geometry()->set_enabled(false);
  EXPECT_FALSE(beam->geometry()->LastPipelineCamera);
  EXPECT_EQ(engine::RenderPipelineManager::beginCameraRendering().count(), 0u);
}

// ---- occluders' entry ---------------------------------------------------------------------------

TEST_F(LightShaftTest, MaterialModifierOnAnOwnMaterial) {
  Ref<LightShaft> beam = MakeBeam();
  int calls = 0;
  // On a built beam the callback runs inside this call, so the count and the material's values can
  // be checked without a frame in between.
  beam->SetMaterialModifier("LS_TEST", [&](LightShaftMaterialModifier& m) {
    ++calls;
    m.SetFloat(Ids().OcclusionPlaneFade, 0.5f);
  });
  EXPECT_TRUE(beam->HasMaterialModifier);
  EXPECT_EQ(calls, 1);
  Ref<engine::Material> mat = beam->geometry()->OwnMaterial;
  EXPECT_TRUE(mat->IsKeywordEnabled("LS_TEST"));
  EXPECT_EQ(mat->GetFloat(Ids().OcclusionPlaneFade), 0.5f);
  // Passing null removes the modifier, and the keyword has to be switched off with it, or the
  // shader would keep using values that nothing updates.
  beam->SetMaterialModifier("LS_TEST", nullptr);
  EXPECT_FALSE(mat->IsKeywordEnabled("LS_TEST"));
  EXPECT_FALSE(beam->HasMaterialModifier);
}

TEST_F(LightShaftTest, MaterialModifierOnThePooledPathWritesTheBlock) {
  SetField(*LightShaftConfig::Instance(), "DrawPath", 2);
  Ref<LightShaft> beam = MakeBeam();
  // Set before the modifier is installed, because the pooled path picks a shared material whose
  // keywords match the beam's occlusion kind.
  beam->OcclusionKind = 1;
  beam->SetMaterialModifier("LS_TEST", [&](LightShaftMaterialModifier& m) {
    // Plain values go to the renderer's own block, so the shared material stays the same for other
    // beams. A texture cannot go that way here; the attempt logs the single error expected below
    // and leaves the block without it.
    m.SetVector(Ids().OcclusionPlane, Vector4(0, 0, -1, 2));
    m.SetTexture(Ids().OcclusionDepthMap, nullptr);  // refused without an own material
  });
  engine::MaterialPropertyBlock block;
  beam->geometry()->MeshRenderer()->GetPropertyBlock(block);
  EXPECT_EQ(block.GetVector(Ids().OcclusionPlane), Vector4(0, 0, -1, 2));
  EXPECT_FALSE(block.values().HasTexture(Ids().OcclusionDepthMap));
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(beam->geometry()->MeshRenderer()->sharedMaterial()->IsKeywordEnabled(
      LightShaftMeshes::kOcclusionPlaneKeyword));
}

TEST_F(LightShaftTest, BatchingNeedsTheBatchedModeAndMatchingBeams) {
  Ref<LightShaft> a = MakeBeam("A", {0, 0, 0}, false);
  Ref<LightShaft> b = MakeBeam("B", {1, 0, 0}, false);
  std::string reasons;
  // Neither beam is built, so the answer comes from the configuration and the beams' components
  // and fields alone. The written configuration uses a path that cannot batch, and the reason
  // names it.
  EXPECT_FALSE(LightShaftGeometry::CheckBatchableTogether(*a, *b, reasons));
  EXPECT_NE(reasons.find("BuiltIn"), std::string::npos);

  SetField(*LightShaftConfig::Instance(), "DrawPath", 2);
  reasons.clear();
  EXPECT_TRUE(LightShaftGeometry::CheckBatchableTogether(*a, *b, reasons)) << reasons;
  EXPECT_TRUE(reasons.empty());
  // Gives B two differences from A, a blend mode and an occluder, to show that the check gathers
  // all the reasons instead of stopping at the first.
  b->BlendStyle = LightShaftBlendStyle::Transparent;
  b->gameObject()->AddComponent<LightShaftDepthOcclusion>();
  EXPECT_FALSE(LightShaftGeometry::CheckBatchable(*b, reasons));
  // Emptied so that the text searched below comes from the pair check alone and not from the
  // single-beam check before it.
  reasons.clear();
  EXPECT_FALSE(LightShaftGeometry::CheckBatchableTogether(*a, *b, reasons));
  EXPECT_NE(reasons.find("'B' has depth-map occlusion"), std::string::npos);
  EXPECT_NE(reasons.find("only one has dynamic occlusion"), std::string::npos);
  EXPECT_NE(reasons.find("blending modes (0 and 2)"), std::string::npos);
  // Fixes the layout of the text: the first reason starts with a dash at position 0, and later
  // ones each start on a new line, so there is no blank line in front.
  EXPECT_EQ(reasons.find("- "), 0u);
  EXPECT_NE(reasons.find("\n- "), std::string::npos);
}

}  // namespace

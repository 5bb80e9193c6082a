// The beam family's static helpers: device checks, pipeline detection, packing, planes.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/shader.h"
#include "engine/render/system_info.h"
#include "game/effects/light_shaft_pipeline_detect.h"
#include "game/effects/light_shaft_platform_support.h"
#include "game/effects/light_shaft_shader_ids.h"
#include "game/effects/light_shaft_utils.h"
#include "light_shaft_fixture.h"

using namespace game;
using engine::Color;
using engine::Ref;
using engine::Vector3;
using engine::Vector4;
using lightshaft_test::BeamWorld;

namespace {

using LightShaftUtilsTest = BeamWorld;

// Builds a default config and changes one field, so a call also passes defaults for everything
// else the config holds.
void SetShaderLevel(int level) {
  engine::SystemInfoConfig c;
  c.graphicsShaderLevel = level;
  engine::SystemInfo::Configure(c);
}

// Counts warnings from any source in the log, so an exact expected count also fails on an
// unrelated warning.
int Warnings() {
  int n = 0;
  for (auto& r : engine::Log::records()) n += r.type == engine::LogType::Warning;
  return n;
}

TEST_F(LightShaftUtilsTest, ShaderLevelCheckPassesFrom35AndWarnsOnce) {
  SetShaderLevel(35);
  EXPECT_TRUE(LightShaftPlatformSupport::SupportsNoise());
  // Reset separates the two halves, so the answer found at level 35 cannot carry over into the
  // check at level 34.
  LightShaftPlatformSupport::Reset();
  SetShaderLevel(34);
  // Every call must answer false, yet the five together may log only one warning.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(LightShaftPlatformSupport::SupportsNoise());
  EXPECT_EQ(Warnings(), 1);
  EXPECT_NE(LightShaftPlatformSupport::ShaderLevelWarningText().find("34"), std::string::npos);
}

TEST_F(LightShaftUtilsTest, NoiseTextureIsBoundOnceAndOnlyWithSupport) {
  Config();
  const auto& ids = LightShaftShaderIds::Get();
  LightShaftPlatformSupport::EnsureNoiseTexture();
  ASSERT_TRUE(LightShaftPlatformSupport::HasNoiseTexture());
  EXPECT_EQ(engine::Shader::GetGlobalTexture(ids.NoiseTexture3D), LightShaftConfig::Instance()->NoiseTexture3D);
  EXPECT_EQ(engine::Shader::GetGlobalFloat(ids.NoiseTexture3DParam), -1.0f);

  // Reset forgets the first binding, and the global slot is emptied by hand. A texture found there
  // at the end could then only have come from the second EnsureNoiseTexture call, which must do
  // nothing at level 30.
  LightShaftPlatformSupport::Reset();
  engine::Shader::SetGlobalTexture(ids.NoiseTexture3D, nullptr);
  SetShaderLevel(30);
  LightShaftPlatformSupport::EnsureNoiseTexture();
  EXPECT_FALSE(LightShaftPlatformSupport::HasNoiseTexture());
  EXPECT_FALSE(engine::Shader::GetGlobalTexture(ids.NoiseTexture3D));
}

// Config() is deliberately not called here, unlike in the test above. Binding without a
// configuration has to throw, not skip silently.
TEST_F(LightShaftUtilsTest, NoiseBindingWithoutConfigurationIsANullReference) {
  EXPECT_THROW(LightShaftPlatformSupport::EnsureNoiseTexture(), engine::NullReferenceException);
}

TEST_F(LightShaftUtilsTest, ShaderIdsAreDistinct) {
  std::set<int> ids;
  // A set drops duplicates, so it reaches 36 entries only if that many slots hold different ids.
  // The valid slots are 0 to 35, and 36 is the first index that throws.
  for (int i = 0; i < LightShaftShaderIds::kCount; ++i) ids.insert(LightShaftShaderIds::Slot(i));
  EXPECT_EQ(ids.size(), 36u);
  EXPECT_EQ(LightShaftShaderIds::Get().GlobalTexture2D, LightShaftShaderIds::Slot(35));
  EXPECT_THROW(LightShaftShaderIds::Slot(36), engine::IndexOutOfRangeException);
}

// One row of the detection table. Its strings are raw pointers, which suits the string literals
// used below because those live for the whole run.
struct DetectCase {
  const char* name;
  const char* assetType;  // "" for no pipeline asset
  LightShaftPipelineKind expected;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

// Joins the beam fixture to the parameter interface, so each row runs as its own test with a
// freshly built fixture.
class LightShaftDetect : public BeamWorld, public ::testing::WithParamInterface<DetectCase> {};

TEST_P(LightShaftDetect, KindComesFromTheAssetTypeName) {
  const DetectCase& c = GetParam();
  // The asset is created from its type name given as text. An empty name skips this step and
  // leaves the default pipeline as the fixture set it up.
  if (std::string(c.assetType).size())
    engine::GraphicsSettings::set_defaultRenderPipeline(
        engine::RefCast<engine::RenderPipelineAsset>(engine::ScriptableObject::CreateInstance(c.assetType)));
  EXPECT_EQ(LightShaftPipelineDetect::Detect(), c.expected);
  // The two queries can disagree. For the "Unknown" row an asset is set, so a scriptable pipeline
  // counts as active, while Detect still answers BuiltIn because the type name matches no known
  // kind.
  EXPECT_EQ(LightShaftPipelineDetect::IsScriptablePipelineActive(), std::string(c.assetType).size() > 0);
}

// The test asset types come from light_shaft_config_test.cpp.
INSTANTIATE_TEST_SUITE_P(
    Pipelines, LightShaftDetect,
    ::testing::Values(DetectCase{"None", "", LightShaftPipelineKind::BuiltIn},
                      DetectCase{"Universal", "TestUniversalPipelineAsset", LightShaftPipelineKind::ScriptableKindA},
                      DetectCase{"Lightweight", "TestLightweightPipelineAsset", LightShaftPipelineKind::ScriptableKindB},
                      DetectCase{"HighDefinition", "HighDefinitionRenderPipelineAsset",
                                 LightShaftPipelineKind::ScriptableKindC},
                      DetectCase{"Unknown", "TestCustomPipelineAsset", LightShaftPipelineKind::BuiltIn}),
    [](const auto& info) { return std::string(info.param.name); });

// Current keeps its first answer while Detect looks again on each call. Once the asset is set,
// Current still says BuiltIn and Detect says ScriptableKindC, so code that needs a fresh answer
// must not use Current.
TEST_F(LightShaftUtilsTest, DetectedKindIsKeptForTheRun) {
  EXPECT_EQ(LightShaftPipelineDetect::Current(), LightShaftPipelineKind::BuiltIn);
  engine::GraphicsSettings::set_defaultRenderPipeline(
      engine::ScriptableObject::CreateInstance<engine::HighDefinitionRenderPipelineAsset>());
  EXPECT_EQ(LightShaftPipelineDetect::Current(), LightShaftPipelineKind::BuiltIn);
  EXPECT_EQ(LightShaftPipelineDetect::Detect(), LightShaftPipelineKind::ScriptableKindC);
}

TEST_F(LightShaftUtilsTest, CameraHandlerIsRegisteredOnceAndOnlyUnderAPipeline) {
  // The callback captures calls by reference and the handler holds the address of key. Both are
  // locals, so the handler has to be unsubscribed before the test returns.
  int calls = 0;
  int key = 0;
  LightShaftPipelineDetect::CameraHandler handler([&](engine::ScriptableRenderContext&, engine::Camera&) { ++calls; },
                                                  &key);
  // With no pipeline set, subscribing is refused: the result is false and the event's list stays
  // empty.
  EXPECT_FALSE(LightShaftPipelineDetect::SubscribeBeginCameraRendering(handler));
  EXPECT_EQ(engine::RenderPipelineManager::beginCameraRendering().count(), 0u);

  engine::GraphicsSettings::set_defaultRenderPipeline(
      engine::ScriptableObject::CreateInstance<engine::HighDefinitionRenderPipelineAsset>());
  EXPECT_TRUE(LightShaftPipelineDetect::SubscribeBeginCameraRendering(handler));
  // Subscribing the same handler again also returns true but adds nothing. True therefore means
  // that the handler is registered, not that this call added it.
  EXPECT_TRUE(LightShaftPipelineDetect::SubscribeBeginCameraRendering(handler));
  EXPECT_EQ(engine::RenderPipelineManager::beginCameraRendering().count(), 1u);
  MakeCamera({0, 0, 0});
  // One camera and one step give one call. A handler registered twice would have raised the count
  // to 2.
  world->Step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(engine::RenderPipelineManager::currentPipeline());
  EXPECT_TRUE(LightShaftPipelineDetect::UnsubscribeBeginCameraRendering(handler));
  EXPECT_EQ(engine::RenderPipelineManager::beginCameraRendering().count(), 0u);
}

TEST_F(LightShaftUtilsTest, PackedColoursAndGradients) {
  // Each channel becomes a digit in base 8, so white is 7*512 + 7*64 + 7*8 + 7 = 4095, or 8^4 - 1.
  // With 64 levels the top value is 64^4 - 1 = 16777215, just below 2^24, up to which a float
  // holds every whole number.
  EXPECT_EQ(LightShaftUtils::PackColor(Color(1, 1, 1, 1), 8), 4095.0f);
  EXPECT_EQ(LightShaftUtils::PackColor(Color(0, 0, 0, 0), 8), 0.0f);
  EXPECT_EQ(LightShaftUtils::PackColor(Color(1, 1, 1, 1), 64), 16777215.0f);  // still exact in a float
  engine::Gradient flat;
  flat.SetKeys({{Color(0.5f, 0.25f, 1, 1), 0}, {Color(0.5f, 0.25f, 1, 1), 1}}, {{1, 0}, {1, 1}});
  const engine::Matrix4x4 m = LightShaftUtils::GradientToMatrix(flat, 64);
  // A gradient of one colour must fill all sixteen matrix elements with the same packed value,
  // whatever that value is.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], m[0]) << i;
  engine::Gradient ramp;
  // Alpha stays 1 along the ramp, so its first sample is opaque black, which is not the same input
  // as the all-zero colour packed above.
  ramp.SetKeys({{Color(0, 0, 0, 1), 0}, {Color(1, 1, 1, 1), 1}}, {{1, 0}, {1, 1}});
  const engine::Matrix4x4 r = LightShaftUtils::GradientToMatrix(ramp, 8);
  EXPECT_EQ(r(0, 0), LightShaftUtils::PackColor(Color(0, 0, 0, 1), 8));  // index 0 is t = 0
  EXPECT_EQ(r(3, 3), 4095.0f);                                           // index 15 is t = 1
  // Three samples include both ends, which puts the middle one at t = 0.5.
  const auto colours = LightShaftUtils::GradientToColors(ramp, 3);
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_NEAR(colours[1].r, 0.5f, 1e-5f);
}

// The level count is worked out on first use and then kept. Raising the shader level from 30 to 50
// still gives 8 until Reset is called, after which the next read gives 64.
TEST_F(LightShaftUtilsTest, GradientPrecisionFollowsTheDeviceOnce) {
  SetShaderLevel(30);
  EXPECT_EQ(LightShaftUtils::GradientLevels(), 8);
  SetShaderLevel(50);
  EXPECT_EQ(LightShaftUtils::GradientLevels(), 8);
  LightShaftUtils::Reset();
  EXPECT_EQ(LightShaftUtils::GradientLevels(), 64);
}

TEST_F(LightShaftUtilsTest, ContrastColours) {
  // With true, the result is plain black or white: bright yellow gets black and dark blue gets
  // white.
  EXPECT_EQ(LightShaftUtils::ContrastColor(Color(1, 1, 0, 1), true), Color(0, 0, 0, 1));
  EXPECT_EQ(LightShaftUtils::ContrastColor(Color(0, 0, 1, 1), true), Color(1, 1, 1, 1));
  // With false, each colour channel is inverted, as in 1 - 0.25 = 0.75. Alpha is not inverted with
  // them: an input alpha of 0 comes out as 1 here, and so does an opaque one above.
  EXPECT_EQ(LightShaftUtils::ContrastColor(Color(0.25f, 0.5f, 1, 0), false), Color(0.75f, 0.5f, 0, 1));
}

TEST_F(LightShaftUtilsTest, PlanesAnglesAndBounds) {
  // A plane is stored as its normal in xyz and minus the dot product of normal and point in w.
  // Here that is -(1 * 2) = -2.
  const Vector4 plane = LightShaftUtils::PlaneFromNormalAndPoint({0, 1, 0}, {0, 2, 0});
  EXPECT_EQ(plane, Vector4(0, 1, 0, -2));
  // The point lies 5 - 2 = 3 above the plane, so moving it back by 3 along the normal gives y = 2
  // and leaves x and z alone.
  EXPECT_EQ(LightShaftUtils::ClosestPointOnPlane(plane, {3, 5, 1}), Vector3(3, 2, 1));
  EXPECT_EQ(LightShaftUtils::TranslatePlane(plane, {0, 0, 0}), plane);
  // Translating adds the dot product of normal and offset to w: -2 + 3 = 1.
  EXPECT_FLOAT_EQ(LightShaftUtils::TranslatePlane(plane, {0, 3, 0}).w, 1.0f);
  // Angles are full cone angles in degrees, so the radius uses half of them: 3 * tan(17.5) =
  // 0.9459. The reverse gives 2 * atan(1 / 1) = 90.
  EXPECT_NEAR(LightShaftUtils::RadiusFromAngle(3, 35), 0.9459f, 1e-4f);
  EXPECT_NEAR(LightShaftUtils::AngleFromRadius(1, 1), 90.0f, 1e-4f);
  // The second argument is the full size, not the half extents. The volume is 1 * 2 * 3 and the
  // largest face 2 * 3, so both results are 6.
  const engine::Bounds b(Vector3(0, 0, 0), Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(LightShaftUtils::BoundsVolume(b), 6.0f);
  EXPECT_FLOAT_EQ(LightShaftUtils::BoundsMaxFaceArea(b), 6.0f);
  EXPECT_TRUE(LightShaftUtils::Approximately(Vector3(0, 0, 0), Vector3(0.001f, 0, 0), 0.00001f));  // squared
  // Unlike the vector overload, the scalar one does not square the difference: 0.1 exceeds 0.05,
  // whereas 0.1 squared would have passed.
  EXPECT_FALSE(LightShaftUtils::Approximately(1.0f, 1.1f, 0.05f));
  EXPECT_TRUE(LightShaftUtils::HasFlag(12, 4));
  // All bits of the flag must be present. 12 has bits 8 and 4, so it contains 4, but 6 also needs
  // bit 2.
  EXPECT_FALSE(LightShaftUtils::HasFlag(12, 6));
}

TEST_F(LightShaftUtilsTest, HierarchyPathAndComponents) {
  Ref<engine::GameObject> a = engine::GameObject::Create("A");
  Ref<engine::GameObject> b = engine::GameObject::Create("B");
  b->transform()->SetParent(a->transform());
  EXPECT_EQ(LightShaftUtils::HierarchyPath(a->transform()), "/A");
  EXPECT_EQ(LightShaftUtils::HierarchyPath(b->transform()), "/A/B");
  EXPECT_THROW(LightShaftUtils::HierarchyPath(nullptr), engine::NullReferenceException);
  // The object has no light yet, so this call adds one. The lookup through that light must then
  // return the same component and not add a second.
  Ref<engine::Light> l = LightShaftUtils::GetOrAddComponent<engine::Light>(a);
  EXPECT_EQ(LightShaftUtils::GetOrAddComponentOn<engine::Light>(l), l);
  EXPECT_EQ(LightShaftUtils::NewObjectWith<engine::Light>("C")->gameObject()->name(), "C");
}

TEST_F(LightShaftUtilsTest, SnapshotNoticesTheSmallestMove) {
  Ref<engine::GameObject> go = engine::GameObject::Create("Moving");
  engine::Transform& t = *go->transform();
  // The snapshot holds its own copy of the values, since later changes to the same transform make
  // it stop matching.
  const LightShaftTransformSnapshot snap(t);
  EXPECT_TRUE(snap.Matches(t));
  t.set_position(Vector3(0.00001f, 0, 0));
  EXPECT_FALSE(snap.Matches(t));
  // Position is restored before the scale changes, and scale before the rotation, so each mismatch
  // can come from one property only.
  t.set_position(Vector3(0, 0, 0));
  t.set_localScale(Vector3(1, 1, 1.001f));
  EXPECT_FALSE(snap.Matches(t));
  t.set_localScale(Vector3(1, 1, 1));
  t.set_rotation(engine::Quaternion::Euler(0, 1, 0));
  EXPECT_FALSE(snap.Matches(t));
}

TEST_F(LightShaftUtilsTest, RangesLerpClamped) {
  const LightShaftMinMaxRange r(2, 4);
  EXPECT_EQ(r.Lerp(0.5f), 3.0f);
  // Unclamped, t = 2 would give 2 + 2 * 2 = 6. The clamp stops it at the upper end.
  EXPECT_EQ(r.Lerp(2.0f), 4.0f);
  // Random is not seeded here, so the loop checks only that draws stay within the range, both ends
  // included.
  for (int i = 0; i < 20; ++i) {
    const float v = r.Random();
    EXPECT_GE(v, 2.0f);
    EXPECT_LE(v, 4.0f);
  }
}

}  // namespace

// The configuration asset: loading by platform, rendering-mode rules and globals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/shader.h"
#include "engine/render/system_info.h"
#include "game/effects/light_shaft_pipeline_detect.h"
#include "game/effects/light_shaft_shader_ids.h"
#include "light_shaft_fixture.h"

using namespace game;
using engine::Ref;
using lightshaft_test::BeamWorld;
using lightshaft_test::SetField;

namespace test_pipelines {

// Pipeline assets of each family, told apart by their type names.
class TestUniversalPipelineAsset : public engine::RenderPipelineAsset {
  ENGINE_OBJECT(TestUniversalPipelineAsset, engine::RenderPipelineAsset)
};
class TestLightweightPipelineAsset : public engine::RenderPipelineAsset {
  ENGINE_OBJECT(TestLightweightPipelineAsset, engine::RenderPipelineAsset)
};
class TestCustomPipelineAsset : public engine::RenderPipelineAsset {
  ENGINE_OBJECT(TestCustomPipelineAsset, engine::RenderPipelineAsset)
};
// Registration makes the types known by name, which lets the draw path cases below create an asset
// from a plain string.
ENGINE_REGISTER(TestUniversalPipelineAsset)
ENGINE_REGISTER(TestLightweightPipelineAsset)
ENGINE_REGISTER(TestCustomPipelineAsset)

}  // namespace test_pipelines

namespace {

using LightShaftConfigTest = BeamWorld;

// The base name with the platform's name added, which is looked up before the base name alone.
const std::string kPlatformName = std::string(LightShaftConfig::kResourceName) + "LinuxPlayer";

TEST_F(LightShaftConfigTest, ShippedAssetLoadsWithItsShaderAndNoise) {
  Ref<LightShaftConfig> c = Config();
  ASSERT_TRUE(c);
  // The asset is of the override type; one of the base type is turned down, as a test below shows.
  EXPECT_EQ(c->GetType().name, "LightShaftConfigOverride");
  ASSERT_TRUE(c->BeamShader);
  EXPECT_EQ(c->BeamShader->name(), LightShaftConfig::kBeamShaderName);
  ASSERT_TRUE(c->NoiseTexture3D);
  EXPECT_EQ(c->NoiseTexture3D->depth(), 64);
  EXPECT_EQ(c->SharedConeSides, 24);
  EXPECT_EQ(c->DrawPath(), LightShaftDrawPath::SinglePass);
  for (auto& r : engine::Log::records()) EXPECT_NE(r.type, engine::LogType::Error) << r.text;
}

// The two files differ in their BeamTag alone, so the tag of the loaded configuration tells which
// file it came from.
struct LoadCase {
  const char* name;
  bool platformAsset;
  bool baseAsset;
  const char* expected;  // which file's tag, or "" for none
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LightShaftConfigLoading : public BeamWorld, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LightShaftConfigLoading, PlatformAssetWinsOverTheBaseName) {
  const LoadCase& c = GetParam();
  if (c.platformAsset) WriteConfig({{"BeamTag", "platform"}}, kPlatformName);
  if (c.baseAsset) WriteConfig({{"BeamTag", "base"}});
  Ref<LightShaftConfig> config = LightShaftConfig::Instance();
  if (std::string(c.expected).empty()) {
    EXPECT_FALSE(config);
  } else {
    ASSERT_TRUE(config);
    EXPECT_EQ(config->BeamTag, c.expected);
    // Get hands out the object that Instance has already loaded, not a second copy.
    EXPECT_EQ(LightShaftConfig::Get(), config);
  }
}

INSTANTIATE_TEST_SUITE_P(Assets, LightShaftConfigLoading,
                         ::testing::Values(LoadCase{"Both", true, true, "platform"},
                                           LoadCase{"PlatformOnly", true, false, "platform"},
                                           LoadCase{"BaseOnly", false, true, "base"},
                                           LoadCase{"Neither", false, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LightShaftConfigTest, MissingAssetIsLookedUpAgain) {
  // A failed lookup is not remembered: the asset written next is found by the same call, with no
  // reset in between.
  EXPECT_FALSE(LightShaftConfig::Instance());
  WriteConfig();
  EXPECT_TRUE(LightShaftConfig::Instance());
}

TEST_F(LightShaftConfigTest, AssetOfTheBaseTypeIsNotTheOverride) {
  // The name is right but the type is the base class, so the asset counts as missing.
  WriteConfig({}, LightShaftConfig::kResourceName, "LightShaftConfig");
  EXPECT_FALSE(LightShaftConfig::Instance());
}

TEST_F(LightShaftConfigTest, CorruptAssetIsReportedAndReadAsMissing) {
  // The text breaks off after a comma with its brace still open, so it cannot be parsed. The call
  // returns null and logs an error, and the file stays where it is.
  engine::test::WriteBytes(dir / "assets/LightShaftConfig.json", "{ \"type\": \"LightShaftConfigOverride\", ");
  EXPECT_FALSE(LightShaftConfig::Instance());
  EXPECT_TRUE(std::filesystem::exists(dir / "assets/LightShaftConfig.json"));
  bool logged = false;
  for (auto& r : engine::Log::records()) logged |= r.type == engine::LogType::Error;
  EXPECT_TRUE(logged);
}

struct PathCase {
  const char* name;
  // The target and the draw path are plain numbers here because they are written into the asset as
  // such; the expected result is the enum value.
  int target;    // LightShaftPipelineTarget
  int drawPath;  // LightShaftDrawPath
  const char* pipelineAsset;  // "" for none
  LightShaftDrawPath expected;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class LightShaftEffectiveDrawPath : public BeamWorld, public ::testing::WithParamInterface<PathCase> {};

TEST_P(LightShaftEffectiveDrawPath, FollowsTargetAndDetectedPipeline) {
  const PathCase& c = GetParam();
  // The pipeline asset is put in place before the configuration is loaded. An empty name leaves
  // the setting alone.
  if (std::string(c.pipelineAsset).size())
    engine::GraphicsSettings::set_defaultRenderPipeline(
        engine::RefCast<engine::RenderPipelineAsset>(engine::ScriptableObject::CreateInstance(c.pipelineAsset)));
  Ref<LightShaftConfig> config = Config({{"PipelineTarget", c.target}, {"DrawPath", c.drawPath}});
  EXPECT_EQ(config->EffectiveDrawPath(), c.expected);
}

// Path 3 asks for the batcher and gets it with the universal or high definition asset; with the
// lightweight one or none it falls back to a single pass. Path 0 keeps its several passes on
// target 0, but on target 1 it becomes a single pass even with no pipeline asset set. Path 2 is
// kept as it is on target 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, LightShaftEffectiveDrawPath,
    ::testing::Values(PathCase{"BatcherOnBuiltIn", 0, 3, "", LightShaftDrawPath::SinglePass},
                      PathCase{"BatcherOnLightweight", 1, 3, "TestLightweightPipelineAsset", LightShaftDrawPath::SinglePass},
                      PathCase{"BatcherOnUniversal", 1, 3, "TestUniversalPipelineAsset", LightShaftDrawPath::SrpBatcher},
                      PathCase{"BatcherOnHighDefinition", 2, 3, "HighDefinitionRenderPipelineAsset",
                               LightShaftDrawPath::SrpBatcher},
                      PathCase{"MultiPassUnderScriptable", 1, 0, "", LightShaftDrawPath::SinglePass},
                      PathCase{"MultiPassOnBuiltIn", 0, 0, "", LightShaftDrawPath::MultiPass},
                      PathCase{"Instancing", 0, 2, "", LightShaftDrawPath::GpuInstancing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LightShaftConfigTest, PipelineMismatchIsExactlyOneSideBuiltIn) {
  Ref<LightShaftConfig> config = Config();
  // No pipeline asset is set and the target is the built-in one, so both sides agree.
  EXPECT_FALSE(config->IsPipelineMismatched());
  // The field is written directly because SetPipelineTarget refuses changes at run time. Now the
  // target alone is scriptable, which is the mismatch.
  SetField(*config, "PipelineTarget", 1);
  EXPECT_TRUE(config->IsPipelineMismatched());
}

TEST_F(LightShaftConfigTest, RunTimeAssignmentOfTheModesIsRefused) {
  Ref<LightShaftConfig> config = Config();
  // Both setters leave the value as loaded and log one error, which makes the two counted below.
  config->SetDrawPath(LightShaftDrawPath::GpuInstancing);
  config->SetPipelineTarget(LightShaftPipelineTarget::ScriptableB);
  EXPECT_EQ(config->DrawPath(), LightShaftDrawPath::SinglePass);
  EXPECT_EQ(config->PipelineTarget(), LightShaftPipelineTarget::BuiltIn);
  int errors = 0;
  for (auto& r : engine::Log::records()) errors += r.type == engine::LogType::Error;
  EXPECT_EQ(errors, 2);
}

TEST_F(LightShaftConfigTest, GlobalsFollowTheDevice) {
  engine::SystemInfoConfig device;
  device.usesReversedZBuffer = false;
  // The device has to be described before the configuration loads, because loading already pushes
  // the globals to the shaders.
  engine::SystemInfo::Configure(device);
  Ref<LightShaftConfig> config = Config({{"GlobalTexture2DFactor", 0.25}});
  const auto& ids = LightShaftShaderIds::Get();
  EXPECT_EQ(engine::Shader::GetGlobalFloat(ids.UsesReversedZ), 0.0f);  // applied on load
  EXPECT_EQ(engine::Shader::GetGlobalFloat(ids.GlobalTexture2DFactor), 0.25f);
  // The default device does use a reversed depth buffer. The global keeps its old value of 0 until
  // ApplyGlobals reads the device again.
  engine::SystemInfo::Configure(engine::SystemInfoConfig{});
  config->ApplyGlobals();
  EXPECT_EQ(engine::Shader::GetGlobalFloat(ids.UsesReversedZ), 1.0f);
}

TEST_F(LightShaftConfigTest, FadeCameraIsFoundByTagAndKept) {
  Ref<LightShaftConfig> config = Config();
  // There is no camera yet, and the empty result is not kept: the camera made next is found by the
  // following call.
  EXPECT_FALSE(config->FadeCamera());
  Ref<engine::Camera> cam = MakeCamera({0, 0, 0});
  EXPECT_EQ(config->FadeCamera(), cam->transform());
  // Without its tag the camera can no longer be found by a search, so from here on an answer can
  // only come from the cache.
  cam->gameObject()->set_tag("Untagged");
  EXPECT_EQ(config->FadeCamera(), cam->transform());  // cached
  config->FindFadeCamera();
  EXPECT_EQ(config->FadeCamera(), cam->transform());  // a failed search keeps the cache
  // Pushing the globals drops the cached camera. The new search finds no tagged one, so the result
  // is null.
  LightShaftConfig::PushGlobals();
  EXPECT_FALSE(config->FadeCamera());
}

TEST_F(LightShaftConfigTest, NoDustPrefabOutsidePlayIsQuiet) {
  Ref<LightShaftConfig> config = Config();
  engine::Application::SetPlaying(false);
  // Outside play a missing prefab returns null without a word; during play the same call returns
  // null and leaves one log record.
  EXPECT_FALSE(config->SpawnDustSystem());
  EXPECT_TRUE(engine::Log::records().empty());
  engine::Application::SetPlaying(true);
  EXPECT_FALSE(config->SpawnDustSystem());
  EXPECT_EQ(engine::Log::records().size(), 1u);
}

TEST_F(LightShaftConfigTest, ResetLoadsOnlyAnExactVolumeTexture) {
  Ref<LightShaftConfig> config = Config();
  // Both fields are moved away from their defaults first, so the checks below show that the reset
  // really restored them.
  config->NoiseTexture3D = nullptr;
  config->BeamLayer = 7;
  config->ResetToDefaults();
  EXPECT_EQ(config->BeamLayer, 1);
  ASSERT_TRUE(config->NoiseTexture3D);
  EXPECT_EQ(config->NoiseTexture3D->name(), LightShaftConfig::kNoiseTextureResource);
  // The reset brings back the noise texture but leaves the prefab empty here.
  EXPECT_FALSE(config->DustPrefab);
}

TEST_F(LightShaftConfigTest, HideFlagsFollowTheHierarchySwitch) {
  EXPECT_EQ(static_cast<int>(LightShaftObjectFlags::GetHideFlags()), 60);
  LightShaftObjectFlags::ShowInHierarchy = false;
  // 61 is 60 with the lowest bit added, so hiding from the hierarchy sets one more flag and leaves
  // the others as they were.
  EXPECT_EQ(static_cast<int>(LightShaftObjectFlags::GetHideFlags()), 61);
}

}  // namespace

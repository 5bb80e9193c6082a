/*
 * Checks how volume profiles supply custom post-process components and how the render pipeline
 * drives them. CountingPass records its own setups, renders, cleanups and source textures, so a
 * test steps a World and then compares those counters with the commands in RenderLog. The profile
 * tests instead write JSON into a temporary resource root, load it and inspect the result and the
 * captured log. MakeVolume adds to the current World, so a World has to exist before it is called,
 * and the stack tests put a Camera and a default pipeline asset in place before the first Step.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/io/temp_dir.h"
#include "engine/render/camera.h"
#include "engine/render/command_buffer.h"
#include "engine/render/custom_post_process.h"
#include "engine/render/display.h"
#include "engine/render/material.h"
#include "engine/render/render_log.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/rt_handle.h"
#include "engine/render/shader.h"
#include "engine/render/volume.h"
#include "engine/render/volume_manager.h"

namespace engine {
namespace {

// Runs during static initialisation, before a test body, so that Setup can find the shader by
// name. Pass indices 0 and 1 are the ones that can be drawn.
[[maybe_unused]] const bool kShaders = [] {
  Shader::Register({"Test/VolumePass", 2, {"_Amount", "_Step"}});
  return true;
}();

// Counts its calls; draws pass 0 then pass 1, writing a global between them.
class CountingPass : public CustomPostProcessVolumeComponent {
  ENGINE_OBJECT(CountingPass, CustomPostProcessVolumeComponent)

 public:
  ClampedFloatParameter amount{0.5f, 0.0f, 1.0f};
  IntParameter divisor{1};
  TextureParameter mask;
  CountingPass() {
    AddParameter("amount", amount);
    AddParameter("divisor", divisor);
    AddParameter("mask", mask);
  }
  // The material is null until Setup has run, so a component that was never set up counts as
  // inactive. An amount of 0 switches the pass off and leaves the material in place.
  bool IsActive() const override { return material && amount.value() > 0.0f; }
  void Setup() override {
    ++setups;
    material = Material::New(Shader::Find("Test/VolumePass"));
  }
  void Render(CommandBuffer& cmd, HDCamera& camera, const RTHandle& source, const RTHandle& destination) override {
    ++renders;
    width = camera.actualWidth;
    // Keeps the texture of each call, so a test can check afterwards what was read in which frame:
    // index 0 is the first render, index 1 the second.
    sources.push_back(source.rt());
    cmd.SetGlobalFloat(Shader::PropertyToID("_Step"), 1.0f);
    HDUtils::DrawFullScreen(cmd, material, &destination, nullptr, 0);
    cmd.SetGlobalFloat(Shader::PropertyToID("_Step"), 2.0f);
    // Read when the buffer runs: both draws see the last value.
    material->SetFloat("_Amount", 0.25f);
    HDUtils::DrawFullScreen(cmd, material, &destination, nullptr, 1);
    // Replaces the 0.25 before the buffer runs. With the default amount both draws therefore use
    // 0.5, while _Step is 1 for pass 0 and 2 for pass 1.
    material->SetFloat("_Amount", amount.value());
  }
  void Cleanup() override {
    ++cleanups;
    ++cleanupsTotal;
    CoreUtils::Destroy(material);
  }
  void OnValidate() override {
    // Unlike amount, divisor is declared without a range, so this hook supplies the lower bound: a
    // loaded 0 becomes 1, larger values stay.
    if (divisor.value() < 1) divisor.set_value(1);
  }

  Ref<Material> material;
  int setups = 0, renders = 0, cleanups = 0, width = 0;
  std::vector<Ref<RenderTexture>> sources;
  // Static because the instance can no longer be asked once its World has ended. OtherPass
  // inherits Cleanup and adds to the same total.
  static int cleanupsTotal;
};
int CountingPass::cleanupsTotal = 0;
ENGINE_DEFINE_TYPE(CountingPass)

class OtherPass : public CountingPass {
  // Same behaviour under a second type, because a profile with two components of one type is
  // rejected.
  ENGINE_OBJECT(OtherPass, CountingPass)
};
ENGINE_DEFINE_TYPE(OtherPass)

Ref<Volume> MakeVolume(const Ref<VolumeProfile>& profile, float priority = 0.0f) {
  // The object is created staged, so that profile and priority are already set when CommitStaged
  // brings it into the world.
  GameObject* go = World::Current().CreateGameObject("Volume", true);
  Ref<Volume> v = go->AddComponent<Volume>();
  v->sharedProfile = profile;
  v->priority = priority;
  World::Current().CommitStaged(*go);
  return v;
}

class VolumeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Resources::root();
    // Write opens a file in this folder, and ofstream does not create missing directories.
    std::filesystem::create_directories(dir_.str() + "/assets");
    Resources::SetRoot(dir_.str());
    Log::SetCapture(true);
  }
  void TearDown() override {
    Log::SetCapture(false);
    // The resource root is static state, so the saved one is put back for the tests that follow.
    Resources::SetRoot(saved_);
  }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test loads it.
    std::ofstream(dir_.str() + "/assets/" + name + ".json") << text;
  }
  test::TempDir dir_;
  std::string saved_;
};

}  // namespace

TEST_F(VolumeFiles, AProfileLoadsItsComponentsClampsAndSkipsWhatItDoesNotKnow) {
  World w;
  // The unknown type appears twice and the unknown parameter is repeated, yet each is expected to
  // give a single warning. The amount 7 lies above its maximum of 1, and the divisor 0 below what
  // OnValidate permits.
  Write("Look", R"({"type": "VolumeProfile", "fields": {"components": [
      {"type": "NoSuchPass", "parameters": {"x": 1}},
      {"type": "NoSuchPass"},
      {"type": "CountingPass", "active": false,
       "parameters": {"amount": 7, "divisor": {"override": false, "value": 0}, "typo": 1, "typo": 2}}]}})");
  Ref<VolumeProfile> p = Resources::Load<VolumeProfile>("Look");
  ASSERT_TRUE(p);
  Ref<CountingPass> c;
  ASSERT_TRUE(p->TryGet(c));
  EXPECT_TRUE(p->Has<CountingPass>());
  EXPECT_FALSE(p->Has<OtherPass>());
  EXPECT_FALSE(c->active);
  EXPECT_EQ(c->amount.value(), 1.0f) << "clamped";
  EXPECT_TRUE(c->amount.overrideState) << "a bare value overrides";
  EXPECT_FALSE(c->divisor.overrideState);
  EXPECT_EQ(c->divisor.value(), 1) << "the validation hook ran";
  int unknownType = 0, unknownParam = 0;
  for (auto& r : Log::records()) {
    if (r.type != LogType::Warning) continue;
    EXPECT_NE(r.text.find("Look.json"), std::string::npos) << r.text;
    unknownType += r.text.find("'NoSuchPass'") != std::string::npos;
    unknownParam += r.text.find("'typo'") != std::string::npos;
  }
  EXPECT_EQ(unknownType, 1) << "reported once";
  EXPECT_EQ(unknownParam, 1);
}

TEST_F(VolumeFiles, ABadProfileIsReportedAndReadAsMissingWithTheFileKept) {
  struct Case {
    const char* name;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"wrong value type", R"({"type": "VolumeProfile", "fields": {"components": [
          {"type": "CountingPass", "parameters": {"amount": "lots"}}]}})"},
      {"not a list", R"({"type": "VolumeProfile", "fields": {"components": {}}})"},
      {"two of one type", R"({"type": "VolumeProfile", "fields": {"components": [
          {"type": "CountingPass"}, {"type": "CountingPass"}]}})"},
      {"unknown key", R"({"type": "VolumeProfile", "fields": {"components": [{"type": "CountingPass", "x": 1}]}})"},
      {"bad JSON", R"({"type": "VolumeProfile", "fields": {"components": [)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    // Drops the previous case's error, which also names Bad.json and would otherwise satisfy the
    // check below.
    Log::Clear();
    Write("Bad", c.text);
    EXPECT_FALSE(Resources::Load<VolumeProfile>("Bad"));
    EXPECT_TRUE(Log::Contains(LogType::Error, "Bad.json"));
    EXPECT_TRUE(std::filesystem::exists(dir_.str() + "/assets/Bad.json"));
  }
}

TEST(VolumeStack, ComponentsSetUpOnceRenderWhileActiveChainAndCleanUpWhenTheProfileGoes) {
  World w;
  Display::main().SetRenderingResolution(640, 480);
  GraphicsSettings::set_defaultRenderPipeline(ScriptableObject::CreateInstance<HighDefinitionRenderPipelineAsset>());
  GameObject* cam = w.CreateGameObject("Camera");
  cam->AddComponent<Camera>();
  Ref<VolumeProfile> low = ScriptableObject::CreateInstance<VolumeProfile>();
  Ref<CountingPass> lowCounting = low->Add<CountingPass>();
  Ref<OtherPass> other = low->Add<OtherPass>();
  Ref<VolumeProfile> high = ScriptableObject::CreateInstance<VolumeProfile>();
  Ref<CountingPass> highCounting = high->Add<CountingPass>();
  MakeVolume(low, 0.0f);
  // Volumes compete per component type: this profile wins CountingPass with priority 5 against 0,
  // but it has no OtherPass, so the low profile still supplies that one.
  MakeVolume(high, 5.0f);

  w.Step(2);
  // The higher priority volume's CountingPass counts; the lower one's is never used.
  EXPECT_EQ(highCounting->setups, 1);
  EXPECT_EQ(highCounting->renders, 2);
  EXPECT_EQ(lowCounting->setups, 0);
  EXPECT_EQ(other->renders, 2);
  EXPECT_EQ(highCounting->width, 640);
  // The first reads the scene image; the second reads the first's output.
  ASSERT_EQ(highCounting->sources.size(), 2u);
  ASSERT_EQ(other->sources.size(), 2u);
  EXPECT_NE(highCounting->sources[0], other->sources[0]);
  auto draws = RenderLog::Find(RenderCommandKind::FullScreen);
  // Two components with two draws each. The log covers the latest frame; both frames together
  // would give 8.
  ASSERT_EQ(draws.size(), 4u);
  // The first component's destination is the second one's source. The log holds the second frame,
  // hence sources[1].
  EXPECT_EQ(draws[0]->target, other->sources[1]);
  EXPECT_TRUE(draws[3]->toScreen());
  // Globals are commands in order; material values are read when the buffer runs.
  const auto& log = RenderLog::frame();
  // The draws are pointers into the frame log, so subtracting its start gives a position, and the
  // entry before it is the command recorded just ahead of that draw.
  const size_t second = static_cast<size_t>(draws[1] - log.data());
  EXPECT_EQ(log[second - 1].kind, RenderCommandKind::SetGlobal);
  EXPECT_EQ(log[second - 1].value.GetFloat(Shader::PropertyToID("_Step")), 2.0f);
  EXPECT_EQ(draws[0]->material.values.GetFloat(Shader::PropertyToID("_Amount")), 0.5f);

  highCounting->amount.Override(0.0f);  // inactive: no Render, still set up
  w.Step();
  EXPECT_EQ(highCounting->renders, 2);
  EXPECT_EQ(other->renders, 3);

  // The profile's component goes with it, so on the next Step the low profile's CountingPass is
  // chosen and set up for the first time.
  Object::DestroyImmediate(high);
  EXPECT_FALSE(highCounting);
  w.Step();
  EXPECT_EQ(lowCounting->setups, 1) << "the next in line takes over";
  EXPECT_EQ(lowCounting->renders, 1);
}

TEST(VolumeStack, TheWorldGoingCleansUpAndHandlesReleaseOnce) {
  // Tests that ran earlier in the process may have added to the static total.
  CountingPass::cleanupsTotal = 0;
  {
    World w;
    GraphicsSettings::set_defaultRenderPipeline(ScriptableObject::CreateInstance<HighDefinitionRenderPipelineAsset>());
    w.CreateGameObject("Camera")->AddComponent<Camera>();
    Ref<VolumeProfile> p = ScriptableObject::CreateInstance<VolumeProfile>();
    Ref<CountingPass> c = p->Add<CountingPass>();
    MakeVolume(p);
    w.Step();
    Log::SetCapture(true);
    RTHandlePtr h = RTHandles::Alloc(0, 4, 1, DepthBits::None, GraphicsFormat::R16G16B16A16_SFloat);
    // The requested width of 0 is raised to 1.
    EXPECT_EQ(h->rt()->width(), 1);
    EXPECT_EQ(RTHandles::liveCount(), 1);
    h->Release();
    // The second Release has no effect; counting down again would take liveCount to -1.
    h->Release();
    EXPECT_EQ(RTHandles::liveCount(), 0);
    RTHandlePtr wrap = RTHandles::Alloc(Ref<RenderTexture>());
    wrap->Release();
    EXPECT_EQ(RTHandles::liveCount(), 0);
    // A pass the shader lacks is an error, not a draw.
    CommandBuffer cmd("test");
    // The material exists because the Step above ran Setup. The draw is merely recorded here, so
    // the error is looked for after Execute.
    cmd.DrawFullScreen(c->material, nullptr, 9);
    cmd.Execute();
    EXPECT_TRUE(Log::Contains(LogType::Error, "pass 9"));
    Log::SetCapture(false);
    w.Step();
    // Stepping on with the component in use cleans nothing up. The one cleanup comes when the
    // scope closes and destroys the World.
    EXPECT_EQ(CountingPass::cleanupsTotal, 0);
  }
  EXPECT_EQ(CountingPass::cleanupsTotal, 1);
}

}  // namespace engine

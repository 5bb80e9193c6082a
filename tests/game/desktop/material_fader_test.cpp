/*
 * Checks a fader that moves one material property up to a maximum or down to zero, a step per
 * frame. The fixture registers a shader with that property, gives the fader a material and runs
 * its first frame. Tests then start fades and read the property after each world step. They also
 * cover fades that replace each other, inactive objects and a scriptable render pipeline, under
 * which the fader leaves the material alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/shader.h"
#include "game/desktop/kit/material_fader.h"

namespace {

using namespace engine;
using namespace game;

class FaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Shader::Register({"Desktop/Blur", 1, {MaterialFader::kDefaultProperty}});
    material = Material::New(Shader::Find("Desktop/Blur"));
    // A starting value other than 0 makes the reset in the fader's first frame visible.
    material->SetFloat(MaterialFader::kDefaultProperty, 3.0f);
    go = GameObject::Create("Window");
    fader = go->AddComponent<MaterialFader>();
    fader->material = material;
    world.Step();  // Start puts the property to 0
  }
  float Value() const { return material->GetFloat(MaterialFader::kDefaultProperty); }
  std::vector<float> Frames(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
      world.Step();
      out.push_back(Value());
    }
    return out;
  }

  // With frames of 0.02 s a fade moves the property by 0.5 per frame, which is 25 per second.
  World world{WorldOptions{0.02, 0}};
  Ref<Material> material;
  Ref<GameObject> go;
  Ref<MaterialFader> fader;
};

TEST_F(FaderTest, FadesInAtItsSpeedAndKeepsWritingTheMaximum) {
  EXPECT_EQ(Value(), 0.0f);
  fader->FadeIn();
  EXPECT_FLOAT_EQ(Value(), 0.5f);  // in the calling frame
  std::vector<float> seen = Frames(12);
  // The call itself wrote 0.5, so index 3 holds 0.5 + 4 * 0.5 = 2.5 and index 8 reaches the
  // maximum of 5.
  EXPECT_FLOAT_EQ(seen[3], 2.5f);  // four frames later
  EXPECT_FLOAT_EQ(seen[8], 5.0f);
  // Someone else writes the property: the running fade puts the maximum back.
  material->SetFloat(MaterialFader::kDefaultProperty, 4.0f);
  world.Step();
  EXPECT_FLOAT_EQ(Value(), 5.0f);

  fader->FadeOut();
  EXPECT_FLOAT_EQ(Value(), 4.5f);
  seen = Frames(12);
  // The fade-out starts at 5 and writes 4.5 at once; three frames later it is at 3.
  EXPECT_FLOAT_EQ(seen[2], 3.0f);
  EXPECT_EQ(seen.back(), 0.0f);
}

TEST_F(FaderTest, OnlyTheLastCallOfAFrameRunsAndAValueAboveTheMaximumEndsTheFadeIn) {
  material->SetFloat(MaterialFader::kDefaultProperty, 2.0f);
  fader->FadeIn();
  fader->FadeOut();  // stops the fade-in, and fades out from the 2.5 it wrote
  // The fade-in wrote 2 + 0.5 = 2.5 and the fade-out took 0.5 off again. Were both still running,
  // the value would not reach 0 below.
  EXPECT_FLOAT_EQ(Value(), 2.0f);
  Frames(10);
  EXPECT_EQ(Value(), 0.0f);

  material->SetFloat(MaterialFader::kDefaultProperty, 7.0f);
  fader->FadeIn();
  Frames(3);
  // The value is already above the maximum of 5, so the fade-in ends without pulling it down.
  EXPECT_EQ(Value(), 7.0f);
  EXPECT_EQ(world.runningCoroutines(), 0u);  // the fade-out was stopped, the fade-in ended
}

TEST_F(FaderTest, DoesNothingUnderAScriptablePipelineOrOnAnInactiveObject) {
  go->SetActive(false);
  fader->FadeIn();
  // The call made while the object was inactive is dropped, not kept for later: activating the
  // object starts no fade.
  go->SetActive(true);
  Frames(2);
  EXPECT_EQ(Value(), 0.0f);

  GraphicsSettings::set_defaultRenderPipeline(ScriptableObject::CreateInstance<HighDefinitionRenderPipelineAsset>());
  fader->FadeIn();
  Frames(2);
  EXPECT_EQ(Value(), 0.0f);
  auto hidden = GameObject::Create("BuiltInOnly");
  hidden->AddComponent<HideUnderRenderPipeline>();
  auto fresh = GameObject::Create("Fresh")->AddComponent<MaterialFader>();
  fresh->material = material;
  // The value is set to 1 before the new fader's first frame, so a reset to 0 would be noticed.
  material->SetFloat(MaterialFader::kDefaultProperty, 1.0f);
  world.Step();
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_EQ(Value(), 1.0f);  // a new fader's start leaves the material alone
}

}  // namespace

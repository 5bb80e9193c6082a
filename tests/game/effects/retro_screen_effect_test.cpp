/*
 * Runs RetroScreenEffect through two public entry points, BakeRamp and OnRenderImage, and reads
 * the outcome from its public fields, materials and targets. Effect() hands the tests a component
 * on a camera object with its shader fields filled; a test then changes fields and calls an entry
 * point directly, without stepping the world. The World has to be constructed first, because
 * Effect() creates its object in World::Current().
 */
#include <gtest/gtest.h>

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/animation_curve.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "game/effects/retro_screen_effect.h"

using namespace engine;
using game::RetroScreenEffect;

namespace {

// The object stays staged until CommitStaged, so the shader fields are already set when the
// component goes live.
Ref<RetroScreenEffect> Effect() {
  GameObject* go = World::Current().CreateGameObject("Camera", true);
  go->AddComponent<Camera>();
  Ref<RetroScreenEffect> e = go->AddComponent<RetroScreenEffect>();
  e->mainShader = Shader::Find(RetroScreenEffect::kMainShader);
  e->colourShader = Shader::Find(RetroScreenEffect::kColourShader);
  e->historyShader = Shader::Find(RetroScreenEffect::kHistoryShader);
  e->historyCompositeShader = Shader::Find(RetroScreenEffect::kHistoryCompositeShader);
  e->clearShader = Shader::Find(RetroScreenEffect::kClearShader);
  e->patternShader = Shader::Find(RetroScreenEffect::kPatternShader);
  World::Current().CommitStaged(*go);
  return e;
}

}  // namespace

TEST(RetroScreenEffect, DeclaresTwentyOneKeywordsAcrossItsShaders) {
  World w;
  size_t n = 0;
  for (const char* s : {RetroScreenEffect::kMainShader, RetroScreenEffect::kColourShader,
                        RetroScreenEffect::kPatternShader}) {
    ASSERT_TRUE(Shader::Find(s));
    n += Shader::DeclaredKeywords(s).size();
  }
  // Keywords on more than one material are declared by each: L twice, the patterns twice.
  EXPECT_EQ(n, 21u + 4u);
  EXPECT_TRUE(Shader::Find(RetroScreenEffect::kMainShader)->HasProperty(Shader::PropertyToID("_featureCValue1")))
      << "the volume's property name";
}

TEST(RetroScreenEffect, TheRampBakesTheCurvesReversedWithLiftedChannels) {
  World w;
  Ref<RetroScreenEffect> e = Effect();
  e->BakeRamp();
  ASSERT_TRUE(e->rampTexture);
  // The expected ends fit red = (x + 1) / 21: 1/21 at pixel 0 and 21/21 = 1 at pixel 20.
  const Color last = e->rampTexture->GetPixel(20, 0);
  const Color first = e->rampTexture->GetPixel(0, 0);
  EXPECT_NEAR(last.r, 1.0f, 0.01f);
  EXPECT_NEAR(first.r, 1.0f / 21.0f, 0.01f);
  EXPECT_NEAR(last.g, 0.5f, 0.01f);
  EXPECT_NEAR(last.b, 0.5f, 0.01f) << "the third follows the second";
  EXPECT_EQ(e->rampOffsets, Vector4(0, 0, 0, 0));
  // This curve starts at -0.2, so the offset is 0.2 and the values are raised by it. The bake runs
  // backwards, which puts the start at pixel 20: -0.2 + 0.2 = 0.
  e->rampCurve1 = AnimationCurve::Linear(0, -0.2f, 1, 0.8f);
  e->BakeRamp();
  EXPECT_NEAR(e->rampOffsets.x, 0.2f, 1e-5f);
  EXPECT_NEAR(e->rampTexture->GetPixel(20, 0).r, 0.0f, 0.01f) << "lifted by the dip";
}

TEST(RetroScreenEffect, SampleCountsBeyondTheTableThrowBeforeAnyWrite) {
  struct Case {
    int samples, width;
  };
  // 51 samples fail although a width of 60 has room for them, 30 fail because the width is only
  // 20, and -1 fails for being negative.
  for (const Case c : {Case{51, 60}, Case{30, 20}, Case{-1, 50}}) {
    World w;
    Ref<RetroScreenEffect> e = Effect();
    e->rampSamples = c.samples;
    e->rampWidth = c.width;
    // A marker value: if x is still 9 after the throw, the counts were checked before the offsets
    // were stored.
    e->rampOffsets = Vector4(9, 9, 9, 9);
    EXPECT_THROW(e->BakeRamp(), IndexOutOfRangeException) << c.samples << " " << c.width;
    EXPECT_EQ(e->rampOffsets.x, 9.0f) << "nothing written";
  }
}

TEST(RetroScreenEffect, ThePatternTargetFollowsTheTruncatedLinesAndTheWidth) {
  World w;
  Ref<RetroScreenEffect> e = Effect();
  e->lines = 0.0f;
  Ref<RenderTexture> source = RenderTexture::New(800, 600, 0);
  Ref<RenderTexture> destination = RenderTexture::New(800, 600, 0);
  e->OnRenderImage(source.get(), destination.get());
  ASSERT_TRUE(e->patternTarget);
  // The width keeps the source's aspect at 240 lines: 240 * 800 / 600 = 320. The 1000 by 600
  // source below gives 400 the same way.
  EXPECT_EQ(e->patternTarget->width(), 320);
  EXPECT_EQ(e->patternTarget->height(), 240);
  // The pointer is kept because a remade target of the same size would pass a size check.
  RenderTexture* first = e->patternTarget.get();
  e->patternLines = 240.5f;
  e->OnRenderImage(source.get(), destination.get());
  EXPECT_EQ(e->patternTarget.get(), first) << "240.5 lines is still 240";
  Ref<RenderTexture> wide = RenderTexture::New(1000, 600, 0);
  e->OnRenderImage(wide.get(), destination.get());
  EXPECT_EQ(e->patternTarget->width(), 400) << "a width-only resize remakes it";
  EXPECT_EQ(e->mainTarget->width(), 1000);
}

TEST(RetroScreenEffect, HistoryRunsThroughItsTargetsAndMissingShadersFailAtStart) {
  World w;
  Ref<RetroScreenEffect> e = Effect();
  e->historyEnabled = true;
  e->colourMode = 3;
  Ref<RenderTexture> source = RenderTexture::New(64, 48, 0);
  Ref<RenderTexture> destination = RenderTexture::New(64, 48, 0);
  e->OnRenderImage(source.get(), destination.get());
  EXPECT_TRUE(e->historyOutput);
  EXPECT_TRUE(e->colourMaterial->IsKeywordEnabled(RetroScreenEffect::kRampKeyword));
  // Mode 3 goes through the ramp keyword, so the keywords in the mode table are all off; mode 1
  // then has to reverse this.
  for (const char* k : RetroScreenEffect::kColourModeKeywords) EXPECT_FALSE(e->colourMaterial->IsKeywordEnabled(k));
  e->colourMode = 1;
  e->OnRenderImage(source.get(), destination.get());
  EXPECT_TRUE(e->colourMaterial->IsKeywordEnabled(RetroScreenEffect::kColourModeKeywords[1]));
  EXPECT_FALSE(e->colourMaterial->IsKeywordEnabled(RetroScreenEffect::kRampKeyword));

  GameObject* go = World::Current().CreateGameObject("Bare");
  Ref<RetroScreenEffect> bare = go->AddComponent<RetroScreenEffect>();
  EXPECT_THROW(bare->OnRenderImage(source.get(), destination.get()), ArgumentNullException);
}

/*
 * Exercises small rendering components by stepping a world and then reading the blits in RenderLog
 * or the values left on a material. CameraWith and Poster build their objects staged, so
 * materials, textures and flags are in place before the first frame runs start-up code. Some tests
 * call a component's methods directly instead, to catch an exception or to see a value before a
 * frame replaces it. The last test stands apart and checks only the sizes, numbers and
 * repeatability of the embedded byte tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_log.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "game/effects/embedded_byte_tables.h"
#include "game/effects/glitch_blit_effect.h"
#include "game/effects/material_texture_variant.h"
#include "game/effects/simple_blit_effect.h"
#include "game/effects/uv_scroller.h"
#include "game/flow/unlock_switches.h"

using namespace engine;
using game::GlitchBlitEffect;
using game::SimpleBlitEffect;

namespace {

// A camera whose object carries the effect, made before its first frame.
template <class E>
Ref<E> CameraWith(const char* shader) {
  GameObject* go = World::Current().CreateGameObject("Camera", true);
  go->AddComponent<Camera>();
  Ref<E> e = go->AddComponent<E>();
  // The effect's start-up and render code write to this material, so it is assigned while the
  // object is still staged.
  e->material = Material::New(Shader::Find(shader));
  World::Current().CommitStaged(*go);
  return e;
}

// The unlocks and a poster with two textures on its renderer's material, before its first frame.
struct Poster {
  Ref<game::UnlockSwitches> unlocks;
  Ref<MeshRenderer> renderer;
  Ref<game::MaterialTextureVariant> variant;

  explicit Poster(bool follow) {
    // The unlocks are created live and the poster staged, so the unlocks already exist when the
    // variant first looks at them.
    unlocks = World::Current().CreateGameObject("Unlocks", false)->AddComponent<game::UnlockSwitches>();
    GameObject* go = World::Current().CreateGameObject("Poster", true);
    renderer = go->AddComponent<MeshRenderer>();
    renderer->set_sharedMaterial(Material::New(Shader::Find(SimpleBlitEffect::kShader)));
    variant = go->AddComponent<game::MaterialTextureVariant>();
    // The two textures are alike in size and are told apart by identity alone.
    variant->defaultTexture = Texture2D::New(2, 2);
    variant->alternateTexture = Texture2D::New(2, 2);
    variant->followChoice = follow;
    World::Current().CommitStaged(*go);
  }
};

// Reads what was last written to the material. The component's own jolt field is the configured
// strength and can differ from it on any frame.
float JoltOf(const GlitchBlitEffect& e) { return e.material->GetFloat(GlitchBlitEffect::kJoltProperty); }

}  // namespace

TEST(SimpleBlitEffect, OneBlitPerFrameCarriesBothValuesAndTheControlSetsTheSecond) {
  World w;
  // The material deliberately starts with another effect's shader, so the shader check below can
  // pass only if the effect replaces it.
  Ref<SimpleBlitEffect> e = CameraWith<SimpleBlitEffect>(GlitchBlitEffect::kPlainShader);
  e->valueA = 0.5f;
  e->valueB = 2.0f;
  GameObject* ui = World::Current().CreateGameObject("Slider", false);
  Ref<game::SimpleBlitEffectControl> control = ui->AddComponent<game::SimpleBlitEffectControl>();
  control->effect = e;
  w.Step();
  auto blits = RenderLog::Find(RenderCommandKind::Blit);
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0]->material.material, e->material);
  EXPECT_EQ(blits[0]->material.shader, SimpleBlitEffect::kShader) << "set to its own shader every frame";
  EXPECT_FLOAT_EQ(blits[0]->material.values.GetFloat(Shader::PropertyToID(SimpleBlitEffect::kValueAProperty)), 0.5f);
  EXPECT_FLOAT_EQ(blits[0]->material.values.GetFloat(Shader::PropertyToID(SimpleBlitEffect::kValueBProperty)), 2.0f);
  EXPECT_TRUE(blits[0]->toScreen());

  // The control is given no material of its own; the value has to travel through the effect and
  // reach the material on the next frame.
  control->SetValueB(0.25f);
  w.Step();
  // One blit is found again after a second step, so the log covers the latest frame and not the
  // whole run.
  blits = RenderLog::Find(RenderCommandKind::Blit);
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_FLOAT_EQ(blits[0]->material.values.GetFloat(Shader::PropertyToID(SimpleBlitEffect::kValueBProperty)), 0.25f);
}

TEST(SimpleBlitEffect, WithoutAMaterialTheCallbackEndsWithTheNullReferenceException) {
  World w;
  Ref<SimpleBlitEffect> e = CameraWith<SimpleBlitEffect>(SimpleBlitEffect::kShader);
  e->material = nullptr;
  EXPECT_THROW(e->OnRenderImage(nullptr, nullptr), NullReferenceException);
  Ref<GlitchBlitEffect> g = CameraWith<GlitchBlitEffect>(GlitchBlitEffect::kPlainShader);
  g->material = nullptr;
  EXPECT_THROW(g->OnRenderImage(nullptr, nullptr), NullReferenceException);
  // Initialise writes the jolt to the material, so it fails in the same way as the render
  // callback.
  EXPECT_THROW(g->Initialise(), NullReferenceException);
}

TEST(GlitchBlitEffect, TheJoltStaysOnTheSideOfItsStrengthOrFlashesRarelyAtZero) {
  struct Case {
    float jolt;
    float low, high;
    int minNonZero, maxNonZero;
  };
  constexpr int kFrames = 15000;
  // The sign of the strength picks the side: -0.1 stays within -0.1 to 0, and 0.076 within 0 to
  // 0.076. At zero strength the value may reach 0.5 either way but is rarely non-zero: the band of
  // 60 to 140 is centred on 100 in 15000 frames, or one frame in 150.
  for (const Case c : {Case{-0.1f, -0.1f, 0.0f, 0, kFrames}, Case{0.076f, 0.0f, 0.076f, 0, kFrames},
                       Case{0.0f, -0.5f, 0.5f, 60, 140}}) {
    // The fixed seed makes the random sequence repeat, so the limits on the counts give the same
    // result on each run.
    World w(WorldOptions{1.0 / 60.0, 1234});
    Ref<GlitchBlitEffect> e = CameraWith<GlitchBlitEffect>(GlitchBlitEffect::kPlainShader);
    e->jolt = c.jolt;
    // One frame runs before the loop so that lastDrift starts from a drift the effect has written;
    // otherwise the first difference could be a jump from an unset value.
    w.Step();
    int nonZero = 0;
    float lastDrift = e->material->GetFloat(GlitchBlitEffect::kDriftProperty);
    float biggestStep = 0.0f;
    std::set<float> distinct;
    for (int i = 0; i < kFrames; ++i) {
      w.Step();
      const float j = JoltOf(*e);
      ASSERT_GE(j, c.low) << c.jolt << " frame " << i;
      ASSERT_LE(j, c.high) << c.jolt << " frame " << i;
      if (j != 0.0f) ++nonZero;
      // More than two different values are enough to prove the point, so the set stops growing at
      // ten instead of collecting thousands.
      if (distinct.size() < 10) distinct.insert(j);
      const float drift = e->material->GetFloat(GlitchBlitEffect::kDriftProperty);
      biggestStep = std::max(biggestStep, std::fabs(drift - lastDrift));
      lastDrift = drift;
    }
    EXPECT_GE(nonZero, c.minNonZero) << c.jolt;
    EXPECT_LE(nonZero, c.maxNonZero) << c.jolt;
    EXPECT_GT(distinct.size(), 2u) << "a fresh value per frame";
    // The small allowance covers float rounding, since the step is recovered by subtracting two
    // stored values.
    EXPECT_LE(biggestStep, GlitchBlitEffect::kDriftStep + 1e-4f) << c.jolt;
    EXPECT_GT(biggestStep, 0.0f) << "the drift wanders";
  }
}

TEST(GlitchBlitEffect, StartUpSetsTheJoltAndTheColouredShaderGetsTintAndAmount) {
  World w;
  Ref<GlitchBlitEffect> e = CameraWith<GlitchBlitEffect>(GlitchBlitEffect::kPlainShader);
  e->jolt = 0.3f;
  e->Initialise();
  // Start-up writes the strength itself. This is read before any Step, because a frame replaces it
  // with a varying value between 0 and the strength.
  EXPECT_FLOAT_EQ(JoltOf(*e), 0.3f);
  e->coloured = true;
  e->tint = Color(1, 0, 0, 1);
  e->colourAmount = 3.0f;
  e->noiseTexture = Texture2D::New(4, 4);
  w.Step();
  auto blits = RenderLog::Find(RenderCommandKind::Blit);
  ASSERT_EQ(blits.size(), 1u);
  // This is a reference into the logged blit, so it is used only before the next Step records
  // another frame.
  const MaterialState& m = blits[0]->material;
  EXPECT_EQ(m.shader, GlitchBlitEffect::kColouredShader);
  EXPECT_EQ(Color(m.values.GetVector(Shader::PropertyToID(GlitchBlitEffect::kTintProperty))), Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(m.values.GetFloat(Shader::PropertyToID(GlitchBlitEffect::kColourAmountProperty)), 3.0f);
  // The test sets none of these three, so the expected numbers are ones the component supplies.
  EXPECT_FLOAT_EQ(m.values.GetFloat(Shader::PropertyToID(GlitchBlitEffect::kAmountAProperty)), 0.713f);
  EXPECT_FLOAT_EQ(m.values.GetFloat(Shader::PropertyToID(GlitchBlitEffect::kAmountBProperty)), 0.0108f);
  EXPECT_FLOAT_EQ(m.values.GetFloat(Shader::PropertyToID(GlitchBlitEffect::kAmountCProperty)), 1210.0f);
  EXPECT_EQ(m.values.GetTexture(Shader::PropertyToID(GlitchBlitEffect::kNoiseProperty)), e->noiseTexture);
  const float flicker = m.values.GetFloat(Shader::PropertyToID(GlitchBlitEffect::kFlickerProperty));
  EXPECT_GE(flicker, 0.0f);
  EXPECT_LE(flicker, GlitchBlitEffect::kFlickerMax);
  // The shader is chosen again on each frame, so clearing the flag takes effect at the next step
  // without another Initialise.
  e->coloured = false;
  w.Step();
  EXPECT_EQ(RenderLog::Find(RenderCommandKind::Blit)[0]->material.shader, GlitchBlitEffect::kPlainShader);
}

TEST(UvScroller, TheOffsetGrowsBySpeedAndDeltaUnwrappedUnlessHeldAtZero) {
  struct Case {
    const char* name;
    bool x, y, reset;
    float expectX, expectY;
  };
  // 120 frames of 1/60 s at speed 0.75: 1.5, past one texture width.
  const Case cases[] = {
      {"x", true, false, false, 1.5f, 0.0f},
      {"both", true, true, false, 1.5f, 1.5f},
      {"x held by the reset", true, false, true, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    World w;
    GameObject* go = World::Current().CreateGameObject("Screen", true);
    Ref<MeshRenderer> r = go->AddComponent<MeshRenderer>();
    Ref<Material> shared = Material::New(Shader::Find(SimpleBlitEffect::kShader));
    r->set_sharedMaterial(shared);
    Ref<game::UvScroller> s = go->AddComponent<game::UvScroller>();
    s->scrollX = c.x;
    s->scrollY = c.y;
    s->resetOffset = c.reset;
    s->speed = 0.75f;
    World::Current().CommitStaged(*go);
    // If the first frame also moves by a full 1/60 s, the offset is 121 * 0.75 / 60 = 1.5125,
    // which the tolerance of 0.02 around 1.5 still admits.
    w.Step(121);  // the first frame starts it and scrolls
    EXPECT_NEAR(s->offset.x, c.expectX, 0.02f) << c.name;
    EXPECT_NEAR(s->offset.y, c.expectY, 0.02f) << c.name;
    const Vector2 shown = r->material()->GetTextureOffset(game::UvScroller::kMainTexture);
    EXPECT_EQ(shown.x, s->offset.x) << c.name;
    EXPECT_EQ(shown.y, s->offset.y) << c.name;
    EXPECT_NE(r->material(), shared) << "the renderer's own copy";
    // The shared material must stay at zero, or other renderers using it would scroll as well.
    EXPECT_EQ(shared->GetTextureOffset(game::UvScroller::kMainTexture), Vector2(0, 0)) << c.name;
  }
}

TEST(MaterialTextureVariant, TheSecondUnlockPicksTheAlternateTextureWhileFollowed) {
  struct Case {
    const char* name;
    bool unlocked, follow;
    bool alternate;
  };
  // The alternate texture needs both flags; each of the other two cases takes one of them away.
  const Case cases[] = {
      {"unlocked", true, true, true},
      {"locked", false, true, false},
      {"not followed", true, false, false},
  };
  for (const Case& c : cases) {
    World w;
    Poster p(c.follow);
    // Set before the first step, because that is when the variant makes its choice.
    p.unlocks->switchOne = c.unlocked;
    w.Step();
    const Ref<game::MaterialTextureVariant>& v = p.variant;
    ASSERT_TRUE(v->ownMaterial) << c.name;
    EXPECT_EQ(v->ownMaterial, p.renderer->material()) << c.name;
    EXPECT_EQ(v->ownMaterial->mainTexture(), c.alternate ? v->alternateTexture : v->defaultTexture) << c.name;
  }
}

TEST(MaterialTextureVariant, TheEnableMessageAppliesOnlyWhenAskedAndAMissingUnlockThrows) {
  World w;
  Poster p(true);
  Ref<game::UnlockSwitches> unlocks = p.unlocks;
  Ref<game::MaterialTextureVariant> v = p.variant;
  Ref<GameObject> go = p.variant->gameObject();
  w.Step();
  ASSERT_EQ(v->ownMaterial->mainTexture(), v->defaultTexture);
  // Changing the switch does not touch the material by itself. Turning the object off and on sends
  // the enable message again, and applyEnabled decides whether that message applies the texture.
  unlocks->switchOne = true;
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(v->ownMaterial->mainTexture(), v->defaultTexture) << "applyEnabled off";
  v->applyEnabled = true;
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(v->ownMaterial->mainTexture(), v->alternateTexture);

  // The variant still follows the choice here, so Apply has to read the destroyed component and
  // throws. With followChoice off it does not read it at all.
  Object::DestroyImmediate(unlocks);
  EXPECT_THROW(v->Apply(), NullReferenceException);
  v->followChoice = false;
  EXPECT_NO_THROW(v->Apply()) << "the unlocks are read only while followed";
}

TEST(EmbeddedByteTables, CreateGivesTheTwoBlocksAndThreeNumbers) {
  const game::EmbeddedByteRecord a = game::EmbeddedByteTables::Create();
  EXPECT_EQ(a.blockA.size(), 31864u);
  EXPECT_EQ(a.blockB.size(), 18360u);
  EXPECT_EQ(a.numberA, 644);
  EXPECT_EQ(a.numberB, 558);
  EXPECT_EQ(a.numberC, 0);
  // A second record is built to show that separate calls give equal contents.
  const game::EmbeddedByteRecord b = game::EmbeddedByteTables::Create();
  EXPECT_EQ(a.blockA, b.blockA);
  EXPECT_EQ(a.blockB, b.blockB);
}

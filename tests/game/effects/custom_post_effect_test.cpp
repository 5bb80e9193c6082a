/*
 * Exercises a volume-driven post effect, its pulse trigger and its key-driven tester by stepping a
 * World and reading the full-screen draws, the global shader values and the material state. Rig
 * sets up the pipeline, a camera and a global volume, and tests then override parameters and step
 * a frame to make them take effect. Because global textures and vectors are rewritten during a
 * frame, checks on one pass search the log backwards from its draw. Render targets are followed
 * through reuse, resizing and cleanup, and pulses are sampled over simulated time, with static
 * state carried between frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/render_log.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/rt_handle.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/volume.h"
#include "engine/render/volume_manager.h"
#include "engine/ui/text.h"
#include "game/effects/custom_post_effect_shader_ids.h"
#include "game/effects/custom_post_effect_tester.h"
#include "game/effects/custom_post_effect_trigger.h"
#include "game/effects/custom_post_effect_volume.h"
#include "support/expect_math.h"

using namespace engine;
using game::CustomPostEffectShaderIds;
using game::CustomPostEffectTester;
using game::CustomPostEffectTrigger;
using game::CustomPostEffectVolume;
using I = CustomPostEffectShaderIds;

namespace {

int Id(int index) { return I::Get(index); }

// A 1920 x 1080 game camera and a global volume whose profile holds the effect at full
// intensity, with the high-definition pipeline selected.
struct Rig {
  Ref<Camera> camera;
  Ref<Volume> volume;
  Ref<VolumeProfile> profile;
  Ref<CustomPostEffectVolume> effect;

  // Needs a live World, because the objects are created in the current one.
  explicit Rig(int width = 1920, int height = 1080) {
    Display::main().SetRenderingResolution(width, height);
    // The effect draws only with a render pipeline selected; with none, its frames are empty.
    GraphicsSettings::set_defaultRenderPipeline(ScriptableObject::CreateInstance<HighDefinitionRenderPipelineAsset>());
    GameObject* cam = World::Current().CreateGameObject("Main Camera");
    camera = cam->AddComponent<Camera>();
    profile = ScriptableObject::CreateInstance<VolumeProfile>();
    effect = profile->Add<CustomPostEffectVolume>();
    // At zero intensity the effect draws nothing, so the rig turns it fully on.
    effect->intensity.Override(1.0f);
    // Staged, so that the volume already has its profile when the commit starts it.
    GameObject* vol = World::Current().CreateGameObject("Global Volume", true);
    volume = vol->AddComponent<Volume>();
    volume->sharedProfile = profile;
    World::Current().CommitStaged(*vol);
  }
};

// The effect's passes are logged as FullScreen commands, in the order they ran. Call this again
// after each Step.
std::vector<const RenderCommand*> Draws() { return RenderLog::Find(RenderCommandKind::FullScreen); }

// The last write of a global before `draw` in the frame's log.
const RenderCommand* GlobalBefore(const RenderCommand* draw, int id) {
  const auto& log = RenderLog::frame();
  for (size_t i = static_cast<size_t>(draw - log.data()); i-- > 0;)
    if (log[i].kind == RenderCommandKind::SetGlobal && log[i].propertyId == id) return &log[i];
  return nullptr;
}

// The texture a global held when `draw` ran; null when it was never set.
Ref<Texture> GlobalTextureAt(const RenderCommand* draw, int index) {
  // This helper takes an index into the id table, while GlobalBefore takes the property id, so the
  // conversion happens here.
  const RenderCommand* c = GlobalBefore(draw, Id(index));
  return c ? c->value.GetTexture(Id(index)) : nullptr;
}

}  // namespace

TEST(CustomPostEffectVolume, DeclaresItsSixtyNineParametersInOrderWithDefaultsOff) {
  World w;
  Ref<CustomPostEffectVolume> e = ScriptableObject::CreateInstance<CustomPostEffectVolume>();
  const auto& params = e->parameters();
  ASSERT_EQ(params.size(), 69u);
  // The positions are checked along with the names, so inserting or moving a parameter fails here
  // even if the total is corrected.
  EXPECT_EQ(params.front().first, "intensity");
  EXPECT_EQ(params[25].first, "depthOfField");
  EXPECT_EQ(params[48].first, "dofDownsample");
  EXPECT_EQ(params[62].first, "compositeDownsample");
  EXPECT_EQ(params.back().first, "grainColor");
  for (auto& [name, p] : params) EXPECT_FALSE(p->overrideState) << name;
  // As a layer mask, -1 has all bits set, which selects every layer.
  EXPECT_EQ(e->focusLayers.value().value, -1);
  EXPECT_EQ(e->injectionPoint(), CustomPostProcessInjectionPoint::AfterPostProcess);
  // Clamped kinds clamp on every write.
  e->intensity.Override(3.0f);
  EXPECT_EQ(e->intensity.value(), 1.0f);
  // This divisor has a minimum of 1 enforced on write. The composite divisor has no such clamp and
  // is corrected only in OnValidate.
  e->dofDownsample.set_value(0);
  EXPECT_EQ(e->dofDownsample.value(), 1);
}

TEST(CustomPostEffectVolume, TheShaderIsDeclaredWithItsPropertiesKeywordsAndElevenPasses) {
  World w;
  Ref<Shader> s = Shader::Find(I::kShaderName);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->passCount(), 11);
  // Each id in the table must name a property the shader declares; the message names the one that
  // does not.
  for (int i = 0; i < I::kCount; ++i) EXPECT_TRUE(s->HasProperty(Id(i))) << I::kNames[i];
  EXPECT_EQ(Shader::DeclaredKeywords(I::kShaderName).size(), 6u);
}

TEST(CustomPostEffectVolume, IntensityZeroOrTheBuiltInPathDrawsNothing) {
  World w;
  Rig r;
  r.effect->intensity.Override(0.0f);
  w.Step();
  EXPECT_TRUE(r.effect->material) << "set up all the same";
  EXPECT_TRUE(Draws().empty());
  // The intensity goes back to 1 first, so the missing pipeline is the only reason left for an
  // empty frame.
  r.effect->intensity.Override(1.0f);
  GraphicsSettings::set_defaultRenderPipeline(nullptr);
  w.Step();
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(RenderLog::Find(RenderCommandKind::Blit).size(), 0u);
}

TEST(CustomPostEffectVolume, CompositeDownsampleTwoDrawsHalfSizeThenCopiesUpAndFollowsTheCameraSize) {
  World w;
  Rig r;
  // A divisor of 2 turns 1920 x 1080 into 960 x 540 and adds a second draw that copies the result
  // to the screen at full size.
  r.effect->compositeDownsample.Override(2);
  w.Step();
  auto draws = Draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0]->material.pass, 0);
  EXPECT_EQ(draws[0]->targetWidth, 960);
  EXPECT_EQ(draws[0]->targetHeight, 540);
  EXPECT_EQ(draws[1]->material.pass, 1);
  EXPECT_TRUE(draws[1]->toScreen());
  EXPECT_EQ(draws[1]->targetWidth, 1920);
  // The copy reads the reduced image.
  EXPECT_EQ(GlobalTextureAt(draws[1], I::kBlitSource), Ref<Texture>(r.effect->compositeTarget->rt()));
  // The band's fine detail is off while reduced.
  EXPECT_EQ(draws[0]->material.values.GetVector(Id(I::kBandVector)).w, 0.0f);

  // Kept so that later frames can be compared with it and the old handle can be asked whether it
  // was released.
  const auto first = r.effect->compositeTarget;
  w.Step();
  EXPECT_EQ(r.effect->compositeTarget, first) << "the next frame reuses the handle";
  EXPECT_EQ(r.effect->allocatedTargets.size(), 1u);

  // The target must follow the camera: 1280 x 720 divided by 2 is 640 x 360.
  Display::main().SetRenderingResolution(1280, 720);
  w.Step();
  ASSERT_NE(r.effect->compositeTarget, first);
  EXPECT_TRUE(first->released());
  EXPECT_EQ(r.effect->compositeTarget->rt()->width(), 640);
  EXPECT_EQ(r.effect->compositeTarget->rt()->height(), 360);
  EXPECT_EQ(Draws()[0]->targetWidth, 640);
  // One live handle shows that the resize released the old target and did not leave both
  // allocated.
  EXPECT_EQ(RTHandles::liveCount(), 1);
}

TEST(CustomPostEffectVolume, TheDirectionalPassCompositesIntoTheIntermediateThenWritesTheDestination) {
  World w;
  Rig r;
  // With the directional pass on, the composite can no longer go straight to the screen; it fills
  // an intermediate that pass 10 then reads.
  r.effect->directionalEnabled.Override(true);
  w.Step();
  auto draws = Draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0]->material.pass, 0);
  EXPECT_EQ(draws[0]->target, Ref<RenderTexture>(r.effect->directionalTarget->rt()));
  EXPECT_EQ(draws[0]->targetWidth, 1920);
  EXPECT_EQ(draws[0]->targetHeight, 1080);
  EXPECT_EQ(draws[1]->material.pass, 10);
  EXPECT_TRUE(draws[1]->toScreen());
  ExpectNear(draws[1]->material.values.GetVector(Id(I::kDirectionalVector)), Vector4(0, 1, 0.25f, 0.002f));
  EXPECT_EQ(GlobalTextureAt(draws[1], I::kDirectionalSource), Ref<Texture>(r.effect->directionalTarget->rt()));
}

TEST(CustomPostEffectVolume, DepthOfFieldAtTheDefaultsRunsOneFirstPassAndThreeDirectionalBlurs) {
  World w;
  Rig r;
  r.effect->depthOfField.Override(true);
  w.Step();
  auto draws = Draws();
  // One first pass, three blurs and the final composite make five draws.
  ASSERT_EQ(draws.size(), 5u);
  auto& t = r.effect->dofTargets;
  for (auto& h : t) {
    ASSERT_TRUE(h);
    EXPECT_EQ(h->rt()->width(), 960);
    EXPECT_EQ(h->graphicsFormat(), GraphicsFormat::R16G16B16A16_SFloat);
  }
  EXPECT_EQ(draws[0]->material.pass, 2);
  EXPECT_EQ(draws[0]->target, t[0]->rt());
  // Source and destination target of each blur. The three hops form a ring, so no pass reads the
  // target it writes, and the result ends up in target 0.
  const std::vector<std::pair<int, int>> hops = {{0, 1}, {1, 2}, {2, 0}};
  // Each direction has length 0.5: 0.22361^2 + 0.44722^2 = 0.05 + 0.2 = 0.25, whose root is 0.5,
  // the same as for (-0.5, 0).
  const std::vector<std::pair<float, float>> directions = {{0.22361f, -0.44722f}, {-0.5f, 0.0f}, {0.22361f, 0.44722f}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const RenderCommand* d = draws[i + 1];
    EXPECT_EQ(d->material.pass, 5);
    EXPECT_EQ(d->target, t[static_cast<size_t>(hops[i].second)]->rt());
    EXPECT_EQ(GlobalTextureAt(d, I::kBlitSource), Ref<Texture>(t[static_cast<size_t>(hops[i].first)]->rt()));
    // The direction is a global that changes before each blur, so its final value would describe
    // only the last one. The search finds the value this draw saw.
    const RenderCommand* dir = GlobalBefore(d, Id(I::kDofVector));
    ASSERT_NE(dir, nullptr);
    const Vector4 v = dir->value.GetVector(Id(I::kDofVector));
    EXPECT_NEAR(v.z, directions[i].first, 1e-4f);
    EXPECT_NEAR(v.w, directions[i].second, 1e-4f);
  }
  EXPECT_EQ(draws[4]->material.pass, 0);
  EXPECT_TRUE(draws[4]->material.keywords.get().size() >= 1);
  EXPECT_TRUE(r.effect->material->IsKeywordEnabled(I::kDepthOfFieldKeyword));
  // The composite picks up the blurred image through this global, which must point to the target
  // of the last hop.
  EXPECT_EQ(Shader::GetGlobalTexture(Id(I::kDofResult)), Ref<Texture>(t[0]->rt()));

  // A scene-view camera gets none of it.
  r.camera->set_cameraType(CameraType::SceneView);
  w.Step();
  // Only the composite is left, and the keyword has to go off as well, or the composite would go
  // on using the depth-of-field result.
  EXPECT_EQ(Draws().size(), 1u);
  EXPECT_FALSE(r.effect->material->IsKeywordEnabled(I::kDepthOfFieldKeyword));
}

TEST(CustomPostEffectVolume, DepthOfFieldChainsByItsSwitches) {
  // The expected list of pass numbers describes the whole chain, including its order and the
  // closing composite.
  struct Case {
    const char* name;
    bool preBlur, wideBlur;
    CustomPostEffectVolume::ExtraBlurMode extra;
    std::vector<int> passes;
  };
  using E = CustomPostEffectVolume::ExtraBlurMode;
  // Pass 2 opens and pass 0 closes every row. The pre-blur adds 3 and 4. The three main blurs use
  // pass 5 with the wide blur alone and pass 6 when it is off or when the extra chain runs, which
  // adds 7, three times 9, and 8. Without the wide blur the extra mode has no effect, so the last
  // row equals the narrow one.
  const std::vector<Case> cases = {
      {"pre-blur pair", true, true, E::Off, {2, 3, 4, 5, 5, 5, 0}},
      {"narrow blur", false, false, E::Off, {2, 6, 6, 6, 0}},
      {"extra chain", false, true, E::Chain, {2, 6, 6, 6, 7, 9, 9, 9, 8, 0}},
      {"extra without wide blur", false, false, E::Chain, {2, 6, 6, 6, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Rig r;
    r.effect->depthOfField.Override(true);
    r.effect->preBlur.Override(c.preBlur);
    r.effect->wideBlur.Override(c.wideBlur);
    r.effect->extraBlurMode.Override(c.extra);
    w.Step();
    std::vector<int> passes;
    for (auto* d : Draws()) passes.push_back(d->material.pass);
    EXPECT_EQ(passes, c.passes);
  }
}

TEST(CustomPostEffectVolume, FocusEasesInAndFeedsTheLensModels) {
  World w;
  Rig r;
  r.effect->depthOfField.Override(true);
  w.Step();
  // The focus starts at 0 and covers half of the remaining distance to 10 each frame: 5, then 7.5.
  EXPECT_NEAR(r.effect->smoothedFocus, 5.0f, 1e-4f);
  w.Step();
  EXPECT_NEAR(r.effect->smoothedFocus, 7.5f, 1e-4f);
  // Simple model at 7.5: (0.05 / 7.45) * 2.8 * 41.66667.
  EXPECT_NEAR(r.effect->dofVector.y, 0.05f / 7.45f * 2.8f * 41.66667f, 1e-3f);

  r.effect->blurModel.Override(CustomPostEffectVolume::BlurModel::Physical);
  r.effect->focusSpeed.Override(5.0f);  // k clamps to 1: straight to the distance
  w.Step();
  EXPECT_NEAR(r.effect->smoothedFocus, 10.0f, 1e-4f);
  // The focus is now 10, which is 10000 in thousandths, and 10000 - 50 gives the 9950 in the
  // divisor. The leading 1080 is the camera's height in pixels.
  EXPECT_NEAR(r.effect->dofVector.y, 1080.0f * (50.0f / 9950.0f) * 25.0f / 24.0f, 1e-3f);

  // Target mode: the trigger's focus target; behind the camera, the far plane.
  GameObject* target = w.CreateGameObject("Focus");
  target->transform()->set_position(Vector3(0, 0, 4));
  CustomPostEffectTrigger::GetOrCreate()->focusTarget = target->transform();
  r.effect->focusMode.Override(CustomPostEffectVolume::FocusMode::Target);
  w.Step();
  EXPECT_NEAR(r.effect->smoothedFocus, 4.0f, 1e-4f);
  target->transform()->set_position(Vector3(0, 0, -4));
  w.Step();
  // The tolerance is wider here because the far plane is a much larger number than the distances
  // above.
  EXPECT_NEAR(r.effect->smoothedFocus, r.camera->farClipPlane(), 1e-2f);
}

TEST(CustomPostEffectVolume, VignetteOffWritesNeutralValuesInsteadOfKeepingTheLastFrames) {
  World w;
  Rig r;
  r.effect->vignetteStrength.Override(0.8f);
  w.Step();
  ExpectNear(r.effect->material->GetVector(Id(I::kVignetteEdges)), Vector4(0.8f, 1.0f - 0.0001f, 1.0f, 0));
  // The material keeps its values between frames, so skipping the write at zero strength would
  // leave 0.8 in place. The second frame checks that a zero is really written.
  r.effect->vignetteStrength.Override(0.0f);
  w.Step();
  EXPECT_EQ(r.effect->material->GetVector(Id(I::kVignetteEdges)).x, 0.0f);
  EXPECT_FALSE(r.effect->material->IsKeywordEnabled(I::kVignetteMaskKeyword));
}

TEST(CustomPostEffectVolume, ThePulseClosureOverridesTheVignette) {
  World w;
  Rig r;
  // The closure is static and shared by all instances of the effect, which is why the test sets it
  // back to 0 at the end.
  CustomPostEffectVolume::pulseClose = 1.0f;
  w.Step();
  const Material& m = *r.effect->material;
  EXPECT_EQ(m.GetColor(Id(I::kVignetteColor)), Color(0, 0, 0, 1));
  // The expression comes to 1001. Dividing by 0.001 magnifies float rounding, hence the tolerance
  // of 0.5.
  EXPECT_NEAR(m.GetVector(Id(I::kVignetteShape)).z, 1.0f + 1.001f / 0.001f - 1.0f, 0.5f);
  // A full closure gives full vignette strength, although the vignette's own strength was not
  // overridden.
  EXPECT_EQ(m.GetVector(Id(I::kVignetteEdges)).x, 1.0f);
  CustomPostEffectVolume::pulseClose = 0.0f;
}

TEST(CustomPostEffectVolume, LookupTexturesSwitchExactlyOneKeyword) {
  World w;
  Rig r;
  r.effect->lookupContribution.Override(1.0f);
  Ref<Texture3D> lut3 = Texture3D::New(32, 32, 32);
  Ref<Texture2D> lut2 = Texture2D::New(256, 16);
  struct Step {
    const char* name;
    Ref<Texture> texture;
    bool on2D, on3D;
  };
  // The steps run on one material in this order, so each switch also has to turn off the keyword
  // left on by the step before.
  const std::vector<Step> steps = {
      {"3D", Ref<Texture>(lut3), false, true},
      {"2D after 3D", Ref<Texture>(lut2), true, false},
      {"3D after 2D", Ref<Texture>(lut3), false, true},
      {"off", nullptr, false, false},
  };
  for (auto& s : steps) {
    SCOPED_TRACE(s.name);
    r.effect->lookupTexture.Override(s.texture);
    w.Step();
    EXPECT_EQ(r.effect->material->IsKeywordEnabled(I::kLookup2DKeyword), s.on2D);
    EXPECT_EQ(r.effect->material->IsKeywordEnabled(I::kLookup3DKeyword), s.on3D);
    // For a 32-texel cube the vector holds 1/32 = 0.03125 and 32 - 1 = 31.
    if (s.on3D) ExpectNear(r.effect->material->GetVector(Id(I::kLookup3DSize)), Vector4(0.03125f, 31, 0, 0));
  }
}

TEST(CustomPostEffectVolume, AfterAFrameAndCleanupNoHandleIsLive) {
  World w;
  {
    // Braces limit each rig to its own half, while both halves share the World and its handle
    // count.
    Rig r;
    r.effect->depthOfField.Override(true);
    r.effect->directionalEnabled.Override(true);
    r.effect->compositeDownsample.Override(2);
    w.Step();
    EXPECT_EQ(RTHandles::liveCount(), 7);
    // Nothing calls Cleanup here; destroying the profile must reach the effect and release its
    // targets.
    Object::DestroyImmediate(r.profile);  // the profile going cleans up its components
    EXPECT_EQ(RTHandles::liveCount(), 0);
    EXPECT_FALSE(r.effect);
    // The volume object still exists without its profile, and a frame in that state must run and
    // draw nothing.
    w.Step();
    EXPECT_TRUE(Draws().empty());
  }
  {
    Rig r;
    w.Step();
    r.effect->Cleanup();
    r.effect->Cleanup();  // harmless twice
    EXPECT_EQ(RTHandles::liveCount(), 0);
  }
}

// ---- pulses ---------------------------------------------------------------------------

TEST(CustomPostEffectTrigger, StartPulseRisesAndFallsOnVignetteCloseThenDropsTheOverride) {
  World w;  // 60 frames per second
  Rig r;
  w.Step();
  // GetEffect returns the component of the volume's instance profile, so pulses change that copy
  // and not the shared asset.
  Ref<CustomPostEffectVolume> own = CustomPostEffectTrigger::GetEffect();
  ASSERT_TRUE(own);
  EXPECT_NE(own, r.effect) << "the volume's own copy";
  CustomPostEffectTrigger::StartPulse(1.0f, 0.5f);
  EXPECT_TRUE(own->vignetteClose.overrideState);
  // The override is switched on at once, but at 0, so the pulse starts without a jump.
  EXPECT_EQ(own->vignetteClose.value(), 0.0f);
  struct Sample {
    float at;  // seconds after the start
    float value;
  };
  // The pulse rises for 1 second to 0.5 and falls for another. Halfway up it stands at 0.375,
  // three quarters of the peak, where a straight ramp would give 0.25; halfway down it passes the
  // same value.
  const std::vector<Sample> samples = {{0.5f, 0.375f}, {1.0f, 0.5f}, {1.5f, 0.375f}};
  const float start = Time::time();
  // Frames are stepped until the sample time is reached. The small margin keeps rounding in the
  // summed time from costing one extra frame.
  for (auto& s : samples) {
    while (Time::time() - start < s.at - 1e-4f) w.Step();
    EXPECT_NEAR(own->vignetteClose.value(), s.value, 0.01f) << s.at;
  }
  // Forty frames are about 0.67 seconds, which takes the clock from 1.5 to past the end at 2
  // seconds.
  w.Step(40);
  EXPECT_EQ(own->vignetteClose.value(), 0.0f);
  EXPECT_FALSE(own->vignetteClose.overrideState);
  EXPECT_FALSE(r.effect->vignetteClose.overrideState) << "the shared asset is untouched";

  // The pipeline reads the volume's own copy from now on.
  own->vignetteClose.Override(0.5f);
  // The shared asset still has no override on this parameter, so a vignette strength above zero
  // can come only from the volume's own copy.
  w.Step();
  ASSERT_FALSE(Draws().empty());
  EXPECT_EQ(Draws().back()->material.values.GetVector(Id(I::kVignetteEdges)).x, 0.25f);
}

TEST(CustomPostEffectTrigger, NoDurationDoesNothingAndTheTriggerIsAddedOnce) {
  World w;
  Rig r;
  CustomPostEffectTrigger::StartPulse(0.0f, 1.0f);
  CustomPostEffectTrigger::StartPulse(-1.0f, 1.0f);
  // Zero and negative durations must return before the trigger is created, so the volume object
  // has no such component yet.
  EXPECT_FALSE(r.volume->gameObject()->GetComponent<CustomPostEffectTrigger>());
  Ref<CustomPostEffectTrigger> t = CustomPostEffectTrigger::GetOrCreate();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->gameObject(), r.volume->gameObject());
  // With the cache cleared, the lookup has to find the component already on the volume object
  // instead of adding a second one.
  CustomPostEffectTrigger::ResetCache();
  EXPECT_EQ(CustomPostEffectTrigger::GetOrCreate(), t);
}

TEST(CustomPostEffectVolume, ThePulseRoutineDrivesTheSharedClosure) {
  World w;
  Rig r;
  GameObject* host = w.CreateGameObject("Host");
  Ref<CustomPostEffectTrigger> h = host->AddComponent<CustomPostEffectTrigger>();
  // The trigger serves here only as a component that can run the coroutine; the routine itself
  // writes the static closure.
  h->StartCoroutine(CustomPostEffectVolume::PulseRoutine(0.1f, 1.0f));
  float peak = 0.0f;
  // At 60 frames per second a rise of 0.1 seconds takes six frames, so eight frames include the
  // peak. The maximum is kept because the peak frame may fall anywhere among them.
  for (int i = 0; i < 8; ++i) {
    w.Step();
    peak = std::max(peak, CustomPostEffectVolume::pulseClose);
  }
  EXPECT_NEAR(peak, 1.0f, 1e-4f);
  // Eighteen frames in all are 0.3 seconds, longer than the rise and the fall of 0.1 seconds each,
  // so the closure must be back at exactly 0.
  w.Step(10);
  EXPECT_EQ(CustomPostEffectVolume::pulseClose, 0.0f);
}

// ---- tester ---------------------------------------------------------------------------

TEST(CustomPostEffectTester, KeysToggleTheEffectAndFadeTheGrain) {
  World w;
  Rig r;
  // The tester is given no reference to the label. The label carries the expected name and exists
  // before the tester is committed, so it can be found.
  GameObject* label = w.CreateGameObject(CustomPostEffectTester::kLabelName);
  Ref<Text> text = label->AddComponent<Text>();
  GameObject* go = w.CreateGameObject("Tester", true);
  Ref<CustomPostEffectTester> tester = go->AddComponent<CustomPostEffectTester>();
  // The tester works on the shared asset, which is why the checks below read r.effect and not the
  // volume's copy. It is assigned while staged, so it is in place when the tester starts.
  tester->profile = r.profile;
  w.CommitStaged(*go);
  w.Step();
  EXPECT_EQ(text->text(), CustomPostEffectTester::kOnText);

  // Holds the key down for exactly one frame; without the release, a second press of T could not
  // count as a new one.
  auto press = [&](KeyCode k) {
    InputState::SetKey(k, true);
    w.Step();
    InputState::SetKey(k, false);
  };
  press(KeyCode::T);
  EXPECT_FALSE(r.effect->active);
  EXPECT_EQ(text->text(), CustomPostEffectTester::kOffText);
  EXPECT_TRUE(Draws().empty());
  press(KeyCode::T);
  EXPECT_TRUE(r.effect->active);

  press(KeyCode::F);
  EXPECT_TRUE(r.effect->grainIntensity.overrideState);
  // Sixty frames are one second and bring the grain to about half, so a full fade takes two
  // seconds. The 70 frames that follow pass that point, and the value must stop at exactly 1.
  w.Step(60);
  EXPECT_NEAR(r.effect->grainIntensity.value(), 0.5f, 0.02f);
  w.Step(70);
  EXPECT_EQ(r.effect->grainIntensity.value(), 1.0f);
  // Disabling the tester must undo the fade, value and override alike, because the change was made
  // to an asset that outlives it.
  tester->set_enabled(false);
  EXPECT_EQ(r.effect->grainIntensity.value(), 0.0f);
  EXPECT_FALSE(r.effect->grainIntensity.overrideState);
}

TEST(CustomPostEffectVolume, CameraMotionDampsTheStillTermWhichRecoversWhenTheCameraStops) {
  World w;
  Rig r;
  r.camera->transform()->set_position(Vector3(0, 1, -5));  // away from the origin: the first frame counts as motion
  w.Step();
  // The first frame is compared with a stored pose at the origin, so it counts as motion and lifts
  // the value to its lower limit of 0.75.
  EXPECT_FLOAT_EQ(r.effect->motionAccumulator, 0.75f);
  // 10 degrees a frame: each frame adds min(m, r) = 0.5, held between 0.75 and 1.5.
  for (int i = 1; i <= 4; ++i) {
    r.camera->transform()->set_rotation(Quaternion::Euler(0, 10.0f * static_cast<float>(i), 0));
    w.Step();
    EXPECT_GE(r.effect->motionAccumulator, 0.75f);
    EXPECT_LE(r.effect->motionAccumulator, 1.5f);
  }
  // Four turns are more than enough: from 0.75 the value goes to 1.25 and then stops at the limit
  // of 1.5.
  EXPECT_FLOAT_EQ(r.effect->motionAccumulator, 1.5f);
  // Saved to show that a frame without motion leaves the stored pose alone.
  const Vector3 forward = r.effect->previousForward;
  w.Step();  // standing still: decays by a quarter, the pose is kept
  // 1.5 * 0.75 = 1.125. The 0.75 floor applies while the camera moves.
  EXPECT_FLOAT_EQ(r.effect->motionAccumulator, 1.125f);
  EXPECT_EQ(r.effect->previousForward, forward);
  // The shader receives 2 minus the accumulator, here 0.875, so the term grows again as the motion
  // fades.
  EXPECT_NEAR(r.effect->material->GetVector(Id(I::kMotionVector)).x, 2.0f - 1.125f, 1e-5f);
}

TEST(CustomPostEffectVolume, GrainAndTheExtraValueAreWrittenOnlyWhileOn) {
  World w;
  Rig r;
  w.Step();
  const Material& m = *r.effect->material;
  EXPECT_FALSE(m.IsKeywordEnabled(I::kGrainKeyword));
  // Asks whether the vector was written at all, which a comparison with zero could not tell.
  EXPECT_FALSE(m.properties().HasVector(Id(I::kGrainVector)));
  r.effect->grainIntensity.Override(0.4f);
  r.effect->extraMode.Override(CustomPostEffectVolume::ExtraMode::On);
  r.effect->extraValue.Override(3.0f);
  w.Step();
  EXPECT_TRUE(m.IsKeywordEnabled(I::kGrainKeyword));
  ExpectNear(m.GetVector(Id(I::kGrainVector)), Vector4(2.0f, 5.01f - 1.2f, 0.0025f, 0));
  // No grain texture was assigned, so the effect's default one must be bound.
  EXPECT_EQ(m.GetTexture(Id(I::kGrainTextureA)), Ref<Texture>(r.effect->defaultGrainA));
  EXPECT_TRUE(m.IsKeywordEnabled(I::kExtraKeyword));
  EXPECT_EQ(m.GetFloat(Id(I::kExtraValue)), 3.0f);
}

TEST(CustomPostEffectVolume, ACompositeDivisorBelowOneCountsAsOne) {
  World w;
  Rig r;
  // The override stores 0 as it is, so the drawing code itself has to treat it as 1.
  r.effect->compositeDownsample.Override(0);
  w.Step();  // not validated: drawn straight, no division by zero
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_TRUE(Draws()[0]->toScreen());
  RTHandlePtr h;
  HDCamera hd(r.camera);
  // Passes the divisor directly to the allocation, starting from an empty handle. The target must
  // have the full camera size, as if divided by 1.
  r.effect->EnsureTarget(h, hd, 0, GraphicsFormat::R8G8B8A8_UNorm, FilterMode::Point);
  EXPECT_EQ(h->rt()->width(), 1920);
  EXPECT_EQ(h->rt()->height(), 1080);
  // Validation writes the corrected 1 back into the parameter; the frame above only worked around
  // the 0 and left it stored.
  r.effect->OnValidate();
  EXPECT_EQ(r.effect->compositeDownsample.value(), 1);
  r.effect->compositeDownsample.Override(-3);
  r.effect->OnValidate();
  EXPECT_EQ(r.effect->compositeDownsample.value(), 1);
}

/*
 * Runs a camera effect inside a World and checks it through its materials, its buffers and the
 * render log. MakeRig commits a camera that carries the effect, which starts the effect, so
 * buffers can be inspected at once while draws appear only after World::Step. A default frame runs
 * prefilter, glow downsample, glow blur, shape and composite; the blurred glow joins the
 * prefiltered image in the shape pass, and the composite combines that result with the camera's
 * image. Other tests change settings between frames, restart the effect, resize the display or
 * destroy inputs, then compare what was pushed, kept or rebuilt.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/quality_settings.h"
#include "engine/render/system_info.h"
#include "engine/render/render_log.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "game/effects/analog_video_effect.h"
#include "game/effects/analog_video_settings.h"
#include "game/effects/analog_video_shader_ids.h"

using namespace engine;
using game::AnalogVideoEffect;
using game::AnalogVideoSettings;
using game::AnalogVideoShaderIds;

namespace {

int Id(int index) { return AnalogVideoShaderIds::Get(index); }

// References to the two components a test works with. They are created in the current World, so a
// test must declare its World before it calls MakeRig.
struct Rig {
  Ref<Camera> camera;
  Ref<AnalogVideoEffect> effect;
};

// A camera at the display size with the effect, before its first frame.
Rig MakeRig(int width, int height, const std::function<void(AnalogVideoSettings&)>& tune = nullptr) {
  // The resolution has to be set before the commit below, because the effect sizes its buffers
  // when it starts and does not resize them on an ordinary frame.
  Display::main().SetRenderingResolution(width, height);
  // Built staged, as a scene load does, so the effect starts with its settings in place.
  GameObject* go = World::Current().CreateGameObject("Camera", true);
  Rig r;
  r.camera = go->AddComponent<Camera>();
  r.effect = go->AddComponent<AnalogVideoEffect>();
  // Without a tune function the settings stay empty and the effect supplies its own, which the
  // default-frame test recognises by kRuntimeName.
  if (tune) {
    r.effect->settings = ScriptableObject::CreateInstance<AnalogVideoSettings>();
    tune(*r.effect->settings);
  }
  // The commit starts the effect. Tests can therefore read materials and buffers straight after
  // MakeRig, without stepping a frame.
  World::Current().CommitStaged(*go);
  return r;
}

// The pointers lead into the current frame's log, so fetch them again after another Step. The log
// covers one frame: a second Step gives that frame's draws, not a running total.
std::vector<const RenderCommand*> Draws() { return RenderLog::Find(RenderCommandKind::DrawMesh); }

void ExpectVector(const Vector4& v, float x, float y, float z, float w, float eps = 1e-4f) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
  EXPECT_NEAR(v.w, w, eps);
}

// One row of the size table. The prefilter and shaped buffers share the small size, and the three
// glow buffers share the other.
struct SizeCase {
  std::string name;
  int width, height;
  bool autoGlowWidth;
  int glowWidth, glowHeight;  // settings
  int smallW, smallH, glowW, glowH;  // expected buffers
};

TEST(AnalogVideoEffect, BufferSizesFollowTheCameraWithTheHeightCappedAt720Lines) {
  // Small buffers are a fifth of the camera size once the height is capped. 1920 x 1080 first
  // becomes 1280 x 720 and then 256 x 144, while 800 x 600 goes straight to 160 x 120. The
  // automatic glow width is aspect times 0.7 times the glow height: 16/9 * 0.7 * 128 = 159.3,
  // rounded to 159, and the glowWidth of 64 in that row is ignored.
  const std::vector<SizeCase> cases = {
      {"800 x 600, no cap", 800, 600, false, 128, 128, 160, 120, 128, 128},
      {"1920 x 1080 scaled to 720 lines", 1920, 1080, false, 128, 128, 256, 144, 128, 128},
      {"1280 x 720, at the cap", 1280, 720, false, 128, 128, 256, 144, 128, 128},
      {"3840 x 2160", 3840, 2160, false, 128, 128, 256, 144, 128, 128},
      {"ties round to even", 810, 610, false, 128, 128, 162, 122, 128, 128},
      {"auto glow width at 16:9", 1920, 1080, true, 64, 128, 256, 144, 159, 128},
      {"fixed glow size from settings", 800, 600, false, 96, 64, 160, 120, 96, 64},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Rig r = MakeRig(c.width, c.height, [&](AnalogVideoSettings& s) {
      s.autoGlowWidth = c.autoGlowWidth;
      s.glowWidth = c.glowWidth;
      s.glowHeight = c.glowHeight;
    });
    AnalogVideoEffect& e = *r.effect;
    // The lists hold the addresses of the effect's Ref members, hence the double dereference in
    // the checks.
    for (auto* small : {&e.prefilterBuffer, &e.shapedBuffer}) {
      EXPECT_EQ((*small)->width(), c.smallW);
      EXPECT_EQ((*small)->height(), c.smallH);
    }
    for (auto* glow : {&e.glowBufferA, &e.glowAuxBuffer, &e.glowBufferB}) {
      EXPECT_EQ((*glow)->width(), c.glowW);
      EXPECT_EQ((*glow)->height(), c.glowH);
      EXPECT_EQ((*glow)->depth(), 0);
      EXPECT_EQ((*glow)->format(), RenderTextureFormat::ARGB32);
      EXPECT_EQ((*glow)->filterMode(), FilterMode::Bilinear);
      EXPECT_EQ((*glow)->wrapMode(), TextureWrapMode::Clamp);
    }
    // The remembered size is the camera's own, before the cap: 1920 x 1080 here, not 1280 x 720.
    EXPECT_EQ(e.lastPixelWidth, c.width);
    EXPECT_EQ(e.lastPixelHeight, c.height);
    // Texel sizes are those of each pass's own target.
    ExpectVector(e.prefilterMaterial->GetVector(Id(AnalogVideoShaderIds::kTexelSize)), 1.0f / c.smallW,
                 1.0f / c.smallH, 0, 0, 1e-7f);
    // The tolerance is tightened because texel sizes are tiny. 1/255 and 1/256 differ by only
    // about 0.000015, so the default of 0.0001 would let a buffer size that is off by one pixel
    // pass.
    ExpectVector(e.glowBlurMaterial->GetVector(Id(AnalogVideoShaderIds::kTexelSize)), 1.0f / c.glowW,
                 1.0f / c.glowH, 0, 0, 1e-7f);
  }
}

TEST(AnalogVideoEffect, OneDefaultFrameDrawsFivePassesWithTheirInputs) {
  World w;
  Rig r = MakeRig(800, 600);
  w.Step();
  AnalogVideoEffect& e = *r.effect;
  ASSERT_TRUE(e.settings);
  // No tune function was given, so these settings were created by the effect itself.
  EXPECT_EQ(e.settings->name(), AnalogVideoSettings::kRuntimeName);

  auto draws = Draws();
  // This is an ASSERT because the code below indexes draws 0 to 4 and would read past the end of a
  // shorter list.
  ASSERT_EQ(draws.size(), 5u);
  // Shader and target name for each pass, in the order the passes must run.
  const std::vector<std::pair<std::string, std::string>> passes = {
      {AnalogVideoEffect::kPrefilterShader, "AnalogVideo Prefilter"},
      {AnalogVideoEffect::kGlowDownsampleShader, "AnalogVideo Glow A"},
      {AnalogVideoEffect::kGlowBlurShader, "AnalogVideo Glow B"},
      {AnalogVideoEffect::kShapeShader, "AnalogVideo Shaped"},
      {AnalogVideoEffect::kCompositeShader, "<screen>"},
  };
  // Each draw follows a clear of its own target and a pass 0 of its material.
  const auto& log = RenderLog::frame();
  for (size_t i = 0; i < passes.size(); ++i) {
    SCOPED_TRACE(passes[i].first);
    EXPECT_EQ(draws[i]->material.shader, passes[i].first);
    EXPECT_EQ(draws[i]->material.pass, 0);
    EXPECT_EQ(draws[i]->targetName, passes[i].second);
    EXPECT_EQ(draws[i]->meshName, "AnalogVideo Quad");
    EXPECT_EQ(draws[i]->vertexCount, 4);
    EXPECT_EQ(draws[i]->indexCount, 6);
    EXPECT_TRUE(draws[i]->matrix.isIdentity());
    // Draws holds pointers into this same log, so subtracting the start of the log gives the
    // position of the draw, and the commands just before it can be checked.
    const size_t at = static_cast<size_t>(draws[i] - log.data());
    // Guards the two look-backs below; with an unsigned index, at - 2 would wrap round for a draw
    // at position 0 or 1.
    ASSERT_GE(at, 2u);
    EXPECT_EQ(log[at - 1].kind, RenderCommandKind::SetPass);
    EXPECT_EQ(log[at - 2].kind, RenderCommandKind::Clear);
    EXPECT_EQ(log[at - 2].targetName, passes[i].second);
    EXPECT_EQ(log[at - 2].color, AnalogVideoEffect::kClearColour);
  }
  // Reads the texture recorded with the draw, which shows what that pass was given whatever the
  // material holds later.
  auto mainTex = [&](size_t i) {
    return draws[i]->material.values.GetTexture(Id(AnalogVideoShaderIds::kMainTex));
  };
  // The same image must come back as the main texture of the composite, so it is kept for the
  // comparison further down.
  const Ref<Texture> frame = mainTex(0);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width(), 800);  // the camera's image
  EXPECT_EQ(mainTex(1), e.prefilterBuffer);
  EXPECT_EQ(mainTex(2), e.glowBufferA);
  // The shape pass goes back to the prefiltered image and takes the blurred glow as its second
  // texture.
  EXPECT_EQ(mainTex(3), e.prefilterBuffer);
  EXPECT_EQ(mainTex(4), frame);
  EXPECT_EQ(draws[2]->material.values.GetTexture(Id(AnalogVideoShaderIds::kSecondTex)), e.glowAuxBuffer);
  EXPECT_EQ(draws[3]->material.values.GetTexture(Id(AnalogVideoShaderIds::kSecondTex)), e.glowBufferB);
  EXPECT_EQ(draws[4]->material.values.GetTexture(Id(AnalogVideoShaderIds::kSignalTex)), e.shapedBuffer);

  const PropertySheet& prefilter = draws[0]->material.values;
  // For a threshold t the vector is weights / (1 - t), with -t / (1 - t) in w. A w of -1.5
  // corresponds to t = 0.6, and weights of a third then give 0.3333 / 0.4 = 0.8333. The shader can
  // thus apply the threshold with one multiply and add.
  ExpectVector(prefilter.GetVector(Id(AnalogVideoShaderIds::kWeights)), 0.8333f, 0.8333f, 0.8333f, -1.5f);
  const PropertySheet& shape = draws[3]->material.values;
  // The expected numbers are rounded to three or four digits, so the tolerance is widened to
  // match.
  ExpectVector(shape.GetVector(Id(AnalogVideoShaderIds::kOverlayShape)), 1.830f, -0.0186f, 0, 0, 1e-3f);
  ExpectVector(shape.GetVector(Id(AnalogVideoShaderIds::kOverlayColour)), 0, 0, 0, 1);
  EXPECT_FLOAT_EQ(shape.GetFloat(Id(AnalogVideoShaderIds::kGlowIntensity)), 2.5f);
  ExpectVector(shape.GetVector(Id(AnalogVideoShaderIds::kGlowTint)), 1, 1, 1, 1);
  // The vectors are compared in order, so the glow keyword must come before the overlay keyword.
  EXPECT_EQ(draws[3]->material.keywords,
            (std::vector<std::string>{AnalogVideoEffect::kGlowKeyword, AnalogVideoEffect::kOverlayKeyword}));
  const PropertySheet& composite = draws[4]->material.values;
  // These are the Rec. 709 luma weights, which add up to 1.
  ExpectVector(composite.GetVector(Id(AnalogVideoShaderIds::kWeights)), 0.2126f, 0.7152f, 0.0722f, 0);
  // A fade colour with zero alpha is neutral: nothing is added and the image keeps its full weight
  // of 1 in w.
  ExpectVector(composite.GetVector(Id(AnalogVideoShaderIds::kFade)), 0, 0, 0, 1);
  ExpectVector(composite.GetVector(Id(AnalogVideoShaderIds::kContrastBrightness)), 1, 0.5f, 0, 0);
  EXPECT_EQ(draws[4]->material.keywords, (std::vector<std::string>{AnalogVideoEffect::kCompositeKeywordA,
                                                                   AnalogVideoEffect::kCompositeKeywordB}));
}

TEST(AnalogVideoEffect, SettingsReachTheShadersAsTheirVectors) {
  World w;
  // The values are chosen so that each conversion gives a result different from its input; a value
  // pushed without its conversion would fail.
  Rig r = MakeRig(800, 600, [](AnalogVideoSettings& s) {
    s.prefilterThreshold = 0.5f;
    s.prefilterWeights = Vector3(0.2f, 0.3f, 0.5f);
    s.fadeColour = Color32(255, 51, 0, 102);  // alpha 0.4
    s.contrast = 0.5f;
    s.brightness = -0.2f;
    s.overlayColour = Color(1, 0.5f, 0.25f, 0.5f);
    s.glowTint = Color(0.2f, 0.4f, 0.6f, 0.8f);  // pushed as stored
  });
  w.Step();
  auto draws = Draws();
  ASSERT_EQ(draws.size(), 5u);
  // With the threshold at 0.5 the divisor is 0.5, so the weights double to 0.4, 0.6 and 1.0, and w
  // is -0.5 / 0.5 = -1.
  ExpectVector(draws[0]->material.values.GetVector(Id(AnalogVideoShaderIds::kWeights)), 0.4f, 0.6f, 1.0f, -1.0f);
  // The overlay colour is multiplied by its alpha before it is pushed: 1, 0.5 and 0.25 times 0.5
  // give 0.5, 0.25 and 0.125. The glow tint below is not multiplied.
  ExpectVector(draws[3]->material.values.GetVector(Id(AnalogVideoShaderIds::kOverlayColour)), 0.5f, 0.25f, 0.125f,
               0.5f);
  ExpectVector(draws[3]->material.values.GetVector(Id(AnalogVideoShaderIds::kGlowTint)), 0.2f, 0.4f, 0.6f, 0.8f);
  // The fade colour is premultiplied too, but w carries what is left of the image: 51/255 * 0.4 =
  // 0.08 for green, and 1 - 0.4 = 0.6 in w.
  ExpectVector(draws[4]->material.values.GetVector(Id(AnalogVideoShaderIds::kFade)), 0.4f, 0.08f, 0, 0.6f);
  // The first component is 1 + contrast = 1.5, and the second agrees with 0.5 + brightness / 2 =
  // 0.4. With both settings at zero these become the 1 and 0.5 of the default frame.
  ExpectVector(draws[4]->material.values.GetVector(Id(AnalogVideoShaderIds::kContrastBrightness)), 1.5f, 0.4f,
               -0.45f, 0);
}

TEST(AnalogVideoEffect, DivisorsAtZeroStillGiveTheShadersFiniteValues) {
  struct Case {
    const char* name;
    float threshold, shapeA, shapeB;
  };
  // The first row makes 1 - threshold zero. The second makes a + b - a^2 zero, as 0.5 - 0.25 -
  // 0.25 = 0, and the third reaches the same zero with a zero numerator, where a plain division
  // could give NaN instead of infinity.
  const std::vector<Case> cases = {
      {"threshold 1", 1.0f, 0.166f, 1.34f},
      {"overlay shape a + b = a^2", 0.6f, 0.5f, -0.25f},
      {"overlay shape all zero", 0.6f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Rig r = MakeRig(800, 600, [&](AnalogVideoSettings& s) {
      s.prefilterThreshold = c.threshold;
      s.overlayShapeA = c.shapeA;
      s.overlayShapeB = c.shapeB;
    });
    w.Step();
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 5u);
    for (const Vector4& v : {draws[0]->material.values.GetVector(Id(AnalogVideoShaderIds::kWeights)),
                             draws[3]->material.values.GetVector(Id(AnalogVideoShaderIds::kOverlayShape))})
      for (float x : {v.x, v.y, v.z, v.w}) EXPECT_TRUE(std::isfinite(x)) << x;
  }
  // A threshold past 1 is no zero divisor: its ramp keeps its sign.
  World w;
  Rig r = MakeRig(800, 600, [](AnalogVideoSettings& s) {
    s.prefilterThreshold = 1.5f;
    s.prefilterWeights = Vector3(1, 1, 1);
  });
  w.Step();
  // 1 - 1.5 = -0.5, so the weights become 1 / -0.5 = -2 and w becomes -1.5 / -0.5 = 3. Clamping
  // the divisor to a small positive number would break this case.
  ExpectVector(Draws().at(0)->material.values.GetVector(Id(AnalogVideoShaderIds::kWeights)), -2, -2, -2, 3);
}

TEST(AnalogVideoEffect, GlowOffSkipsTwoPassesAndSwitchesItsKeywordOnce) {
  World w;
  Rig r = MakeRig(800, 600);
  w.Step();
  AnalogVideoEffect& e = *r.effect;
  Material& shape = *e.shapeMaterial;
  // The first frame switches the glow keyword on with a single call, which is the baseline for the
  // counts below.
  EXPECT_EQ(shape.KeywordCallCount(AnalogVideoEffect::kGlowKeyword), 1);

  e.settings->glowEnabled = false;
  e.settings->glowIntensity = 9.0f;  // not pushed while the glow is off
  w.Step();
  auto draws = Draws();
  // The downsample and blur passes drop out; prefilter, shape and composite remain.
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0]->material.shader, AnalogVideoEffect::kPrefilterShader);
  EXPECT_EQ(draws[1]->material.shader, AnalogVideoEffect::kShapeShader);
  EXPECT_EQ(draws[2]->material.shader, AnalogVideoEffect::kCompositeShader);
  // The second argument narrows the count to calls that switched the keyword off.
  EXPECT_EQ(shape.KeywordCallCount(AnalogVideoEffect::kGlowKeyword, 0), 1);
  EXPECT_FALSE(shape.IsKeywordEnabled(AnalogVideoEffect::kGlowKeyword));
  // The material still holds 2.5 from the first frame, which shows that the new 9.0 was not
  // written. The glow texture also stays bound, and the disabled keyword is what takes the glow
  // out.
  EXPECT_FLOAT_EQ(shape.GetFloat(Id(AnalogVideoShaderIds::kGlowIntensity)), 2.5f);
  EXPECT_EQ(shape.GetTexture(Id(AnalogVideoShaderIds::kSecondTex)), e.glowBufferB);

  // Both materials are counted, so a repeated keyword call on either one in the next, unchanged
  // frame would show.
  const int callsBefore = shape.KeywordCallCount() + e.compositeMaterial->KeywordCallCount();
  w.Step();
  EXPECT_EQ(Draws().size(), 3u);
  EXPECT_EQ(shape.KeywordCallCount() + e.compositeMaterial->KeywordCallCount(), callsBefore);
}

// Holds a pointer to the settings flag, so one test body can flip any of the four switches.
struct SwitchCase {
  std::string name;
  bool AnalogVideoSettings::*flag;
  std::string keyword;
  bool onShape;  // else on the composite material
};

TEST(AnalogVideoEffect, EachSwitchChangesItsKeywordOnlyWhenItsValueChanges) {
  const std::vector<SwitchCase> cases = {
      {"glowEnabled", &AnalogVideoSettings::glowEnabled, AnalogVideoEffect::kGlowKeyword, true},
      {"overlayEnabled", &AnalogVideoSettings::overlayEnabled, AnalogVideoEffect::kOverlayKeyword, true},
      {"compositeOptionA", &AnalogVideoSettings::compositeOptionA, AnalogVideoEffect::kCompositeKeywordA, false},
      {"compositeOptionB", &AnalogVideoSettings::compositeOptionB, AnalogVideoEffect::kCompositeKeywordB, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Rig r = MakeRig(320, 240);
    w.Step();
    AnalogVideoEffect& e = *r.effect;
    // Sums the calls on both materials, so a switch that touched the wrong material would also
    // change the total.
    auto total = [&] { return e.shapeMaterial->KeywordCallCount() + e.compositeMaterial->KeywordCallCount(); };
    Material& own = c.onShape ? *e.shapeMaterial : *e.compositeMaterial;
    EXPECT_TRUE(own.IsKeywordEnabled(c.keyword));
    // Counts are compared with this point because the first frame has already made its own keyword
    // calls.
    const int start = total();

    (*e.settings).*c.flag = true;  // the value it already has
    w.Step();
    EXPECT_EQ(total(), start);

    (*e.settings).*c.flag = false;
    w.Step();
    EXPECT_EQ(total(), start + 1);
    EXPECT_EQ(own.KeywordCallCount(c.keyword, 0), 1);
    EXPECT_FALSE(own.IsKeywordEnabled(c.keyword));
    // The frame drew with the keyword already off.
    for (auto* d : Draws()) {
      // Only draws with the shader that owns the keyword are examined; the other passes say
      // nothing about this switch.
      if (d->material.shader != own.shader()->name()) continue;
      for (auto& k : d->material.keywords) EXPECT_NE(k, c.keyword);
    }

    (*e.settings).*c.flag = false;
    // Writing false again must cost no call, so the total stays at start + 1 until the flag goes
    // back to true.
    w.Step();
    EXPECT_EQ(total(), start + 1);
    (*e.settings).*c.flag = true;
    w.Step();
    EXPECT_EQ(total(), start + 2);
    EXPECT_TRUE(own.IsKeywordEnabled(c.keyword));
  }
}

TEST(AnalogVideoEffect, ShutDownDestroysWhatItMadeAndAStartUpMakesItAgain) {
  World w;
  Rig r = MakeRig(800, 600);
  w.Step();
  AnalogVideoEffect& e = *r.effect;
  // Collects the effect's current objects. It is called again after the restart because the
  // members then refer to new ones.
  auto owned = [&] {
    return std::vector<Ref<Object>>{e.prefilterMaterial, e.glowDownsampleMaterial, e.glowBlurMaterial,
                                    e.shapeMaterial,     e.compositeMaterial,      e.prefilterBuffer,
                                    e.glowBufferA,       e.glowAuxBuffer,          e.glowBufferB,
                                    e.shapedBuffer,      e.quadMesh};
  };
  const std::vector<Ref<Object>> first = owned();
  // The ids are saved while the objects are alive, since the old references are empty by the time
  // the new objects are compared with them.
  std::vector<int> firstIds;
  for (auto& o : first) {
    ASSERT_TRUE(o);
    firstIds.push_back(o->GetInstanceID());
  }
  EXPECT_FALSE(e.quadMesh->isReadable());
  const Ref<AnalogVideoSettings> settings = e.settings;

  r.effect->set_enabled(false);
  // These copies test false once their objects are destroyed, even though the effect's own members
  // are separate references.
  for (auto& o : first) EXPECT_FALSE(o);  // gone at once, not at the end of the frame
  EXPECT_TRUE(settings);                  // not the effect's to destroy
  EXPECT_TRUE(e.camera);
  w.Step();
  EXPECT_EQ(Draws().size(), 0u);

  r.effect->set_enabled(true);
  const std::vector<Ref<Object>> second = owned();
  for (size_t i = 0; i < second.size(); ++i) {
    ASSERT_TRUE(second[i]);
    // Different ids show that the objects were really made anew and not revived.
    EXPECT_NE(second[i]->GetInstanceID(), firstIds[i]);
  }
  EXPECT_EQ(e.settings, settings);
  // The new shape material expects two keyword calls on this frame, one for the glow and one for
  // the overlay, because both switches start on.
  w.Step();
  EXPECT_EQ(Draws().size(), 5u);
  // Keyword flags start over with the new materials.
  EXPECT_EQ(e.shapeMaterial->KeywordCallCount(), 2);
}

TEST(AnalogVideoEffect, WithACameraTargetTheCompositeDrawsIntoIt) {
  World w;
  Rig r = MakeRig(800, 600);
  Ref<RenderTexture> target = RenderTexture::New(400, 200, 24);
  target->set_name("Monitor");
  r.camera->set_targetTexture(target);
  // The buffers keep the sizes of the set-up until the next start-up.
  w.Step();
  // The composite is the last draw, so it is the one that must land in the camera's target.
  EXPECT_EQ(Draws().back()->target, target);
  EXPECT_EQ(r.effect->prefilterBuffer->width(), 160);
  // Disabling and enabling restarts the effect, which then measures the 400 x 200 target: 400 / 5
  // = 80 in place of 800 / 5 = 160.
  r.effect->set_enabled(false);
  r.effect->set_enabled(true);
  EXPECT_EQ(r.effect->prefilterBuffer->width(), 80);
}

TEST(AnalogVideoEffect, RebuildCheckRemakesBuffersOnlyWhenSizesChanged) {
  World w;
  Rig r = MakeRig(800, 600);
  AnalogVideoEffect& e = *r.effect;
  Ref<RenderTexture> before = e.prefilterBuffer;
  e.RebuildIfNeeded(r.camera);
  // Equal references mean the same buffer object was kept, not another one of the same size.
  EXPECT_EQ(e.prefilterBuffer, before);
  Display::main().SetRenderingResolution(1000, 500);
  e.RebuildIfNeeded(r.camera);
  // The old buffer must be destroyed on a rebuild, not just replaced. 1000 x 500 is below the cap,
  // so the new one is 200 x 100.
  EXPECT_FALSE(before);
  EXPECT_EQ(e.prefilterBuffer->width(), 200);
  EXPECT_EQ(e.prefilterBuffer->height(), 100);
  // Switching the auto width on counts as a change even when the width would match.
  before = e.prefilterBuffer;
  // The camera is now twice as wide as high, so the automatic width also comes to 179. The rebuild
  // therefore has to be triggered by something other than a changed width.
  e.settings->autoGlowWidth = true;
  e.settings->glowHeight = 128;
  e.settings->glowWidth = 179;  // round(2 * 0.7 * 128)
  e.RebuildIfNeeded(r.camera);
  EXPECT_TRUE(e.lastAutoGlowWidth);
  EXPECT_FALSE(before);
  EXPECT_EQ(e.glowAuxBuffer->width(), 179);
}

TEST(AnalogVideoEffect, FailuresAreTheRuntimesAndStopWhereTheyHappen) {
  World w;
  // No camera on the object: the materials exist, no buffers do.
  Ref<GameObject> bare = GameObject::Create("NoCamera");
  // This object is not staged, so the effect starts as it is added and the error is already logged
  // on the next line. Materials are made before the camera is needed, which is why they exist and
  // the buffers do not.
  Ref<AnalogVideoEffect> e = bare->AddComponent<AnalogVideoEffect>();
  EXPECT_TRUE(Log::Contains(LogType::Error, "NullReferenceException"));
  EXPECT_TRUE(e->compositeMaterial);
  EXPECT_FALSE(e->prefilterBuffer);

  // Settings destroyed while running: the next frame stops before drawing.
  Rig r = MakeRig(320, 240);
  w.Step();
  // Clears the error of the first half, which would otherwise satisfy the check after the next
  // frame.
  Log::Clear();
  Object::DestroyImmediate(r.effect->settings);
  w.Step();
  EXPECT_TRUE(Log::Contains(LogType::Error, "NullReferenceException"));
  EXPECT_EQ(Draws().size(), 0u);
}

TEST(AnalogVideoEffect, TheAntialiasedBufferAvoidsRgb565WhereTheDeviceCannotTakeIt) {
  World w;
  // RGB565 is the first choice; the loop below covers the conditions that lead to ARGB32 instead.
  EXPECT_EQ(AnalogVideoEffect::CreateAntialiasedBuffer(64, 32)->format(), RenderTextureFormat::RGB565);
  EXPECT_EQ(AnalogVideoEffect::CreateAntialiasedBuffer(64, 32)->antiAliasing(), 1);
  EXPECT_EQ(AnalogVideoEffect::CreateAntialiasedBuffer(64, 32)->depth(), 16);
  // The sample count follows the quality setting, so the same call now gives 4 samples instead of
  // 1.
  QualitySettings::set_antiAliasing(4);
  EXPECT_EQ(AnalogVideoEffect::CreateAntialiasedBuffer(64, 32)->antiAliasing(), 4);
  // Each entry changes one thing, the graphics API, the supported formats or the device name, and
  // each must be enough by itself to rule out RGB565.
  for (auto tweak : std::vector<std::function<void(SystemInfoConfig&)>>{
           [](SystemInfoConfig& c) { c.graphicsDeviceType = GraphicsDeviceType::Metal; },
           [](SystemInfoConfig& c) { c.unsupportedRenderTextureFormats = {RenderTextureFormat::RGB565}; },
           [](SystemInfoConfig& c) { c.graphicsDeviceName = "PowerVR Rogue GE8320"; }}) {
    // A new configuration for each turn keeps one tweak from carrying over into the next.
    SystemInfoConfig config;
    tweak(config);
    SystemInfo::Configure(config);
    EXPECT_EQ(AnalogVideoEffect::CreateAntialiasedBuffer(64, 32)->format(), RenderTextureFormat::ARGB32);
  }
}

}  // namespace

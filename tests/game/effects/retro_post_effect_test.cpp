/*
 * Tests the retro effect from its palette data up to full frames. An image becomes a palette strip
 * sorted by brightness, and shared tables hold the shipped strips beside the resolution presets.
 * The volume picks from those tables by index while rendering and keeps its own targets and custom
 * palette between frames. Most rendering tests use a rig that sets up display, pipeline, camera
 * and volume, then step the world and inspect what the volume holds. The index test calls Render
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/rt_handle.h"
#include "engine/render/volume.h"
#include "engine/render/volume_manager.h"
#include "game/effects/post_effect_tables.h"
#include "game/effects/retro_post_effect_volume.h"
#include "support/game_data.h"

using namespace engine;
using game::PostEffectTables;
using game::PostEffectTextureBuilder;
using game::RetroPostEffectVolume;

namespace {

// Only the listed pixels are written; the rest keep the new texture's initial contents. Apply
// comes last, after all the writes.
Ref<Texture2D> Image(int w, int h, const std::vector<std::pair<std::pair<int, int>, Color>>& pixels = {}) {
  Ref<Texture2D> t = Texture2D::New(w, h, TextureFormat::RGBAFloat, false);  // exact brightness ties
  for (auto& [at, c] : pixels) t->SetPixel(at.first, at.second, c);
  t->Apply();
  return t;
}

// Searches every record still in the log for the text, so a caller that needs a negative answer
// must clear older messages first.
bool Logged(const std::string& text) {
  for (const auto& r : Log::records())
    if (r.text.find(text) != std::string::npos) return true;
  return false;
}

// A game camera of the given size and a global volume holding the retro volume.
struct Rig {
  Ref<Camera> camera;
  Ref<VolumeProfile> profile;
  Ref<RetroPostEffectVolume> retro;

  // The display size and the pipeline are global and are set before the camera exists. The volume
  // object is created staged and committed last, so its profile is already attached when it joins
  // the world.
  explicit Rig(int width = 800, int height = 600) {
    Display::main().SetRenderingResolution(width, height);
    GraphicsSettings::set_defaultRenderPipeline(ScriptableObject::CreateInstance<HighDefinitionRenderPipelineAsset>());
    camera = World::Current().CreateGameObject("Main Camera")->AddComponent<Camera>();
    profile = ScriptableObject::CreateInstance<VolumeProfile>();
    retro = profile->Add<RetroPostEffectVolume>();
    GameObject* vol = World::Current().CreateGameObject("Global Volume", true);
    vol->AddComponent<Volume>()->sharedProfile = profile;
    World::Current().CommitStaged(*vol);
  }
};

}  // namespace

TEST(PostEffectTextureBuilder, SortsByBrightnessStablyWithAlphaAsBrightness) {
  World w;
  // Grey and the (0.25, 0.5, 0.75) pixel both average 0.5, so they tie. Grey comes first in
  // reading order and must stay first after sorting.
  const Color grey(0.5f, 0.5f, 0.5f, 1.0f);
  Ref<Texture2D> image = Image(2, 2, {{{0, 0}, grey}, {{0, 1}, Color::black()}, {{1, 0}, Color::white()},
                                      {{1, 1}, Color(0.25f, 0.5f, 0.75f, 1.0f)}});
  PostEffectTextureBuilder b(image);
  ASSERT_EQ(b.paletteSize, 4);
  ASSERT_TRUE(b.paletteTexture);
  ASSERT_TRUE(b.paletteTarget);
  EXPECT_EQ(b.paletteTarget->rt()->width(), 4);
  // The source alpha of 1 is replaced by brightness, which is why black ends with alpha 0 and the
  // two tied colours with 0.5.
  const Color expected[] = {Color(0, 0, 0, 0), Color(0.5f, 0.5f, 0.5f, 0.5f), Color(0.25f, 0.5f, 0.75f, 0.5f),
                            Color(1, 1, 1, 1)};
  for (int i = 0; i < 4; ++i) {
    const Color c = b.paletteTexture->GetPixel(i, 0);
    EXPECT_NEAR(c.r, expected[i].r, 0.01f) << i << " keeps reading order for equal brightness";
    EXPECT_NEAR(c.b, expected[i].b, 0.01f) << i;
    EXPECT_NEAR(c.a, expected[i].a, 0.01f) << i;
  }
}

TEST(PostEffectTextureBuilder, TheSizeLimitIsTestedBeforeAnyWork) {
  World w;
  struct Case {
    int w, h;
    bool builds;
  };
  // 128 * 128 = 16384 pixels still build, while 129 * 128 = 16512 do not. A refused image leaves
  // size 0 and no texture or target, and logs the message instead of throwing.
  for (const Case c : {Case{128, 128, true}, Case{129, 128, false}, Case{1024, 1024, false}}) {
    // Cleared for each case, so a message from one size cannot count for the next.
    Log::Clear();
    PostEffectTextureBuilder b(Image(c.w, c.h));
    EXPECT_EQ(b.paletteSize, c.builds ? c.w * c.h : 0) << c.w << "x" << c.h;
    EXPECT_EQ(static_cast<bool>(b.paletteTexture), c.builds);
    EXPECT_EQ(static_cast<bool>(b.paletteTarget), c.builds);
    EXPECT_EQ(Logged(PostEffectTextureBuilder::kTooLargeText), !c.builds);
  }
}

TEST(PostEffectTables, BuildBothListsOnFirstReadFromTheShippedPalettes) {
  World w;
  testing_support::GameData data;
  // Has to come before any getter, because the first read builds the tables. Reading the presets
  // alone is enough to mark them as initialised.
  EXPECT_FALSE(PostEffectTables::initialised());
  const auto& presets = PostEffectTables::GetResolutionPresets();
  EXPECT_TRUE(PostEffectTables::initialised());
  ASSERT_EQ(presets.size(), 17u);
  // The two ends of the list are special: entry 0 takes the camera's size and entry 16 the user's
  // own.
  EXPECT_TRUE(presets[0].usesCameraSize);
  EXPECT_TRUE(presets[16].isCustom);
  EXPECT_EQ(presets[5].width, 280);
  EXPECT_EQ(presets[5].height, 192);
  const auto& palettes = PostEffectTables::GetPalettes();
  ASSERT_EQ(palettes.size(), 18u);
  ASSERT_EQ(PostEffectTables::GetPaletteNames().size(), 18u);
  EXPECT_EQ(PostEffectTables::GetPaletteNames().back(), PostEffectTables::GetResolutionPresetNames().back());
  // The palette list is one longer than the preset list. Entries 0 to 16 come from shipped images,
  // and entry 17 is the custom one, empty until a volume supplies an image.
  for (int i = 0; i < 17; ++i) {
    EXPECT_FALSE(palettes[static_cast<size_t>(i)]->isCustom);
    EXPECT_GT(palettes[static_cast<size_t>(i)]->paletteSize, 0) << PostEffectTables::kPaletteResources[i];
  }
  EXPECT_EQ(palettes[0]->paletteSize, 2);
  EXPECT_EQ(palettes[16]->paletteSize, 32) << "the grey image decodes too";
  EXPECT_TRUE(palettes[17]->isCustom);
  EXPECT_EQ(palettes[17]->paletteSize, 0);
  EXPECT_FALSE(palettes[17]->paletteTarget);
}

TEST(RetroPostEffectVolume, DeclaresSixtyEightParametersAndNeedsASwitchToRun) {
  World w;
  Ref<RetroPostEffectVolume> v = ScriptableObject::CreateInstance<RetroPostEffectVolume>();
  const auto& params = v->parameters();
  // The count and the three spot checks pin the declaration order, so adding, removing or moving a
  // parameter shows up here.
  ASSERT_EQ(params.size(), 68u);
  EXPECT_EQ(params.front().first, "fixedResolution");
  EXPECT_EQ(params[36].first, "patternCValue2");
  EXPECT_EQ(params.back().first, "overrideImage");
  for (auto& [name, p] : params) EXPECT_FALSE(p->overrideState) << name;
  EXPECT_FALSE(v->IsActive());
  // Overriding a feature does not by itself make the effect run. F alone leaves it inactive, and
  // history switches it on.
  v->featureFEnabled.Override(true);
  EXPECT_FALSE(v->IsActive()) << "F is no run switch";
  v->historyEnabled.Override(true);
  EXPECT_TRUE(v->IsActive());
  EXPECT_EQ(v->injectionPoint(), CustomPostProcessInjectionPoint::AfterPostProcess);
}

TEST(RetroPostEffectVolume, ResolutionFollowsThePresetOrTheCamera) {
  struct Case {
    bool fixed;
    int preset;
    int rw, rh;
  };
  // The preset's size applies only when fixed resolution is on. With it off, or with preset 0, the
  // camera's 800 x 600 wins, and preset 16 takes the custom 123 x 45.
  for (const Case c : {Case{true, 5, 280, 192}, Case{false, 5, 800, 600}, Case{true, 0, 800, 600},
                       Case{true, 16, 123, 45}}) {
    World w;
    testing_support::GameData data;
    Rig r;
    r.retro->fixedResolution.Override(c.fixed);
    r.retro->paletteEnabled.Override(true);
    r.retro->resolutionPreset.Override(c.preset);
    // The custom size is set in every case, so the cases that do not use it prove that it is
    // ignored.
    r.retro->resolutionWidth.Override(123);
    r.retro->resolutionHeight.Override(45);
    w.Step();
    ASSERT_TRUE(r.retro->mainMaterial()) << c.preset;
    // The vector holds width and height in x and y and their reciprocals in z and w.
    const Vector4 v = r.retro->mainMaterial()->GetVector(RetroPostEffectVolume::kResolution);
    EXPECT_FLOAT_EQ(v.x, static_cast<float>(c.rw)) << c.fixed << " " << c.preset;
    EXPECT_FLOAT_EQ(v.y, static_cast<float>(c.rh));
    EXPECT_FLOAT_EQ(v.z, 1.0f / static_cast<float>(c.rw));
    EXPECT_FLOAT_EQ(v.w, 1.0f / static_cast<float>(c.rh));
    // Rendering writes the resolved size back into the parameters. With preset 5 the overridden
    // 123 x 45 reads 280 x 192 afterwards.
    EXPECT_EQ(r.retro->resolutionWidth.value(), c.rw);
    EXPECT_EQ(r.retro->resolutionHeight.value(), c.rh);
  }
}

TEST(RetroPostEffectVolume, FullSizeTargetsFollowTheCameraAndThePatternItsTruncatedSize) {
  World w;
  testing_support::GameData data;
  Rig r(800, 600);
  r.retro->patternAEnabled.Override(true);
  // With following switched off, the pattern target uses its own width parameter, 640 here without
  // an override, while the main output keeps the camera's 800.
  r.retro->patternFollowsResolution.Override(false);
  w.Step();
  ASSERT_TRUE(r.retro->mainOutput());
  EXPECT_EQ(r.retro->mainOutput()->rt()->width(), 800);
  ASSERT_TRUE(r.retro->patternTarget());
  EXPECT_EQ(r.retro->patternTarget()->rt()->width(), 640);
  // Kept only to compare addresses: an unchanged size must reuse the target instead of allocating
  // a new one each frame.
  const RTHandle* pattern = r.retro->patternTarget().get();
  w.Step();
  EXPECT_EQ(r.retro->patternTarget().get(), pattern) << "same size, same target";
  // Both sources change before one step. The pattern must follow its parameter to 320 and the main
  // output the display to 1024 x 768.
  r.retro->patternWidth.Override(320);
  Display::main().SetRenderingResolution(1024, 768);
  w.Step();
  EXPECT_EQ(r.retro->patternTarget()->rt()->width(), 320);
  EXPECT_EQ(r.retro->mainOutput()->rt()->width(), 1024) << "a resize remakes the main output";
  EXPECT_EQ(r.retro->mainOutput()->rt()->height(), 768);
}

TEST(RetroPostEffectVolume, TheCustomPaletteIsKeyedOnTheImageNotOnlyItsName) {
  World w;
  testing_support::GameData data;
  Rig r;
  r.retro->paletteEnabled.Override(true);
  // 17 is the custom entry, the last in the palette table.
  r.retro->paletteIndex.Override(17);
  Ref<Texture2D> first = Image(2, 1, {{{0, 0}, Color::white()}});
  first->set_name("Mine");
  r.retro->customPalette.Override(first);
  w.Step();
  ASSERT_TRUE(r.retro->customEntry());
  // The address is remembered to show that a second step with the same image keeps the same entry.
  const PostEffectTextureBuilder* built = r.retro->customEntry();
  EXPECT_EQ(r.retro->mainMaterial()->GetInt(RetroPostEffectVolume::kPaletteSize), 2);
  w.Step();
  EXPECT_EQ(r.retro->customEntry(), built) << "not rebuilt each frame";
  Ref<Texture2D> second = Image(3, 1);
  // Same name, different image: a cache keyed on the name alone would keep the old palette of 2
  // colours instead of building one of 3.
  second->set_name("Mine");
  r.retro->customPalette.Override(second);
  w.Step();
  // Compares the source image, not the entry's address, because a new entry could be allocated
  // where the old one was.
  EXPECT_EQ(r.retro->customEntry()->sourceImage, second);
  EXPECT_EQ(r.retro->mainMaterial()->GetInt(RetroPostEffectVolume::kPaletteSize), 3);
}

TEST(RetroPostEffectVolume, IndicesFromDataOutsideTheTablesThrowTheIndexError) {
  struct Case {
    int palette, preset;
  };
  // Each case puts one index just outside its table and keeps the other valid. Palettes run from 0
  // to 17 and presets from 0 to 16.
  for (const Case c : {Case{18, 2}, Case{-1, 2}, Case{0, 17}, Case{0, -1}}) {
    World w;
    testing_support::GameData data;
    Ref<RetroPostEffectVolume> v = ScriptableObject::CreateInstance<RetroPostEffectVolume>();
    v->paletteEnabled.Override(true);
    v->paletteIndex.Override(c.palette);
    v->resolutionPreset.Override(c.preset);
    Ref<Camera> cam = World::Current().CreateGameObject("C")->AddComponent<Camera>();
    HDCamera hd(cam);
    CommandBuffer cmd;
    RTHandlePtr src = RTHandles::Alloc(RenderTexture::New(64, 64, 0));
    RTHandlePtr dst = RTHandles::Alloc(RenderTexture::New(64, 64, 0));
    // Render is called directly, without a pipeline or volume manager in between, so the exception
    // reaches the test.
    EXPECT_THROW(v->Render(cmd, hd, *src, *dst), IndexOutOfRangeException) << c.palette << " " << c.preset;
    // The throw cuts Render short, so Cleanup is called to release anything the volume already
    // holds.
    v->Cleanup();
  }
}

TEST(RetroPostEffectVolume, HistoryCopiesForTheNextFrameAndCleanupReleasesEverything) {
  World w;
  testing_support::GameData data;
  // Handles are counted for the whole process, so the checks use the difference from this starting
  // value.
  const int before = RTHandles::liveCount();
  {
    Rig r;
    r.retro->historyEnabled.Override(true);
    r.retro->overrideEnabled.Override(true);
    w.Step();
    ASSERT_TRUE(VolumeManager::Current());
    EXPECT_GT(VolumeManager::Current()->lastCommandCount(), 0u);
    // The volume owns 1 + 3 + 1 = 5 handles. The 17 strips are those of the shipped palettes; the
    // custom entry has none.
    EXPECT_EQ(RTHandles::liveCount() - before, 5 + 17) << "main, three history, override, and the strips";
    r.retro->Cleanup();
    // Cleanup releases the volume's five handles only. The strips belong to the shared tables and
    // stay alive for other volumes.
    EXPECT_EQ(RTHandles::liveCount() - before, 17);
  }
}

/*
 * Records ScreenEffectPass into a CommandBuffer and judges it by the recorded commands instead of
 * by pixels. Enabled EffectRendererTag components enter a shared drawRegistry, and their renderers
 * then show up as DrawRenderer commands when the pass records a frame. Pass supplies the camera,
 * the targets and a pass that is already set up, Tagged puts an object in the scene, and
 * DrawPasses reduces a recording to its shader pass indices. A World must exist before Pass or
 * Tagged is used, since both create objects in World::Current().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_log.h"
#include "engine/render/render_service.h"
#include "engine/render/renderer.h"
#include "engine/render/rt_handle.h"
#include "engine/render/shader.h"
#include "game/effects/effect_renderer_tag.h"
#include "game/effects/screen_effect_pass.h"

using namespace engine;
using game::EffectRendererTag;
using game::ScreenEffectPass;
using game::ScreenEffectShaderIds;
using Kind = CommandBuffer::Kind;
using I = ScreenEffectShaderIds;

namespace {

// The mesh is one slanted quad, not a closed cube, but its bounds are one unit on each axis, which
// is enough for culling. The submeshes share the same two triangles, and their count is set first
// because SetTriangles addresses them by index.
Ref<Mesh> Cube(int subMeshes) {
  Ref<Mesh> m = Mesh::New();
  m->set_vertices({Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, -0.5f, -0.5f), Vector3(0.5f, 0.5f, 0.5f),
                   Vector3(-0.5f, 0.5f, 0.5f)});
  m->set_subMeshCount(subMeshes);
  for (int i = 0; i < subMeshes; ++i) m->SetTriangles({0, 1, 2, 0, 2, 3}, i);
  return m;
}

// The mode is written into the property that decides which shader passes a tag is drawn with, so a
// test can steer the draws by a number.
Ref<Material> DrawMaterial(float mode) {
  Ref<Material> m = Material::New(Shader::Find(ScreenEffectPass::kMaskShader));
  m->SetFloat(EffectRendererTag::kDrawModeProperty, mode);
  return m;
}

// A tagged object `z` in front of a camera at the origin; disabled until `enable`.
Ref<EffectRendererTag> Tagged(float z, int subMeshes, const Ref<Material>& material, bool enable = true) {
  GameObject* go = World::Current().CreateGameObject("Tagged", true);
  go->transform()->set_position(Vector3(0, 0, z));
  go->AddComponent<MeshFilter>()->set_sharedMesh(Cube(subMeshes));
  go->AddComponent<MeshRenderer>();
  Ref<EffectRendererTag> tag = go->AddComponent<EffectRendererTag>();
  tag->set_drawMaterial(material);
  // Material and enabled state are settled before the commit, so a tag made with enable false has
  // not been enabled with this setup at any point.
  tag->set_enabled(enable);
  World::Current().CommitStaged(*go);
  return tag;
}

// Holds one pass from Setup to Cleanup. Declare it after the World: locals are destroyed in
// reverse order, so Cleanup then still runs inside a living world.
struct Pass {
  Ref<Camera> camera;
  Ref<ScreenEffectPass> pass;
  RTHandlePtr source = RTHandles::Alloc(RenderTexture::New(800, 600, 0));
  RTHandlePtr destination = RTHandles::Alloc(RenderTexture::New(800, 600, 0));

  Pass() {
    Display::main().SetRenderingResolution(800, 600);
    camera = World::Current().CreateGameObject("Main Camera")->AddComponent<Camera>();
    pass = ScriptableObject::CreateInstance<ScreenEffectPass>();
    pass->Setup();
  }
  ~Pass() { pass->Cleanup(); }
  CommandBuffer Record() {
    CommandBuffer cmd("test");
    HDCamera hd(camera);
    pass->Render(cmd, hd, *source, *destination);
    return cmd;
  }
};

// Keeps the recorded order, so a test can tell 0, 0, 1, 1 from 0, 1, 0, 1.
std::vector<int> DrawPasses(const CommandBuffer& cmd) {
  std::vector<int> out;
  for (const auto& c : cmd.commands())
    if (c.kind == Kind::DrawRenderer) out.push_back(c.id);
  return out;
}

}  // namespace

TEST(ScreenEffectPass, TheShadersAreDeclaredAndSetupMakesFourMaterials) {
  World w;
  Pass p;
  EXPECT_EQ(Shader::Find(ScreenEffectPass::kCompositeShader)->passCount(), 2);
  EXPECT_EQ(Shader::DeclaredKeywords(ScreenEffectPass::kCompositeShader).size(), 4u);
  EXPECT_TRUE(p.pass->maskMaterial()->IsKeywordEnabled(ScreenEffectPass::kMaskKeyword));
  EXPECT_TRUE(p.pass->maskMaterial()->enableInstancing());
  EXPECT_TRUE(p.pass->compositeMaterial()->enableInstancing());
  EXPECT_FALSE(p.pass->blurMaterial()->enableInstancing());
  EXPECT_EQ(p.pass->parameters().size(), 13u);
}

TEST(ScreenEffectPass, OffCopiesTheSourceAndIsInactive) {
  World w;
  Pass p;
  p.pass->effectMode.Override(ScreenEffectPass::Mode::Off);
  EXPECT_FALSE(p.pass->IsActive());
  // Rendering while off still has to fill the destination, so one blit without a material is
  // expected, not an empty buffer.
  CommandBuffer cmd = p.Record();
  ASSERT_EQ(cmd.count(), 1u);
  EXPECT_EQ(cmd.commands()[0].kind, Kind::Blit);
  EXPECT_FALSE(cmd.commands()[0].material);
}

TEST(ScreenEffectPass, BlurredModeBlitsByItsSpreadAndIterations) {
  struct Case {
    float spread;
    int iterations;
    size_t blurred;  // blits through the blur material
    size_t plain;    // blits to BlurTextureA without one
  };
  // With no spread the source is only copied. Otherwise there is one blurred blit plus two per
  // iteration: 1 + 2 * 0 = 1, 1 + 2 * 1 = 3 and 1 + 2 * 3 = 7.
  for (const Case c : {Case{0.0f, 5, 0, 1}, Case{1.0f, 0, 1, 0}, Case{1.0f, 1, 3, 0}, Case{2.0f, 3, 7, 0}}) {
    World w;
    Pass p;
    p.pass->effectMode.Override(ScreenEffectPass::Mode::Blurred);
    p.pass->blurSpread.Override(c.spread);
    p.pass->blurIterations.Override(c.iterations);
    CommandBuffer cmd = p.Record();
    size_t blurred = 0, plain = 0, temporaries = 0;
    for (const auto& k : cmd.commands()) {
      if (k.kind == Kind::GetTemporaryRT) ++temporaries;
      if (k.kind != Kind::Blit) continue;
      if (k.material == p.pass->blurMaterial()) ++blurred;
      if (!k.material && k.targets[1].nameId() == I::Get(I::BlurTextureA)) ++plain;
    }
    EXPECT_EQ(blurred, c.blurred) << c.spread << " " << c.iterations;
    EXPECT_EQ(plain, c.plain) << c.spread << " " << c.iterations;
    // The count is the same in all four cases, including the one that does no blurring.
    EXPECT_EQ(temporaries, 5u);
    EXPECT_FALSE(p.pass->compositeMaterial()->IsKeywordEnabled(ScreenEffectPass::kToggleKeyword));
  }
}

TEST(ScreenEffectPass, StyledModePicksOneStyleKeywordAndTheTemporariesGoWhenTheCameraEnds) {
  // Style n turns on keyword n - 1, so styles 1 to 3 each have one, while 0 and 4 leave all three
  // off.
  for (int style : {0, 1, 2, 3, 4}) {
    World w;
    Pass p;
    p.pass->style.Override(static_cast<ScreenEffectPass::Style>(style));
    CommandBuffer cmd = p.Record();
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(p.pass->compositeMaterial()->IsKeywordEnabled(ScreenEffectPass::kStyleKeywords[k]), k + 1 == style)
          << style;
    EXPECT_EQ(cmd.CountOf(Kind::GetTemporaryRT), 3u);
    cmd.Execute();
    const size_t pooled = RenderService::Current().temporaryCount();
    EXPECT_GE(pooled, 3u);
    // A second run that found the first run's textures still in use would have to allocate more,
    // and the pooled count would grow.
    cmd.Execute();
    EXPECT_EQ(RenderService::Current().temporaryCount(), pooled) << "freed when the run ended, so reused";
  }
}

TEST(EffectRendererTag, DrawsEachSubMeshOnceOrTwiceByItsMaterialAndCullsItself) {
  struct Case {
    float mode;
    float z;
    std::vector<int> passes;
  };
  // Modes 5 and 7.9 draw both submeshes with pass 0 and then both with pass 1; mode 4 stops after
  // pass 0. The last case has a mode that would draw twice, but at z = -10 the object is behind
  // the camera at the origin, so nothing is recorded.
  const Case cases[] = {
      {5.0f, 5.0f, {0, 0, 1, 1}}, {7.9f, 5.0f, {0, 0, 1, 1}}, {4.0f, 5.0f, {0, 0}}, {5.0f, -10.0f, {}},
  };
  for (const Case& c : cases) {
    World w;
    Pass p;
    Tagged(c.z, 2, DrawMaterial(c.mode));
    CommandBuffer cmd = p.Record();
    EXPECT_EQ(DrawPasses(cmd), c.passes) << c.mode << " at " << c.z;
  }
}

TEST(EffectRendererTag, RegistersOnceAndADisabledTagStaysOutWhenItsSettersRun) {
  World w;
  Pass p;
  Ref<EffectRendererTag> tag = Tagged(5.0f, 1, DrawMaterial(0));
  EXPECT_EQ(EffectRendererTag::drawRegistry().count(), 1u);
  tag->set_enabled(false);
  tag->set_enabled(true);
  EXPECT_EQ(EffectRendererTag::drawRegistry().count(), 1u) << "enabled twice, one entry";
  // A setter on an enabled tag must not add a second entry either.
  tag->set_tagValueA(3.0f);
  EXPECT_EQ(EffectRendererTag::drawRegistry().count(), 1u);
  tag->set_enabled(false);
  EXPECT_EQ(EffectRendererTag::drawRegistry().count(), 0u);
  tag->set_tagColor(Color(1, 0, 0, 1));
  EXPECT_EQ(EffectRendererTag::drawRegistry().count(), 0u) << "a setter on a disabled tag does not draw it";
  // The block has to hold both the value set while the tag was enabled and the colour set after it
  // was disabled: leaving the registry does not stop property updates.
  MaterialPropertyBlock block;
  tag->tagRenderer()->GetPropertyBlock(block);
  EXPECT_FLOAT_EQ(block.GetFloat(Shader::PropertyToID(EffectRendererTag::kValueAProperty)), 3.0f);
  EXPECT_EQ(block.GetVector(Shader::PropertyToID(EffectRendererTag::kColorProperty)).y, 0.0f) << "block updated";
  EXPECT_EQ(block.GetTexture(Shader::PropertyToID(EffectRendererTag::kTextureProperty)), Texture2D::whiteTexture());
  EXPECT_TRUE(DrawPasses(p.Record()).empty());
}

TEST(EffectRendererTag, ErrorsAreLoggedNotThrown) {
  World w;
  Pass p;
  // Never enabled: the setter logs.
  Ref<EffectRendererTag> idle = Tagged(5.0f, 1, DrawMaterial(0), false);
  // Cleared after the object is built, so that the last record can only come from the setter.
  Log::Clear();
  EXPECT_NO_THROW(idle->set_tagColor(Color(0, 1, 0, 1)));
  ASSERT_FALSE(Log::records().empty());
  EXPECT_NE(Log::records().back().text.find(EffectRendererTag::kNotEnabledText), std::string::npos);
  EXPECT_EQ(EffectRendererTag::drawRegistry().count(), 0u);
  // No draw material: logged each frame, nothing drawn.
  Tagged(5.0f, 2, nullptr);
  Log::Clear();
  CommandBuffer cmd = p.Record();
  EXPECT_TRUE(DrawPasses(cmd).empty());
  ASSERT_FALSE(Log::records().empty());
  EXPECT_NE(Log::records().back().text.find(EffectRendererTag::kDrawFailedText), std::string::npos);
}

TEST(EffectRendererTag, ADestroyedTagLeavesTheRegistry) {
  World w;
  Pass p;
  Ref<EffectRendererTag> tag = Tagged(5.0f, 1, DrawMaterial(0));
  // The test still holds a Ref to the tag here, so the registry entry must go with the destruction
  // and not with the last reference.
  Object::DestroyImmediate(tag);
  EXPECT_EQ(EffectRendererTag::drawRegistry().count(), 0u);
  EXPECT_TRUE(DrawPasses(p.Record()).empty());
}

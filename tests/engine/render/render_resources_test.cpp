/*
 * Checks shaders, materials, render textures, textures and meshes, in many tests through the frame
 * log, which keeps each command with its target and material as they were when it was recorded.
 * The usual path is to set an active target, call SetPass on a material, draw, and read the result
 * from RenderLog::frame() or RenderLog::Find. Refused calls show up as Error entries in Log or as
 * exceptions, and the old state must still be there afterwards. Tests create a World before any
 * engine object, because globals, keywords and the log are expected to start fresh with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_log.h"
#include "engine/render/render_service.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

// Declares two passes, so 0 and 1 are the valid pass indices in the tests below.
[[maybe_unused]] const bool kShaders = [] {
  Shader::Register({"Test/TwoPass", 2, {"_Tint", "_MainTex"}});
  return true;
}();

// Counts over the whole log, so a test that has already caused errors takes a count first and
// compares the difference.
int ErrorCount() {
  int n = 0;
  for (auto& r : Log::records())
    if (r.type == LogType::Error) ++n;
  return n;
}

TEST(Shaders, FindGivesOneObjectPerNameAndNullForUnknownNames) {
  World w;
  Ref<Shader> a = Shader::Find("Test/TwoPass");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, Shader::Find("Test/TwoPass"));
  EXPECT_EQ(a->passCount(), 2);
  EXPECT_EQ(a->name(), "Test/TwoPass");
  EXPECT_FALSE(Shader::Find("Test/Missing"));
  EXPECT_FALSE(Shader::Find(""));
  // Find answers an unknown name with null, and making a material from that null is what throws.
  EXPECT_THROW(Material::New(Shader::Find("Test/Missing")), ArgumentNullException);
}

TEST(Shaders, PropertyIdsAreStableAndDistinctAcrossWorlds) {
  // Kept outside both Worlds, so an id from the first can be compared with one from the second.
  int tint = 0, other = 0;
  {
    World w;
    tint = Shader::PropertyToID("_Tint");
    other = Shader::PropertyToID("_Other");
  }
  World w;
  EXPECT_EQ(Shader::PropertyToID("_Tint"), tint);
  EXPECT_NE(tint, other);
  EXPECT_EQ(Shader::PropertyName(tint), "_Tint");
  // An id that belongs to no property gives an empty name instead of an error.
  EXPECT_EQ(Shader::PropertyName(-5), "");
}

TEST(Shaders, GlobalWritesAreKeptPerWorldAndRecorded) {
  {
    World w;
    Shader::SetGlobalFloat("_Time2", 3.5f);
    Shader::EnableKeyword("FOG_ON");
    EXPECT_EQ(Shader::GetGlobalFloat("_Time2"), 3.5f);
    EXPECT_TRUE(Shader::IsKeywordEnabled("FOG_ON"));
    auto globals = RenderLog::Find(RenderCommandKind::SetGlobal);
    // The two reads above add nothing: one entry comes from the float write and one from the
    // keyword.
    ASSERT_EQ(globals.size(), 2u);
    EXPECT_EQ(globals[0]->property, "_Time2");
    EXPECT_EQ(globals[0]->value.GetFloat(Shader::PropertyToID("_Time2")), 3.5f);
    // A keyword shares the command kind of the property writes, with its name in property and its
    // new state in keywordEnabled.
    EXPECT_EQ(globals[1]->property, "FOG_ON");
    EXPECT_TRUE(globals[1]->keywordEnabled);
  }
  World w;
  EXPECT_EQ(Shader::GetGlobalFloat("_Time2"), 0.0f);
  EXPECT_FALSE(Shader::IsKeywordEnabled("FOG_ON"));
}

TEST(Materials, KeywordCallsAreCountedEvenWhenTheyChangeNothing) {
  World w;
  Ref<Material> m = Material::New(Shader::Find("Test/TwoPass"));
  m->EnableKeyword("B");
  m->EnableKeyword("A");
  m->EnableKeyword("A");
  m->DisableKeyword("C");
  // Read back in name order and without duplicates, although B was enabled first and A twice.
  EXPECT_EQ(m->shaderKeywords(), (std::vector<std::string>{"A", "B"}));
  // Three enables and one disable, including the repeated A and the C that was never on.
  EXPECT_EQ(m->KeywordCallCount(), 4);
  // The second argument selects the kind of call: 1 counts enables and 0 counts disables.
  EXPECT_EQ(m->KeywordCallCount("A", 1), 2);
  EXPECT_EQ(m->KeywordCallCount("C", 0), 1);
  EXPECT_TRUE(m->IsKeywordEnabled("A"));
  EXPECT_FALSE(m->IsKeywordEnabled("C"));

  Ref<Material> copy = Material::New(m);
  EXPECT_EQ(copy->shaderKeywords(), m->shaderKeywords());
  // The copy takes over the keywords but not the count of calls that set them.
  EXPECT_EQ(copy->KeywordCallCount(), 0);
}

TEST(Materials, PropertiesByIdAndNameShareSlotsAndUnsetOnesReadZero) {
  World w;
  Ref<Material> m = Material::New(Shader::Find("Test/TwoPass"));
  const int tint = Shader::PropertyToID("_Tint");
  m->SetColor("_Tint", Color(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(m->GetVector(tint), Vector4(1, 0.5f, 0.25f, 1));  // colours are vectors
  m->SetInt("_Count", 3);
  EXPECT_EQ(m->GetFloat("_Count"), 3.0f);  // the legacy int setter stores a float
  // Unlike SetInt above, this value is read back through the integer getter.
  m->SetInteger("_Steps", 7);
  EXPECT_EQ(m->GetInteger("_Steps"), 7);
  EXPECT_EQ(m->GetFloat("_Unset"), 0.0f);
  EXPECT_EQ(m->GetTexture("_Unset"), nullptr);
  EXPECT_TRUE(m->HasProperty("_MainTex"));  // declared by the shader
  EXPECT_TRUE(m->HasProperty("_Count"));    // given a value
  EXPECT_FALSE(m->HasProperty("_Nothing"));
}

TEST(FrameLog, PassesAndDrawsRecordTheTargetAndTheMaterialAsItWas) {
  World w;
  Ref<Material> m = Material::New(Shader::Find("Test/TwoPass"));
  m->set_name("Mat");
  Ref<Mesh> mesh = Mesh::New();
  mesh->set_name("Tri");
  mesh->set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh->set_triangles({0, 1, 2});
  Ref<RenderTexture> rt = RenderTexture::New(32, 16, 0, RenderTextureFormat::ARGB32);
  rt->set_name("RT");

  // Comes before the clear, because a command notes the target that is active when it is recorded.
  RenderTexture::set_active(rt);
  GL::Clear(true, true, Color::red());
  m->SetFloat("_Tint", 1.0f);
  m->EnableKeyword("K");
  // Fixes the values and keywords that the following draw is recorded with, so both have to be set
  // before this call.
  ASSERT_TRUE(m->SetPass(1));
  m->SetFloat("_Tint", 2.0f);  // after the pass: the draw still sees 1
  Graphics::DrawMeshNow(mesh, Matrix4x4::identity());
  // One past the last of the two passes. The refusal adds no command, which leaves exactly clear,
  // pass and draw in the log.
  EXPECT_FALSE(m->SetPass(2));
  EXPECT_TRUE(Log::Contains(LogType::Error, "SetPass(2) is out of range"));

  const auto& log = RenderLog::frame();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].kind, RenderCommandKind::Clear);
  EXPECT_EQ(log[0].targetName, "RT");
  EXPECT_EQ(log[0].color, Color::red());
  EXPECT_EQ(log[1].kind, RenderCommandKind::SetPass);
  EXPECT_EQ(log[1].material.pass, 1);
  const RenderCommand& draw = log[2];
  EXPECT_EQ(draw.kind, RenderCommandKind::DrawMesh);
  EXPECT_EQ(draw.target, rt);
  EXPECT_EQ(draw.targetWidth, 32);
  EXPECT_EQ(draw.meshName, "Tri");
  EXPECT_EQ(draw.vertexCount, 3);
  // Three indices make one triangle; the mesh and target details are stored in the command itself.
  EXPECT_EQ(draw.indexCount, 3);
  EXPECT_EQ(draw.material.name, "Mat");
  EXPECT_EQ(draw.material.shader, "Test/TwoPass");
  EXPECT_EQ(draw.material.values.GetFloat(Shader::PropertyToID("_Tint")), 1.0f);
  EXPECT_EQ(draw.material.keywords, (std::vector<std::string>{"K"}));
  EXPECT_TRUE(rt->IsCreated());  // made when first drawn into
  EXPECT_NE(RenderLog::DescribeFrame().find("draw -> 'RT' 32x16 mesh 'Tri' 3 vertices"), std::string::npos);

  // The next frame starts an empty log.
  w.Step();
  EXPECT_TRUE(RenderLog::frame().empty());
}

// Recorded passes share what they saw with their material, so every way of changing a
// material must leave the passes recorded before it as they were.
TEST(FrameLog, EachPassKeepsTheMaterialAsItWasWhateverChangesItAfter) {
  World w;
  const int tint = Shader::PropertyToID("_Tint");
  const int offset = Shader::PropertyToID("_Offset");
  Ref<Texture2D> tex = Texture2D::New(2, 2);
  tex->set_name("Tex");
  // Source for the "copy" case; the end of the test checks that its own value and keyword
  // survived.
  Ref<Material> other = Material::New(Shader::Find("Test/TwoPass"));
  other->SetFloat(tint, 9.0f);
  other->EnableKeyword("OTHER");
  struct Case {
    const char* change;
    // Makes a single change, applied between two passes of the same material.
    std::function<void(Material&)> apply;
  };
  const std::vector<Case> cases = {
      {"float", [&](Material& m) { m.SetFloat(tint, 2.0f); }},
      {"vector", [&](Material& m) { m.SetVector(offset, Vector4(1, 2, 3, 4)); }},
      {"texture", [&](Material& m) { m.SetTexture("_MainTex", tex); }},
      {"integer", [&](Material& m) { m.SetInteger(offset, 3); }},
      {"matrix", [&](Material& m) { m.SetMatrix(offset, Matrix4x4::Scale(Vector3(2, 2, 2))); }},
      {"enable", [&](Material& m) { m.EnableKeyword("B"); }},
      {"disable", [&](Material& m) { m.DisableKeyword("A"); }},
      {"keyword list", [&](Material& m) { m.set_shaderKeywords({"Z", "B", "Z"}); }},
      {"copy", [&](Material& m) { m.CopyPropertiesFromMaterial(other); }},
      {"rename", [&](Material& m) { m.set_name("Renamed"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Ref<Material> m = Material::New(Shader::Find("Test/TwoPass"));
    m->set_name("Mat");
    m->SetFloat(tint, 1.0f);
    m->EnableKeyword("A");
    ASSERT_TRUE(m->SetPass(0));
    // The material's name is put in front so that a rename counts as a difference whatever
    // Describe prints.
    const auto seen = [](const RenderCommand& cmd) { return cmd.material.name + ": " + RenderLog::Describe(cmd); };
    // Kept as text, so it cannot follow later changes to the command or the log.
    const std::string before = seen(RenderLog::frame().back());
    // Made before the change, so it must go on describing the material as it was then.
    Ref<Material> copy = Material::New(m);
    c.apply(*m);
    ASSERT_TRUE(m->SetPass(0));
    ASSERT_TRUE(copy->SetPass(0));
    const auto& log = RenderLog::frame();
    ASSERT_GE(log.size(), 3u);
    // The log runs on across the cases of this frame, so this case's passes are counted from the
    // end: size - 3 is the pass before the change, size - 2 the one after it, and the last is the
    // copy's.
    EXPECT_EQ(seen(log[log.size() - 3]), before);
    EXPECT_NE(seen(log[log.size() - 2]), before);
    // A copy made before the change does not follow it either.
    EXPECT_EQ(seen(log.back()), before);
  }
  // The source of a copy is not changed through the copy.
  EXPECT_EQ(other->GetFloat(tint), 9.0f);
  EXPECT_EQ(other->shaderKeywords(), std::vector<std::string>{"OTHER"});
}

TEST(Materials, WritingTheValueOrKeywordAlreadySetChangesNothingButIsStillCounted) {
  World w;
  Ref<Material> m = Material::New(Shader::Find("Test/TwoPass"));
  m->SetVector("_Tint", Vector4(1, 2, 3, 4));
  m->EnableKeyword("K");
  ASSERT_TRUE(m->SetPass(0));
  m->SetVector("_Tint", Vector4(1, 2, 3, 4));
  m->EnableKeyword("K");
  m->set_shaderKeywords({"K"});
  ASSERT_TRUE(m->SetPass(0));
  const auto& log = RenderLog::frame();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(RenderLog::Describe(log[0]), RenderLog::Describe(log[1]));
  // Both EnableKeyword calls count, though the second changed nothing; assigning the whole list
  // does not add to the number.
  EXPECT_EQ(m->KeywordCallCount("K", 1), 2);
  // Near-equal is not equal: the value still changes.
  m->SetVector("_Tint", Vector4(1, 2, 3, 4.0001f));
  EXPECT_EQ(m->GetVector("_Tint").w, 4.0001f);
  // -0.0f == 0.0f holds for floats, so skipping equal writes by == would lose the second one and
  // keep the sign bit. signbit tells the two zeros apart.
  m->SetFloat("_Tint", -0.0f);
  m->SetFloat("_Tint", 0.0f);
  EXPECT_FALSE(std::signbit(m->GetFloat("_Tint")));
}

TEST(FrameLog, EachCommandNamesItsTargetAsItWasWhenRecorded) {
  World w;
  Ref<RenderTexture> a = RenderTexture::New(8, 8, 0);
  Ref<RenderTexture> b = RenderTexture::New(8, 8, 0);
  a->set_name("A");
  b->set_name("B");
  // A comes back after B, so the same name has to be recorded again after a change of target.
  for (const Ref<RenderTexture>& t : {a, b, a}) {
    RenderTexture::set_active(t);
    GL::Clear(true, false, Color::black());
  }
  // A copy, not a reference, so its name can be checked after the rename and after the log has
  // grown.
  const RenderCommand first = RenderLog::frame().front();
  a->set_name("A renamed");
  GL::Clear(true, false, Color::black());
  // A null target stands for the screen, which the log names "<screen>".
  RenderTexture::set_active(nullptr);
  GL::Clear(true, false, Color::black());

  std::vector<std::string> names;
  for (auto& c : RenderLog::frame()) names.push_back(c.targetName);
  // Only the clear made after the rename carries the new name; the three before it keep theirs.
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "A", "A renamed", "<screen>"}));
  EXPECT_EQ(first.targetName, "A");
  EXPECT_EQ(RenderLog::frame()[0].targetName, RenderLog::frame()[2].targetName);
  // The clears were issued directly, not while a camera was rendering, so no camera is named.
  EXPECT_TRUE(RenderLog::frame()[0].camera.empty());
}

TEST(FrameLog, BlitBindsTheSourceAsMainTextureAndMakesTheDestinationActive) {
  World w;
  Ref<Material> m = Material::New(Shader::Find("Test/TwoPass"));
  Ref<Texture2D> src = Texture2D::New(4, 4);
  src->set_name("Src");
  Ref<RenderTexture> dst = RenderTexture::New(4, 4, 0);
  Graphics::Blit(src, dst, m, 0);
  EXPECT_EQ(m->mainTexture(), src);
  EXPECT_EQ(RenderTexture::active(), dst);
  // Without a destination the blit goes to the screen, and dst stops being the active target.
  Graphics::Blit(src, m);
  EXPECT_EQ(RenderTexture::active(), nullptr);
  auto blits = RenderLog::Find(RenderCommandKind::Blit);
  ASSERT_EQ(blits.size(), 2u);
  EXPECT_EQ(blits[0]->sourceName, "Src");
  EXPECT_EQ(blits[0]->target, dst);
  // The source is found in the recorded material values as well as in the material itself.
  EXPECT_EQ(blits[0]->material.values.GetTexture(Shader::PropertyToID("_MainTex")), src);
  EXPECT_TRUE(blits[1]->toScreen());
  // -1 marks a blit for which no pass was given.
  EXPECT_EQ(blits[1]->material.pass, -1);
  // Pass 2 is out of range for two passes. Blit throws here, whereas SetPass logs an error and
  // returns false.
  EXPECT_THROW(Graphics::Blit(src, dst, m, 2), ArgumentException);
  EXPECT_THROW(Graphics::DrawMeshNow(Ref<Mesh>(), Matrix4x4::identity()), ArgumentNullException);
}

TEST(RenderTextures, CreateRefusesEmptySizesAndCreatedOnesKeepTheirShape) {
  World w;
  Ref<RenderTexture> empty = RenderTexture::New(0, 10, 0);
  EXPECT_FALSE(empty->Create());
  EXPECT_TRUE(Log::Contains(LogType::Error, "width and height must be larger than 0"));

  Ref<RenderTexture> rt = RenderTexture::New(8, 8, 16, RenderTextureFormat::RGB565);
  // The shape may change until Create; the later size checks expect 16, not the 8 given to New.
  rt->set_width(16);  // not created yet: allowed
  ASSERT_TRUE(rt->Create());
  // Taken now because the empty texture above has already logged an error.
  const int errors = ErrorCount();
  rt->set_width(32);
  rt->set_format(RenderTextureFormat::ARGB32);
  // One error for each of the two setters, and neither takes effect.
  EXPECT_EQ(ErrorCount(), errors + 2);
  EXPECT_EQ(rt->width(), 16);
  EXPECT_EQ(rt->format(), RenderTextureFormat::RGB565);
  // Releasing lifts the lock on the shape, so the same width is accepted this time.
  rt->Release();
  rt->set_width(32);
  EXPECT_EQ(rt->width(), 32);
  rt->set_antiAliasing(3);
  // 3 is not taken as a sample count, and the texture stays at 1.
  EXPECT_EQ(rt->antiAliasing(), 1);
}

TEST(RenderTextures, TemporariesAreReusedByShapeAndADestroyedActiveTargetFallsBackToTheScreen) {
  World w;
  Ref<RenderTexture> a = RenderTexture::GetTemporary(64, 64, 0);
  Ref<RenderTexture> b = RenderTexture::GetTemporary(64, 64, 0);
  // a is still handed out, so a second request of the same shape needs another object.
  EXPECT_NE(a, b);
  RenderTexture::ReleaseTemporary(a);
  // This request also takes a out of the pool again, which is what allows it to be released a
  // second time further down.
  EXPECT_EQ(RenderTexture::GetTemporary(64, 64, 0), a);
  EXPECT_NE(RenderTexture::GetTemporary(64, 64, 24), a);  // another depth
  RenderTexture::set_active(b);
  // Destroyed while it is the active target, so the clear that follows must go to the screen.
  Object::DestroyImmediate(b);
  EXPECT_EQ(RenderTexture::active(), nullptr);
  GL::Clear(false, true, Color::black());
  EXPECT_TRUE(RenderLog::Find(RenderCommandKind::Clear)[0]->toScreen());
  // Released ones not asked for again are freed after a while.
  RenderTexture::ReleaseTemporary(a);
  w.Step(20);
  // A Ref to a destroyed object tests false, so this holds although a itself was never reset.
  EXPECT_FALSE(a);
}

struct WrapCase {
  std::string name;
  TextureWrapMode mode;
  int x, y;
  int expectX, expectY;  // the pixel actually read
};

TEST(Texture2DPixels, CoordinatesOutsideFollowTheWrapMode) {
  // The texture is 4 x 4. Clamp stops at 0 and 3. Repeat wraps, so 5 reads 1 and -1 reads 3.
  // Mirror runs 0 1 2 3 3 2 1 0 over a period of eight, so 4 reads 3, -1 reads 0, and 9 and 6 both
  // read 1. MirrorOnce reflects once below zero and then clamps: -2 reads 1 and 5 reads 3.
  const std::vector<WrapCase> cases = {
      {"inside", TextureWrapMode::Clamp, 2, 1, 2, 1},
      {"clamp low", TextureWrapMode::Clamp, -3, -1, 0, 0},
      {"clamp high", TextureWrapMode::Clamp, 9, 7, 3, 3},
      {"repeat", TextureWrapMode::Repeat, 5, -1, 1, 3},
      {"mirror", TextureWrapMode::Mirror, 4, -1, 3, 0},
      {"mirror twice", TextureWrapMode::Mirror, 9, 6, 1, 1},
      {"mirror once", TextureWrapMode::MirrorOnce, -2, 5, 1, 3},
  };
  World w;
  // Each pixel stores its own coordinates in red and green, which the float format holds exactly,
  // so the colour read tells which pixel answered.
  Ref<Texture2D> t = Texture2D::New(4, 4, TextureFormat::RGBAFloat);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color(static_cast<float>(x), static_cast<float>(y), 0, 1));
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    t->set_wrapMode(c.mode);
    EXPECT_EQ(t->GetPixel(c.x, c.y), Color(static_cast<float>(c.expectX), static_cast<float>(c.expectY), 0, 1));
  }
}

TEST(Texture2DPixels, FormatsKeepWhatTheyCanHoldAndApplyCanDropTheCpuCopy) {
  World w;
  Ref<Texture2D> bytes = Texture2D::New(2, 2, TextureFormat::RGBA32);
  EXPECT_EQ(bytes->GetPixel(0, 0), Color(0, 0, 0, 0));  // starts transparent black
  bytes->SetPixel(0, 0, Color(0.5f, 2.0f, -1.0f, 0.3f));
  const Color c = bytes->GetPixel(0, 0);
  // Channels are limited to 0..1 and rounded to a byte: 0.5 x 255 = 127.5 gives 128, 0.3 x 255 =
  // 76.5 gives 77, and 2 and -1 end up as 1 and 0.
  EXPECT_FLOAT_EQ(c.r, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.g, 1.0f);
  EXPECT_FLOAT_EQ(c.b, 0.0f);
  EXPECT_FLOAT_EQ(c.a, 77.0f / 255.0f);
  Ref<Texture2D> rgb = Texture2D::New(2, 2, TextureFormat::RGB24);
  rgb->SetPixel(1, 1, Color(1, 1, 1, 0));
  // RGB24 has no room for alpha, so the 0 written above reads back as opaque.
  EXPECT_EQ(rgb->GetPixel(1, 1).a, 1.0f);
  // The longer side decides: halving 256 down to 1 takes eight steps, plus the full-size level.
  EXPECT_EQ(Texture2D::New(256, 64)->mipmapCount(), 9);
  EXPECT_EQ(Texture2D::New(256, 64, TextureFormat::RGBA32, false)->mipmapCount(), 1);

  Ref<Texture2D> ramp = Texture2D::New(2, 1, TextureFormat::RGBAFloat);
  ramp->set_wrapMode(TextureWrapMode::Clamp);
  ramp->SetPixels({Color(0, 0, 0, 1), Color(1, 1, 1, 1)});
  // The two pixel centres lie at u = 0.25 and 0.75, so 0.5 is halfway between them and mixes 0 and
  // 1 equally.
  EXPECT_NEAR(ramp->GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-6f);
  // One colour for a 2 x 1 texture: the array has to match the pixel count.
  EXPECT_THROW(ramp->SetPixels({Color()}), ArgumentException);

  ramp->Apply();
  // The second argument drops the CPU copy. It comes after the pixel checks because GetPixel
  // throws from here on.
  ramp->Apply(false, true);
  EXPECT_EQ(ramp->applyCount(), 2);
  EXPECT_FALSE(ramp->isReadable());
  EXPECT_THROW(ramp->GetPixel(0, 0), InvalidOperationException);
  EXPECT_THROW(Texture2D::New(0, 4), ArgumentException);
}

struct MeshCase {
  std::string name;
  // Runs on a mesh that has four vertices and no triangles yet.
  std::function<void(Mesh&)> change;
  std::string error;  // empty: accepted
};

TEST(Meshes, BadArraysAreRefusedWithAnErrorAndChangeNothing) {
  // Valid indices are 0 to 3, so 4 is the first one past the end. 70000 vertices cannot all be
  // reached with 16-bit indices, which stop at 65535.
  const std::vector<MeshCase> cases = {
      {"triangles in range", [](Mesh& m) { m.set_triangles({0, 1, 2, 2, 3, 0}); }, ""},
      {"index past the vertices", [](Mesh& m) { m.set_triangles({0, 1, 4}); }, "outside the 4 vertices"},
      {"negative index", [](Mesh& m) { m.SetTriangles({0, -1, 2}, 0); }, "outside the 4 vertices"},
      {"not whole triangles", [](Mesh& m) { m.set_triangles({0, 1}); }, "not a multiple of 3"},
      {"uv of another length", [](Mesh& m) { m.set_uv({{0, 0}}); }, "Mesh.uv is out of bounds"},
      {"fewer vertices than the triangles use",
       [](Mesh& m) {
         // This list is accepted and uses vertex 3, so cutting the mesh down to two vertices must
         // be refused.
         m.set_triangles({0, 1, 3});
         m.set_vertices({{0, 0, 0}, {1, 0, 0}});
       },
       "Mesh.vertices is too small"},
      {"too many vertices for 16-bit indices",
       [](Mesh& m) { m.set_vertices(std::vector<Vector3>(70000)); }, "need the 32-bit index format"},
      {"a missing sub-mesh", [](Mesh& m) { m.SetTriangles({0, 1, 2}, 1); }, "sub-mesh 1 is out of range"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Ref<Mesh> m = Mesh::New();
    m->set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    c.change(*m);
    if (c.error.empty()) {
      EXPECT_EQ(ErrorCount(), 0);
      EXPECT_EQ(m->triangles().size(), 6u);
    } else {
      EXPECT_TRUE(Log::Contains(LogType::Error, c.error));
      EXPECT_EQ(m->vertexCount(), 4);
      // Three indices remain where a case first set a valid triangle; the other refused cases
      // leave none.
      EXPECT_LE(m->triangles().size(), 3u);
      EXPECT_EQ(m->uv().size(), 0u);
    }
  }
  World w;
  Ref<Mesh> big = Mesh::New();
  // Must come before the vertices, since 70000 of them are refused with 16-bit indices.
  big->set_indexFormat(IndexFormat::UInt32);
  big->set_vertices(std::vector<Vector3>(70000));
  EXPECT_EQ(big->vertexCount(), 70000);
  big->set_indexFormat(IndexFormat::UInt16);
  // Switching back would leave vertices that no index can reach, so the wider format stays.
  EXPECT_EQ(big->indexFormat(), IndexFormat::UInt32);
}

TEST(Meshes, UploadWithoutReadableCopyStillDrawsAndBoundsFollowTheTriangles) {
  World w;
  Ref<Mesh> m = Mesh::New();
  m->set_vertices({{-1, -2, 0}, {-1, 1, 0}, {3, 1, 0}, {3, -2, 0}});
  m->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m->set_triangles({0, 1, 2, 2, 3, 0});
  // Midpoints of the extremes: x (-1 + 3) / 2 = 1 and y (-2 + 1) / 2 = -0.5, with a size of 4 by
  // 3.
  EXPECT_EQ(m->bounds().center(), Vector3(1, -0.5f, 0));
  EXPECT_EQ(m->bounds().size(), Vector3(4, 3, 0));
  m->RecalculateNormals();
  // The edges from vertex 0 are (0, 3, 0) and (4, 3, 0). Their cross product is (0, 0, -12), which
  // normalises to (0, 0, -1).
  EXPECT_EQ(m->normals()[0], Vector3(0, 0, -1));  // clockwise faces point to -z

  // Passing true gives up the readable copy, while uploaded() keeps what drawing needs.
  m->UploadMeshData(true);
  EXPECT_FALSE(m->isReadable());
  // Gives an empty list and logs an error, where an unreadable Texture2D throws.
  EXPECT_TRUE(m->vertices().empty());
  EXPECT_TRUE(Log::Contains(LogType::Error, "Not allowed to access vertices"));
  m->set_uv({});  // refused, logged
  EXPECT_EQ(m->uploaded().vertices.size(), 4u);
  EXPECT_EQ(m->uploaded().uv.size(), 4u);
  // The counts still answer without the readable copy, and the draw below records the same
  // numbers.
  EXPECT_EQ(m->vertexCount(), 4);
  EXPECT_EQ(m->indexCount(), 6);
  EXPECT_EQ(m->subMeshCount(), 1);

  Ref<Material> mat = Material::New(Shader::Find("Test/TwoPass"));
  // Has to precede the draw, which takes no material of its own.
  mat->SetPass(0);
  Graphics::DrawMeshNow(m, Vector3::zero(), Quaternion::identity());
  auto draws = RenderLog::Find(RenderCommandKind::DrawMesh);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0]->vertexCount, 4);
  EXPECT_EQ(draws[0]->indexCount, 6);
  // The explicit upload is the only one: neither the refused uv write nor the draw adds another.
  EXPECT_EQ(m->uploadCount(), 1);
}

}  // namespace

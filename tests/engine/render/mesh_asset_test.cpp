/*
 * Checks mesh UV channels, meshes and materials loaded from JSON, and the materials and bounds
 * that renderers give out. The asset tests write JSON below a temporary root, load it by its bare
 * name through Resources, and inspect the object or the log. A refused asset shows as a null Ref
 * plus an error text, so the log is cleared before each such load to keep an older message from
 * passing the check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/io/temp_dir.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"

using namespace engine;

namespace {

// Runs during static initialisation, so the material and renderer tests can look the shader up by
// name. The bool only gives the call a place at namespace scope.
[[maybe_unused]] const bool kShaders = [] {
  Shader::Register({"Test/AssetShader", 1, {"_Width", "_Tint"}});
  return true;
}();

// A unit square at z = 0 with four vertices and no triangles, so a UV list has to hold four
// entries to fit.
Ref<Mesh> Quad() {
  Ref<Mesh> m = Mesh::New();
  m->set_vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  return m;
}

TEST(MeshUVs, ChannelsKeepTheirComponentCountAndReadBackWidenedOrNarrowed) {
  World w;
  Ref<Mesh> m = Quad();
  m->SetUVs(3, std::vector<Vector3>(4, Vector3(1, 2, 3)));
  m->SetUVs(7, std::vector<Vector4>(4, Vector4(1, 2, 3, 4)));
  m->SetUVs(0, std::vector<Vector2>(4, Vector2(5, 6)));
  EXPECT_EQ(m->GetUVDimension(3), 3);
  EXPECT_EQ(m->GetUVDimension(7), 4);
  EXPECT_EQ(m->GetUVDimension(5), 0);

  std::vector<Vector4> four;
  // Missing components read as zero, so (1, 2, 3) widens to (1, 2, 3, 0). Below, (1, 2, 3, 4)
  // narrows to (1, 2).
  m->GetUVs(3, four);
  ASSERT_EQ(four.size(), 4u);
  EXPECT_EQ(four[0], Vector4(1, 2, 3, 0));
  std::vector<Vector2> two;
  m->GetUVs(7, two);
  EXPECT_EQ(two[1], Vector2(1, 2));
  // Starts with an entry, so the check shows that an unset channel empties the list instead of
  // leaving it alone.
  std::vector<Vector3> none{{9, 9, 9}};
  m->GetUVs(5, none);
  EXPECT_TRUE(none.empty());
  // Channel 0 is the mesh's uv.
  EXPECT_EQ(m->uv()[2], Vector2(5, 6));
  // The property names count from one and the channels from zero: uv2 is channel 1.
  m->set_uv2(std::vector<Vector2>(4, Vector2(7, 8)));
  m->GetUVs(1, four);
  EXPECT_EQ(four[3], Vector4(7, 8, 0, 0));
  // Indexed by the same channel number, and up to date here without a call to UploadMeshData.
  EXPECT_EQ(m->uploaded().uvs[3].size(), 4u);

  // A new vertex count drops every channel.
  m->set_vertices({{0, 0, 0}});
  // The list still holds four entries from channel 1, so finding it empty means this read cleared
  // it.
  m->GetUVs(3, four);
  EXPECT_TRUE(four.empty());
  EXPECT_EQ(m->GetUVDimension(7), 0);
}

TEST(MeshUVs, BadChannelsThrowAndListsOfAnotherLengthChangeNothing) {
  World w;
  Ref<Mesh> m = Quad();
  std::vector<Vector2> out;
  // The nearest values on either side of the valid channels 0 to 7.
  for (int channel : {-1, 8}) {
    EXPECT_THROW(m->SetUVs(channel, std::vector<Vector2>(4)), ArgumentOutOfRangeException) << channel;
    EXPECT_THROW(m->GetUVs(channel, out), ArgumentOutOfRangeException) << channel;
  }
  m->SetUVs(2, std::vector<Vector3>(4, Vector3(1, 1, 1)));
  Log::Clear();
  // Three entries for four vertices. A wrong length is logged and the earlier list stays, whereas
  // a wrong channel number throws.
  m->SetUVs(2, std::vector<Vector3>(3));
  EXPECT_TRUE(Log::Contains(LogType::Error, "out of bounds"));
  std::vector<Vector3> kept;
  m->GetUVs(2, kept);
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept[0], Vector3(1, 1, 1));
}

// Points Resources at a temporary directory for the length of one test. TearDown runs before the
// members are destroyed, so the old root is back before dir_ goes away.
class Assets : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be read before SetRoot replaces it.
    saved_ = Resources::root();
    std::filesystem::create_directories(dir_ / "assets");
    Resources::SetRoot(dir_.str());
  }
  void TearDown() override { Resources::SetRoot(saved_); }
  // Takes the bare name, in the same form as Resources::Load, and adds the folder and extension.
  void Write(const std::string& name, const std::string& json) { test::WriteBytes(dir_ / ("assets/" + name + ".json"), json); }

  World world;
  test::TempDir dir_;
  std::string saved_;
};

TEST_F(Assets, AMeshAssetGivesItsVerticesNormalsAndSubmeshes) {
  Write("Tri", R"({"type": "Mesh", "fields": {
    "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 0]],
    "normals": [[0, 0, 1], [0, 0, 1], [0, 0, 1], [0, 0, 1]],
    "submeshes": [[0, 1, 2], [1, 3, 2]]}})");
  Ref<Mesh> m = Resources::Load<Mesh>("Tri");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name(), "Tri");
  EXPECT_EQ(m->vertexCount(), 4);
  EXPECT_EQ(m->normals()[3], Vector3(0, 0, 1));
  EXPECT_EQ(m->subMeshCount(), 2);
  EXPECT_EQ(m->GetTriangles(1), (std::vector<int>{1, 3, 2}));
  // The asset gives no bounds, so they have to come from the vertices: the largest x and y are 1,
  // and z stays 0.
  EXPECT_EQ(m->bounds().max(), Vector3(1, 1, 0));
}

TEST_F(Assets, ABadMeshIsRefusedWithAnErrorNamingItAndNothingIsKept) {
  struct Case {
    const char* name;
    // Placed between the braces of "fields", so a case can leave the vertices out altogether.
    const char* fields;
    // Part of the expected message. Positions in it count from zero: in [[], [0, -1, 2]] the -1 is
    // submeshes[1][1].
    const char* error;
  };
  const Case cases[] = {
      {"short normals", R"("vertices": [[0,0,0],[1,0,0],[0,1,0]], "normals": [[0,0,1]])", "1 normals for 3 vertices"},
      {"index past the end", R"("vertices": [[0,0,0],[1,0,0],[0,1,0]], "submeshes": [[0, 1, 3]])",
       "index 3 is outside the 3 vertices"},
      {"negative index", R"("vertices": [[0,0,0],[1,0,0],[0,1,0]], "submeshes": [[], [0, -1, 2]])",
       "submeshes[1][1]: index -1"},
      {"broken triangle", R"("vertices": [[0,0,0],[1,0,0],[0,1,0]], "submeshes": [[0, 1]])",
       "not a whole number of triangles"},
      {"triangles without vertices", R"("submeshes": [[0, 0, 0]])", "outside the 0 vertices"},
      {"not a vertex", R"("vertices": [[0,0]])", "vertices[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reuses the name Bad, so getting this case's own error also shows that the file was
    // read anew.
    Write("Bad", std::string(R"({"type": "Mesh", "fields": {)") + c.fields + "}}");
    Log::Clear();
    EXPECT_FALSE(Resources::Load<Mesh>("Bad"));
    EXPECT_TRUE(Log::Contains(LogType::Error, "Bad.json")) << Log::records().back().text;
    EXPECT_TRUE(Log::Contains(LogType::Error, c.error)) << Log::records().back().text;
    // Refused again, not served half built from the cache.
    Log::Clear();
    EXPECT_FALSE(Resources::Load<Mesh>("Bad"));
    EXPECT_TRUE(Log::Contains(LogType::Error, c.error));
  }
}

TEST_F(Assets, AMaterialAssetTakesItsShaderAndInitialValues) {
  Write("Glow", R"({"type": "Material", "fields": {"shader": "Test/AssetShader", "renderQueue": 3100,
    "floats": [{"name": "_Width", "value": 2.5}], "colors": [{"name": "_Tint", "value": [1, 0, 0, 1]}]}})");
  Ref<Material> m = Resources::Load<Material>("Glow");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->shader()->name(), "Test/AssetShader");
  EXPECT_EQ(m->renderQueue(), 3100);
  EXPECT_EQ(m->GetFloat("_Width"), 2.5f);
  EXPECT_EQ(m->GetColor("_Tint"), Color(1, 0, 0, 1));
  Ref<Material> copy = Material::New(m);
  EXPECT_EQ(copy->GetFloat("_Width"), 2.5f);

  // Each entry stops at a different step: no shader named, a shader nobody registered, and a value
  // without a property name.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"type": "Material", "fields": {"renderQueue": 3000}})", "needs the name of a registered shader"},
      {R"({"type": "Material", "fields": {"shader": "Test/Nowhere"}})", "no asset 'Test/Nowhere'"},
      {R"({"type": "Material", "fields": {"shader": "Test/AssetShader", "floats": [{"value": 1}]}})",
       "floats[0]: a value needs a property name"},
  };
  for (auto& [json, error] : bad) {
    SCOPED_TRACE(error);
    Write("BadMaterial", json);
    Log::Clear();
    EXPECT_FALSE(Resources::Load<Material>("BadMaterial"));
    EXPECT_TRUE(Log::Contains(LogType::Error, error)) << Log::records().back().text;
  }
}

TEST(RendererMaterials, MaterialsAreOwnCopiesMadeOnceAndAssigningSetsTheSharedList) {
  World w;
  Ref<Material> a = Material::New(Shader::Find("Test/AssetShader"));
  Ref<Material> b = Material::New(Shader::Find("Test/AssetShader"));
  a->set_name("A");
  auto r = GameObject::Create("Box")->AddComponent<MeshRenderer>();
  r->set_sharedMaterials({a, b});
  // The first call copies a and b and puts the copies in the shared list as well, so from here on
  // both getters give the same objects.
  std::vector<Ref<Material>> own = r->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], a);
  EXPECT_EQ(own[0]->name(), "A (Instance)");
  EXPECT_EQ(r->sharedMaterials(), own);
  EXPECT_EQ(r->materials(), own);  // kept, not copied again

  // b is a shared material again, while own[1] is already this renderer's copy. The next
  // materials() call therefore copies b and keeps own[1].
  r->set_materials({b, own[1]});
  EXPECT_EQ(r->sharedMaterials(), (std::vector<Ref<Material>>{b, own[1]}));
  std::vector<Ref<Material>> again = r->materials();
  EXPECT_NE(again[0], b);
  EXPECT_EQ(again[1], own[1]);
}

TEST(SkinnedMeshRenderers, DrawTheirOwnMeshInItsBounds) {
  World w;
  auto go = GameObject::Create("Body");
  go->transform()->set_position(Vector3(10, 0, 0));
  auto r = go->AddComponent<SkinnedMeshRenderer>();
  // With no mesh set, the bounds are centred on the object's position.
  EXPECT_EQ(r->bounds().center(), Vector3(10, 0, 0));
  Ref<Mesh> m = Quad();
  m->RecalculateBounds();
  r->set_sharedMesh(m);
  EXPECT_EQ(r->drawMesh(), m);
  // The quad's own centre (0.5, 0.5, 0) moved by the object's position (10, 0, 0).
  EXPECT_EQ(r->bounds().center(), Vector3(10.5f, 0.5f, 0));
}

}  // namespace

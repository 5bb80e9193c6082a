/*
 * Checks how an outline prepares meshes and materials, and how a proximity component turns it on
 * and off. Meshes built in code go through normal smoothing, baking and sub-mesh combining, and
 * the results are read back from the mesh, chiefly its third UV channel. Outlined objects are
 * assembled while inactive, because activation is what registers the mesh and appends the mask and
 * fill materials. Property changes reach those materials on a later world step, so tests step
 * before reading them. The proximity tests reuse the same setup and move a player along one axis.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "game/items/outline_highlight.h"
#include "game/items/proximity_outline.h"
#include "game/threats/player_capture_handler.h"
#include "support/expect_math.h"

namespace {

using namespace engine;
using namespace game;

// A unit cube with four vertices per face, each face with its own normal.
Ref<Mesh> Cube() {
  // Six faces of four vertices give 24 vertices and 36 indices. Every corner position appears
  // three times with different normals, which is the hard-edged case that smoothing has to merge.
  const Vector3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  std::vector<Vector3> v, n;
  std::vector<int> t;
  for (const Vector3& face : normals) {
    // Picks an axis lying in the face: y for the two x faces, x for the others. The cross product
    // then gives the second in-plane axis.
    const Vector3 u = std::fabs(face.x) > 0 ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 w = Vector3::Cross(face, u);
    const int base = static_cast<int>(v.size());
    for (auto [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
      // For face (0,0,1), u is (1,0,0) and w is (0,1,0), so the pair -1, -1 gives the corner
      // (-0.5, -0.5, 0.5).
      v.push_back((face + u * static_cast<float>(a) + w * static_cast<float>(b)) * 0.5f);
      n.push_back(face);
    }
    // Splits the quad along its 0-2 diagonal; base shifts the indices to this face's own four
    // vertices.
    for (int i : {0, 1, 2, 0, 2, 3}) t.push_back(base + i);
  }
  Ref<Mesh> m = Mesh::New();
  m->set_vertices(v);
  m->set_normals(n);
  m->set_triangles(t);
  return m;
}

std::vector<Vector3> Channel3(const Mesh& m) {
  std::vector<Vector3> out;
  m.GetUVs(3, out);
  return out;
}

// The game's data folder, for the two outline materials.
class Outline : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resource root is shared state outside the fixture, so it is kept here and put back in
    // TearDown for whatever test runs next.
    saved_ = Resources::root();
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
  }
  void TearDown() override { Resources::SetRoot(saved_); }

  // An inactive object with a mesh, a renderer with `own` materials and an outline.
  Ref<OutlineHighlight> Outlined(const Ref<Mesh>& mesh, const std::vector<Ref<Material>>& own = {},
                                 const char* name = "Prop") {
    auto go = GameObject::Create(name);
    // Inactive before the outline is added, so a test can still fill in baked data, children or
    // other components before activation sets the outline up.
    go->SetActive(false);
    go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->set_sharedMaterials(own);
    return go->AddComponent<OutlineHighlight>();
  }
  Ref<Material> Own(const char* name) {
    // The shader is just a convenient one to load; tests tell these materials apart by identity,
    // not by how they draw.
    Ref<Material> m = Material::New(Shader::Find(OutlineHighlight::kMaskShader));
    m->set_name(name);
    return m;
  }

  World world{WorldOptions{0.05, 0}};
  std::string saved_;
};

TEST(SmoothNormals, ACubeGetsEightGroupsOfThreeWithTheirCornerDirection) {
  World w;
  Ref<Mesh> cube = Cube();
  const std::vector<Vector3> smooth = OutlineHighlight::SmoothNormals(*cube);
  const std::vector<Vector3> v = cube->vertices();
  ASSERT_EQ(smooth.size(), 24u);
  const float k = 1.0f / std::sqrt(3.0f);
  for (size_t i = 0; i < v.size(); ++i) {
    SCOPED_TRACE(i);
    // The three face normals at a corner sum to its diagonal. At (0.5, 0.5, -0.5) they add up to
    // (1, 1, -1), which normalises to about (0.577, 0.577, -0.577).
    const Vector3 corner(v[i].x > 0 ? k : -k, v[i].y > 0 ? k : -k, v[i].z > 0 ? k : -k);
    ExpectNear(smooth[i], corner);
    int same = 0;
    // The count includes the vertex itself, and the comparison is exact, so it proves that the
    // corners coincide in threes.
    for (size_t j = 0; j < v.size(); ++j) same += v[j] == v[i];
    EXPECT_EQ(same, 3);
  }
}

TEST(SmoothNormals, LoneVerticesKeepTheirNormalAndOppositeOnesCancel) {
  World w;
  Ref<Mesh> m = Mesh::New();
  // Two opposite normals at one point (also -0 against 0), and one vertex on its own.
  m->set_vertices({{0, 0, 0}, {-0.0f, 0, 0}, {2, 0, 0}});
  // The first two sum to zero and must come out as zero rather than as a failed normalisation.
  // They also have to be grouped although -0 and 0 differ in their bits. The third is already of
  // unit length, since 0.36 + 0.64 = 1.
  m->set_normals({{0, 1, 0}, {0, -1, 0}, {0, 0.6f, 0.8f}});
  const std::vector<Vector3> smooth = OutlineHighlight::SmoothNormals(*m);
  EXPECT_EQ(smooth[0], Vector3::zero());
  EXPECT_EQ(smooth[1], Vector3::zero());
  EXPECT_EQ(smooth[2], Vector3(0, 0.6f, 0.8f));
  // Without normals there is nothing to smooth.
  m->set_normals({});
  EXPECT_TRUE(OutlineHighlight::SmoothNormals(*m).empty());
}

TEST_F(Outline, VisibilityWritesTheDepthTestsAndWidth) {
  struct Case {
    int visibility, mask, fill;
    bool width;
  };
  // The order matters: the last case leaves a width of 0 in the fill material, which the check
  // after the loop relies on.
  const Case cases[] = {{0, 8, 8, true}, {1, 8, 4, true}, {2, 8, 5, true}, {3, 4, 8, true}, {4, 4, 5, false}};
  auto outline = Outlined(Cube());
  outline->gameObject()->SetActive(true);
  outline->set_width(3.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.visibility);
    outline->set_visibility(static_cast<HighlightVisibility>(c.visibility));
    // The setters only mark the outline as changed; the step writes the materials and clears
    // needsUpdate.
    world.Step();
    EXPECT_FALSE(outline->needsUpdate);
    EXPECT_EQ(outline->maskMaterial->GetFloat(OutlineHighlight::kZTestProperty), c.mask);
    EXPECT_EQ(outline->fillMaterial->GetFloat(OutlineHighlight::kZTestProperty), c.fill);
    EXPECT_EQ(outline->fillMaterial->GetFloat(OutlineHighlight::kWidthProperty), c.width ? 3.5f : 0.0f);
  }
  // Any other value sets the colour alone.
  outline->set_visibility(static_cast<HighlightVisibility>(7));
  outline->set_color(Color(1, 0, 0, 1));
  // This width must not get through: the material keeps the 0 left by visibility 4, while the new
  // colour does arrive.
  outline->set_width(9.0f);
  world.Step();
  EXPECT_EQ(outline->fillMaterial->GetColor(OutlineHighlight::kColorProperty), Color(1, 0, 0, 1));
  EXPECT_EQ(outline->fillMaterial->GetFloat(OutlineHighlight::kWidthProperty), 0.0f);
}

TEST_F(Outline, EnablingAppendsTheTwoMaterialsAndDisablingTakesOneOfEachAway) {
  Ref<Material> a = Own("A"), b = Own("B");
  auto outline = Outlined(Cube(), {a, b});
  outline->gameObject()->SetActive(true);
  Ref<Renderer> r = outline->GetComponent<Renderer>();
  ASSERT_TRUE(outline->maskMaterial);
  EXPECT_EQ(outline->maskMaterial->name(), OutlineHighlight::kMaskInstanceName);
  EXPECT_EQ(outline->fillMaterial->name(), OutlineHighlight::kFillInstanceName);
  // The renderer's own materials keep their places, followed by the mask and then the fill.
  EXPECT_EQ(r->sharedMaterials(), (std::vector<Ref<Material>>{a, b, outline->maskMaterial, outline->fillMaterial}));
  // A second pair (as a second enable without a disable would leave) loses only one.
  r->set_sharedMaterials({a, outline->maskMaterial, b, outline->fillMaterial, outline->maskMaterial});
  outline->set_enabled(false);
  // The first mask and the only fill go. Had the last mask gone instead, the list would read a,
  // mask, b.
  EXPECT_EQ(r->sharedMaterials(), (std::vector<Ref<Material>>{a, b, outline->maskMaterial}));
  outline->set_enabled(true);
  outline->set_enabled(false);
  // Enabling adds a new pair after the leftover mask, and disabling again removes one of each, so
  // the list neither grows nor shrinks.
  EXPECT_EQ(r->sharedMaterials(), (std::vector<Ref<Material>>{a, b, outline->maskMaterial}));

  // Holding this Ref does not keep the material alive; it tests false once the material is
  // destroyed.
  Ref<Material> mask = outline->maskMaterial;
  Object::Destroy(outline);
  world.Step();
  EXPECT_FALSE(mask);  // the instances go with the component
}

TEST_F(Outline, SubmeshesAreCombinedOnlyWhenEachHasAMaterial) {
  struct Case {
    int submeshes, materials, expected;
  };
  // A single sub-mesh is left alone however many materials there are. Three gain a fourth with
  // three or more materials, but stay at three with only two.
  const Case cases[] = {{1, 1, 1}, {1, 3, 1}, {3, 3, 4}, {3, 4, 4}, {3, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.submeshes << " sub-meshes, " << c.materials << " materials");
    Ref<Mesh> m = Cube();
    const std::vector<int> all = m->triangles();
    m->set_subMeshCount(c.submeshes);
    // Rounds down to whole triangles: 36 indices over 3 sub-meshes give 12 each. The last sub-mesh
    // takes whatever remains.
    const size_t per = all.size() / static_cast<size_t>(c.submeshes) / 3 * 3;
    for (int s = 0; s < c.submeshes; ++s)
      m->SetTriangles(std::vector<int>(all.begin() + static_cast<long>(per) * s,
                                       s == c.submeshes - 1 ? all.end() : all.begin() + static_cast<long>(per) * (s + 1)),
                      s);
    // The materials are null references, as only their number matters here.
    OutlineHighlight::CombineSubmeshes(*m, std::vector<Ref<Material>>(static_cast<size_t>(c.materials)));
    EXPECT_EQ(m->subMeshCount(), c.expected);
    if (c.expected > c.submeshes) {
      // The added sub-mesh comes last and covers the whole mesh, with its indices in their former
      // order.
      EXPECT_EQ(m->GetTriangles(c.submeshes), all);
    }
  }
}

TEST_F(Outline, AMeshSharedByTwoObjectsIsPreparedOnceAndANewWorldStartsEmpty) {
  Ref<Mesh> cube = Cube();
  cube->set_subMeshCount(2);
  cube->SetTriangles(std::vector<int>{0, 1, 2}, 1);
  auto first = Outlined(cube, {Own("A"), Own("B")}, "First");
  auto second = Outlined(cube, {Own("A"), Own("B")}, "Second");
  first->gameObject()->SetActive(true);
  EXPECT_TRUE(OutlineHighlight::IsRegistered(*cube));
  // Two sub-meshes and two materials meet the condition for combining, so a third is added.
  EXPECT_EQ(cube->subMeshCount(), 3);
  EXPECT_EQ(Channel3(*cube), OutlineHighlight::SmoothNormals(*cube));
  second->gameObject()->SetActive(true);
  // Preparing the mesh again would have appended a fourth sub-mesh; being registered prevents
  // that.
  EXPECT_EQ(cube->subMeshCount(), 3);

  World next;
  Ref<Mesh> other = Cube();
  EXPECT_FALSE(OutlineHighlight::IsRegistered(*other));
}

TEST_F(Outline, BakedNormalsAreUsedForTheirMeshAndSkinnedMeshesGetZeros) {
  Ref<Mesh> cube = Cube();
  auto outline = Outlined(cube);
  outline->bakedMeshes = {cube};
  // Paired with bakedMeshes by index. No corner of a smoothed cube points straight along z, so
  // finding this value in the channel proves that the baked data was used.
  outline->bakedNormals = {BakedNormals{std::vector<Vector3>(24, Vector3(0, 0, 1))}};
  auto skinGo = GameObject::Create("Skin");
  skinGo->transform()->SetParent(outline->transform(), false);
  Ref<Mesh> body = Cube();
  skinGo->AddComponent<SkinnedMeshRenderer>()->set_sharedMesh(body);
  outline->gameObject()->SetActive(true);
  EXPECT_EQ(Channel3(*cube), std::vector<Vector3>(24, Vector3(0, 0, 1)));
  EXPECT_EQ(Channel3(*body), std::vector<Vector3>(24, Vector3::zero()));
  // One renderer is the object's own and the other belongs to the child, so children are collected
  // too.
  EXPECT_EQ(outline->renderers.size(), 2u);
}

TEST_F(Outline, BakeKeepsOrDropsTheSmoothedNormalsAsPrecomputeAsks) {
  Ref<Mesh> cube = Cube();
  auto outline = Outlined(cube);
  auto twin = GameObject::Create("Twin");
  twin->transform()->SetParent(outline->transform(), false);
  twin->AddComponent<MeshFilter>()->set_sharedMesh(cube);  // seen once per bake
  outline->gameObject()->SetActive(true);

  outline->precompute = true;
  outline->Bake();
  EXPECT_TRUE(outline->needsUpdate);
  // Two mesh filters share the cube, yet it gets a single entry.
  ASSERT_EQ(outline->bakedMeshes.size(), 1u);
  EXPECT_EQ(outline->bakedNormals[0].data, OutlineHighlight::SmoothNormals(*cube));

  outline->bakedNormals.push_back(BakedNormals{});  // lists out of step: baked again
  outline->Bake();
  EXPECT_EQ(outline->bakedMeshes.size(), 1u);
  EXPECT_EQ(outline->bakedNormals.size(), 1u);

  outline->precompute = false;
  outline->Bake();
  EXPECT_TRUE(outline->bakedMeshes.empty());
  EXPECT_TRUE(outline->bakedNormals.empty());
}

class Proximity : public Outline {
 protected:
  void Build(bool checkRigidbody) {
    auto playerGo = GameObject::Create("Player");
    playerGo->AddComponent<PlayerCaptureHandler>();
    player = playerGo->transform();
    outline = Outlined(Cube());
    body = outline->gameObject()->AddComponent<Rigidbody>();
    // Kinematic and without gravity, the body stays where it was created, so the player's x alone
    // sets the distance.
    body->set_isKinematic(true);
    body->set_useGravity(false);
    proximity = outline->gameObject()->AddComponent<ProximityOutline>();
    proximity->checkRigidbody = checkRigidbody;
    outline->gameObject()->SetActive(true);
    world.Step();
  }
  void PlayerAt(float x) {
    player->set_position(Vector3(x, 0, 0));
    world.Step();
  }
  Ref<Transform> player;
  Ref<OutlineHighlight> outline;
  Ref<Rigidbody> body;
  Ref<ProximityOutline> proximity;
};

TEST_F(Proximity, StartsThinAndVisibleOnlyAndShowsWithinRange) {
  Build(false);
  EXPECT_EQ(outline->width(), 1.5f);
  EXPECT_EQ(outline->visibility(), HighlightVisibility::Visible);
  // The limit of 2.5 is inclusive. The final 0 follows two distances out of range, which shows
  // that the outline comes back.
  for (auto [x, on] : {std::pair{2.4f, true}, {2.5f, true}, {2.6f, false}, {10.0f, false}, {0.0f, true}}) {
    SCOPED_TRACE(x);
    PlayerAt(x);
    EXPECT_EQ(outline->enabled(), on);
  }
}

TEST_F(Proximity, ABodyKnockedLooseLosesItsOutlineForGood) {
  Build(true);
  PlayerAt(1.0f);
  EXPECT_TRUE(outline->enabled());
  // With checkRigidbody set, losing the kinematic flag is what counts as knocked loose.
  body->set_isKinematic(false);
  world.Step();
  EXPECT_FALSE(outline->enabled());
  EXPECT_FALSE(proximity->active);
  body->set_isKinematic(true);
  PlayerAt(0.5f);
  // A kinematic body, a near player and a direct request are all in place, yet the outline stays
  // off because active has been cleared for good.
  proximity->SetOutline(true);
  EXPECT_FALSE(outline->enabled());
}

TEST_F(Proximity, ForceOnShowsTheOutlineAndArmsATenthOfASecondLater) {
  Build(false);
  // Out of range first, so the outline that shows next can only come from ForceOn.
  PlayerAt(10.0f);
  proximity->ForceOn();
  EXPECT_TRUE(outline->enabled());
  EXPECT_FALSE(proximity->armed);
  world.Step(3);
  EXPECT_TRUE(proximity->armed);
}

}  // namespace

// Renderers in the scene pass: culling, will-render callbacks, materials, property
// blocks and ordering; plus lights, volume textures, shaders by name and the pipeline
// hooks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/resources.h"
#include "engine/io/temp_dir.h"
#include "engine/render/camera.h"
#include "engine/render/camera_callbacks.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_log.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/texture.h"

using namespace engine;

namespace renderer_test {

// The list lives inside the function, so it is built on first use and shared by the whole process.
// Probes append to it during rendering, and whatever one test leaves would show up in the next
// unless it is cleared.
std::vector<std::string>& Trace() {
  static std::vector<std::string> t;
  return t;
}

// Notes each camera it is told about; can switch its renderer off while being told.
class WillRenderProbe : public MonoBehaviour, public WillRenderCallback {
  ENGINE_OBJECT(WillRenderProbe, MonoBehaviour)

 public:
  bool hideRenderer = false;
  // Writes one "object@camera" entry per call, or "@none" when no camera is current, so a call
  // made outside a camera's pass would stand out in the trace.
  void OnWillRenderObject() override {
    Ref<Camera> cam = Camera::current();
    Trace().push_back(gameObject()->name() + "@" + (cam ? cam->gameObject()->name() : std::string("none")));
    // The switch-off happens in the middle of the scene pass, after this object was already picked
    // as visible.
    if (hideRenderer) GetComponent<MeshRenderer>()->set_enabled(false);
  }
};
ENGINE_REGISTER(WillRenderProbe)

// Reads its renderer's visibility where game code does, in late update.
class VisibilityProbe : public MonoBehaviour {
  ENGINE_OBJECT(VisibilityProbe, MonoBehaviour)

 public:
  // One entry per frame, in frame order, so a test can compare the whole history at once.
  std::vector<bool> seen;
  void LateUpdate() override { seen.push_back(GetComponent<MeshRenderer>()->isVisible()); }
};
ENGINE_REGISTER(VisibilityProbe)

}  // namespace renderer_test

using renderer_test::Trace;
using renderer_test::VisibilityProbe;
using renderer_test::WillRenderProbe;

namespace {

// The constant exists for its initialiser: the shader is registered during static initialisation,
// before the fixture looks it up by name.
[[maybe_unused]] const bool kShader = Shader::Register({"Test/Unlit", 1, {"_Tint"}});

// Members are initialised in declaration order, so the world exists before the mesh and material
// are made, and it is destroyed after those references are released. Keep it first.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override { Trace().clear(); }

  // One triangle is enough: its corners reach from -0.5 to 0.5 on each axis, so the bounds are
  // those of a unit cube while the draw counts stay at 3 vertices and 3 indices.
  Ref<Mesh> Cube() {
    Ref<Mesh> m = Mesh::New();
    m->set_name("Cube");
    m->set_vertices({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    m->set_triangles({0, 1, 2});
    return m;
  }
  // Builds a complete drawable object: filter with the shared mesh, renderer with the shared
  // material. Pass false for probe when a test wants no entries in the trace or adds its own
  // component later.
  Ref<MeshRenderer> Thing(const std::string& name, const Vector3& position, bool probe = true) {
    Ref<GameObject> go = GameObject::Create(name);
    go->transform()->set_position(position);
    go->AddComponent<MeshFilter>()->set_sharedMesh(cube);
    Ref<MeshRenderer> r = go->AddComponent<MeshRenderer>();
    r->set_sharedMaterial(material);
    if (probe) go->AddComponent<WillRenderProbe>();
    return r;
  }
  // The camera sits at z = -10 and keeps its default rotation, looking along +z, so an object at
  // the origin is 10 units ahead of it. Depth sets the order between cameras, lower first.
  Ref<Camera> Eye(const std::string& name, float depth = 0) {
    Ref<Camera> cam = GameObject::Create(name)->AddComponent<Camera>();
    cam->transform()->set_position(Vector3(0, 0, -10));
    cam->set_depth(depth);
    return cam;
  }
  // Uses the same "object@camera" form as the trace, so callbacks and draws can be compared with
  // the same expected list. The order is that of the render log.
  std::vector<std::string> Draws() {
    std::vector<std::string> out;
    for (auto* c : RenderLog::Find(RenderCommandKind::DrawMesh)) out.push_back(c->renderer + "@" + c->camera);
    return out;
  }

  World world{WorldOptions{1.0 / 60.0}};
  Ref<Mesh> cube = Cube();
  Ref<Material> material = Material::New(Shader::Find("Test/Unlit"));
};

TEST_F(RendererTest, DrawsWithTheBlockOverTheMaterial) {
  // The shader declares only _Tint; _Extra shows that a block can carry a property the shader did
  // not list.
  const int tint = Shader::PropertyToID("_Tint"), extra = Shader::PropertyToID("_Extra");
  material->SetFloat(tint, 1);
  Ref<MeshRenderer> r = Thing("A", {0, 0, 0});
  MaterialPropertyBlock block;
  block.SetFloat(tint, 2);
  block.SetVector(extra, Vector4(1, 2, 3, 4));
  r->SetPropertyBlock(block);
  block.SetFloat(tint, 9);  // the renderer took a copy
  Eye("Cam");
  world.Step();
  auto draws = RenderLog::Find(RenderCommandKind::DrawMesh);
  ASSERT_EQ(draws.size(), 1u);
  const RenderCommand& d = *draws[0];
  EXPECT_EQ(d.renderer, "A");
  EXPECT_EQ(d.camera, "Cam");
  EXPECT_EQ(d.mesh, cube);
  EXPECT_EQ(d.vertexCount, 3);
  EXPECT_EQ(d.indexCount, 3);
  EXPECT_EQ(d.material.material, material);
  // The logged values are the merged result: the material says 1, the block says 2, and the block
  // wins.
  EXPECT_EQ(d.material.values.GetFloat(tint), 2.0f);
  EXPECT_EQ(d.material.values.GetVector(extra), Vector4(1, 2, 3, 4));
  EXPECT_EQ(material->GetFloat(tint), 1.0f);  // the block never reaches the material
  MaterialPropertyBlock back;
  // Put in beforehand to show that reading a block back replaces the old contents instead of
  // adding to them. The renderer's block holds this property as a vector, so no float may remain.
  back.SetFloat(extra, 5);
  r->GetPropertyBlock(back);
  EXPECT_EQ(back.GetFloat(tint), 2.0f);
  EXPECT_FALSE(back.values().HasFloat(extra));  // cleared before the copy
}

// Each change breaks one condition for being seen, in a scene that would otherwise draw.
struct CullCase {
  const char* name;
  std::function<void(MeshRenderer&, Camera&)> change;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }

// Joining the fixture with the parameter interface lets the parameterised test use the same
// helpers as the plain ones.
class RendererCulling : public RendererTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(RendererCulling, UnseenRenderersAreNotToldAndNotDrawn) {
  Ref<MeshRenderer> r = Thing("A", {0, 0, 0});
  Ref<Camera> cam = Eye("Cam");
  GetParam().change(*r, *cam);
  world.Step();
  // An empty trace matters as much as an empty draw list: culling has to come before the
  // callbacks, or hidden objects would still run their code.
  EXPECT_TRUE(Trace().empty());
  EXPECT_TRUE(Draws().empty());
}

// The distances follow from the camera at z = -10. A far plane of 5 ends the view at z = -5, short
// of the cube's nearest point at -0.5; z = -20 lies 10 units behind. The last lambda turns each
// case name into part of the test name, so names must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Reasons, RendererCulling,
    ::testing::Values(CullCase{"Disabled", [](MeshRenderer& r, Camera&) { r.set_enabled(false); }},
                      CullCase{"Inactive", [](MeshRenderer& r, Camera&) { r.gameObject()->SetActive(false); }},
                      CullCase{"LayerNotInMask",
                               [](MeshRenderer& r, Camera& c) {
                                 r.gameObject()->set_layer(3);
                                 // Every bit set except bit 3, so only the object's layer is left
                                 // out.
                                 c.set_cullingMask(~(1 << 3));
                               }},
                      CullCase{"Behind", [](MeshRenderer& r, Camera&) { r.transform()->set_position({0, 0, -20}); }},
                      CullCase{"BeyondFar", [](MeshRenderer&, Camera& c) { c.set_farClipPlane(5); }},
                      CullCase{"OffToTheSide", [](MeshRenderer& r, Camera&) { r.transform()->set_position({50, 0, 0}); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, EveryCameraTellsBeforeItDraws) {
  Thing("A", {0, 0, 0});
  Thing("B", {1, 0, 0});
  Eye("First", 0);
  Eye("Second", 1);
  world.Step();
  // A and B tie on queue, layer and order, so the one created first comes first. The cameras run
  // by depth, 0 before 1.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"A@First", "B@First", "A@Second", "B@Second"}));
  EXPECT_EQ(Draws(), (std::vector<std::string>{"A@First", "B@First", "A@Second", "B@Second"}));
  // Within a camera every callback comes before its first draw.
  const auto& frame = RenderLog::frame();
  // -1 means not found yet, so each index keeps the first match in the log and ignores the second
  // camera's commands.
  int scene = -1, firstDraw = -1;
  for (size_t i = 0; i < frame.size(); ++i) {
    if (frame[i].kind == RenderCommandKind::RenderScene && scene < 0) scene = static_cast<int>(i);
    if (frame[i].kind == RenderCommandKind::DrawMesh && firstDraw < 0) firstDraw = static_cast<int>(i);
  }
  EXPECT_LT(scene, firstDraw);
  EXPECT_FALSE(Camera::current());  // only set while a camera renders
}

TEST_F(RendererTest, CallbackCanHideItsRenderer) {
  // Both probes are still called, but only B is drawn, so the pass has to check the enabled state
  // again after the callbacks.
  Thing("A", {0, 0, 0})->GetComponent<WillRenderProbe>()->hideRenderer = true;
  Thing("B", {1, 0, 0});
  Eye("Cam");
  world.Step();
  EXPECT_EQ(Draws(), std::vector<std::string>{"B@Cam"});
}

// What the scene pass calls on an object is looked up once per set of components: it
// must follow components that come, go or switch off, and names that change.
TEST_F(RendererTest, CallbacksAndNamesFollowTheObjectAsItChanges) {
  Ref<MeshRenderer> r = Thing("A", {0, 0, 0}, false);
  Eye("Cam");
  // Returns a copy, since a lambda with a deduced return type drops the reference. Each result
  // therefore covers exactly one step and is not changed by the next clear.
  const auto frame = [&] {
    Trace().clear();
    world.Step();
    return Trace();
  };
  EXPECT_TRUE(frame().empty());
  // The object has already been through one pass without a probe, so an answer remembered from
  // that pass would miss this one.
  Ref<WillRenderProbe> probe = r->gameObject()->AddComponent<WillRenderProbe>();
  EXPECT_EQ(frame(), std::vector<std::string>{"A@Cam"});
  // Only the probe is off; the renderer stays enabled, so this separates the callback from the
  // drawing.
  probe->set_enabled(false);
  EXPECT_TRUE(frame().empty());
  probe->set_enabled(true);
  r->gameObject()->set_name("Renamed");
  EXPECT_EQ(frame(), std::vector<std::string>{"Renamed@Cam"});
  EXPECT_EQ(Draws(), std::vector<std::string>{"Renamed@Cam"});
  Object::DestroyImmediate(probe);
  EXPECT_TRUE(frame().empty());
  // Two components of the same type on one object are each called, giving two equal entries for a
  // single camera.
  r->gameObject()->AddComponent<WillRenderProbe>();
  r->gameObject()->AddComponent<WillRenderProbe>();
  EXPECT_EQ(frame(), (std::vector<std::string>{"Renamed@Cam", "Renamed@Cam"}));
}

TEST_F(RendererTest, DrawOrderIsQueueLayerOrderThenRegistration) {
  const int front = SortingLayer::Add("Front");
  // A copy, so raising the queue to 3000 moves only A; the other three keep the fixture's
  // material.
  Ref<Material> transparent = Material::New(material);
  transparent->set_renderQueue(3000);
  Ref<MeshRenderer> a = Thing("A", {0, 0, 0}, false);
  Ref<MeshRenderer> b = Thing("B", {0, 0, 0}, false);
  Ref<MeshRenderer> c = Thing("C", {0, 0, 0}, false);
  Ref<MeshRenderer> d = Thing("D", {0, 0, 0}, false);
  a->set_sharedMaterial(transparent);
  b->set_sortingLayerID(front);
  c->set_sortingOrder(-1);
  Eye("Cam");
  world.Step();
  // A comes last by queue, although its layer and order are the defaults. Among the rest, B
  // follows because its layer ranks after the default one, and C with order -1 precedes D with
  // order 0.
  EXPECT_EQ(Draws(), (std::vector<std::string>{"C@Cam", "D@Cam", "B@Cam", "A@Cam"}));
  EXPECT_EQ(b->sortingLayerName(), "Front");
  // An unknown layer name gives 0 instead of an error.
  EXPECT_EQ(SortingLayer::NameToID("Nowhere"), 0);
  EXPECT_FALSE(SortingLayer::IsValid(front + 1));
}

TEST_F(RendererTest, OwnMaterialIsMadeOnceFromTheShared) {
  Ref<MeshRenderer> r = Thing("A", {0, 0, 0}, false);
  material->set_name("Base");
  // The first call copies the shared material and puts the copy in its place, which is why the
  // shared getter returns the same object afterwards and a second call makes no further copy.
  Ref<Material> own = r->material();
  EXPECT_NE(own, material);
  EXPECT_EQ(own->name(), "Base (Instance)");
  EXPECT_EQ(r->material(), own);
  EXPECT_EQ(r->sharedMaterial(), own);
  r->set_sharedMaterial(material);
  EXPECT_NE(r->material(), own);  // a new shared material gets a new copy
  Ref<MeshRenderer> bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
  // Without a shared material there is nothing to copy, so the result is null.
  EXPECT_FALSE(bare->material());
}

TEST_F(RendererTest, WorldBoundsFollowTheTransform) {
  Ref<MeshRenderer> r = Thing("A", {1, 2, 3}, false);
  r->transform()->set_localScale(Vector3(2, 2, 4));
  r->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
  const Bounds b = r->bounds();
  EXPECT_EQ(b.center(), Vector3(1, 2, 3));
  // Scaling turns the local extents 0.5 into (1, 1, 2); the 90 degree turn about y then gives (2,
  // 1, 1).
  EXPECT_EQ(b.extents(), Vector3(2, 1, 1));  // z and x swap under the quarter turn
  // Local bounds ignore position, rotation and scale.
  EXPECT_EQ(r->localBounds().extents(), Vector3(0.5f, 0.5f, 0.5f));
  Ref<MeshRenderer> bare = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
  // A renderer without a filter has no mesh to measure, so its box has zero size.
  EXPECT_EQ(bare->bounds().size(), Vector3::zero());
}

TEST_F(RendererTest, FilterCopiesItsMeshOnce) {
  Ref<MeshFilter> f = GameObject::Create("F")->AddComponent<MeshFilter>();
  EXPECT_FALSE(f->mesh());
  f->set_sharedMesh(cube);
  Ref<Mesh> copy = f->mesh();
  EXPECT_NE(copy, cube);
  EXPECT_EQ(copy->vertices(), cube->vertices());
  EXPECT_EQ(copy->triangles(), cube->triangles());
  EXPECT_EQ(f->mesh(), copy);
  // Asking for the own mesh replaces the shared one on this filter, so edits to it leave the
  // fixture's cube alone.
  EXPECT_EQ(f->sharedMesh(), copy);
}

// With the normals pointing into the view, a box is rejected once it lies wholly on the outer side
// of some plane. Flipped normals would reverse the answers here.
TEST_F(RendererTest, FrustumPlanesFaceInwards) {
  Ref<Camera> cam = Eye("Cam");
  const auto planes = GeometryUtility::CalculateFrustumPlanes(*cam);
  EXPECT_TRUE(GeometryUtility::TestPlanesAABB(planes, Bounds(Vector3(0, 0, 0), Vector3(1, 1, 1))));
  // This box spans z from -11.5 to -10.5, entirely behind the camera at -10.
  EXPECT_FALSE(GeometryUtility::TestPlanesAABB(planes, Bounds(Vector3(0, 0, -11), Vector3(1, 1, 1))));
  // A box straddling a plane counts as seen.
  EXPECT_TRUE(GeometryUtility::TestPlanesAABB(planes, Bounds(Vector3(0, 0, -9.8f), Vector3(1, 1, 1))));
  Plane ground(Vector3(0, 1, 0), 0.0f);
  // The form taking a pointer and a count works for a single plane too. The box reaches only up to
  // y = -1.5, below a ground plane that faces up.
  EXPECT_FALSE(GeometryUtility::TestPlanesAABB(&ground, 1, Bounds(Vector3(0, -2, 0), Vector3(1, 1, 1))));
}

TEST_F(RendererTest, PipelineEventRunsOnlyWithAnAsset) {
  std::vector<std::string> seen;
  int key = 0;
  RenderPipelineManager::beginCameraRendering().Add(Delegate<ScriptableRenderContext&, Camera&>(
      [&](ScriptableRenderContext&, Camera& c) { seen.push_back(c.gameObject()->name()); }, &key));
  Eye("Cam");
  world.Step();
  // With no pipeline asset the frame still runs, but the event stays silent and no pipeline is
  // created.
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(RenderPipelineManager::currentPipeline());
  GraphicsSettings::set_defaultRenderPipeline(ScriptableObject::CreateInstance<HighDefinitionRenderPipelineAsset>());
  world.Step();
  EXPECT_EQ(seen, std::vector<std::string>{"Cam"});
  // The pipeline is checked after a step with the asset set; the assertion also guards the
  // dereference on the next line.
  ASSERT_TRUE(RenderPipelineManager::currentPipeline());
  EXPECT_EQ(RenderPipelineManager::currentPipeline()->asset(), GraphicsSettings::defaultRenderPipeline());
  GraphicsSettings::set_defaultRenderPipeline(nullptr);
  world.Step();
  // Still one entry: removing the asset stops the event again and drops the pipeline.
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_FALSE(RenderPipelineManager::currentPipeline());
}

TEST_F(RendererTest, LightsVolumeTexturesAndShadersLoadFromData) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "assets");
  // The file sits in the assets folder under the root, and the name without folder or extension is
  // what the load call takes.
  test::WriteBytes(dir / "assets/Noise.json",
                   R"({"type": "Texture3D", "fields": {"width": 8, "height": 4, "depth": 2}})");
  Resources::SetRoot(dir.str());
  Ref<Texture3D> noise = Resources::Load<Texture3D>("Noise");
  ASSERT_TRUE(noise);
  EXPECT_EQ(noise->width(), 8);
  EXPECT_EQ(noise->depth(), 2);
  // No file backs this name; the lookup returns the very shader object that was registered in
  // code.
  EXPECT_EQ(Resources::Load<Shader>("Test/Unlit"), Shader::Find("Test/Unlit"));
  EXPECT_FALSE(Resources::Load<Shader>("Test/Missing"));
  EXPECT_FALSE(Resources::Load<Texture>("Test/Unlit"));  // shaders are found only as shaders
  // The root is set through a static call and outlives the test, so it must not keep pointing at
  // the temporary folder.
  Resources::SetRoot("data");
  EXPECT_THROW(Texture3D(0, 1, 1), ArgumentException);

  Ref<Light> l = GameObject::Create("Lamp")->AddComponent<Light>();
  EXPECT_EQ(l->type(), LightType::Point);
  EXPECT_EQ(l->range(), 10.0f);
  EXPECT_EQ(l->spotAngle(), 30.0f);
  EXPECT_EQ(l->color(), Color::white());
}

// Visible while some camera drew it in the last rendered frame; a test may fix the answer.
TEST_F(RendererTest, IsVisibleFollowsTheLastRenderedFrame) {
  Ref<MeshRenderer> r = Thing("A", {0, 0, 0}, false);
  Ref<VisibilityProbe> probe = r->gameObject()->AddComponent<VisibilityProbe>();
  EXPECT_FALSE(r->isVisible());  // never drawn
  Eye("Cam");
  world.Step(2);
  r->transform()->set_position(Vector3(0, 0, -20));  // behind the camera
  world.Step(2);
  r->transform()->set_position(Vector3(0, 0, 0));
  r->set_enabled(false);
  world.Step(2);
  // Late update runs before the frame is drawn, so each reading describes the frame before. The
  // first is false as nothing was drawn yet, then true. After the move behind the camera the third
  // is still true and the fourth false; the last two are false because the renderer is disabled.
  EXPECT_EQ(probe->seen, (std::vector<bool>{false, true, true, false, false, false}));
  r->SetVisibleForTests(true);
  EXPECT_TRUE(r->isVisible());
  // Clearing the fixed answer brings back the real one, false here because the renderer was not
  // drawn.
  r->ClearVisibleForTests();
  EXPECT_FALSE(r->isVisible());
  r->set_enabled(true);
  // The renderer is enabled and back in view, so the real answer would be true after the steps;
  // the fixed false must hold across rendered frames.
  r->SetVisibleForTests(false);
  world.Step(2);
  EXPECT_FALSE(r->isVisible());
}

}  // namespace

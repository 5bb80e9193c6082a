/*
 * Renders frames with World::Step and reads back what the cameras did from two records: the
 * RenderLog of the latest frame and the Trace list filled by TraceEffect. The tests cover camera
 * order and selection, the message and image-effect sequence, clearing, scene hooks, loading from
 * scene data, and the conversions between world, viewport and screen. Trace is shared by all tests
 * and is not emptied by a new World, so a test that reads it clears it just before stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/data/resources.h"
#include "engine/data/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/render/camera_callbacks.h"
#include "engine/render/display.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_log.h"
#include "engine/render/render_service.h"
#include "engine/render/render_texture.h"
#include "engine/io/temp_dir.h"

using namespace engine;

namespace render_test {

// A function-local static is built on first use, so it exists whenever an effect first writes to
// it.
std::vector<std::string>& Trace() {
  static std::vector<std::string> t;
  return t;
}

// A null destination stands for the screen, so it gets a fixed name the tests can look for.
std::string TargetName(RenderTexture* rt) { return rt ? rt->name() : "<screen>"; }

// Writes each camera message and each image step it gets into Trace(); as an effect it
// blits its source on to its destination.
class TraceEffect : public MonoBehaviour, public ImageEffect, public CameraCallbacks {
  ENGINE_OBJECT(TraceEffect, MonoBehaviour)

 public:
  std::string label;
  bool disableNext = false;  // switches off the next TraceEffect on the object
  void OnPreCull() override { Trace().push_back(label + ".OnPreCull"); }
  void OnPreRender() override { Trace().push_back(label + ".OnPreRender"); }
  void OnPostRender() override { Trace().push_back(label + ".OnPostRender"); }
  void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
    Trace().push_back(label + ".OnRenderImage " + TargetName(source) + " -> " + TargetName(destination));
    if (disableNext) {
      auto all = GetComponents<TraceEffect>();
      // Finds this effect in component order and disables its successor. The bound i + 1 keeps the
      // lookup inside the list, so the last effect switches nothing off.
      for (size_t i = 0; i + 1 < all.size(); ++i)
        if (all[i].get() == this) all[i + 1]->set_enabled(false);
    }
    // Passes the image on so that the next step has something to read. Each call also adds a Blit
    // to the render log, which the mid-chain test counts.
    Graphics::Blit(source, Ref<RenderTexture>(destination));
  }
};
ENGINE_REGISTER(TraceEffect)

}  // namespace render_test

using render_test::Trace;
using render_test::TraceEffect;

namespace {

// Cameras of equal depth render in creation order, so the order in which a test calls this
// matters.
Ref<Camera> MakeCamera(const std::string& name, float depth = 0) {
  Ref<GameObject> go = GameObject::Create(name);
  Ref<Camera> cam = go->AddComponent<Camera>();
  cam->set_depth(depth);
  return cam;
}

Ref<TraceEffect> AddTrace(Camera& cam, const std::string& label) {
  Ref<TraceEffect> t = cam.gameObject()->AddComponent<TraceEffect>();
  t->label = label;
  return t;
}

// Each camera that renders logs one BeginCamera, so these names give the render order of the
// latest frame.
std::vector<std::string> CameraOrder() {
  std::vector<std::string> out;
  for (auto* c : RenderLog::Find(RenderCommandKind::BeginCamera)) out.push_back(c->camera);
  return out;
}

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Depth decides first: -1, then the two at 0 in creation order, then 5. The disabled camera and
// the one on an inactive object are neither rendered nor counted.
TEST(CameraRender, CamerasRenderByDepthThenCreationWhileEnabledOnActiveObjects) {
  World w;
  auto late = MakeCamera("Late", 5);
  auto first = MakeCamera("First", -1);
  auto tieA = MakeCamera("TieA", 0);
  auto tieB = MakeCamera("TieB", 0);
  auto off = MakeCamera("Off", 0);
  off->set_enabled(false);
  auto hidden = MakeCamera("Hidden", 0);
  hidden->gameObject()->SetActive(false);
  w.Step();
  EXPECT_EQ(CameraOrder(), (std::vector<std::string>{"First", "TieA", "TieB", "Late"}));
  EXPECT_EQ(Camera::allCamerasCount(), 4);

  tieA->set_enabled(false);
  off->set_enabled(true);
  Object::DestroyImmediate(late->gameObject());
  w.Step();
  // Off takes part once enabled and follows TieB because it was created later. The three names
  // also show that the log holds just this frame.
  EXPECT_EQ(CameraOrder(), (std::vector<std::string>{"First", "TieB", "Off"}));
  EXPECT_EQ(Camera::current(), nullptr);  // only during a camera's render
}

// First means first in render order: B has the lower depth and wins over A, although A was created
// and tagged earlier.
TEST(CameraRender, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  World w;
  EXPECT_EQ(Camera::main(), nullptr);
  auto a = MakeCamera("A", 2);
  auto b = MakeCamera("B", 1);
  a->gameObject()->set_tag("MainCamera");
  EXPECT_EQ(Camera::main(), a);
  b->gameObject()->set_tag("MainCamera");
  EXPECT_EQ(Camera::main(), b);
  b->set_enabled(false);
  EXPECT_EQ(Camera::main(), a);
}

TEST(CameraRender, CallbacksThenChainedEffectsInComponentOrderToTheTarget) {
  World w;
  Display::main().SetRenderingResolution(640, 480);
  auto cam = MakeCamera("Cam");
  AddTrace(*cam, "A");
  auto b = AddTrace(*cam, "B");
  AddTrace(*cam, "C");
  Trace().clear();
  w.Step();
  // Three effects give nine messages, three of each kind, followed by three image steps at indexes
  // 9 to 11.
  ASSERT_EQ(Trace().size(), 12u);
  const std::vector<std::string> messages(Trace().begin(), Trace().begin() + 9);
  EXPECT_EQ(messages, (std::vector<std::string>{"A.OnPreCull", "B.OnPreCull", "C.OnPreCull", "A.OnPreRender",
                                                "B.OnPreRender", "C.OnPreRender", "A.OnPostRender", "B.OnPostRender",
                                                "C.OnPostRender"}));
  // Each step's destination is the next one's source; the last one goes to the screen.
  auto step = [](const std::string& s) { return s.substr(s.find(' ') + 1); };
  // The label is cut off, leaving "source -> destination". The intermediate textures have no names
  // known to the test, so each step is compared with its neighbour instead.
  const std::string a = step(Trace()[9]), bb = step(Trace()[10]), c = step(Trace()[11]);
  EXPECT_EQ(Trace()[9].substr(0, 1), "A");
  EXPECT_EQ(a.substr(a.find("-> ") + 3), bb.substr(0, bb.find(" ->")));
  EXPECT_EQ(bb.substr(bb.find("-> ") + 3), c.substr(0, c.find(" ->")));
  EXPECT_EQ(c.substr(c.find("-> ") + 3), "<screen>");
  // The scene was drawn into the first effect's source, at the camera's size.
  auto scene = RenderLog::Find(RenderCommandKind::RenderScene);
  ASSERT_EQ(scene.size(), 1u);
  // With effects present the scene must not go to the screen directly, or the first effect would
  // have nothing to read.
  EXPECT_EQ(scene[0]->targetName, a.substr(0, a.find(" ->")));
  EXPECT_EQ(scene[0]->targetWidth, 640);
  EXPECT_EQ(scene[0]->targetHeight, 480);

  // A disabled effect is left out; with a camera target texture the chain ends there.
  b->set_enabled(false);
  Ref<RenderTexture> target = RenderTexture::New(64, 32, 24);
  target->set_name("Target");
  cam->set_targetTexture(target);
  Trace().clear();
  w.Step();
  // Two effects remain: six messages, then image steps at indexes 6 and 7.
  ASSERT_EQ(Trace().size(), 8u);
  EXPECT_EQ(Trace()[6].substr(0, 16), "A.OnRenderImage ");
  EXPECT_EQ(Trace()[7].substr(Trace()[7].find("-> ") + 3), "Target");
  // The width now follows the 64-pixel target texture and no longer the 640-pixel display.
  EXPECT_EQ(RenderLog::Find(RenderCommandKind::RenderScene)[0]->targetWidth, 64);
}

// A disables B during its own image step, when B was already due to run. B must not be called, yet
// the image still has to arrive on the screen.
TEST(CameraRender, AnEffectSwitchedOffMidChainPassesTheImageThrough) {
  World w;
  auto cam = MakeCamera("Cam");
  AddTrace(*cam, "A")->disableNext = true;
  AddTrace(*cam, "B");
  Trace().clear();
  w.Step();
  for (auto& t : Trace()) EXPECT_EQ(t.find("B.OnRenderImage"), std::string::npos) << t;
  auto blits = RenderLog::Find(RenderCommandKind::Blit);
  ASSERT_EQ(blits.size(), 2u);  // A's own, then the pass-through to the screen
  EXPECT_TRUE(blits[1]->toScreen());
}

// With no effects the frame is exactly four commands: begin, clear, scene, end. The clear comes
// before the scene, since it would otherwise wipe out what was drawn.
TEST(CameraRender, WithoutEffectsTheSceneGoesStraightToTheTargetAfterItsClear) {
  World w;
  auto cam = MakeCamera("Cam");
  cam->set_clearFlags(CameraClearFlags::SolidColor);
  cam->set_backgroundColor(Color(0.1f, 0.2f, 0.3f, 1));
  w.Step();
  const auto& log = RenderLog::frame();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].kind, RenderCommandKind::BeginCamera);
  EXPECT_EQ(log[1].kind, RenderCommandKind::Clear);
  EXPECT_TRUE(log[1].clearColor && log[1].clearDepth);
  EXPECT_EQ(log[1].color, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_TRUE(log[1].toScreen());
  // No resolution was set in this test, so this is the display's default width.
  EXPECT_EQ(log[1].targetWidth, 1920);
  EXPECT_EQ(log[2].kind, RenderCommandKind::RenderScene);
  EXPECT_EQ(log[3].kind, RenderCommandKind::EndCamera);
  for (auto& c : log) EXPECT_EQ(c.camera, "Cam");

  cam->set_clearFlags(CameraClearFlags::Depth);
  w.Step();
  ASSERT_EQ(RenderLog::Count(RenderCommandKind::Clear), 1);
  // The Depth flag still clears, but leaves the colours already on the target; Nothing, below,
  // logs no clear at all.
  EXPECT_FALSE(RenderLog::Find(RenderCommandKind::Clear)[0]->clearColor);
  cam->set_clearFlags(CameraClearFlags::Nothing);
  w.Step();
  EXPECT_EQ(RenderLog::Count(RenderCommandKind::Clear), 0);
}

// The hook sees its own camera as Camera::current and then throws. The service logs the exception
// and carries on, so EndCamera is still recorded.
TEST(CameraRender, SceneHooksRunInsideTheScenePassAndAFailingHookIsLogged) {
  World w;
  auto cam = MakeCamera("Cam");
  int calls = 0;
  RenderService& service = RenderService::Current();
  const int id = service.AddSceneHook([&](Camera& c) {
    ++calls;
    EXPECT_EQ(&c, cam.get());
    EXPECT_EQ(Camera::current(), cam);
    throw InvalidOperationException("hook failed");
  });
  w.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Log::Contains(LogType::Error, "hook failed"));
  EXPECT_EQ(RenderLog::Count(RenderCommandKind::EndCamera), 1);  // the camera finished its render
  // The id returned by AddSceneHook is what removes the hook; the unchanged count after another
  // frame shows that it is gone.
  service.RemoveSceneHook(id);
  w.Step();
  EXPECT_EQ(calls, 1);
}

TEST(CameraRender, SceneDataSetsTheCameraAndItsTargetTextureAsset) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "assets");
  // The asset's path under the resource root, without folder and extension, is the "Monitor" that
  // the camera's targetTexture field refers to.
  test::WriteBytes(dir / "assets/Monitor.json",
                   R"({"type": "RenderTexture", "fields": {"width": 320, "height": 240, "depth": 16,
                       "format": 4, "filterMode": 0, "wrapMode": 1}})");
  World w;
  // Must come before the load, since the texture name is looked up under this root.
  Resources::SetRoot(dir.str());
  const Json scene = Json::parse(R"({"objects": [{"id": 1, "name": "Security Cam", "components": [
      {"id": 2, "type": "Camera", "fields": {"fieldOfView": 40, "depth": 3, "clearFlags": 2,
       "backgroundColor": [0, 1, 0, 1], "rect": [0, 0, 0.5, 1], "cullingMask": 5,
       "targetTexture": "Monitor"}}]}]})");
  StagedObjects staged = SceneLoader::Load(scene, "inline.json");
  // Loading only stages the objects; the commit puts them into the active scene, where the camera
  // can be found and rendered.
  staged.Commit(w.activeScene().handle);
  Resources::SetRoot("data");
  auto cams = Camera::allCameras();
  ASSERT_EQ(cams.size(), 1u);
  Camera& cam = *cams[0];
  EXPECT_FLOAT_EQ(cam.fieldOfView(), 40);
  EXPECT_FLOAT_EQ(cam.depth(), 3);
  EXPECT_EQ(cam.clearFlags(), CameraClearFlags::SolidColor);
  EXPECT_EQ(cam.cullingMask(), 5);
  ASSERT_TRUE(cam.targetTexture());
  const RenderTexture& rt = *cam.targetTexture();
  EXPECT_EQ(rt.width(), 320);
  EXPECT_EQ(rt.depth(), 16);
  // The data stores enums as numbers: format 4, filter mode 0 and wrap mode 1 come back as the
  // named values here and below, as clear flags 2 did above.
  EXPECT_EQ(rt.format(), RenderTextureFormat::RGB565);
  EXPECT_EQ(rt.filterMode(), FilterMode::Point);
  EXPECT_EQ(rt.wrapMode(), TextureWrapMode::Clamp);
  // The viewport rect covers half of the 320-pixel texture.
  EXPECT_EQ(cam.pixelWidth(), 160);
  w.Step();
  auto scenePass = RenderLog::Find(RenderCommandKind::RenderScene);
  ASSERT_EQ(scenePass.size(), 1u);
  EXPECT_EQ(scenePass[0]->targetName, "Monitor");
  EXPECT_EQ(scenePass[0]->cullingMask, 5);
}

// One display size, optional target texture and viewport rect, with the pixel size and aspect they
// should give.
struct PixelCase {
  std::string name;
  int displayW, displayH;
  int targetW, targetH;  // 0: no target texture
  Rect rect;
  int pixelW, pixelH;
  float aspect;
};

// The viewport is cut to the target before it is scaled. Rect(0.5, -0.5, 1, 1) keeps x from 0.5 to
// 1 and y from 0 to 0.5, which is 400 by 300 on an 800 by 600 display. An empty viewport reports
// an aspect of 1, which avoids dividing by zero.
TEST(CameraRender, PixelSizeFollowsTargetOrDisplayAndTheViewportRect) {
  const std::vector<PixelCase> cases = {
      {"display", 800, 600, 0, 0, Rect(0, 0, 1, 1), 800, 600, 800.0f / 600.0f},
      {"target texture wins", 800, 600, 256, 128, Rect(0, 0, 1, 1), 256, 128, 2.0f},
      {"half-width viewport", 800, 600, 0, 0, Rect(0.5f, 0, 0.5f, 1), 400, 600, 400.0f / 600.0f},
      {"viewport clamped to the target", 800, 600, 0, 0, Rect(0.5f, -0.5f, 1, 1), 400, 300, 400.0f / 300.0f},
      {"empty viewport", 800, 600, 0, 0, Rect(0, 0, 0, 0), 0, 0, 1.0f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Display::main().SetRenderingResolution(c.displayW, c.displayH);
    auto cam = MakeCamera("Cam");
    if (c.targetW) cam->set_targetTexture(RenderTexture::New(c.targetW, c.targetH, 24));
    cam->set_rect(c.rect);
    EXPECT_EQ(cam->pixelWidth(), c.pixelW);
    EXPECT_EQ(cam->pixelHeight(), c.pixelH);
    EXPECT_FLOAT_EQ(cam->aspect(), c.aspect);
  }
}

TEST(CameraRender, PointConversionsRoundTripForPerspectiveAndOrthographic) {
  World w;
  Display::main().SetRenderingResolution(800, 600);
  auto cam = MakeCamera("Cam");
  cam->transform()->set_position(Vector3(1, 2, 3));
  cam->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // looking along +x
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    cam->set_orthographic(ortho);
    // The point is 10 units straight ahead, so it falls on the centre in both projections, and z
    // holds the distance in world units, not a normalised depth.
    ExpectNear(cam->WorldToViewportPoint(Vector3(11, 2, 3)), Vector3(0.5f, 0.5f, 10));
    ExpectNear(cam->WorldToScreenPoint(Vector3(11, 2, 3)), Vector3(400, 300, 10));
    for (Vector3 v : {Vector3(0.25f, 0.75f, 4), Vector3(0, 1, 20), Vector3(0.9f, 0.1f, 0.5f)}) {
      const Vector3 world = cam->ViewportToWorldPoint(v);
      // The points lie off centre and at different depths, so an error in scale, axis or depth
      // would show. The wider tolerance allows for rounding in two conversions.
      ExpectNear(cam->WorldToViewportPoint(world), v, 1e-3f);
    }
    const Vector3 up = cam->ViewportToWorldPoint(Vector3(0.5f, 1.0f, 10));
    EXPECT_GT(up.y, 2.0f);  // the top of the viewport is up
    const Ray ray = cam->ScreenPointToRay(Vector3(400, 300, 0));
    ExpectNear(ray.direction(), Vector3(1, 0, 0));
    // The ray starts on the near plane and not at the camera. The camera looks along +x from x =
    // 1, so the near distance is added to x.
    EXPECT_NEAR(ray.origin().x, 1 + cam->nearClipPlane(), 1e-4f);
  }
  // At 60 degrees the top edge 10 ahead is 10 * tan(30 degrees) up.
  cam->set_orthographic(false);
  // The loop ended in orthographic mode, hence the switch back. The camera is at height 2 and 10 *
  // tan(30 degrees) is about 5.77, so the expected y is about 7.77.
  EXPECT_NEAR(cam->ViewportToWorldPoint(Vector3(0.5f, 1, 10)).y, 2 + 10 * std::tan(Mathf::Deg2Rad * 30), 1e-3f);
}

}  // namespace

// Beam occluders: the schedule, the raycast clipping plane and the depth camera.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/render_texture.h"
#include "game/effects/light_shaft_meshes.h"
#include "game/effects/light_shaft_occlusion.h"
#include "game/effects/light_shaft_shader_ids.h"
#include "game/effects/light_shaft_volume_collider.h"
#include "light_shaft_fixture.h"

using namespace game;
using engine::Ref;
using engine::Vector3;
using engine::Vector4;
using lightshaft_test::BeamWorld;

namespace {

// Beams with occluders and boxes to block them. The makers are public because the case table calls
// them through an OcclusionTest&, and a TEST_F body, being a derived class, may not reach
// protected members that way.
class OcclusionTest : public BeamWorld {
 protected:
  void SetUp() override {
    BeamWorld::SetUp();
    WriteConfig();
    // Must follow BeamWorld::SetUp, because each new world turns the random first frame back on.
    // With it off, the tests can name exact frames.
    LightShaftOcclusionBase::RandomFirstFrame = false;
  }

 public:
  // A default beam at the origin along +z with a raycast occluder, started.
  Ref<LightShaftRaycastOcclusion> MakeOccludedBeam(const std::function<void(LightShaftRaycastOcclusion&)>& setup = {}) {
    Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
    // Set up before it is enabled, as scene data would.
    beam->gameObject()->SetActive(false);
    // The object is inactive, so `setup` can change fields and subscribe to events before the
    // occluder is enabled.
    Ref<LightShaftRaycastOcclusion> o = beam->gameObject()->AddComponent<LightShaftRaycastOcclusion>();
    if (setup) setup(*o);
    beam->gameObject()->SetActive(true);
    world->Step();
    return o;
  }
  // A box whose near face (towards -z) is at `face`.
  Ref<engine::BoxCollider> Box(const std::string& name, const Vector3& face, const Vector3& size = {1, 1, 1},
                               const Vector3& euler = Vector3::zero()) {
    Ref<engine::GameObject> go = engine::GameObject::Create(name);
    // The centre lies half the depth behind the face: a face at z = 2 with depth 1 puts it at 2.5.
    // A turn is made about that centre, so `face` is exact only for an unturned box.
    go->transform()->set_position(face + Vector3(0, 0, size.z / 2));
    go->transform()->set_eulerAngles(euler);
    Ref<engine::BoxCollider> b = go->AddComponent<engine::BoxCollider>();
    b->set_size(size);
    return b;
  }
};

// The default interval is 3 frames. The two cameras show that a frame drawn twice is still
// processed once.
TEST_F(OcclusionTest, ProcessesEveryIntervalAndOncePerFrameWhateverTheCameras) {
  MakeCamera({0, 0, -5});
  MakeCamera({0, 1, -5}, "Untagged");
  std::vector<int> frames;
  Ref<LightShaftRaycastOcclusion> o = MakeOccludedBeam([&](LightShaftRaycastOcclusion& occ) {
    occ.OcclusionRefreshed.Add(engine::Delegate<>([&frames] { frames.push_back(engine::Time::frameCount()); }, &frames));
  });
  // ASSERT, because frames[0] is read next.
  ASSERT_EQ(frames.size(), 1u);  // enabled: processed once the geometry exists
  const int f = frames[0];
  EXPECT_EQ(o->LastUpdateFrame(), f);
  world->Step(7);
  // Seven more steps reach f + 7, which takes in f + 3 and f + 6 but not f + 9.
  EXPECT_EQ(frames, (std::vector<int>{f, f + 3, f + 6}));
}

// With an interval of 60 the recorded frame is pushed 0 to 59 frames ahead, so occluders enabled
// together need not all fall due in the same frame. The value is random, so only its range is
// checked.
TEST_F(OcclusionTest, FirstScheduleIsSpreadWhenRandom) {
  LightShaftOcclusionBase::RandomFirstFrame = true;
  Ref<LightShaftRaycastOcclusion> o = MakeOccludedBeam([](LightShaftRaycastOcclusion& occ) { occ.FrameInterval = 60; });
  const int now = engine::Time::frameCount();
  EXPECT_GE(o->LastUpdateFrame(), now);
  EXPECT_LT(o->LastUpdateFrame(), now + 60);
}

TEST_F(OcclusionTest, RandomFirstFrameIsOnInEveryNewWorld) {
  // Destroys the old world before the new one is built. Assigning directly would have both alive
  // for a moment.
  world.reset();
  world = std::make_unique<engine::World>(engine::WorldOptions{1.0 / 60.0});
  EXPECT_TRUE(LightShaftOcclusionBase::RandomFirstFrame);
}

// Neither enabling nor the steps that follow run the occluder. RefreshOcclusionNow does, within
// the call itself.
TEST_F(OcclusionTest, SkipOnEnableWaitsForAManualRefresh) {
  int runs = 0;
  Ref<LightShaftRaycastOcclusion> o = MakeOccludedBeam([&](LightShaftRaycastOcclusion& occ) {
    occ.RefreshWhen = LightShaftOcclusionSkipOnEnable;
    occ.OcclusionRefreshed.Add(engine::Delegate<>([&runs] { ++runs; }, &runs));
  });
  world->Step(3);
  EXPECT_EQ(runs, 0);
  o->RefreshOcclusionNow();
  EXPECT_EQ(runs, 1);
}

// Enabling gives the first run and standing still adds none. The move is then picked up within the
// very next step, as the last frame number shows.
TEST_F(OcclusionTest, MovedBeamIsProcessedAtOnce) {
  MakeCamera({0, 0, -5});
  std::vector<int> frames;
  Ref<LightShaftRaycastOcclusion> o = MakeOccludedBeam([&](LightShaftRaycastOcclusion& occ) {
    occ.RefreshWhen = LightShaftOcclusionOnBeamMove;
    occ.OcclusionRefreshed.Add(engine::Delegate<>([&frames] { frames.push_back(engine::Time::frameCount()); }, &frames));
  });
  world->Step(3);
  ASSERT_EQ(frames.size(), 1u);  // standing still: nothing more
  o->transform()->set_position({0, 0, 0.5f});
  world->Step();
  EXPECT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames.back(), engine::Time::frameCount());
}

// The wall's face is at z = 2 and the plane is set 0.1 deeper. With the normal towards the beam,
// points on the plane satisfy -z + 2.1 = 0.
TEST_F(OcclusionTest, FaceInFrontClipsTheBeamWithAPlane) {
  Box("Wall", {0, 0, 2});
  Ref<LightShaftRaycastOcclusion> o = MakeOccludedBeam();
  EXPECT_NEAR(o->WorldPlane.normal().z, -1.0f, 1e-6f);
  EXPECT_NEAR(o->WorldPlane.distance(), 2.1f, 1e-6f);
  EXPECT_EQ(o->LatestHit.Name(), "Wall");

  Ref<LightShaft> beam = o->Owner;
  const Ref<engine::Material> m = beam->geometry()->OwnMaterial;
  EXPECT_TRUE(m->IsKeywordEnabled(LightShaftMeshes::kOcclusionPlaneKeyword));
  // The shader receives the normal in xyz and the distance in w. The beam stands unturned at the
  // origin, so the numbers equal those of the world plane.
  const Vector4 plane = m->GetVector(LightShaftShaderIds::Get().OcclusionPlane);
  EXPECT_NEAR(plane.x, 0, 1e-6f);
  EXPECT_NEAR(plane.y, 0, 1e-6f);
  EXPECT_NEAR(plane.z, -1, 1e-6f);
  EXPECT_NEAR(plane.w, 2.1f, 1e-6f);
  EXPECT_FLOAT_EQ(m->GetFloat(LightShaftShaderIds::Get().OcclusionPlaneFade), 0.25f);
  // The kind is 1 for a clipping plane, 2 for a depth map and 0 for none, as the depth tests below
  // show.
  EXPECT_EQ(beam->OcclusionKind, 1);

  // A collider counts as blocked only when all of it is behind the plane at 2.1. One from 5 to 6
  // is, one from 1.8 to 2.8 crosses the plane, and one from 0.5 to 1.5 is in front.
  EXPECT_TRUE(o->IsColliderBlocked(Box("Behind", {0, 0, 5})));
  EXPECT_FALSE(o->IsColliderBlocked(Box("Straddling", {0, 0, 1.8f})));
  EXPECT_FALSE(o->IsColliderBlocked(Box("Before", {3, 0, 0.5f})));

  // Disabled, the occluder withdraws: keyword off and no plane.
  o->set_enabled(false);
  EXPECT_FALSE(m->IsKeywordEnabled(LightShaftMeshes::kOcclusionPlaneKeyword));
  EXPECT_FALSE(o->HasPlane());
  // Without a plane nothing counts as blocked, not even a box that would have been behind the old
  // one.
  EXPECT_FALSE(o->IsColliderBlocked(Box("Later", {0, 0, 5})));
}

TEST_F(OcclusionTest, WhichHitsClipTheBeam) {
  struct Case {
    const char* name;
    // Runs while the occluder is still inactive, so its fields and the boxes are ready before the
    // first cast.
    std::function<void(OcclusionTest&, LightShaftRaycastOcclusion&)> setup;
    float distance;  // < 0: the beam stays unclipped
    Vector3 normal;
  };
  const std::vector<Case> cases = {
      {"beyond the beam's length", [](OcclusionTest& t, auto&) { t.Box("Far", {0, 0, 4}); }, -1, {}},
      {"the beam's own collider is ignored",
       [](OcclusionTest& t, LightShaftRaycastOcclusion& o) {
         // Centred at 1.5, nearer than the wall's face at 2. The expected 2.1 shows that the rays
         // passed through it to the wall.
         o.gameObject()->AddComponent<engine::BoxCollider>()->set_center({0, 0, 1.5f});
         t.Box("Wall", {0, 0, 2});
       },
       2.1f, {0, 0, -1}},
      {"a grazing surface cancels occlusion",
       [](OcclusionTest& t, auto&) { t.Box("Slant", {0, 0, 2}, {2, 2, 0.02f}, {0, 80, 0}); }, -1, {}},
      {"a plane that faces the beam",
       [](OcclusionTest& t, LightShaftRaycastOcclusion& o) {
         // The plane faces back along the beam instead of following the box's 30 degree tilt. The
         // axis meets the box at about 1.985, so the distance is about 2.085.
         o.PlaneFit = 1;
         t.Box("Tilted", {0, 0, 2}, {4, 4, 0.2f}, {0, 30, 0});
       },
       // Hit on the axis at 2.1 - 0.1 / cos 30, then shifted by 0.1.
       2.2f - 0.1f / std::cos(30.0f * engine::Mathf::Deg2Rad), {0, 0, -1}},
      {"a face smaller than the least area",
       [](OcclusionTest& t, LightShaftRaycastOcclusion& o) {
         // The box shows a 1 x 1 face, which falls short of the required 2.
         o.MinHitArea = 2;
         t.Box("Small", {0, 0, 2});
       },
       -1, {}},
      {"a trigger in the way counts only when asked",
       [](OcclusionTest& t, auto&) { t.Box("Trigger", {0, 0, 1})->set_isTrigger(true); }, -1, {}},
      {"an included trigger clips",
       [](OcclusionTest& t, LightShaftRaycastOcclusion& o) {
         // The same trigger as in the case before, with the flag as the only difference. Its face
         // at 1 gives a plane at 1.1.
         o.IncludeTriggers = true;
         t.Box("Trigger", {0, 0, 1})->set_isTrigger(true);
       },
       1.1f, {0, 0, -1}},
      {"side rays must hit too: a post on the axis is not enough",
       [](OcclusionTest& t, LightShaftRaycastOcclusion& o) {
         // The post is only 0.05 wide, so the ray on the axis hits it while the side rays pass by,
         // and one miss is enough to leave the beam whole.
         o.SideRayShare = 1;
         t.Box("Post", {0, 0, 2}, {0.05f, 0.05f, 0.5f});
       },
       -1, {}},
      {"side rays: a wall across the whole beam clips at its farthest hit",
       [](OcclusionTest& t, LightShaftRaycastOcclusion& o) {
         o.SideRayShare = 1;
         t.Box("Wall", {0, 0, 2}, {10, 10, 1});
       },
       2.1f, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    // Each case gets a new world, since boxes left from an earlier case would block this one's
    // rays. The new world also turns the random first frame on again, so it is switched off once
    // more.
    world.reset();
    world = std::make_unique<engine::World>(engine::WorldOptions{1.0 / 60.0});
    LightShaftOcclusionBase::RandomFirstFrame = false;
    Ref<LightShaftRaycastOcclusion> o = MakeOccludedBeam([&](LightShaftRaycastOcclusion& occ) { c.setup(*this, occ); });
    // Casts now, so the result does not depend on the schedule.
    o->RefreshOcclusionNow();
    if (c.distance < 0) {
      EXPECT_FALSE(o->HasPlane()) << c.name;
      EXPECT_FALSE(o->Owner->geometry()->OwnMaterial->IsKeywordEnabled(LightShaftMeshes::kOcclusionPlaneKeyword))
          << c.name;
      continue;
    }
    EXPECT_NEAR(o->WorldPlane.distance(), c.distance, 1e-5f) << c.name;
    // One distance compares all three parts of the normals at once.
    EXPECT_NEAR(Vector3::Distance(o->WorldPlane.normal(), c.normal), 0.0f, 1e-5f) << c.name;
  }
}

// The configuration wins even over a direct refresh. LastUpdateFrame still holds the lowest int,
// so the occluder has not been processed at all.
TEST_F(OcclusionTest, OcclusionSwitchedOffNeverClips) {
  Config({{"AllowOcclusion", false}});
  Box("Wall", {0, 0, 2});
  Ref<LightShaftRaycastOcclusion> o = MakeOccludedBeam();
  o->RefreshOcclusionNow();
  EXPECT_FALSE(o->HasPlane());
  EXPECT_EQ(o->LastUpdateFrame(), std::numeric_limits<int>::min());
}

// The occluder is set to another space kind than its beam. The warning comes once for each time it
// is enabled, not with every frame.
TEST_F(OcclusionTest, SpaceKindMismatchWarnsOnEnable) {
  Ref<LightShaftRaycastOcclusion> o = MakeOccludedBeam([](LightShaftRaycastOcclusion& occ) { occ.SpaceKind = 1; });
  auto warnings = [] {
    int n = 0;
    // Counts by type and text, so that other log entries do not matter.
    for (auto& r : engine::Log::records())
      n += r.type == engine::LogType::Warning && r.text.find("space kind") != std::string::npos;
    return n;
  };
  EXPECT_EQ(warnings(), 1);
  world->Step(2);
  EXPECT_EQ(warnings(), 1);
  o->set_enabled(false);
  o->set_enabled(true);
  EXPECT_EQ(warnings(), 2);
}

// A face at 4 is out of reach for a default beam, as WhichHitsClipTheBeam shows. Doubling the
// collider's length doubles the rays' reach, so the face at 5 is hit and the plane set at 5.1.
TEST_F(OcclusionTest, VolumeColliderLengthStretchesTheRays) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  Ref<LightShaftVolumeCollider> v = beam->gameObject()->AddComponent<LightShaftVolumeCollider>();
  v->LengthScale = 2;
  Ref<LightShaftRaycastOcclusion> o = beam->gameObject()->AddComponent<LightShaftRaycastOcclusion>();
  Box("Far", {0, 0, 5});
  world->Step();
  EXPECT_FLOAT_EQ(o->MaxDistanceFactor, 2.0f);
  // Casts again now that the factor is known to be 2, whichever component started first.
  o->RefreshOcclusionNow();
  EXPECT_NEAR(o->WorldPlane.distance(), 5.1f, 1e-5f);
}

// ---- depth occluder -------------------------------------------------------------------------

TEST_F(OcclusionTest, DepthTextureSizeAndIntervalAreKeptInRange) {
  // Sizes go up to the next power of two and are held between 8 and 2048: 33 becomes 64, 3 becomes
  // 8, and 5000 stops at 2048. Intervals are held between 1 and 60.
  struct Case {
    int size, sizeKept, interval, intervalKept;
  } cases[] = {{33, 64, 0, 1}, {5000, 2048, 100, 60}, {3, 8, 3, 3}, {32, 32, 60, 60}};
  for (const Case& c : cases) {
    Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
    Ref<engine::GameObject> go = beam->gameObject();
    go->SetActive(false);
    Ref<LightShaftDepthOcclusion> d = go->AddComponent<LightShaftDepthOcclusion>();
    d->DepthTextureSize = c.size;
    d->FrameInterval = c.interval;
    // Enabling is what corrects the fields and creates the camera, so the checks need no Step.
    go->SetActive(true);
    EXPECT_EQ(d->DepthTextureSize, c.sizeKept) << c.size;
    EXPECT_EQ(d->FrameInterval, c.intervalKept) << c.interval;
    ASSERT_TRUE(d->DepthCamera);
    EXPECT_EQ(d->DepthCamera->targetTexture()->width(), c.sizeKept);
  }
}

// The apex is the point behind the source where the cone's sides would meet. From there, a
// perspective view has the same slope as the beam's sides.
TEST_F(OcclusionTest, DepthCameraLooksFromTheApex) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  Ref<LightShaftDepthOcclusion> d = beam->gameObject()->AddComponent<LightShaftDepthOcclusion>();
  world->Step();
  ASSERT_TRUE(d->DepthCamera);
  const engine::Camera& cam = *d->DepthCamera;
  const float a = beam->ApexShift();
  // Kept disabled so that it does not draw along with the scene's cameras.
  // DepthMapIsRenderedOnScheduleWhileACameraDraws covers when it renders.
  EXPECT_FALSE(cam.enabled());
  EXPECT_EQ(cam.cullingMask(), 1);
  EXPECT_EQ(cam.clearFlags(), engine::CameraClearFlags::Depth);
  EXPECT_EQ(cam.renderingPath(), engine::RenderingPath::VertexLit);
  EXPECT_FALSE(cam.orthographic());
  EXPECT_NEAR(cam.transform()->localPosition().z, -a, 1e-5f);
  // The camera sits `a` behind the source, so a near plane at `a` begins exactly at the beam's
  // start, and the far plane adds the same shift to the length.
  EXPECT_NEAR(cam.nearClipPlane(), a, 1e-5f);
  EXPECT_NEAR(cam.farClipPlane(), beam->GeometryLength() + a, 1e-5f);
  // The angle between the axis and the cone's side. The field of view covers both sides, hence
  // twice this.
  const float h = std::atan2(beam->EndRadius() - beam->StartRadius, beam->GeometryLength());
  EXPECT_NEAR(cam.fieldOfView(), 2 * h * engine::Mathf::Rad2Deg, 1e-4f);
  EXPECT_EQ(beam->OcclusionKind, 2);
  EXPECT_FALSE(d->IsBeamLayerInMask());
  d->OccluderLayers = 1 | 2;  // the beams' layer 1 too: they would hide themselves
  EXPECT_TRUE(d->IsBeamLayerInMask());
  const Ref<engine::Material> m = beam->geometry()->OwnMaterial;
  EXPECT_TRUE(m->IsKeywordEnabled(LightShaftMeshes::kOcclusionDepthKeyword));
  EXPECT_EQ(m->GetTexture(LightShaftShaderIds::Get().OcclusionDepthMap).get(), cam.targetTexture().get());

  // Destroyed: the camera, its texture and the beam's occlusion go with it.
  const Ref<engine::RenderTexture> rt = cam.targetTexture();
  // Held as Refs because they can still be tested after destruction. `cam` is a plain reference to
  // the camera and must not be used beyond that point.
  const Ref<engine::Camera> camRef = d->DepthCamera;
  engine::Object::DestroyImmediate(d);
  EXPECT_FALSE(camRef);
  EXPECT_FALSE(rt);
  EXPECT_EQ(beam->OcclusionKind, 0);
  EXPECT_FALSE(m->IsKeywordEnabled(LightShaftMeshes::kOcclusionDepthKeyword));
}

// Equal radii have no apex. At a ratio of 0.99999 it lies about 0.99999 / 0.00001, or 99999, beam
// lengths behind the source, too far for a usable perspective view, so both cases need a parallel
// camera.
TEST_F(OcclusionTest, CylinderBeamGetsAParallelDepthCamera) {
  struct Case {
    const char* name;
    float startRadiusOverEnd;
  } cases[] = {{"exact cylinder", 1.0f}, {"apex far behind", 0.99999f}};
  for (const Case& c : cases) {
    Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
    beam->StartRadius = beam->EndRadius() * c.startRadiusOverEnd;
    Ref<LightShaftDepthOcclusion> d = beam->gameObject()->AddComponent<LightShaftDepthOcclusion>();
    world->Step();
    const engine::Camera& cam = *d->DepthCamera;
    EXPECT_TRUE(cam.orthographic()) << c.name;
    // The orthographic size is half the view's height, so the end radius just covers the beam.
    EXPECT_NEAR(cam.orthographicSize(), beam->EndRadius(), 1e-4f) << c.name;
    // Without an apex there is no shift: the camera stands at the beam's start, and the far plane
    // is the plain length.
    EXPECT_EQ(cam.transform()->localPosition(), Vector3::zero()) << c.name;
    EXPECT_GE(cam.nearClipPlane(), 0.0f) << c.name;
    EXPECT_NEAR(cam.farClipPlane(), beam->GeometryLength(), 1e-5f) << c.name;
  }
}

// The scene camera is there because the depth map is refreshed while a camera draws. With the
// default interval of 3, three more steps give exactly one further refresh.
TEST_F(OcclusionTest, DepthMapIsRenderedOnScheduleWhileACameraDraws) {
  MakeCamera({0, 0, -5});
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  Ref<LightShaftDepthOcclusion> d = beam->gameObject()->AddComponent<LightShaftDepthOcclusion>();
  world->Step();
  const int first = d->LastUpdateFrame();
  world->Step(3);
  EXPECT_EQ(d->LastUpdateFrame(), first + 3);
  EXPECT_FALSE(d->RenderPending);
  for (auto& r : engine::Log::records()) EXPECT_NE(r.type, engine::LogType::Error) << r.text;
}

// Disabling only deactivates the camera's object, and enabling again has to bring back the same
// camera. Destroying the occluder is what removes it, as DepthCameraLooksFromTheApex shows.
TEST_F(OcclusionTest, DisabledDepthOccluderKeepsItsCameraForLater) {
  Ref<LightShaft> beam = MakeBeam("Beam", {0, 0, 0}, false);
  Ref<LightShaftDepthOcclusion> d = beam->gameObject()->AddComponent<LightShaftDepthOcclusion>();
  world->Step();
  const Ref<engine::Camera> cam = d->DepthCamera;
  d->set_enabled(false);
  EXPECT_FALSE(cam->gameObject()->activeSelf());
  d->set_enabled(true);
  EXPECT_EQ(d->DepthCamera, cam);
  EXPECT_TRUE(cam->gameObject()->activeSelf());
}

}  // namespace

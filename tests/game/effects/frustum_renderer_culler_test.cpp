/*
 * Checks when a culled prop and its substitute trade places, with a detail menu, a player's camera
 * and the prop built by Rig in a fresh world. A choice made with ApplyDetail reaches the culler at
 * the next step; it then compares the prop with the chosen distance and the camera's planes and
 * switches the two renderers, which the tests read back. Some tests call the culler directly to
 * see what happens outside a frame. A World has to exist before a Rig, which creates its objects
 * in World::Current().
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/renderer.h"
#include "game/effects/frustum_renderer_culler.h"
#include "game/flow/detail_settings_panel.h"
#include "game/threats/player_capture_handler.h"

using namespace engine;
using game::DetailSettingsPanel;
using game::FrustumRendererCuller;
using game::PlayerCaptureHandler;

namespace {

// A player at the origin whose camera looks along +z, a level menu and one culled prop
// with a substitute, `distance` ahead (negative: behind the camera).
struct Rig {
  Ref<DetailSettingsPanel> menu;
  Ref<PlayerCaptureHandler> player;
  Ref<Camera> camera;
  Ref<FrustumRendererCuller> culler;
  Ref<MeshRenderer> own;
  Ref<MeshRenderer> substitute;

  // Leaving out the menu or the player gives the culler a missing partner. The members for the
  // part left out stay null, so a test must not use them.
  explicit Rig(float distance, bool withMenu = true, bool withPlayer = true) {
    if (withMenu) {
      GameObject* m = World::Current().CreateGameObject("Menu", false);
      menu = m->AddComponent<DetailSettingsPanel>();
      menu->distanceCulling = true;
      // Its own start-up needs the whole interface; only the instance and flags matter here.
      menu->set_enabled(false);
    }
    if (withPlayer) {
      GameObject* p = World::Current().CreateGameObject("Player", false);
      GameObject* c = World::Current().CreateGameObject("Camera", false);
      c->transform()->SetParent(p->transform());
      camera = c->AddComponent<Camera>();
      player = p->AddComponent<PlayerCaptureHandler>();
      // The culler takes its view camera from this field of the player, not by searching for a
      // camera.
      player->camera = camera;
    }
    GameObject* s = World::Current().CreateGameObject("Substitute", false);
    s->transform()->set_position(Vector3(0, 0, distance));
    substitute = s->AddComponent<MeshRenderer>();
    // The substitute starts disabled, so finding it enabled later shows that the culler did it.
    substitute->set_enabled(false);
    // The prop is created staged: its components can be added and the substitute assigned before
    // CommitStaged releases it, so the culler starts with its fields filled in.
    GameObject* o = World::Current().CreateGameObject("Prop", true);
    o->transform()->set_position(Vector3(0, 0, distance));
    own = o->AddComponent<MeshRenderer>();
    culler = o->AddComponent<FrustumRendererCuller>();
    culler->hasSubstitute = true;
    culler->substitute = substitute;
    World::Current().CommitStaged(*o);
  }
};

}  // namespace

TEST(FrustumRendererCuller, TheDetailFlagSetsTheDistanceAndTheSubstituteStandsInWhileHidden) {
  struct Case {
    const char* name;
    int detail;  // -1: no flag set, the default distance stays
    float distance;
    bool shown;
  };
  // A prop is hidden beyond the limit, not at it: 12 against 12 is still shown. The last row is
  // only 3 away, well within 12, and is hidden by the planes alone.
  const Case cases[] = {
      {"low, 7 > 6", 0, 7, false},          {"medium", 1, 7, true},        {"high", 2, 7, true},
      {"no flag keeps 10", -1, 7, true},    {"no flag, 11 > 10", -1, 11, false},
      {"high at exactly 12", 2, 12, true},  {"high but behind the camera", 2, -3, false},
  };
  for (const Case& c : cases) {
    // Each row gets its own world and rig. With a shared one, the rows without a flag would keep
    // the distance applied by the row before.
    World w;
    Rig r(c.distance);
    if (c.detail >= 0) r.menu->ApplyDetail(c.detail);
    w.Step();
    EXPECT_EQ(r.own->enabled(), c.shown) << c.name;
    EXPECT_EQ(r.substitute->enabled(), !c.shown) << c.name;
    EXPECT_EQ(r.culler->viewCamera, r.camera) << "the capture handler's camera";
    EXPECT_EQ(r.culler->IsVisible(), c.shown) << c.name;
  }
}

TEST(FrustumRendererCuller, AChangedChoiceOrTurnedCameraCountsFromTheNextFrame) {
  World w;
  Rig r(7);
  r.menu->ApplyDetail(2);
  w.Step();
  ASSERT_TRUE(r.own->enabled());
  // The prop stays 7 away throughout, so the changes below come from the choice alone: 6 is too
  // short for it, the medium distance is long enough.
  r.menu->ApplyDetail(0);
  w.Step();
  EXPECT_FALSE(r.own->enabled());
  EXPECT_FLOAT_EQ(r.culler->viewDistance, 6.0f);
  r.menu->ApplyDetail(1);
  w.Step();
  EXPECT_TRUE(r.own->enabled());
  // The shared planes belong to one frame: a camera turned away hides the prop next frame.
  r.camera->transform()->set_eulerAngles(Vector3(0, 180, 0));
  w.Step();
  EXPECT_FALSE(r.own->enabled());
  EXPECT_TRUE(r.substitute->enabled());
}

TEST(FrustumRendererCuller, WithTheSwitchOffRendererStatesStayAsTheyAre) {
  World w;
  Rig r(7);
  r.menu->distanceCulling = false;
  r.menu->ApplyDetail(0);
  r.own->set_enabled(true);
  w.Step();
  EXPECT_TRUE(r.own->enabled()) << "7 > 6 would hide it";
  EXPECT_TRUE(r.substitute->enabled()) << "enabled by the start-up only";
  // Both off is a state that culling would not leave behind, since it turns on one of the two.
  // That it lasts for three steps shows that the frame code keeps its hands off.
  r.own->set_enabled(false);
  r.substitute->set_enabled(false);
  w.Step(3);
  EXPECT_FALSE(r.own->enabled());
  EXPECT_FALSE(r.substitute->enabled());
  EXPECT_FLOAT_EQ(r.culler->viewDistance, 10.0f) << "the choice is read only while culling";
}

TEST(FrustumRendererCuller, IsVisibleAnswersLikeTheFrameAndChangesNoRenderer) {
  World w;
  Rig r(7);
  r.menu->ApplyDetail(1);
  w.Step();
  ASSERT_TRUE(r.own->enabled());
  // Both renderers are switched off by hand, so a write by IsVisible to either of them would show.
  r.own->set_enabled(false);
  r.substitute->set_enabled(false);
  EXPECT_TRUE(r.culler->IsVisible());
  r.menu->ApplyDetail(0);
  EXPECT_TRUE(r.culler->IsVisible()) << "the distance applied last, not the new choice";
  EXPECT_FALSE(r.own->enabled());
  EXPECT_FALSE(r.substitute->enabled());
  // Outside a frame the camera may have moved since: its planes are taken fresh.
  r.camera->transform()->set_eulerAngles(Vector3(0, 180, 0));
  EXPECT_FALSE(r.culler->IsVisible());
}

TEST(FrustumRendererCuller, PlanesAreSharedPerCameraWithinAFrame) {
  World w;
  Rig r(7);
  r.menu->ApplyDetail(2);
  GameObject* other = World::Current().CreateGameObject("Other Camera", false);
  // Turned half round, this camera has the prop behind it, so its planes must give the opposite
  // answer for the same box.
  other->transform()->set_eulerAngles(Vector3(0, 180, 0));
  Ref<Camera> back = other->AddComponent<Camera>();
  w.Step();
  const Bounds ahead(Vector3(0, 0, 7), Vector3(0.1f, 0.1f, 0.1f));
  EXPECT_TRUE(GeometryUtility::TestPlanesAABB(FrustumRendererCuller::FramePlanes(*r.camera), ahead));
  EXPECT_FALSE(GeometryUtility::TestPlanesAABB(FrustumRendererCuller::FramePlanes(*back), ahead))
      << "a second camera in the same frame gets its own planes";
  // The first camera is asked again after the second: its planes must not have been replaced by
  // the other camera's.
  EXPECT_TRUE(GeometryUtility::TestPlanesAABB(FrustumRendererCuller::FramePlanes(*r.camera), ahead));
}

TEST(FrustumRendererCuller, MissingPartnersEndTheCallWithTheNullReferenceException) {
  {
    World w;
    Rig r(7, /*withMenu=*/false);
    // Called directly, Update passes the exception on to the caller. In the step below the frame
    // loop catches it and writes it to the log.
    EXPECT_THROW(r.culler->Update(), NullReferenceException);
    w.Step();
    EXPECT_TRUE(Log::Contains(LogType::Error, "NullReferenceException")) << "the frame loop logs it";
  }
  {
    World w;
    Rig r(7, true, /*withPlayer=*/false);
    // The failed start-up leaves the player reference null, and a later Update throws as well
    // instead of carrying on without a camera.
    EXPECT_THROW(r.culler->Initialise(), NullReferenceException);
    EXPECT_FALSE(r.culler->player);
    EXPECT_THROW(r.culler->Update(), NullReferenceException);
  }
  {
    World w;
    Rig r(7);
    // The step lets the start-up finish first, so the renderer is lost by a culler that was
    // already working.
    w.Step();
    Object::DestroyImmediate(r.own);
    r.culler->ownRenderer = nullptr;
    EXPECT_THROW(r.culler->Update(), NullReferenceException);
  }
}

/*
 * Takes the player's camera to a computer's view point and back, checking the cursor, canvas,
 * cameras and sounds that change along the way. The fixture builds the scene in code and calls the
 * trigger callbacks directly, so no physics step is needed. A move lasts one second of real time:
 * ten frames of 0.1 s bring the camera to its goal, and the eleventh ends the move and raises the
 * closing event. The frame counts in the tests follow from that, and each Key call uses up one
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/cursor.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/physics/collider.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "game/desktop/shell/screen_focus_interaction.h"
#include "support/expect_math.h"

namespace {

using namespace engine;
using namespace game;

// The computer at the origin, its view point in front of the monitor, the player's camera
// at (0, 1.6, -4) under a player body, and a player collider to report in the trigger.
class ScreenView : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }

  void Build(bool start = true) {
    body = GameObject::Create("PlayerBody");
    // The body stands away from the origin so that the camera's local and world positions differ,
    // which the return tests depend on.
    body->transform()->set_position(Vector3(0, 0, -4));
    auto camGo = GameObject::Create("PlayerCamera");
    // The view camera is never assigned to the component; this tag is how start-up finds it.
    camGo->set_tag("MainCamera");
    camGo->transform()->SetParent(body->transform(), false);
    camGo->transform()->set_localPosition(Vector3(0, 1.6f, 0));
    viewCamera = camGo->AddComponent<Camera>();
    player = GameObject::Create("Player");
    // The component accepts a collider by this tag, and the crate in the last test, which lacks
    // it, is ignored.
    player->set_tag("Player");
    playerCollider = player->AddComponent<BoxCollider>();

    computer = GameObject::Create("Computer");
    // Kept inactive while it is wired, so that the component starts with its references already
    // set.
    computer->SetActive(false);
    auto screenCamGo = GameObject::Create("ScreenCamera");
    screenCamGo->transform()->SetParent(computer->transform(), false);
    screenCamera = screenCamGo->AddComponent<Camera>();
    // Starts switched off, so that a test can see start-up turn it on.
    screenCamera->set_enabled(false);
    auto canvasGo = GameObject::Create("Desktop");
    canvasGo->transform()->SetParent(computer->transform(), false);
    canvasGo->AddComponent<RectTransform>();
    canvas = canvasGo->AddComponent<Canvas>();
    canvas->set_worldCamera(screenCamera);
    // In this mode the canvas is drawn by the screen camera, which is how the desktop gets into
    // that camera's texture.
    canvas->set_renderMode(RenderMode::ScreenSpaceCamera);
    canvasGo->AddComponent<CanvasGroup>();
    canvasGo->AddComponent<GraphicRaycaster>();
    auto monitor = GameObject::Create("Monitor");
    monitor->transform()->SetParent(computer->transform(), false);
    monitor->AddComponent<RectTransform>();
    auto image = monitor->AddComponent<RawImage>();
    viewPoint = GameObject::Create("ViewPoint")->transform();
    viewPoint->SetParent(computer->transform(), false);
    // The tilt of 10 degrees gives the move a rotation to reach as well as a position.
    viewPoint->SetPositionAndRotation(Vector3(0, 1.2f, -0.6f), Quaternion::Euler(10, 0, 0));

    focus = computer->AddComponent<ScreenFocusInteraction>();
    focus->screenCamera = screenCamera;
    focus->screenImage = image;
    focus->viewPoint = viewPoint;
    focus->screenCanvas = canvas;
    focus->lockCursorOnExit = true;
    for (const char* n : {"Speaker", "Fan"}) {
      auto s = GameObject::Create(n)->AddComponent<AudioSource>();
      // Fully spatial at first; viewing takes the blend to 0 and leaving brings it back to 1.
      s->set_spatialBlend(1.0f);
      focus->audioSources.push_back(s);
    }
    focus->onEnter.AddListener(std::function<void()>([this] { ++entering; }));
    focus->onEntered.AddListener(std::function<void()>([this] { ++entered; }));
    focus->onExit.AddListener(std::function<void()>([this] { ++exiting; }));
    focus->onExited.AddListener(std::function<void()>([this] { ++exited; }));
    if (!start) return;
    computer->SetActive(true);
    world.Step();
  }

  // The key is down for exactly one frame. The release is only noted here and is seen by the next
  // step.
  void Key(KeyCode k) {
    InputState::SetKey(k, true);
    world.Step();
    InputState::SetKey(k, false);
  }
  Vector3 CameraPosition() const { return viewCamera->transform()->position(); }

  World world{WorldOptions{0.1, 0}};  // frames of 0.1 s
  Ref<GameObject> body, player, computer;
  Ref<BoxCollider> playerCollider;
  Ref<Camera> viewCamera, screenCamera;
  Ref<Canvas> canvas;
  Ref<Transform> viewPoint;
  Ref<ScreenFocusInteraction> focus;
  int entering = 0, entered = 0, exiting = 0, exited = 0;
};

TEST_F(ScreenView, StartsDrawingTheDesktopIntoATextureForTheMonitor) {
  Ref<RenderTexture> rt = focus->renderTexture;
  ASSERT_TRUE(rt);
  EXPECT_EQ(rt->width(), 1920);
  EXPECT_EQ(rt->height(), 1080);
  EXPECT_EQ(rt->depth(), 24);
  EXPECT_EQ(rt->format(), RenderTextureFormat::RGB111110Float);
  EXPECT_EQ(screenCamera->targetTexture().get(), rt.get());
  EXPECT_TRUE(screenCamera->enabled());
  EXPECT_EQ(focus->screenImage->texture().get(), rt.get());
  // The desktop object is off until the first entry, and its group takes no input before then.
  EXPECT_FALSE(canvas->gameObject()->activeSelf());
  EXPECT_FALSE(focus->canvasGroup->interactable());
  EXPECT_FALSE(focus->canvasGroup->blocksRaycasts());
  EXPECT_EQ(focus->viewCamera.get(), viewCamera.get());  // the main camera
}

TEST(ScreenViewTexture, FollowsTheScreenUnlessAFixedSizeIsAsked) {
  for (bool useScreen : {true, false}) {
    World world;
    // A size other than 1920 x 1080, so that the two sources of the texture size can be told
    // apart.
    Screen::SetResolution(1280, 720);
    auto go = GameObject::Create("Computer");
    go->SetActive(false);
    auto focus = go->AddComponent<ScreenFocusInteraction>();
    focus->useScreenResolution = useScreen;
    go->SetActive(true);
    // Cleared just before the step that runs start-up, so the error found below comes from there.
    Log::Clear();
    world.Step();
    // The texture exists although the camera is missing, so it is made before the camera is
    // checked.
    EXPECT_EQ(focus->renderTexture->width(), useScreen ? 1280 : 1920);
    EXPECT_EQ(focus->renderTexture->height(), useScreen ? 720 : 1080);
    // No screen camera: an error, and nothing more of the start-up.
    EXPECT_TRUE(Log::Contains(LogType::Error, "no screen camera"));
    // Still null, because start-up stopped before it fetched the group.
    EXPECT_FALSE(focus->canvasGroup);
  }
}

TEST_F(ScreenView, EntersInRealTimeWhileGameTimeStandsStillAndLeavesByEscape) {
  // With game time stopped, a move or fade that used scaled time would never advance.
  Time::set_timeScale(0.0f);
  const float gameTime = Time::time();
  const Vector3 start = CameraPosition();
  // The cursor is hidden and locked as in play, so that entering has something to undo and leaving
  // something to restore.
  Cursor::set_visible(false);
  Cursor::set_lockState(CursorLockMode::Locked);

  Key(KeyCode::E);  // outside the trigger
  world.Step();
  EXPECT_EQ(entering, 0);
  EXPECT_FALSE(canvas->gameObject()->activeSelf());
  ExpectNear(CameraPosition(), start);

  // Called by hand in place of a physics contact; being in range is what makes the key count.
  focus->OnTriggerEnter(*playerCollider);
  EXPECT_TRUE(focus->playerInRange);
  Key(KeyCode::E);  // frame 1 of the move: 0.1 s
  EXPECT_EQ(entering, 1);
  EXPECT_TRUE(canvas->gameObject()->activeSelf());
  EXPECT_TRUE(focus->canvasGroup->interactable());
  EXPECT_TRUE(focus->canvasGroup->blocksRaycasts());
  EXPECT_TRUE(Cursor::visible());
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
  // The flag is dropped for the length of the view and set again on leaving.
  EXPECT_FALSE(focus->playerInRange);

  world.Step(3);
  Key(KeyCode::Escape);  // 0.5 s: ignored during the move in
  EXPECT_EQ(exiting, 0);
  // Halfway through the second the camera is at the midpoint: (0, 1.6, -4) and (0, 1.2, -0.6) give
  // (0, 1.4, -2.3).
  ExpectNear(CameraPosition(), (start + viewPoint->position()) * 0.5f, 1e-4f);
  EXPECT_EQ(Time::time(), gameTime);  // game time stood still

  world.Step(5);  // 1 s: on the view point, not yet arrived
  ExpectNear(CameraPosition(), viewPoint->position(), 1e-5f);
  EXPECT_EQ(entered, 0);
  world.Step();
  // Compared exactly, unlike the frame before: the closing frame puts the camera right on the view
  // point.
  EXPECT_EQ(CameraPosition(), viewPoint->position());
  EXPECT_TRUE(Quaternion::Angle(viewCamera->transform()->rotation(), viewPoint->rotation()) < 1e-3f);
  EXPECT_EQ(entered, 1);
  EXPECT_TRUE(focus->isViewing);
  // On arrival the canvas is drawn straight to the screen, so the screen camera has nothing left
  // to draw and is off.
  EXPECT_EQ(canvas->renderMode(), RenderMode::ScreenSpaceOverlay);
  EXPECT_FALSE(screenCamera->enabled());
  // The sounds went flat within a third of a second of real time.
  EXPECT_EQ(focus->audioSources[1]->spatialBlend(), 0.0f);
  // More frames at the view point must not raise the arrival event again.
  world.Step(5);
  EXPECT_EQ(entered, 1);

  Key(KeyCode::Escape);
  EXPECT_EQ(exiting, 1);
  EXPECT_FALSE(Cursor::visible());
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
  // The canvas goes back to the screen camera in the first frame of the way out, so the monitor
  // shows the desktop while the camera withdraws.
  EXPECT_EQ(canvas->renderMode(), RenderMode::ScreenSpaceCamera);
  EXPECT_TRUE(screenCamera->enabled());
  EXPECT_FALSE(focus->canvasGroup->blocksRaycasts());
  // With the frame used by Key this makes eleven, the full length of a move.
  world.Step(10);
  EXPECT_EQ(CameraPosition(), start);
  EXPECT_EQ(exited, 1);
  EXPECT_FALSE(focus->isViewing);
  EXPECT_TRUE(focus->playerInRange);  // still at the computer
  EXPECT_EQ(focus->audioSources[0]->spatialBlend(), 1.0f);
  EXPECT_TRUE(canvas->gameObject()->activeSelf());  // the monitor keeps the desktop

  Key(KeyCode::E);  // again, without leaving the trigger
  EXPECT_EQ(entering, 2);
  focus->OnTriggerExit(*playerCollider);
  EXPECT_FALSE(focus->playerInRange);
}

TEST_F(ScreenView, ReturnsToTheFirstLocalPositionOrToEachEntrysWorldPosition) {
  focus->OnTriggerEnter(*playerCollider);
  // Twelve frames cover the eleven of a move, so ExitView comes after the arrival and the camera
  // is back before the next entry.
  auto enterAndLeave = [&] {
    focus->EnterView();
    world.Step(12);
    focus->ExitView();
    world.Step(12);
  };
  // LocalOnce: the local position of the very first entry, even after the camera moved.
  const Vector3 firstLocal = viewCamera->transform()->localPosition();
  enterAndLeave();
  // The second entry begins at x = 0.5, yet the return goes to x = 0, as stored at the first one.
  viewCamera->transform()->set_localPosition(Vector3(0.5f, 1.6f, 0));
  enterAndLeave();
  ExpectNear(viewCamera->transform()->localPosition(), firstLocal);

  // WorldEachTime under a parent away from the origin: back to the world position it had
  // when entering (it used to come back at that position taken as a local one).
  focus->positionMode = ViewPositionMode::WorldEachTime;
  // Under the body at z = -4 this is (0.25, 1.5, -3.9) in the world, clearly different from the
  // local value.
  viewCamera->transform()->set_localPosition(Vector3(0.25f, 1.5f, 0.1f));
  const Vector3 before = CameraPosition();
  enterAndLeave();
  ExpectNear(CameraPosition(), before);
}

TEST_F(ScreenView, EnteringOnTheTriggerNeedsNoKey) {
  // Set after start-up, which works because the flag is read when a collider arrives.
  focus->enterOnTrigger = true;
  auto other = GameObject::Create("Crate")->AddComponent<BoxCollider>();
  focus->OnTriggerEnter(*other);  // not the player
  EXPECT_EQ(entering, 0);
  focus->OnTriggerEnter(*playerCollider);
  // No frame has run, so the entry begins inside the trigger callback itself.
  EXPECT_EQ(entering, 1);
}

}  // namespace

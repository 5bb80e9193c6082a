/*
 * Steps a small physics world and checks the player walking code against worked values: the
 * controller-driven mover, the rigid-body walker, and the look, field of view and head bob helpers
 * they use. The fixture builds floors, slopes and characters from code and loads the layer
 * settings from the game's data folder. Tests set axes and keys in InputState, step the world and
 * read public fields back. A press is latched by the frame update and used by the next physics
 * step, so a jump shows one step after its key. Input stays set until it is cleared or the fixture
 * resets it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/exceptions.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/input/cursor.h"
#include "engine/input/input_state.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/player/field_of_view_pulse.h"
#include "game/player/first_person_mover.h"
#include "game/player/input_relay.h"
#include "game/player/look_rotator.h"
#include "game/player/physics_walker.h"
#include "game/player/step_bob_curve.h"
#include "game/player/view_bobber.h"

using namespace engine;
using game::FirstPersonMover;
using game::InputRelay;
using game::PhysicsWalker;

namespace {

// One fixed step per frame at dt 0.02.
class WalkersTest : public ::testing::Test {
 protected:
  // The old root is saved before it is replaced, and the layers are reloaded after that so they
  // come from the game's data folder.
  explicit WalkersTest(double dt = 0.02) : savedRoot_(Resources::root()), world_(WorldOptions{dt, 0}) {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    LayerSettings::Reload();
  }
  // Several tests finish with an axis or key still held; the reset keeps that input from moving
  // the characters of the next test.
  ~WalkersTest() override {
    InputState::Reset();
    Resources::SetRoot(savedRoot_);
  }

  // The position is the box's centre, so a floor of thickness 1 at y -0.5 has its top at 0. The
  // box has no body of its own; a test that wants a loose crate adds one.
  Ref<BoxCollider> Box(const Vector3& pos, const Vector3& size, const Vector3& euler = Vector3::zero()) {
    auto go = GameObject::Create("Box");
    go->transform()->set_position(pos);
    go->transform()->set_eulerAngles(euler);
    auto c = go->AddComponent<BoxCollider>();
    c->set_size(size);
    return c;
  }
  // A slope of `degrees` falling towards +z whose surface passes through `top`.
  void Slope(const Vector3& top, float degrees) {
    auto s = Box(Vector3::zero(), Vector3(20, 1, 40), Vector3(degrees, 0, 0));
    // The rotation has to be set already: the centre is moved half the thickness of 1 along the
    // slope's own downward normal, which puts the upper face, not the centre, through the given
    // point.
    s->transform()->set_position(top + s->transform()->rotation() * Vector3(0, -0.5f, 0));
  }
  // The camera sits 0.6 above the parent's origin. The tag matters for the mover, which is not
  // handed its camera here, while the walker is given its camera directly.
  Ref<Camera> MakeCamera(const Ref<Transform>& parent, const std::string& tag) {
    auto go = GameObject::Create("Camera");
    go->set_tag(tag);
    go->transform()->SetParent(parent, false);
    go->transform()->set_localPosition(Vector3(0, 0.6f, 0));
    return go->AddComponent<Camera>();
  }
  // A mono clip of 100 samples, about 2 ms long. The tests tell clips apart by reference, never by
  // sound.
  static Ref<AudioClip> Clip(const std::string& name) { return AudioClip::Create(name, 100, 1, 44100, false); }

  // Sets every tuning value the tests calculate with, before the first step runs the component.
  Ref<FirstPersonMover> Mover(const Vector3& pos) {
    auto go = GameObject::Create("Mover");
    go->transform()->set_position(pos);
    go->AddComponent<CharacterController>();
    go->AddComponent<AudioSource>();
    MakeCamera(go->transform(), "MainCamera");
    auto m = go->AddComponent<FirstPersonMover>();
    m->walkingSpeed = 5;
    m->sprintSpeed = 10;
    m->sprintStrideFactor = 0.7f;
    m->takeOffSpeed = 10;
    m->groundHoldSpeed = 10;
    m->gravityFactor = 2;
    m->strideLength = 5;
    m->bobEnabled = true;
    // FieldOfViewPulse::Prepare throws when the curve is missing, so one is supplied here.
    m->fieldOfViewPulse.pulseCurve = AnimationCurve::Linear(0, 0, 1, 1);
    m->footstepClips = {Clip("step0"), Clip("step1"), Clip("step2")};
    m->jumpClip = Clip("jump");
    m->landingClip = Clip("land");
    return m;
  }

  // The capsule is 2 high and centred on the object, so its lower end is 1 below the position: a
  // walker at y 1 stands exactly on a floor whose top is at 0.
  Ref<PhysicsWalker> Walker(const Vector3& pos) {
    auto go = GameObject::Create("Walker");
    go->transform()->set_position(pos);
    auto capsule = go->AddComponent<CapsuleCollider>();
    capsule->set_height(2);
    capsule->set_radius(0.5f);
    auto body = go->AddComponent<Rigidbody>();
    body->set_constraints(static_cast<RigidbodyConstraints>(112));
    auto w = go->AddComponent<PhysicsWalker>();
    w->camera = MakeCamera(go->transform(), "Untagged");
    return w;
  }

  std::string savedRoot_;
  World world_;
};

// Half-second frames keep the bob's numbers round: a speed of 2 over one frame is a distance of 1.
class HalfSecondFrames : public WalkersTest {
 protected:
  HalfSecondFrames() : WalkersTest(0.5) {}
};

TEST_F(HalfSecondFrames, StepBobCurveStartsAtRestWithoutDepthAndWrapsOnlyPastTheCurveEnd) {
  auto go = GameObject::Create("Cam");
  // The depth of 0.2 is there to be dropped: the offsets below are expected with a z of 0, while x
  // and y keep the camera's rest position.
  go->transform()->set_localPosition(Vector3(0, 1.6f, 0.2f));
  auto cam = go->AddComponent<Camera>();
  // The limit on the frame time has to lie above 0.5, or the frame could be cut short and the
  // positions below would not add up.
  Time::set_maximumDeltaTime(1.0f);
  world_.Step();
  ASSERT_FLOAT_EQ(Time::deltaTime(), 0.5f);

  game::StepBobCurve bob;
  bob.Prepare(cam, 1.0f);
  // Returns the offset for cycle position 0 and advances afterwards. Each call adds 2 * 0.5 / 1 =
  // 1, so the second call reaches 2, which is the curve's end and still stays. The third gets to
  // 3, beyond the end, and wraps to 1.
  EXPECT_EQ(bob.NextOffset(2.0f), Vector3(0, 1.6f, 0));
  bob.NextOffset(2.0f);
  EXPECT_FLOAT_EQ(bob.cyclePositionX, 2.0f);
  EXPECT_FLOAT_EQ(bob.cyclePositionY, 2.0f);
  bob.NextOffset(2.0f);
  EXPECT_FLOAT_EQ(bob.cyclePositionX, 1.0f);
  EXPECT_FLOAT_EQ(bob.cyclePositionY, 1.0f);

  game::StepBobCurve still;
  still.Prepare(cam, 0.0f);  // a zero stride from data
  // Dividing the distance by a stride of 0 would send the cycle position to infinity; it has to
  // stay at 0 and leave the camera at rest.
  still.NextOffset(2.0f);
  EXPECT_EQ(still.NextOffset(2.0f), Vector3(0, 1.6f, 0));
  EXPECT_FLOAT_EQ(still.cyclePositionX, 0.0f);
}

TEST_F(WalkersTest, LookRotatorClampsPitchAndFollowsEscapeAndMouseReleases) {
  game::LookRotator look;
  const Quaternion clamped = look.ClampPitch(Quaternion::Euler(120, 0, 0));
  // Recovers the pitch from the quaternion: x / w is the tangent of half the angle. The ratio does
  // not depend on the quaternion's length, so this holds even though the clamped result is not
  // normalised.
  EXPECT_NEAR(2.0f * std::atan(clamped.x / clamped.w) * Mathf::Rad2Deg, 90.0f, 1e-3f);

  // Holds the key or button for one frame and lets it go in the next, then refreshes, because the
  // cursor lock reacts to the release. The refresh is called by hand since the rotator is a plain
  // object that the world does not update.
  auto step = [&](KeyCode key, bool mouse) {
    if (mouse) InputState::SetMouseButton(0, true); else InputState::SetKey(key, true);
    world_.Step();
    if (mouse) InputState::SetMouseButton(0, false); else InputState::SetKey(key, false);
    world_.Step();
    look.RefreshCursorLock();
  };
  look.RefreshCursorLock();
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
  EXPECT_FALSE(Cursor::visible());
  step(KeyCode::Escape, false);
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
  EXPECT_TRUE(Cursor::visible());
  world_.Step();
  look.RefreshCursorLock();
  EXPECT_TRUE(Cursor::visible()) << "stays free until the mouse button is released";
  step(KeyCode::None, true);
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
  EXPECT_FALSE(Cursor::visible());
}

TEST_F(WalkersTest, FieldOfViewPulseNeedsCameraThenCurveAndRestoreAtRestEndsAtOnce) {
  game::FieldOfViewPulse pulse;
  auto go = GameObject::Create("Cam");
  auto cam = go->AddComponent<Camera>();
  try {
    // Neither camera nor curve is set at this point, so the message also shows that the camera is
    // checked first.
    pulse.Prepare(Ref<Camera>());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find(game::FieldOfViewPulse::kNoCamera), std::string::npos);
  }
  try {
    pulse.Prepare(cam);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find(game::FieldOfViewPulse::kNoCurve), std::string::npos);
  }
  pulse.pulseCurve = AnimationCurve::Linear(0, 0, 1, 1);
  pulse.Prepare(cam);
  auto restore = pulse.Restore();
  // Restore is a routine that would wait a frame for each part of the way back. A first MoveNext
  // that returns false means it ended without waiting at all.
  EXPECT_FALSE(restore.MoveNext());
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 60.0f);

  // No widening: the pulse time is 0, so a return away from rest still ends at once.
  pulse.widening = 0;
  // 70 is away from the rest value of 60, so ending at once is not enough: the routine must still
  // put 60 back before it finishes.
  cam->set_fieldOfView(70);
  auto flat = pulse.Restore();
  EXPECT_FALSE(flat.MoveNext());
  EXPECT_FLOAT_EQ(cam->fieldOfView(), 60.0f);
}

TEST_F(WalkersTest, MoverPushesLooseBodiesWithATenthOfItsVelocityUnlessTheMoveOnlyTouchedBelow) {
  Box(Vector3(0, -0.5f, 0), Vector3(60, 1, 60));
  auto m = Mover(Vector3(0, 1.1f, 0));
  InputState::SetAxis(InputRelay::kVertical, 1.0f);
  world_.Step(20);
  const Vector3 v = m->controller->velocity();
  // The push is measured as a share of this velocity; if the mover stood still, a pushed crate
  // could not be told from an untouched one.
  ASSERT_GT(v.magnitude(), 1.0f);

  struct Case {
    const char* name;
    int flags;
    bool kinematic;
    bool pushed;
  };
  // The flag 1 is a side contact and 4 a contact below, so 5 is both. Only the exact value 4 holds
  // back the push, which means the flags are compared as a whole and not tested for the bit.
  const Case cases[] = {{"side", 1, false, true},
                        {"side and below", 5, false, true},
                        {"below only", 4, false, false},
                        {"kinematic", 1, true, false}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each crate hangs in the air, 5 units from the previous one and well away from the mover, so
    // that gravity and the push are what changes its velocity.
    x += 5;
    auto crate = Box(Vector3(x, 5, 20), Vector3(1, 1, 1));
    auto body = crate->gameObject()->AddComponent<Rigidbody>();
    body->set_mass(2);
    body->set_isKinematic(c.kinematic);
    m->collisionFlags = c.flags;
    // Half a unit above the centre, on the face towards the mover, so a push along +z also sets
    // the crate spinning.
    const Vector3 point = crate->transform()->position() + Vector3(0, 0.5f, -0.5f);
    m->OnControllerColliderHit(ControllerColliderHit(m->controller.get(), crate.get(), point, Vector3::back(), v, 1));
    m->collisionFlags = 1;
    world_.Step();  // the impulse takes effect in the physics step, beside gravity
    const Vector3 fall = c.kinematic ? Vector3::zero() : Physics::gravity() * Time::fixedDeltaTime();
    // An impulse changes velocity by itself divided by the mass. At a speed of 5 it is 0.5, and
    // the mass of 2 turns that into 0.25.
    const Vector3 push = c.pushed ? v * 0.1f / 2.0f : Vector3::zero();
    EXPECT_LT(Vector3::Distance(body->velocity(), push + fall), 1e-3f);
    EXPECT_EQ(body->angularVelocity().magnitude() > 0.0f, c.pushed) << "applied at the hit point, off the centre";
  }
}

TEST_F(WalkersTest, MoverLandingPlaysTheLandingClipAndPutsTheNextStepHalfAStrideAhead) {
  Box(Vector3(0, -0.5f, 0), Vector3(60, 1, 60));
  auto m = Mover(Vector3(0, 3, 0));
  world_.Step();
  // The landing is noticed as a change from not grounded to grounded, so the mover must first have
  // spent a step in the air.
  ASSERT_FALSE(m->previouslyGrounded);
  ASSERT_TRUE(world_.RunUntil([&] { return m->previouslyGrounded; }, 200));
  auto source = m->GetComponent<AudioSource>();
  EXPECT_EQ(source->clip(), m->landingClip);
  EXPECT_TRUE(source->isPlaying());
  // The 0.5 is added in stepCycle's own units; half of strideLength would be 2.5 here.
  EXPECT_FLOAT_EQ(m->nextStep, m->stepCycle + 0.5f);
  EXPECT_FALSE(m->jumping);
}

TEST_F(WalkersTest, MoverWalkingOffALedgeZeroesTheFallOnceThenGravityAccumulates) {
  Box(Vector3(0, -0.5f, 0), Vector3(4, 1, 4));   // the ledge ends at z = 2
  Box(Vector3(0, -20.5f, 0), Vector3(60, 1, 60));
  auto m = Mover(Vector3(0, 1.1f, 0));
  InputState::SetAxis(InputRelay::kVertical, 1.0f);
  // The mover starts slightly above the floor. Without waiting for this first contact, the next
  // wait would be met at once, before it had walked anywhere.
  ASSERT_TRUE(world_.RunUntil([&] { return m->previouslyGrounded; }, 100));
  ASSERT_TRUE(world_.RunUntil([&] { return !m->controller->isGrounded(); }, 200));
  EXPECT_FLOAT_EQ(m->moveDirection.y, 0.0f);
  // The step that finds the ground gone starts the fall from 0, and each later one adds gravity *
  // 2 * 0.02. After five steps the speed is therefore 0.2 times gravity.
  const float perStep = Physics::gravity().y * m->gravityFactor * Time::fixedDeltaTime();
  for (int k = 1; k <= 5; ++k) {
    world_.Step();
    EXPECT_NEAR(m->moveDirection.y, perStep * k, 1e-4f) << "step " << k;
  }
}

// The same dip runs in a moving and a standing mover. Pressing sprint stops the routines of the
// moving one, which freezes its dip half way, and leaves the standing one's dip running.
TEST_F(WalkersTest, MoverSprintChangeWhileMovingStopsItsRoutinesLeavingTheDipAndWidens) {
  for (bool moving : {true, false}) {
    SCOPED_TRACE(moving ? "moving" : "standing");
    Box(Vector3(moving ? 0.0f : 100.0f, -0.5f, 0), Vector3(60, 1, 60));
    auto m = Mover(Vector3(moving ? 0.0f : 100.0f, 1.1f, 0));
    m->pulseEnabled = true;
    m->landingDip.dipTime = 1;
    m->landingDip.dipDepth = 0.5f;
    m->footstepClips.resize(1);  // fewer than two: no footstep, and no fault
    InputState::SetAxis(InputRelay::kVertical, moving ? 1.0f : 0.0f);
    world_.Step(30);
    // Started on the mover itself, so it belongs to the routines that the sprint change stops. Ten
    // steps are 0.2 s of a dip time of 1 s, which leaves it well short of its full depth.
    m->StartCoroutine(m->landingDip.RunDip());
    world_.Step(10);
    const float dip = m->landingDip.CurrentOffset();
    ASSERT_GT(dip, 0.0f);
    InputState::SetKey(KeyCode::LeftShift, true);
    world_.Step(10);
    if (moving) {
      EXPECT_FLOAT_EQ(m->landingDip.CurrentOffset(), dip) << "the dip was stopped where it was";
      EXPECT_GT(m->camera->fieldOfView(), 60.0f);
    } else {
      EXPECT_GT(m->landingDip.CurrentOffset(), dip);
      EXPECT_FLOAT_EQ(m->camera->fieldOfView(), 60.0f);
    }
    EXPECT_NE(m->GetComponent<AudioSource>()->clip(), m->footstepClips[0]);
    InputState::SetKey(KeyCode::LeftShift, false);
    // Takes this mover out of the second round, along with its camera, which carries the same
    // MainCamera tag as the next one.
    m->gameObject()->SetActive(false);
  }
}

TEST_F(WalkersTest, WalkerJumpsOnlyFromAPressOnTheGround) {
  Box(Vector3(0, -0.5f, 0), Vector3(60, 1, 60));
  auto grounded = Walker(Vector3(0, 1.0f, 0));
  auto airborne = Walker(Vector3(10, 6.0f, 0));
  world_.Step(10);
  ASSERT_TRUE(grounded->IsGrounded());
  ASSERT_FALSE(airborne->IsGrounded()) << "the probe must not see the walker's own capsule";

  InputState::SetKey(KeyCode::Space, true);
  world_.Step();  // latched by the frame update
  InputState::SetKey(KeyCode::Space, false);
  EXPECT_TRUE(airborne->jumpRequested);
  // The downward speed of 5 shows that the jump clears the vertical speed first; otherwise the
  // result would be 5 lower than expected.
  grounded->body->set_velocity(Vector3(1, -5, 0));
  world_.Step();
  EXPECT_TRUE(grounded->IsJumping());
  const float expected = 30.0f / grounded->body->mass() + Physics::gravity().y * Time::fixedDeltaTime();
  EXPECT_NEAR(grounded->CurrentVelocity().y, expected, 0.05f) << "vertical speed zeroed, then 30 up";
  EXPECT_FALSE(airborne->jumpRequested) << "dropped at the end of the next physics step";
  ASSERT_TRUE(world_.RunUntil([&] { return airborne->IsGrounded(); }, 300));
  // A press remembered from the air would make the walker jump in these steps after landing.
  world_.Step(5);
  EXPECT_FALSE(airborne->IsJumping());
  EXPECT_LT(airborne->CurrentVelocity().y, 1.0f);
}

// Puts a walker that counts as grounded just above a slope and checks whether the next step bends
// its velocity along the surface or leaves it level.
TEST_F(WalkersTest, WalkerLeavingAnEdgeHoldsToASurfaceWithinReach) {
  struct Case {
    const char* name;
    float drop;     // below the capsule's lower end
    float degrees;  // of the surface
    bool jumping;
    bool held;
  };
  const Case cases[] = {{"slope within reach", 0.3f, 30, false, true},
                        {"slope out of reach", 0.8f, 30, false, false},
                        {"while jumping", 0.3f, 30, true, false}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The slopes are 20 wide, so a spacing of 30 keeps the cases from touching each other's
    // surface.
    x += 30;
    const Vector3 pos(x, 10, 0);
    Slope(pos - Vector3(0, 1 + c.drop, 0), c.degrees);
    Physics::SyncTransforms();
    auto w = Walker(pos);
    world_.Step();
    // The step before let the walker start up but also let it fall, so it is put back. Setting
    // grounded by hand then makes the next step look like the first one after leaving an edge.
    w->transform()->set_position(pos);
    w->grounded = true;
    w->jumping = c.jumping;
    const Vector3 v(0, 0, 5);
    w->body->set_velocity(v);
    world_.Step();
    const Vector3 n = Quaternion::Euler(c.degrees, 0, 0) * Vector3::up();
    // Being held removes the part of the velocity along the surface normal. At 30 degrees the
    // normal is (0, 0.866, 0.5), so (0, 0, 5) becomes about (0, -2.165, 3.75) before gravity is
    // added.
    const Vector3 along = c.held ? Vector3::ProjectOnPlane(v, n) : v;
    const Vector3 expected = along + Physics::gravity() * Time::fixedDeltaTime();
    EXPECT_LT(Vector3::Distance(w->CurrentVelocity(), expected), 0.05f)
        << w->CurrentVelocity().y << " vs " << expected.y;
  }
}

TEST_F(WalkersTest, WalkerWithoutAirSteeringKeepsItsVelocityAgainstInputAndTurns) {
  for (bool steer : {false, true}) {
    SCOPED_TRACE(steer ? "steering" : "no steering");
    auto w = Walker(Vector3(steer ? 20.0f : 0.0f, 50, 0));
    w->groundTuning.steerInTheAir = steer;
    world_.Step();
    w->body->set_velocity(Vector3(0, 0, 5));
    InputState::SetAxis(InputRelay::kVertical, 1.0f);
    InputState::SetAxis(InputRelay::kMouseX, 20.0f);
    world_.Step();
    InputState::SetAxis(InputRelay::kVertical, 0.0f);
    InputState::SetAxis(InputRelay::kMouseX, 0.0f);
    const Vector3 v = w->CurrentVelocity();
    // Leaves y out, since gravity changes it in both rounds. With steering on, the input or the
    // turn has to show up in x or z.
    const bool unchanged = std::fabs(v.x) < 1e-4f && std::fabs(v.z - 5.0f) < 1e-4f;
    EXPECT_EQ(unchanged, !steer) << v.x << ", " << v.z;
    w->gameObject()->SetActive(false);
  }
}

TEST_F(WalkersTest, WalkerTargetSpeedPrefersAheadOrReverseOverSidewaysAndKeepsItWithoutInput) {
  struct Case {
    const char* name;
    Vector2 input;
    bool sprint;
    float target;
  };
  // The sideways speed gives way as soon as there is input ahead or in reverse, so (1, 1) takes
  // the forward 8 and not 4, and sprinting doubles it to 16. The last case depends on the order:
  // it keeps the 4 set by the case before it.
  const Case cases[] = {{"forward and right", Vector2(1, 1), false, 8},
                        {"forward and right sprinting", Vector2(1, 1), true, 16},
                        {"back and left", Vector2(-1, -1), false, 4},
                        {"right", Vector2(1, 0), false, 4},
                        {"released keeps the last", Vector2(0, 0), false, 4}};
  // Shared by the cases on purpose, as the target speed has to carry over from one to the next.
  game::PhysicsWalkerSettings settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputState::SetKey(KeyCode::LeftShift, c.sprint);
    world_.Step();
    settings.ChooseTargetSpeed(c.input);
    EXPECT_FLOAT_EQ(settings.targetSpeed, c.target);
  }
  // Two-value keys have zero tangents, so the curve eases: half force at 45 degrees.
  const std::pair<float, float> slopes[] = {{0, 1}, {45, 0.5f}, {90, 0}, {120, 0}, {-30, 1}};
  // Beyond the end keys the curve holds their values: 120 degrees still gives no force, and -30
  // still gives the full force.
  for (auto [degrees, factor] : slopes) EXPECT_NEAR(settings.slopeForceCurve.Evaluate(degrees), factor, 1e-5f) << degrees;
}

TEST_F(WalkersTest, LookRotatorEasesTowardItsTargetsByTheRateTimesTheFrameTime) {
  struct Case {
    const char* name;
    bool eased;
    float rate;
    float turned;  // share of the 20 degrees reached in one frame
  };
  // The share is the rate times the frame time of 0.02, limited to 1: a rate of 5 gives 0.1, or 2
  // of the 20 degrees, and a rate of 100 would give 2 and is cut to the whole turn. Without easing
  // the rate plays no part.
  const Case cases[] = {{"direct", false, 5, 1.0f}, {"eased", true, 5, 0.1f}, {"eased past one frame", true, 100, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto body = GameObject::Create("Body");
    auto cam = MakeCamera(body->transform(), "Untagged");
    game::LookRotator look;
    look.eased = c.eased;
    look.easingRate = c.rate;
    // Takes the starting rotations as the targets that ApplyLook then turns, so it has to come
    // before the first look.
    look.Attach(body->transform(), cam->transform());
    InputState::SetAxis(InputRelay::kMouseX, 10.0f);
    InputState::SetAxis(InputRelay::kMouseY, 10.0f);
    world_.Step();
    look.ApplyLook(body->transform(), cam->transform());
    InputState::SetAxis(InputRelay::kMouseX, 0.0f);
    InputState::SetAxis(InputRelay::kMouseY, 0.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), body->transform()->localRotation()), 20.0f * c.turned, 1e-2f);
    // The clamped camera target is not unit length, so easing toward it overshoots a little.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), cam->transform()->localRotation()), 20.0f * c.turned, 0.05f);
    EXPECT_GT((cam->transform()->forward() - body->transform()->forward()).y, 0.0f) << "a mouse move up looks up";
    // The target takes the whole 20 degrees at once in every case; easing merely delays the
    // rotation that is shown.
    EXPECT_NEAR(Quaternion::Angle(look.bodyTargetRotation, Quaternion::Euler(0, 20, 0)), 0.0f, 1e-2f);
  }
}

TEST_F(WalkersTest, MoverNormalisesOnlyInputLongerThanOne) {
  // High above everything, because the input is read and normalised without any ground contact.
  auto m = Mover(Vector3(0, 50, 0));
  // (0.8, -0.8) has no component above 1 but is about 1.13 long, so it is shortened. (0.5, 0.5) is
  // about 0.71 long and must stay as it is, or a half-pushed stick would walk at full speed.
  const std::pair<Vector2, Vector2> cases[] = {{Vector2(1, 1), Vector2(0.70710678f, 0.70710678f)},
                                               {Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f)},
                                               {Vector2(-1, 0), Vector2(-1, 0)},
                                               {Vector2(0.8f, -0.8f), Vector2(0.70710678f, -0.70710678f)}};
  for (auto [given, kept] : cases) {
    SCOPED_TRACE(testing::Message() << given.x << ", " << given.y);
    InputState::SetAxis(InputRelay::kHorizontal, given.x);
    InputState::SetAxis(InputRelay::kVertical, given.y);
    world_.Step();
    EXPECT_NEAR(m->input.x, kept.x, 1e-5f);
    EXPECT_NEAR(m->input.y, kept.y, 1e-5f);
  }
}

TEST_F(WalkersTest, WalkerPushesEveryStepWhileSlowerThanItsTargetThenBrakesAndSleepsOnRelease) {
  Box(Vector3(0, -0.5f, 0), Vector3(200, 1, 200));
  auto w = Walker(Vector3(0, 1.0f, 0));
  world_.Step(5);
  ASSERT_TRUE(w->IsGrounded());
  InputState::SetAxis(InputRelay::kVertical, 1.0f);
  int pushed = 0, coasted = 0;
  for (int k = 0; k < 60; ++k) {
    const float before = w->CurrentVelocity().z;
    world_.Step();
    const float after = w->CurrentVelocity().z;
    // The speed before the step decides: below the target the walker is pushed and must gain, at
    // or above it there is no push and the speed must not rise.
    if (before < w->movement.targetSpeed) {
      ++pushed;
      EXPECT_GT(after, before) << "step " << k;
    } else {
      ++coasted;
      EXPECT_LE(after, before) << "step " << k;
    }
    EXPECT_FALSE(w->body->IsSleeping()) << "never asleep under input";
  }
  // Both branches must have run, or the checks in one of them would pass without ever being made.
  EXPECT_GT(pushed, 1);
  EXPECT_GT(coasted, 1);

  InputState::SetAxis(InputRelay::kVertical, 0.0f);
  float last = w->CurrentVelocity().magnitude();
  int steps = 0;
  while (!w->body->IsSleeping() && steps < 300) {
    world_.Step();
    ++steps;
    EXPECT_FLOAT_EQ(w->body->drag(), 5.0f);
    EXPECT_FLOAT_EQ(w->movement.targetSpeed, 8.0f) << "released keys keep the last target";
    // Falling asleep sets the velocity to zero, so the last value is kept from the final step
    // awake; that is the speed at which the walker was put to sleep.
    if (!w->body->IsSleeping()) {
      EXPECT_LE(w->CurrentVelocity().magnitude(), last + 1e-3f) << "braking, step " << steps;
      last = w->CurrentVelocity().magnitude();
    }
  }
  ASSERT_TRUE(w->body->IsSleeping());
  EXPECT_GT(steps, 5) << "brakes before it sleeps";
  EXPECT_LT(last, 1.0f) << "asleep only below a speed of 1";
  EXPECT_EQ(w->CurrentVelocity(), Vector3::zero());
}

// With time standing still frames go on but physics steps do not. A jump press has to wait in its
// latch for the first physics step afterwards, while mouse movement must not turn the view.
TEST_F(WalkersTest, WalkerAtTimeScaleZeroKeepsItsViewButLatchesTheJump) {
  Box(Vector3(0, -0.5f, 0), Vector3(60, 1, 60));
  auto w = Walker(Vector3(0, 1.0f, 0));
  world_.Step(5);
  ASSERT_TRUE(w->IsGrounded());
  const Quaternion facing = w->transform()->rotation();
  Time::set_timeScale(0);
  InputState::SetAxis(InputRelay::kMouseX, 10.0f);
  InputState::SetKey(KeyCode::Space, true);
  world_.Step();
  InputState::SetKey(KeyCode::Space, false);
  world_.Step();
  EXPECT_EQ(w->transform()->rotation(), facing);
  EXPECT_TRUE(w->jumpRequested);
  EXPECT_FALSE(w->IsJumping());

  Time::set_timeScale(1);
  // A single step uses the waiting press and also applies the mouse axis, which is still at 10 and
  // turns the walker by 20 degrees.
  world_.Step();
  InputState::SetAxis(InputRelay::kMouseX, 0.0f);
  EXPECT_TRUE(w->IsJumping()) << "the press made while time stood still";
  EXPECT_NEAR(Quaternion::Angle(facing, w->transform()->rotation()), 20.0f, 1e-2f);
}

TEST_F(WalkersTest, ViewBobberDipsOnLandingAndBobsWithTheWalkersSpeedAndSprint) {
  Box(Vector3(0, -0.5f, 0), Vector3(200, 1, 200));
  // Starts with its lower end 1 above the floor, so there is a real landing to set off the dip.
  auto w = Walker(Vector3(0, 2.0f, 0));
  auto bobber = w->gameObject()->AddComponent<game::ViewBobber>();
  bobber->camera = w->camera;
  bobber->walker = w;
  bobber->strideLength = 4;
  bobber->sprintStrideFactor = 0.5f;
  bobber->landingDip.dipTime = 0.1f;
  bobber->landingDip.dipDepth = 0.2f;
  auto cam = w->camera->transform();
  world_.Step();
  // Read after the first step, once the bobber has recorded where the camera rests.
  const float rest = bobber->cameraRestPosition.y;
  float lowest = rest;
  for (int k = 0; k < 60; ++k) {
    world_.Step();
    // The dip starts and ends inside this loop, so its lowest point has to be collected on the
    // way.
    lowest = std::min(lowest, cam->localPosition().y);
  }
  ASSERT_TRUE(w->IsGrounded());
  EXPECT_LT(lowest, rest - 0.1f) << "dipped on landing";
  EXPECT_FLOAT_EQ(cam->localPosition().y, rest) << "back at rest once the dip is over";

  InputState::SetAxis(InputRelay::kVertical, 1.0f);
  world_.Step(20);
  for (bool sprint : {false, true}) {
    SCOPED_TRACE(sprint ? "sprinting" : "walking");
    InputState::SetKey(KeyCode::LeftShift, sprint);
    // Gives the changed sprint key time to reach the walker before the advance is measured.
    world_.Step(2);
    const float before = bobber->headBob.cyclePositionX;
    world_.Step();
    float advance = bobber->headBob.cyclePositionX - before;
    // The cycle position wraps at the curve's end, so a negative difference means it wrapped
    // during this step, and one curve length makes up for it.
    if (advance < 0) advance += bobber->headBob.curveLength;
    // The advance is speed times frame time over the stride of 4, halved by the factor while
    // sprinting. A walking speed of 8 would give 8 * 0.02 / 4 = 0.04.
    const float expected = w->CurrentVelocity().magnitude() * (sprint ? 0.5f : 1.0f) * Time::deltaTime() / 4.0f;
    EXPECT_NEAR(advance, expected, 1e-4f);
  }
  EXPECT_NE(cam->localPosition().y, rest) << "bobbing while moving on the ground";
  InputState::SetKey(KeyCode::LeftShift, false);
  InputState::SetAxis(InputRelay::kVertical, 0.0f);
}

}  // namespace

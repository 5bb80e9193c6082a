// The player's capture in the first level: the death sequence and its timings, one death
// per capture, the body part that scatters, the final sequence after the sixth death,
// the move service, and the camera's turn and zoom at a catch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/flow/hud_panels.h"
#include "game/flow/main_menu.h"
#include "game/items/sound_library.h"
#include "game/player/first_person_camera_motion.h"
#include "game/player/first_person_motor.h"
#include "game/threats/body_parts_scatter.h"
#include "game/threats/camera_look_at_target.h"
#include "game/threats/jump_scare.h"
#include "game/threats/killer_ai.h"
#include "game/threats/killer_vision.h"
#include "game/flow/panel_move_sequence.h"
#include "game/threats/player_capture_handler.h"
#include "game/threats/round_randomizer.h"
#include "support/game_data.h"

using namespace engine;
using game::PlayerCaptureHandler;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::Clear();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level1", &error)) << error;
    world_.Step();
    player = GameObject::Find("Player")->GetComponent<PlayerCaptureHandler>();
    killer = GameObject::Find("Killer")->GetComponent<game::KillerAI>();
    ASSERT_TRUE(player && killer);
    ASSERT_TRUE(player->cameraAnimator && player->jumpScare && player->scatter);
    scare = player->jumpScare;
    panels = game::HudPanels::instance;
    ASSERT_TRUE(panels);
    // R: the respawn step, after the 0.5-s delay, the scare's delay and its show time.
    respawn = 0.5 + scare->scareShowDelay + scare->scareShowTime;
    AudioSource::ClearPlayLog();
    t0 = Time::unscaledTimeAsDouble();
  }

  double Now() const { return Time::unscaledTimeAsDouble() - t0; }
  // Runs to `t` seconds after the start, calling `each` after every frame.
  void RunTo(double t, const std::function<void()>& each = [] {}) {
    while (Now() < t - 1e-9) {
      world_.Step();
      each();
    }
  }
  // The killer's side of a close catch, as its vision starts it.
  void CloseCatch() {
    killer->caught = true;
    player->OnCaught(true);
  }
  bool CameraIn(const char* state) const {
    return player->cameraAnimator->isActiveAndEnabled() &&
           player->cameraAnimator->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  int Logged(const std::string& text) const {
    int n = 0;
    for (const auto& r : Log::records()) n += r.text == text;
    return n;
  }
  bool Played(const std::string& clip, float volume) const {
    for (const auto& p : AudioSource::playLog())
      if (p.clip == clip && std::fabs(p.volume - volume) < 1e-4f) return true;
    return false;
  }
  static bool Active(const Ref<GameObject>& o) { return o->activeSelf(); }
  bool PanelMoving() const {
    return panels->panel3->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
        game::PanelMoveSequence::kPanelState);
  }

  World world_{WorldOptions{kFrame, 0}};
  testing_support::GameData data_;
  Ref<PlayerCaptureHandler> player;
  Ref<game::KillerAI> killer;
  Ref<game::JumpScare> scare;
  Ref<game::HudPanels> panels;
  double respawn = 0;
  double t0 = 0;
};

// A catch at t = 0: each step of the sequence at its time, first seen within a few frames
// (every wait of the chain can end up to a frame late).
TEST_F(CaptureTest, ACatchRunsTheDeathSequenceOnTime) {
  struct Event {
    const char* name;
    double at;
    std::function<bool()> happened;
  };
  bool deathPanelShown = false, trioHidden = false, routineBShown = false;
  const double R = respawn;
  const std::vector<Event> events = {
      {"the standing death state (BeginDeath)", 0.5, [&] { return CameraIn(PlayerCaptureHandler::kStandingDeathState); }},
      {"the trio hidden", 0.5, [&] { return trioHidden = trioHidden || (!Active(scare->trioA) && !Active(scare->trioC)); }},
      {"the scare sound, then its source at 0.65", 0.5 + scare->soundDelay,
       [&] { return Played(scare->scareClip->name(), 1.0f) && scare->scareSource->volume() == 0.65f; }},
      {"the scare object shown", 0.5 + scare->scareShowDelay, [&] { return Active(scare->scareObject); }},
      {"the respawn step", R, [&] { return !player->captured; }},
      {"the death panel shown", R, [&] { return deathPanelShown = deathPanelShown || Active(panels->panel7); }},
      {"the respawn state", R, [&] { return CameraIn(PlayerCaptureHandler::kRespawnState); }},
      {"the panel sequence's routine B", R, [&] { return Active(panels->panel3) && PanelMoving(); }},
      {"the panel sequence's end", R + 5.33333, [&] { return routineBShown && !Active(panels->panel3); }},
      {"the death sting at 0.7", R + 1.2, [&] { return Played(game::SoundLibrary::instance->deathStingClip->name(), 0.7f); }},
      {"the death panel hidden", R + 4.0, [&] { return deathPanelShown && !Active(panels->panel7); }},
      {"the motor back on", R + 7.8, [&] { return player->motor->enabled() && !player->frozen; }},
      {"the trio shown again", R + 7.8, [&] { return trioHidden && Active(scare->trioB); }},
      {"EndCatch", R + 12.8, [&] { return !killer->caught && !player->deathRunning; }},
  };
  CloseCatch();
  EXPECT_TRUE(player->frozen);
  EXPECT_FALSE(player->motor->enabled());
  std::map<std::string, double> seen;
  RunTo(R + 13.5, [&] {
    routineBShown = routineBShown || Active(panels->panel3);
    for (const Event& e : events)
      if (!seen.count(e.name) && e.happened()) seen[e.name] = Now();
  });
  for (const Event& e : events) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(seen.count(e.name));
    EXPECT_GE(seen[e.name], e.at - 1e-6);
    EXPECT_LE(seen[e.name], e.at + 4 * kFrame);
  }
  EXPECT_EQ(game::RoundRandomizer::instance->catchCount, 1);
  EXPECT_FALSE(Active(scare->scareObject));
  EXPECT_TRUE(Active(panels->panel2));
  EXPECT_FALSE(Active(panels->panel1));
  // The killer was sent back to its respawn point and is free again.
  const Vector3 home = GameObject::Find("Patrol C")->transform()->position();
  EXPECT_FALSE(killer->playerDying);
  EXPECT_LT(Vector3::Distance(Vector3(killer->transform()->position().x, 0, killer->transform()->position().z), home), 8.0f);
}

// The fault mended: a close catch and a strike of the same capture, in either order, run
// one death routine. A strike once the capture has ended is a new death.
TEST_F(CaptureTest, OneCaptureCountsOneDeathWhateverMeets) {
  struct Case {
    const char* name;
    bool closeCatch;
    std::vector<double> strikes;  // seconds after the start
    int deaths;
  };
  const double R = respawn;
  const std::vector<Case> cases = {
      {"a strike alone", false, {0.0}, 1},
      {"a strike before BeginDeath", true, {0.2}, 1},
      {"a strike after BeginDeath", true, {1.7}, 1},
      {"a strike during the respawn", true, {R + 0.5}, 1},
      {"a strike after the 10-s reset, still in the capture", true, {11.0}, 1},
      {"two strikes", false, {0.0, 2.0}, 1},
      {"a strike after EndCatch", true, {R + 13.0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (HasFatalFailure()) return;
    if (c.closeCatch) CloseCatch();
    size_t next = 0;
    int releases = 0;
    bool wasRunning = player->deathRunning;
    RunTo(R + 13.0 + (c.deaths > 1 ? R + 13.5 : 0.5), [&] {
      if (next < c.strikes.size() && Now() >= c.strikes[next] - 1e-9) {
        player->dead = true;
        ++next;
      }
      if (wasRunning && !player->deathRunning) ++releases;
      wasRunning = player->deathRunning;
    });
    EXPECT_EQ(game::RoundRandomizer::instance->catchCount, c.deaths);
    EXPECT_EQ(Logged("The player respawns"), c.deaths);
    EXPECT_EQ(releases, c.deaths);  // EndCatch once per death
    EXPECT_FALSE(player->dead);     // every strike was consumed
    EXPECT_FALSE(player->frozen);
  }
}

TEST_F(CaptureTest, AStrikeHoldsDeathStartedForTenSeconds) {
  player->dead = true;
  world_.Step();
  EXPECT_TRUE(player->deathStarted && player->frozen && killer->caught);
  EXPECT_FALSE(player->dead);
  RunTo(9.9);
  EXPECT_TRUE(player->deathStarted);
  RunTo(10.1);
  EXPECT_FALSE(player->deathStarted);
  EXPECT_TRUE(player->deathRunning);  // the capture itself lasts until EndCatch
}

TEST_F(CaptureTest, TheFifthDeathRespawnsAndTheSixthEndsTheLevel) {
  struct Case {
    int before;
    bool final;
  };
  for (const Case c : {Case{4, false}, Case{5, true}}) {
    SCOPED_TRACE(c.before);
    SetUp();
    if (HasFatalFailure()) return;
    game::RoundRandomizer& round = *game::RoundRandomizer::instance;
    round.catchCount = c.before;
    EXPECT_FALSE(round.IsCatchLimitReached());
    CloseCatch();
    RunTo(5.6);  // the final routine's first 5 s, from the death at 0.5 s
    EXPECT_EQ(round.IsCatchLimitReached(), c.final);
    EXPECT_EQ(Logged("The player respawns"), c.final ? 0 : 1);
    EXPECT_EQ(Active(panels->panel8), c.final);
    EXPECT_EQ(Active(player->finalObject), c.final);
    EXPECT_EQ(killer->gameObject()->activeSelf(), !c.final);
    if (!c.final) continue;
    EXPECT_FALSE(Active(panels->panel4));
    EXPECT_TRUE(player->frozen);  // until the load
    RunTo(5.5 + 14.0 + 0.1);
    EXPECT_TRUE(Active(panels->panel9));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level1");
    RunTo(5.5 + 14.0 + 1.6 + 0.1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), game::MainMenu::kReturnScene);
  }
}

TEST_F(CaptureTest, WithScatterTheBodyPartFliesOffAndComesHome) {
  player->scatterOnDeath = true;
  game::BodyPartsScatter& scatter = *player->scatter;
  ScriptedRandom draws;
  CloseCatch();
  RunTo(0.55);
  EXPECT_FALSE(CameraIn(PlayerCaptureHandler::kStandingDeathState));
  EXPECT_FALSE(player->cameraAnimator->enabled());
  // The push: its magnitude drawn in [0.3, 1.0], sideways only.
  bool drawn = false;
  for (const auto& call : draws.calls())
    drawn = drawn || (call.kind == ScriptedRandom::Kind::RangeFloat && call.min == 0.3f && call.max == 1.0f);
  EXPECT_TRUE(drawn);
  EXPECT_FALSE(scatter.part->transform()->parent());
  EXPECT_TRUE(scatter.partCollider->enabled());
  EXPECT_TRUE(scatter.partBody->useGravity());
  EXPECT_TRUE(scatter.effect->activeSelf());
  const Vector3 v = scatter.partBody->velocity();
  const float sideways = std::sqrt(v.x * v.x + v.z * v.z);
  EXPECT_GE(sideways, 0.3f - 1e-3f);
  EXPECT_LE(sideways, 1.0f + 1e-3f);

  RunTo(respawn + kFrame);
  EXPECT_EQ(scatter.part->transform()->parent(), scatter.homeParent);
  EXPECT_LT(Vector3::Distance(scatter.part->transform()->position(), scatter.home->position()), 1e-4f);
  EXPECT_FLOAT_EQ(scatter.camera->fieldOfView(), game::BodyPartsScatter::kRestoredFieldOfView);
  EXPECT_FALSE(scatter.partCollider->enabled());
  EXPECT_FALSE(scatter.partBody->useGravity());
  EXPECT_FALSE(scatter.effect->activeSelf());
  // Home means at rest there, not drifting off with the push of the death.
  RunTo(respawn + 1.0);
  EXPECT_LT(Vector3::Distance(scatter.part->transform()->position(), scatter.home->position()), 1e-4f);
}

TEST_F(CaptureTest, ACrouchedPlayerDiesCrouchedAndStandsAtTheRespawn) {
  player->motor->crouched = true;
  CloseCatch();
  RunTo(0.55);
  EXPECT_TRUE(CameraIn(PlayerCaptureHandler::kCrouchedDeathState));
  player->transform()->set_position(Vector3(2, 1.1f, 3));
  player->transform()->set_eulerAngles(Vector3(0, 90, 0));
  RunTo(respawn + kFrame);
  EXPECT_LT(Vector3::Distance(player->transform()->position(), player->respawnPosition), 0.05f);
  EXPECT_NEAR(player->transform()->eulerAngles().y, player->respawnEuler.y, 0.01f);
  EXPECT_FALSE(player->motor->crouched);
}

// One move at a time: a second MoveTo stops the first, whose end would otherwise lift
// the sight block and hand the controls back too early.
TEST_F(CaptureTest, MoveToKeepsOneMoveAndBlocksTheKillersSightMeanwhile) {
  auto a = GameObject::Create("A")->transform();
  auto b = GameObject::Create("B")->transform();
  a->set_position(Vector3(8, 1.1f, 4));
  b->set_position(Vector3(6, 1.1f, 0));
  game::KillerVision& vision = *killer->vision;
  player->MoveTo(a, 5.0f);  // 2.0 s
  RunTo(1.0);
  EXPECT_TRUE(vision.sightBlocked);
  EXPECT_FALSE(player->motor->enabled());
  player->MoveTo(b, 3.0f);  // 1.2 s from now
  RunTo(2.1);
  EXPECT_TRUE(vision.sightBlocked);
  EXPECT_FALSE(player->motor->enabled());
  RunTo(2.3);
  EXPECT_FALSE(vision.sightBlocked);
  EXPECT_TRUE(player->motor->enabled());
  EXPECT_LT(Vector3::Distance(player->transform()->position(), b->position()), 0.2f);
}

TEST_F(CaptureTest, CaptureAnimationFreezesWithoutADeath) {
  player->PlayCaptureAnimation();
  world_.Step();
  EXPECT_TRUE(CameraIn(PlayerCaptureHandler::kCaptureState));
  EXPECT_TRUE(player->frozen && player->captured);
  RunTo(respawn + 1.0);
  EXPECT_EQ(game::RoundRandomizer::instance->catchCount, 0);
  EXPECT_TRUE(player->frozen);
}

// The player's camera at a close catch: it turns toward the killer and zooms to 25 in
// 0.5 s, then back to 60 in 1.0 s.
TEST_F(CaptureTest, TheCameraTurnsToTheKillerAndZooms) {
  Ref<game::CameraLookAtTarget> look = player->lookAt;
  ASSERT_TRUE(look);
  Ref<Camera> camera = player->camera;
  look->target = GameObject::Create("Mark")->transform();
  look->target->set_position(Vector3(3, 1, 2));
  CloseCatch();
  std::vector<std::pair<double, float>> fov;
  RunTo(1.7, [&] { fov.emplace_back(Now(), camera->fieldOfView()); });
  EXPECT_FALSE(look->active);
  EXPECT_FALSE(player->cameraMotion->enabled());
  auto at = [&](double t) {
    for (const auto& [when, f] : fov)
      if (when >= t - 1e-9) return f;
    return fov.back().second;
  };
  auto widest = fov.front();
  for (const auto& p : fov)
    if (p.second < widest.second) widest = p;
  EXPECT_FLOAT_EQ(widest.second, 25.0f);
  EXPECT_NEAR(widest.first, 0.5, 0.05);
  EXPECT_NEAR(at(0.25), 42.5f, 4.0f);
  EXPECT_NEAR(at(1.0), 42.5f, 4.0f);
  EXPECT_FLOAT_EQ(at(1.6), 60.0f);
  const Vector3 toKiller = (look->target->position() - look->transform()->position()).normalized();
  EXPECT_GT(Vector3::Dot(look->transform()->forward(), toKiller), 0.999f);
}

TEST_F(CaptureTest, ThePanelSequenceRunsOnlyItsSecondRoutine) {
  auto sequence = GameObject::Find("Panel Sequence")->GetComponent<game::PanelMoveSequence>();
  for (int which : {0, 1, 3}) {
    sequence->Run(which);
    world_.Step();
    EXPECT_FALSE(Active(panels->panel3)) << which;
  }
  sequence->Run(2);
  world_.Step();
  EXPECT_TRUE(Active(panels->panel3));
  EXPECT_TRUE(PanelMoving());
}

// One turn when activated, on physics steps: turn mode 1 (the killer's) turns the yaw
// toward the target's and leaves the rest; 3 turns the whole rotation.
TEST(CameraLookAtTargetTurn, EachTurnModeTurnsItsPart) {
  struct Case {
    int turnMode;
    Vector3 start;  // Euler angles
  };
  const Vector3 toTarget = Quaternion::LookRotation(Vector3(3, 2, 4)).eulerAngles();
  for (const Case& c : {Case{1, Vector3(0, 20, 0)}, Case{3, Vector3(10, 20, 30)}}) {
    SCOPED_TRACE(c.turnMode);
    World world(WorldOptions{kFrame, 0});
    auto target = GameObject::Create("Target")->transform();
    target->set_position(Vector3(3, 2, 4));
    auto turner = GameObject::Create("Turner")->AddComponent<game::CameraLookAtTarget>();
    turner->transform()->set_eulerAngles(c.start);
    turner->followMode = 1;
    turner->turnMode = c.turnMode;
    turner->target = target;
    world.Step();
    turner->active = true;
    world.Step(30);  // 0.5 s: the 0.25-s turn is over
    EXPECT_FALSE(turner->active);
    const Vector3 e = turner->transform()->eulerAngles();
    if (c.turnMode == 3) {
      EXPECT_GT(Vector3::Dot(turner->transform()->forward(), Vector3(3, 2, 4).normalized()), 0.999f);
      continue;
    }
    for (int axis = 0; axis < 3; ++axis) {
      const float expected = axis == c.turnMode ? toTarget[axis] : c.start[axis];
      EXPECT_NEAR(std::fmod(e[axis] - expected + 540.0f, 360.0f) - 180.0f, 0.0f, 1.0f) << axis;
    }
  }
}

}  // namespace

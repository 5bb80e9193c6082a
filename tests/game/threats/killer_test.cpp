// The killer in its test level (data/scenes/KillerTest.json): patrol, hearing,
// investigating and searching, sight, pursuit and catch, knock-out and recovery.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_settings.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "game/flow/game_context.h"
#include "game/items/sound_library.h"
#include "game/threats/camera_look_at_target.h"
#include "game/threats/jump_scare.h"
#include "game/threats/killer_ai.h"
#include "game/threats/killer_state.h"
#include "game/threats/killer_vision.h"
#include "game/threats/player_capture_handler.h"
#include "killer_level_fixture.h"

namespace {

using namespace engine;
using game::KillerAI;

float Flat(const Vector3& a, const Vector3& b) { return Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z)); }

class KillerTest : public testing_support::KillerLevelTest {
 protected:
  void SetUp() override {
    KillerLevelTest::SetUp();
    if (HasFatalFailure()) return;
    agent = killer->GetComponent<NavMeshAgent>();
    animator = GameObject::Find("Killer/Body")->GetComponent<Animator>();
    auto controller = AnimatorController::Create("Killer");
    controller->AddParameter("State", AnimatorControllerParameterType::Int);
    controller->AddState("Move", 1.0f, true);
    animator->set_runtimeAnimatorController(controller);
  }
  void RunFor(float seconds) { world.Step(static_cast<int>(std::lround(seconds * 60.0f))); }
  Ref<Transform> NoiseAt(const Vector3& p) {
    auto go = GameObject::Create("Noise");
    go->transform()->set_position(p);
    return go->transform();
  }
  void MovePlayer(const Vector3& p) { player->transform()->set_position(p); }
  bool Active(const Ref<MonoBehaviour>& state) const { return killer->activeState == state && state->enabled(); }
  int StateParameter() const { return animator->GetInteger(KillerAI::kStateParameter); }

  Ref<NavMeshAgent> agent;
  Ref<Animator> animator;
};

TEST_F(KillerTest, ModeTableIsReadThroughTheGameMode) {
  struct Case {
    int mode;
    float walk, run, search, knockOut;
  };
  // KillerTest.json: walk, run, search unit, knock-out per mode; 5 borrows 4 and 1.
  const std::vector<Case> cases = {{0, 1.2f, 3.0f, 1.5f, 12}, {1, 1.3f, 3.5f, 1.3f, 11}, {2, 1.5f, 4.0f, 1.0f, 10},
                                   {3, 1.8f, 4.5f, 0.9f, 9},  {4, 2.0f, 5.0f, 0.8f, 8},   {5, 2.0f, 5.0f, 0.8f, 11},
                                   {7, 2.0f, 5.0f, 0.8f, 11}};  // an unknown mode keeps the last values
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    game::GameContext::instance->mode = c.mode;
    killer->ApplyModeSettings();
    EXPECT_FLOAT_EQ(killer->walkSpeed, c.walk);
    EXPECT_FLOAT_EQ(killer->runSpeed, c.run);
    EXPECT_FLOAT_EQ(killer->searchUnit, c.search);
    EXPECT_FLOAT_EQ(killer->knockOutTime, c.knockOut);
  }
}

TEST_F(KillerTest, PatrolsBetweenRandomPointsAndSearchesOnArrival) {
  world.Step();
  ASSERT_TRUE(killer->patrolArmed);
  RunFor(39.5f);
  EXPECT_EQ(killer->activeState, nullptr);  // waits 40 s for its first patrol
  RunFor(0.6f);
  ASSERT_TRUE(Active(killer->patrolState));
  EXPECT_FALSE(killer->patrolArmed);
  EXPECT_FLOAT_EQ(agent->speed(), killer->walkSpeed);

  std::vector<std::string> picked = {killer->patrolState->currentPoint->name()};
  double searchStarted = -1;
  std::vector<double> searchLengths;
  for (int frame = 0; frame < 60 * 120; ++frame) {
    const bool searching = Active(killer->searchState), patrolling = Active(killer->patrolState);
    const auto point = killer->patrolState->currentPoint;
    world.Step();
    if (!searching && Active(killer->searchState)) {
      searchStarted = Time::timeAsDouble();
      EXPECT_LT(Flat(killer->transform()->position(), point->position()), agent->stoppingDistance() + 0.05f);
      EXPECT_EQ(StateParameter(), KillerAI::kStatePause);
      EXPECT_FLOAT_EQ(animator->speed(), killer->searchUnit);
    }
    if (searching && Active(killer->patrolState)) searchLengths.push_back(Time::timeAsDouble() - searchStarted);
    if (!patrolling && Active(killer->patrolState)) picked.push_back(killer->patrolState->currentPoint->name());
  }
  ASSERT_GE(picked.size(), 4u);
  EXPECT_NE(picked[0], "Patrol A");  // slot 0 of the configured order is never drawn first
  for (size_t i = 1; i < picked.size(); ++i) EXPECT_NE(picked[i], picked[i - 1]);
  ASSERT_GE(searchLengths.size(), 3u);
  for (double len : searchLengths) EXPECT_NEAR(len, 6.0 * killer->searchUnit, 1.5 / 60.0);
}

TEST_F(KillerTest, HearsNoiseInvestigatesAtRunSpeedThenSearchesAndPatrols) {
  world.Step();
  // Hearing only: coming round the wall it would see the player and give chase.
  killer->vision->sightBlocked = true;
  // The fault mended: before any destination, a noise by the world origin is heard.
  ASSERT_FALSE(killer->hasLastDestination);
  killer->HearNoise(NoiseAt(Vector3(0.2f, 0, 0.2f)), false);
  EXPECT_TRUE(Active(killer->investigateState));
  EXPECT_TRUE(killer->hasLastDestination);

  killer->HearNoise(player->transform(), false);
  world.Step();
  ASSERT_TRUE(Active(killer->investigateState));
  EXPECT_FLOAT_EQ(agent->speed(), killer->runSpeed);
  EXPECT_FALSE(killer->patrolArmed);
  EXPECT_EQ(killer->lastDestination, player->transform()->position());
  EXPECT_TRUE(killer->IsInvoking("ClearSubdued"));

  struct Case {
    const char* name;
    Vector3 offset;
    bool force;
    bool heard;
  };
  const std::vector<Case> cases = {
      {"within the stopping distance", Vector3(0.3f, 0, 0), false, false},
      {"within it, forced", Vector3(0.3f, 0, 0), true, true},
      {"beyond it", Vector3(0, 0, 2), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 before = killer->lastDestination;
    RunFor(1.1f);
    ASSERT_FALSE(killer->IsInvoking("ClearSubdued"));
    killer->HearNoise(NoiseAt(before + c.offset), c.force);
    EXPECT_EQ(killer->IsInvoking("ClearSubdued"), c.heard);
    EXPECT_EQ(killer->lastDestination == before, !c.heard);
    if (c.heard) killer->HearNoise(player->transform(), true);
  }

  // A noise while catching is not heard.
  RunFor(1.1f);
  killer->caught = true;
  killer->HearNoise(NoiseAt(Vector3(-10, 0, -10)), true);
  EXPECT_FALSE(killer->IsInvoking("ClearSubdued"));
  EXPECT_EQ(killer->lastDestination, player->transform()->position());
  killer->caught = false;

  // The player's spot is behind the wall: the killer runs round it, then searches for
  // six search units and patrols again.
  ASSERT_TRUE(world.RunUntil([&] { return Active(killer->searchState); }, 60 * 30));
  EXPECT_LT(Flat(killer->transform()->position(), player->transform()->position()), agent->stoppingDistance() + 1.0f);
  const double searchStart = Time::timeAsDouble();
  ASSERT_TRUE(world.RunUntil([&] { return Active(killer->patrolState); }, 60 * 10));
  EXPECT_NEAR(Time::timeAsDouble() - searchStart, 6.0 * killer->searchUnit, 1.5 / 60.0);
}

TEST_F(KillerTest, PathToANoiseBehindTheWallGoesAroundIt) {
  world.Step();
  const Vector3 start = killer->transform()->position();
  killer->HearNoise(player->transform(), false);
  world.Step();
  const auto corners = agent->path().corners();
  ASSERT_GE(corners.size(), 3u);
  EXPECT_GT(agent->path().length(), Flat(start, player->transform()->position()) + 2.0f);
  for (size_t i = 1; i + 1 < corners.size(); ++i) EXPECT_GT(std::fabs(corners[i].z), 6.0f);  // past the wall's end
  bool crossed = false;
  world.RunUntil(
      [&] {
        const Vector3 p = killer->transform()->position();
        if (std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6.0f) crossed = true;
        return Active(killer->searchState);
      },
      60 * 30);
  EXPECT_FALSE(crossed);
  EXPECT_TRUE(Active(killer->searchState));
}

TEST_F(KillerTest, SeesThePlayerPursuesAndCatches) {
  world.Step();
  // In plain sight inside the view cone (the killer faces +z).
  MovePlayer(killer->transform()->position() + Vector3(0.5f, 0, 4));
  RunFor(0.2f);
  auto vision = killer->vision;
  EXPECT_TRUE(vision->seeing);
  EXPECT_TRUE(vision->pursuing);
  EXPECT_TRUE(killer->chasing);
  EXPECT_TRUE(Active(killer->investigateState));
  EXPECT_FLOAT_EQ(agent->speed(), killer->runSpeed);
  EXPECT_FLOAT_EQ(vision->transform()->localScale().x, vision->narrowScale);
  EXPECT_LT(Vector3::Distance(killer->lastDestination, player->GroundPointBelow()), 0.3f);
  EXPECT_NEAR(killer->lastDestination.y, 0.0f, 0.05f);
  EXPECT_FALSE(killer->catchReady);  // the attack routine has begun

  // The scare takes its time, as in the level: the death sequence that the catch starts
  // respawns the player only after the strike.
  game::JumpScare::instance->scareShowDelay = 1.0f;
  game::JumpScare::instance->scareShowTime = 1.5f;
  // The player comes closer than 1.0: the catch, with the library's catch sound.
  AudioSource::ClearPlayLog();
  MovePlayer(killer->transform()->position() + killer->transform()->forward() * 0.8f);
  RunFor(0.1f);
  EXPECT_TRUE(killer->caught);
  EXPECT_TRUE(agent->isStopped());
  EXPECT_TRUE(player->frozen);
  EXPECT_TRUE(player->captured);
  EXPECT_TRUE(killer->lookAt->enabled());
  EXPECT_TRUE(killer->lookAt->active);
  EXPECT_EQ(StateParameter(), KillerAI::kStateCaught);  // too close to sense: the caught pose
  ASSERT_FALSE(AudioSource::playLog().empty());
  ASSERT_TRUE(game::SoundLibrary::instance && game::SoundLibrary::instance->caughtClip);
  EXPECT_EQ(AudioSource::playLog().back().clip, game::SoundLibrary::instance->caughtClip->name());
  EXPECT_EQ(AudioSource::playLog().back().source, "One shot audio");
  EXPECT_FLOAT_EQ(AudioSource::playLog().back().volume, 0.7f);

  // The attack that began at first sight strikes: the player is dead.
  EXPECT_FALSE(player->dead);
  ASSERT_TRUE(world.RunUntil([&] { return player->dead; }, 60 * 3));
  EXPECT_TRUE(Log::Contains(LogType::Info, "The killer strikes the player"));
}

TEST_F(KillerTest, AKnockedOutKillerNeverStrikesEvenWhenANoiseClearsSubdued) {
  world.Step();
  MovePlayer(killer->transform()->position() + Vector3(0.5f, 0, 4));
  RunFor(0.2f);
  ASSERT_FALSE(killer->catchReady);  // the attack routine has begun
  killer->SetKnockedOut(true);
  // The player keeps talking: each accepted noise clears subdued a second later.
  killer->HearNoise(player->transform(), true);
  RunFor(1.2f);
  ASSERT_FALSE(killer->subdued);
  RunFor(2.0f);
  EXPECT_FALSE(player->dead);
  EXPECT_FALSE(Log::Contains(LogType::Info, "The killer strikes the player"));
}

TEST_F(KillerTest, InModeFiveItNeitherPursuesNorCatches) {
  game::GameContext::instance->mode = 5;
  game::GameContext::instance->killerPassive = true;
  world.Step();
  MovePlayer(killer->transform()->position() + Vector3(0.5f, 0, 4));
  RunFor(0.5f);
  EXPECT_TRUE(killer->vision->seeing);
  EXPECT_FALSE(killer->vision->pursuing);
  EXPECT_FALSE(killer->chasing);
  EXPECT_EQ(killer->activeState, nullptr);
  MovePlayer(killer->transform()->position() + Vector3(0, 0, 0.8f));
  RunFor(3.0f);
  EXPECT_FALSE(killer->caught);
  EXPECT_FALSE(player->frozen);
  EXPECT_FALSE(player->dead);
}

TEST_F(KillerTest, KnockOutRecoversOnceAtTheFarthestPatrolPoint) {
  struct Case {
    const char* name;
    std::vector<float> knockOutsAt;  // seconds from the case's start
    float recoversAt;
  };
  // The second knock-out restarts the one recovery instead of adding another.
  const std::vector<Case> cases = {{"one knock-out", {0}, 10}, {"knocked out again at 5 s", {0, 5}, 15}};
  world.Step();
  killer->CancelInvoke("ReturnToPatrol");  // no patrol walks it off meanwhile
  MovePlayer(Vector3(8, 1, -2));            // Patrol A is the farthest point, C the next
  ASSERT_FLOAT_EQ(killer->knockOutTime, 10.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double t0 = Time::timeAsDouble();
    size_t next = 0;
    auto until = [&](double s) {
      while (Time::timeAsDouble() - t0 < s - 1e-6) {
        if (next < c.knockOutsAt.size() && Time::timeAsDouble() - t0 >= c.knockOutsAt[next] - 1e-6) {
          killer->SetKnockedOut(true);
          ++next;
          EXPECT_TRUE(killer->knockedOut);
          EXPECT_FALSE(agent->enabled());
          EXPECT_TRUE(killer->subdued);
        }
        world.Step();
      }
    };
    until(c.recoversAt - 0.1);
    EXPECT_TRUE(killer->knockedOut);
    until(c.recoversAt + 0.1);
    EXPECT_FALSE(killer->knockedOut);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(Flat(killer->transform()->position(), GameObject::Find("Patrol A")->transform()->position()), 0.05f);
    // No second recovery follows to warp it away again.
    killer->Warp(Vector3(-6, 0, -6));
    until(c.recoversAt + 12);
    EXPECT_LT(Flat(killer->transform()->position(), Vector3(-6, 0, -6)), 0.05f);
  }
}

TEST_F(KillerTest, GroundPointBelowThePlayer) {
  world.Step();
  auto crate = GameObject::Create("Crate");
  crate->set_layer(LayerMask::NameToLayer(KillerAI::kGroundObjectLayer));
  crate->transform()->set_position(Vector3(5, 0.25f, 5));
  crate->AddComponent<BoxCollider>()->set_size(Vector3(1, 0.5f, 1));
  world.Step(2);  // the physics step places the new collider
  struct Case {
    const char* name;
    Vector3 player;
    Vector3 expected;
  };
  const std::vector<Case> cases = {
      {"over the floor", Vector3(4, 1, -3), Vector3(4, 0, -3)},
      {"over an object of the second layer", Vector3(5.2f, 1.5f, 4.9f), Vector3(5, 0.25f, 5)},
      // The fault mended: nothing below gives the player's own spot, not the origin.
      {"over a gap", Vector3(20, 1, 20), Vector3(20, 1, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MovePlayer(c.player);
    world.Step(2);
    const Vector3 p = player->GroundPointBelow();
    EXPECT_LT(Vector3::Distance(p, c.expected), 0.02f) << p.x << " " << p.y << " " << p.z;
  }
}

}  // namespace

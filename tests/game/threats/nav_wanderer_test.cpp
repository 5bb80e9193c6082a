// Roaming characters: the charge-up and what it hands over to, the area mask, roaming to
// sampled points, failed samples and the status lights.
#include "game/threats/roaming/nav_wanderer.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/navigation_settings.h"
#include "engine/physics/collider.h"
#include "support/log_problems.h"

namespace {

using namespace engine;
using namespace game;
using testing_support::LogProblems;

struct RoamScene {
  World world;
  Ref<NavWanderer> wanderer;
  Ref<GameObject> low, mid, high;

  explicit RoamScene(float chargeTime, bool withFloor = true) {
    NavigationSettings::Set(NavMeshBuildSettings{}, {{"Walkable", 1}, {"Not Walkable", 1}});
    if (withFloor) {
      Ref<GameObject> floor = GameObject::Create("Floor");
      floor->set_isStatic(true);
      floor->transform()->set_position(Vector3(0, -0.1f, 0));
      floor->AddComponent<BoxCollider>()->set_size(Vector3(30, 0.2f, 30));
      EXPECT_TRUE(NavMesh::Build());
    }
    Ref<GameObject> body = GameObject::Create("Wanderer");
    body->AddComponent<NavMeshAgent>();
    Ref<AudioSource> sound = body->AddComponent<AudioSource>();
    sound->set_playOnAwake(false);
    sound->set_clip(AudioClip::Create("start", 44100, 1, 44100));
    wanderer = body->AddComponent<NavWanderer>();
    wanderer->chargeTime = chargeTime;
    wanderer->startSound = body->GetComponent<AudioSource>();
    low = GameObject::Create("Low");
    mid = GameObject::Create("Mid");
    high = GameObject::Create("High");
    wanderer->lowLight = low;
    wanderer->midLight = mid;
    wanderer->highLight = high;
  }
};

TEST(NavWanderer, AThirtySecondChargeUpRampsTheLevelThenRoams) {
  RoamScene s(30);
  s.world.Step();
  Ref<NavMeshAgent> agent = s.wanderer->agent;
  EXPECT_TRUE(s.wanderer->charging);
  EXPECT_FALSE(agent->enabled());
  int last = -1;
  int frames = 0;
  while (s.wanderer->charging && frames < 40 * 60) {
    s.world.Step();
    ++frames;
    EXPECT_GE(s.wanderer->level, last);
    last = s.wanderer->level;
    if (frames == 15 * 60) {
      EXPECT_EQ(s.wanderer->level, 50);
    }
  }
  EXPECT_EQ(s.wanderer->level, 100);
  EXPECT_NEAR(frames, 30 * 60, 2);
  // The charge-up's end: the sound, the agent, a fresh destination, and lights that show.
  EXPECT_TRUE(s.wanderer->startSound->isPlaying());
  EXPECT_TRUE(agent->enabled());
  EXPECT_FALSE(s.wanderer->arrived);
  EXPECT_EQ(s.wanderer->roamTimer, 0);
  EXPECT_EQ(agent->destination(), s.wanderer->destination);
  bool highShown = false;
  for (int i = 0; i < 120; ++i) {
    s.world.Step();
    highShown |= s.high->activeSelf() && !s.low->activeSelf() && !s.mid->activeSelf();
  }
  EXPECT_TRUE(highShown);
  EXPECT_EQ(LogProblems(), "");
}

TEST(NavWanderer, AreaZeroGivesMaskOneAndTheCharacterReachesSampledPoints) {
  RoamScene s(0.1f);
  s.wanderer->pauseTime = 0.5f;
  s.world.Step();
  EXPECT_EQ(s.wanderer->areaMask, 1);
  // Arrival hands out the next point at once, so a reached point shows as a change of
  // destination made while the character stands on the old one.
  int reached = 0;
  Vector3 dest = s.wanderer->destination;
  for (int i = 0; i < 60 * 60 && reached < 3; ++i) {
    s.world.Step();
    if (s.wanderer->destination == dest) continue;
    const Vector3 p = s.wanderer->transform()->position();
    if (Vector3::Distance(Vector3(p.x, 0, p.z), Vector3(dest.x, 0, dest.z)) < 0.5f) ++reached;
    dest = s.wanderer->destination;
  }
  EXPECT_EQ(reached, 3);
  EXPECT_EQ(LogProblems(), "");
}

TEST(NavWanderer, AFailedSampleChangesNeitherDestinationNorArrived) {
  RoamScene s(0.1f, false);  // no mesh: every sample fails
  s.world.Step(20);
  s.wanderer->destination = Vector3(1, 2, 3);
  s.wanderer->arrived = true;
  s.wanderer->Roam();
  EXPECT_EQ(s.wanderer->destination, Vector3(1, 2, 3));
  EXPECT_TRUE(s.wanderer->arrived);
  EXPECT_EQ(s.wanderer->roamTimer, 0);
}

TEST(NavWanderer, TheLevelPicksOneLight) {
  RoamScene s(0.01f);
  s.world.Step(5);
  struct Case {
    int level;
    bool low, mid, high;
  };
  for (const Case& c : {Case{20, true, false, false}, Case{21, false, true, false}, Case{50, false, true, false},
                        Case{51, false, false, true}}) {
    s.wanderer->level = c.level;
    // Over two blink periods: frames show the level's one light, all three (the blink
    // routine) or none, never another single light.
    int shown = 0;
    for (int i = 0; i < 200; ++i) {
      s.world.Step();
      const int on = s.low->activeSelf() + s.mid->activeSelf() + s.high->activeSelf();
      if (on != 1) continue;
      EXPECT_EQ(s.low->activeSelf(), c.low) << c.level;
      EXPECT_EQ(s.mid->activeSelf(), c.mid) << c.level;
      EXPECT_EQ(s.high->activeSelf(), c.high) << c.level;
      ++shown;
    }
    EXPECT_GT(shown, 50) << c.level;
  }
}

TEST(NavWanderer, AShutDownFadesBothTargetsDownAndStopsTheCharacter) {
  RoamScene s(0.01f);
  Ref<FadeLevel> a = GameObject::Create("GlowA")->AddComponent<FadeLevel>();
  Ref<FadeLevel> b = GameObject::Create("GlowB")->AddComponent<FadeLevel>();
  b->value = 0.5f;
  s.wanderer->fadeTargetA = a;
  s.wanderer->fadeTargetB = b;
  s.world.Step(5);
  s.wanderer->ShutDown();
  // Every frame of the shut-down starts two more fades from the level they find, so the
  // level keeps falling.
  float lastA = a->value, lastB = b->value;
  for (int i = 0; i < 4; ++i) {
    s.world.Step(30);
    EXPECT_LT(a->value, lastA);
    EXPECT_LT(b->value, lastB);
    EXPECT_GE(b->value, 0);
    lastA = a->value;
    lastB = b->value;
  }
  EXPECT_FALSE(s.wanderer->agent->enabled());
  EXPECT_FALSE(s.wanderer->startSound->enabled());
  EXPECT_FALSE(s.low->activeSelf() || s.mid->activeSelf() || s.high->activeSelf());
}

}  // namespace

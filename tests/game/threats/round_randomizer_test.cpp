// The per-mode placement at level start, the random placement points, the catch limit and
// the simple-controls hold of the capture handler, in worlds built here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "game/flow/game_context.h"
#include "game/flow/quality_settings_applier.h"
#include "game/player/mouse_look.h"
#include "game/player/simple_character_mover.h"
#include "game/threats/player_capture_handler.h"
#include "game/threats/random_placement_point.h"
#include "game/threats/round_randomizer.h"

using namespace engine;
using game::RoundRandomizer;

namespace {

class RoundRandomizerTest : public ::testing::Test {
 protected:
  RoundRandomizerTest() { Log::Clear(); }

  // A randomizer (not yet started) with groups of 2 to 6 members and objects A to L,
  // every one of them active at first.
  Ref<RoundRandomizer> Build(int mode, bool option) {
    // The context keeps its first instance, so every case reuses it.
    if (!game::GameContext::instance) GameObject::Create("GameContext")->AddComponent<game::GameContext>();
    game::GameContext::instance->mode = mode;
    game::GameContext::instance->optionEnabled = option;
    auto go = GameObject::Create("Round");
    go->SetActive(false);
    auto r = go->AddComponent<RoundRandomizer>();
    RoundRandomizer::Group* groups[] = {&r->candidatesA, &r->candidatesB, &r->candidatesC, &r->candidatesD,
                                        &r->candidatesE};
    for (int g = 0; g < 5; ++g)
      for (int m = 0; m < g + 2; ++m)
        groups[g]->push_back(GameObject::Create(std::string(1, char('A' + g)) + std::to_string(m)));
    RoundRandomizer::Object* singles[] = {&r->objectA, &r->objectB, &r->objectC, &r->objectD,
                                          &r->objectE, &r->objectF, &r->objectG, &r->objectH,
                                          &r->objectI, &r->objectJ, &r->objectK, &r->objectL};
    for (int i = 0; i < 12; ++i) *singles[i] = GameObject::Create(std::string("Object ") + char('A' + i));
    return r;
  }
  static std::string ActiveMembers(const RoundRandomizer& r) {
    std::string out;
    for (const auto* g : {&r.candidatesA, &r.candidatesB, &r.candidatesC, &r.candidatesD, &r.candidatesE})
      for (const auto& m : *g)
        if (m->activeSelf()) out += m->name() + " ";
    return out;
  }
  static std::string ActiveSingles(const RoundRandomizer& r) {
    const RoundRandomizer::Object* singles[] = {&r.objectA, &r.objectB, &r.objectC, &r.objectD,
                                                &r.objectE, &r.objectF, &r.objectG, &r.objectH,
                                                &r.objectI, &r.objectJ, &r.objectK, &r.objectL};
    std::string out;
    for (int i = 0; i < 12; ++i)
      if ((*singles[i])->activeSelf()) out += char('A' + i);
    return out;
  }

  World world_;
};

// The same scripted draws (1, 0, 1, 0, 1) go to the groups in the mode's order: mode 4
// starts with E, so other members come up than in mode 2.
TEST_F(RoundRandomizerTest, ModeFourDrawsGroupEFirst) {
  struct Case {
    int mode;
    std::vector<double> sizes;  // the group size each draw was made for, in order
    std::string members;
  };
  const std::vector<Case> cases = {
      {2, {2, 3, 4, 5, 6}, "A1 B0 C1 D0 E1 "},
      {4, {6, 2, 3, 4, 5}, "A0 B1 C0 D1 E1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto r = Build(c.mode, false);
    ScriptedRandom draws;
    for (double v : {1, 0, 1, 0, 1}) draws.Queue(v);
    r->gameObject()->SetActive(true);
    world_.Step();
    std::vector<double> sizes;
    for (const auto& call : draws.calls()) sizes.push_back(call.max);
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(ActiveMembers(*r), c.members);
  }
}

// Which single objects are active after start-up. A, B and F start inactive here and are
// never switched off: they keep that state unless the mode activates them.
TEST_F(RoundRandomizerTest, SingleObjectsFollowTheModeAndTheOption) {
  struct Case {
    int mode;
    bool option;
    std::string active;
  };
  const std::vector<Case> cases = {
      {0, false, "ABCDEFGHIJKL"}, {1, true, "ABCDEFGHIJKL"}, {2, false, "DEFGHIJK"}, {2, true, "CDEFGHIJKL"},
      {5, false, "DEFGHIJK"},     {3, false, "ADEFGHIJ"},    {3, true, "ADEFGHIJK"}, {4, false, "DGHI"},
      {4, true, "DEFGHIJ"},       {6, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.option ? " with the option" : ""));
    auto r = Build(c.mode, c.option);
    for (auto* o : {&r->objectA, &r->objectB, &r->objectF}) (*o)->SetActive(false);
    r->gameObject()->SetActive(true);
    world_.Step();
    EXPECT_EQ(ActiveSingles(*r), c.active);
    // Every group keeps exactly one member, except in an unknown mode, which draws none.
    EXPECT_EQ(ActiveMembers(*r).size() / 3, c.mode <= 5 ? 5u : 0u);
  }
}

TEST_F(RoundRandomizerTest, ObjectAKeepsItsSceneStateInModesTwoFourAndFive) {
  for (int mode : {0, 1, 2, 3, 4, 5}) {
    for (bool activeAtFirst : {false, true}) {
      SCOPED_TRACE(std::to_string(mode) + (activeAtFirst ? " active" : " inactive"));
      auto r = Build(mode, true);
      r->objectA->SetActive(activeAtFirst);
      r->gameObject()->SetActive(true);
      world_.Step();
      const bool activated = mode == 0 || mode == 1 || mode == 3;
      EXPECT_EQ(r->objectA->activeSelf(), activated || activeAtFirst);
    }
  }
}

// An empty group fails its draw with the index exception; the start-up ends there and
// the later groups stay inactive.
TEST_F(RoundRandomizerTest, AnEmptyGroupFailsWithTheIndexException) {
  EXPECT_THROW(RoundRandomizer::ActivateRandom({}), IndexOutOfRangeException);
  auto r = Build(2, false);
  r->candidatesC.clear();
  r->gameObject()->SetActive(true);
  world_.Step();
  EXPECT_TRUE(Log::Contains(LogType::Error, "IndexOutOfRangeException"));
  const std::string members = ActiveMembers(*r);
  EXPECT_NE(members.find('A'), std::string::npos);
  EXPECT_NE(members.find('B'), std::string::npos);
  EXPECT_EQ(members.find('D'), std::string::npos);
  EXPECT_EQ(members.find('E'), std::string::npos);
  EXPECT_EQ(ActiveSingles(*r), "ABF");  // the deactivation ran, the activation did not
}

TEST_F(RoundRandomizerTest, TheCatchLimitIsPassedAtTheSixthCatch) {
  auto r = Build(6, false);
  for (int i = 0; i < 5; ++i) r->AddCatch();
  EXPECT_FALSE(r->IsCatchLimitReached());
  r->AddCatch();
  EXPECT_TRUE(r->IsCatchLimitReached());
  EXPECT_EQ(r->GetCatchCount(), 6);
}

TEST_F(RoundRandomizerTest, PlacementPointsMoveEachObjectOnceToOneOfItsPoints) {
  auto go = GameObject::Create("Placement");
  go->SetActive(false);
  auto place = go->AddComponent<game::RandomPlacementPoint>();
  auto point = [](const Vector3& p, float yaw) {
    auto t = GameObject::Create("Point")->transform();
    t->SetPositionAndRotation(p, Quaternion::Euler(0, yaw, 0));
    return t;
  };
  place->objectA = GameObject::Create("Note");
  place->objectB = GameObject::Create("Tape");
  place->objectC = GameObject::Create("Doll");
  place->objectC->transform()->set_position(Vector3(9, 9, 9));
  place->pointsA = {point(Vector3(1, 0, 0), 0), point(Vector3(2, 0, 0), 90)};
  place->pointsB = {point(Vector3(0, 0, 3), 45)};
  ScriptedRandom draws;
  draws.Queue(1);
  draws.Queue(0);
  go->SetActive(true);
  world_.Step();
  EXPECT_LT(Vector3::Distance(place->objectA->transform()->position(), Vector3(2, 0, 0)), 1e-5f);
  EXPECT_NEAR(place->objectA->transform()->eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_LT(Vector3::Distance(place->objectB->transform()->position(), Vector3(0, 0, 3)), 1e-5f);
  // No points: a warning with its name, and it stays.
  EXPECT_TRUE(Log::Contains(LogType::Warning, std::string(game::RandomPlacementPoint::kNoPointsWarning) + "Doll"));
  EXPECT_LT(Vector3::Distance(place->objectC->transform()->position(), Vector3(9, 9, 9)), 1e-5f);
  EXPECT_FALSE(place->placeOnce);
  EXPECT_EQ(draws.calls().size(), 2u);

  // Once only: a second start-up leaves them where they are.
  auto again = GameObject::Create("Again")->AddComponent<game::RandomPlacementPoint>();
  again->placeOnce = false;
  again->objectA = place->objectA;
  again->pointsA = {point(Vector3(5, 0, 0), 0)};
  world_.Step();
  EXPECT_LT(Vector3::Distance(place->objectA->transform()->position(), Vector3(2, 0, 0)), 1e-5f);
}

// With simple controls at start the simple walker and mouse look wait 7 s, and come back
// only if the flag is still set then.
TEST(SimpleControlsStart, HoldsTheSimpleWalkerAndMouseLookForSevenSeconds) {
  struct Case {
    const char* name;
    bool simpleAtStart, clearedMeanwhile;
    bool offAt6_9, onAt7_1;
  };
  const std::vector<Case> cases = {
      {"simple controls", true, false, true, true},
      {"cleared before 7 s", true, true, true, false},
      {"button controls", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world(WorldOptions{0.02, 0});
    auto quality = GameObject::Create("Quality")->AddComponent<game::QualitySettingsApplier>();
    quality->simpleControls = c.simpleAtStart;
    auto body = GameObject::Create("Player");
    body->AddComponent<CharacterController>();
    body->AddComponent<game::PlayerCaptureHandler>();
    auto walker = body->AddComponent<game::SimpleCharacterMover>();
    auto look = GameObject::Create("Camera")->AddComponent<game::CursorLockMouseLook>();
    look->transform()->SetParent(body->transform());
    look->lookBlocker = quality;
    world.Step();
    if (c.clearedMeanwhile) quality->simpleControls = false;
    world.Step(344);  // 6.9 s
    EXPECT_EQ(!walker->enabled(), c.offAt6_9);
    EXPECT_EQ(!look->enabled(), c.offAt6_9);
    world.Step(10);  // 7.1 s
    EXPECT_EQ(walker->enabled(), c.onAt7_1);
    EXPECT_EQ(look->enabled(), c.onAt7_1);
  }
}

}  // namespace

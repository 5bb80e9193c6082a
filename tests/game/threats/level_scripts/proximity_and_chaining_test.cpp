// Distance toggles, the camera-distance hide, paired animator triggers and chained scene
// events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/render/light.h"
#include "game/threats/animator_state_trigger.h"
#include "game/threats/level_scripts/listener_list_hookup.h"
#include "game/threats/level_scripts/proximity_toggles.h"

using namespace engine;
using namespace game;

namespace {

// With the flag set, a height difference of 2.0 or more switches the light off, and below that the
// distance decides: 1.9 up and 6 across is about 6.3 away, outside the radius of 5. Without the
// flag a height of 3 is simply a distance of 3, and so lit.
TEST(ProximityActivator, TheFloorBandBelongsToSameFloorOnlyAndTheRadiusIsStrict) {
  struct Case {
    const char* name;
    bool sameFloorOnly;
    Vector3 watched;  // the centre is at the origin, the floor at height 0, radius 5
    // Where a change is expected, the light starts in the opposite state, so doing nothing cannot
    // pass. At exactly the radius nothing should change, which takes one case starting lit and one
    // starting dark.
    bool startLit;
    bool lit;
  };
  for (const Case& c : std::vector<Case>{
           {"2.0 above the floor: off however near", true, Vector3(0, 2.0f, 0), true, false},
           {"2.0 below the floor: off", true, Vector3(0, -2.0f, 0), true, false},
           {"1.9 above: the distance decides", true, Vector3(0, 1.9f, 0), false, true},
           {"1.9 above but far: off", true, Vector3(0, 1.9f, 6), true, false},
           {"without the flag no floor test", false, Vector3(0, 3.0f, 0), false, true},
           {"outside the radius: off", false, Vector3(6, 0, 0), true, false},
           {"exactly at the radius: lit stays lit", false, Vector3(5, 0, 0), true, true},
           {"exactly at the radius: dark stays dark", false, Vector3(0, 0, 5), false, false}}) {
    SCOPED_TRACE(c.name);
    // A new world for each case leaves a single object with the watched tag to be found.
    World world;
    auto player = GameObject::Create("Player");
    player->set_tag(ProximityActivator::kWatchedTag);
    player->transform()->set_position(c.watched);
    auto lamp = GameObject::Create("Lamp");
    auto light = lamp->AddComponent<Light>();
    light->set_enabled(c.startLit);
    auto prox = lamp->AddComponent<ProximityActivator>();
    prox->radius = 5.0f;
    prox->sameFloorOnly = c.sameFloorOnly;
    world.Step();
    // Neither reference was set above: the watched object is found by its tag, and the centre
    // falls back to the activator's own object.
    EXPECT_EQ(prox->watchedObject.get(), player.get());
    EXPECT_EQ(prox->centre.get(), lamp.get());
    EXPECT_EQ(light->enabled(), c.lit);
  }
}

// No object carries the watched tag, so the component destroys itself. The light on the same
// object has to survive, which shows that only the component goes and not the whole lamp.
TEST(ProximityActivator, WithNobodyToWatchItRemovesItselfByTypeName) {
  World world;
  auto lamp = GameObject::Create("Lamp");
  auto light = lamp->AddComponent<Light>();
  auto prox = lamp->AddComponent<ProximityActivator>();
  world.Step(2);
  EXPECT_FALSE(prox);
  EXPECT_TRUE(light);
  EXPECT_FALSE(Log::Contains(LogType::Error, ""));
}

TEST(ProximityEnabler, EnablesTheBehaviourWithinTheRadiusInclusive) {
  World world;
  auto target = GameObject::Create("Target");
  auto holder = GameObject::Create("Holder");
  auto light = GameObject::Create("Lamp")->AddComponent<Light>();
  auto enabler = holder->AddComponent<ProximityEnabler2>();
  enabler->target = target;
  enabler->behaviour = light;
  // Holder and lamp sit at the origin, so z is the distance: 5.0 is still inside, 5.01 is outside,
  // and 4.0 switches the light on again.
  for (float z : {5.0f, 5.01f, 4.0f}) {
    target->transform()->set_position(Vector3(0, 0, z));
    world.Step();
    EXPECT_EQ(light->enabled(), z <= 5.0f) << z;
  }
  // The loop ended at 4.0 with the light on, so this is the state that must last once the target
  // is destroyed.
  Object::Destroy(target);  // a gone target changes nothing and fails nothing
  world.Step(2);
  EXPECT_TRUE(light->enabled());
  EXPECT_FALSE(Log::Contains(LogType::Error, ""));
}

// Two repeating checks share the work: a slow one hides the object beyond 1000 units and a quicker
// one brings it back within them. Both must keep running while the object is inactive, or it could
// never return.
TEST(CameraDistanceToggle, HidesFarFromTheCameraAndComesBackThroughItsOwnCheck) {
  World world(WorldOptions{0.1, 0});
  Random::InitState(5);
  auto camera = GameObject::Create("Camera")->transform();
  auto object = GameObject::Create("Far Prop");
  object->transform()->set_position(Vector3(1001, 0, 0));
  auto toggle = object->AddComponent<CameraDistanceToggle>();
  toggle->target = camera;
  world.Step();
  EXPECT_TRUE(toggle->IsInvoking(CameraDistanceToggle::kOffCheck));
  EXPECT_TRUE(toggle->IsInvoking(CameraDistanceToggle::kOnCheck));
  // 200 frames of 0.1 s give the slow check 20 s to act; the quick check below gets 20 frames, or
  // 2 s.
  EXPECT_TRUE(world.RunUntil([&] { return !object->activeSelf(); }, 200));  // within 20 s
  EXPECT_GE(Time::time(), 10.0f);  // the first far check comes after one slow interval

  object->transform()->set_position(Vector3(999, 0, 0));
  const float back = Time::time();
  EXPECT_TRUE(world.RunUntil([&] { return object->activeSelf(); }, 20));  // within 2 s
  EXPECT_LE(Time::time() - back, 2.0f + 1e-3f);

  // Exactly at the radius neither check moves it.
  object->transform()->set_position(Vector3(1000, 0, 0));
  // 25 s is longer than the time either check was given above, so both have had their chance to
  // move the object.
  world.Step(250);
  EXPECT_TRUE(object->activeSelf());
}

// Frames of 0.005 s are short enough to see the delay of 0.01 s: the prop is still shown after one
// frame and hidden after three. It stands where the camera does, so the next near check shows it
// again.
TEST(CameraDistanceToggle, HideAtStartHidesAfterAHundredthOfASecondUntilTheNearCheck) {
  World world(WorldOptions{0.005, 0});
  auto camera = GameObject::Create("Camera")->transform();
  auto object = GameObject::Create("Prop");
  object->SetActive(false);
  auto toggle = object->AddComponent<CameraDistanceToggle>();
  toggle->target = camera;
  toggle->hideAtStart = true;
  object->SetActive(true);
  world.Step();
  EXPECT_TRUE(object->activeSelf());
  world.Step(2);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_TRUE(world.RunUntil([&] { return object->activeSelf(); }, 420));  // within 2.1 s
}

struct DoorPair : ::testing::Test {
  std::string saved = Resources::root();
  World world{WorldOptions{0.02, 0}};
  Ref<GameObject> left, right;
  Ref<AnimatorStateTrigger> a, b;

  void SetUp() override {
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    auto make = [](const char* name) {
      auto go = GameObject::Create(name);
      // Both doors stay inactive until each knows the other, so that the partner references are in
      // place when the triggers wake.
      go->SetActive(false);
      go->AddComponent<Animator>()->set_runtimeAnimatorController(Resources::Load<AnimatorController>("Anim/Door"));
      go->AddComponent<AnimatorStateTrigger>();
      return go;
    };
    left = make("Left");
    right = make("Right");
    a = left->GetComponent<AnimatorStateTrigger>();
    b = right->GetComponent<AnimatorStateTrigger>();
    a->partner = right;
    b->partner = left;
    left->SetActive(true);
    right->SetActive(true);
    // 55 frames of 0.02 s are 1.1 s. A toggle is dropped while a movement is still playing, so the
    // first one has to wait for this.
    world.Step(55);  // the closed state has played through
  }
  void TearDown() override { Resources::SetRoot(saved); }
  bool Plays(const Ref<GameObject>& go, const char* state) {
    return go->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
};

TEST_F(DoorPair, OpenAndCloseTogetherWhicheverIsToggledAndDropMidMovementRequests) {
  ASSERT_TRUE(a->hasPartner && b->hasPartner);
  struct Step {
    const char* name;
    bool toggleLeft;
    bool open;
  };
  // The order matters, since each step starts from the state the last one left. Together the four
  // steps let each door lead one opening and one closing.
  for (const Step& s : std::vector<Step>{{"left opens both", true, true},
                                         {"right closes both", false, false},
                                         {"right opens both", false, true},
                                         {"left closes both", true, false}}) {
    SCOPED_TRACE(s.name);
    (s.toggleLeft ? a : b)->Toggle();
    // One frame lets the movement begin on both doors, so the two toggles that follow arrive in
    // the middle of it. Had either been accepted, the doors would have turned back and the open
    // flags below would differ.
    world.Step();
    (s.toggleLeft ? a : b)->Toggle();  // still moving: dropped
    (s.toggleLeft ? b : a)->Toggle();  // the partner moves too: dropped as well
    world.Step();
    for (auto& t : {a, b}) {
      EXPECT_EQ(t->open, s.open);
      EXPECT_EQ(t->partnerOpen, s.open);
    }
    const char* state = s.open ? AnimatorStateTrigger::kOpenState : AnimatorStateTrigger::kCloseState;
    EXPECT_TRUE(Plays(left, state));
    EXPECT_TRUE(Plays(right, state));
    // Lets the movement finish, or the next step's toggle would be dropped as well.
    world.Step(55);
  }
}

struct Chain : ::testing::Test {
  World world;
  Ref<ListenerListHookup> a, b, c;
  std::vector<std::string> heard;

  // Returns a hookup whose object is still inactive, so its list can be filled before it wakes.
  // The name is kept as a bare pointer, which is fine for the string literals passed here but not
  // for a temporary string.
  Ref<ListenerListHookup> Make(const char* name) {
    auto go = GameObject::Create(name);
    go->SetActive(false);
    auto h = go->AddComponent<ListenerListHookup>();
    // Added before any hookup attaches its relay, so an event records its own name before those of
    // the hookups that listen to it.
    h->event.AddListener(std::function<void()>([this, name] { heard.push_back(name); }));
    return h;
  }
  void SetUp() override {
    a = Make("A");
    b = Make("B");
    c = Make("C");
    a->objects = {b->gameObject()};
    b->objects = {c->gameObject()};
    // Activation runs from A down to C, while events travel the other way: each hookup listens to
    // the objects in its list, so raising C raises B, and B raises A.
    a->gameObject()->SetActive(true);  // switches B on, and B switches C on
  }
};

TEST_F(Chain, RaisingTheLastEventRaisesEachListerInTurnUntilOneIsDisabled) {
  EXPECT_TRUE(c->gameObject()->activeSelf());
  c->event.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"C", "B", "A"}));

  heard.clear();
  // Disabling A takes its relay off B's event, which leaves B alone in the record and one listener
  // on the event.
  a->set_enabled(false);
  b->event.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"B"}));
  EXPECT_EQ(b->event.runtimeListenerCount(), 1);  // its own test listener only

  heard.clear();
  // A second relay left over from the first hookup would put "A" in the record twice.
  a->set_enabled(true);  // hooked up again, once
  c->event.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(Chain, ALoopBackEndsAtTheHookupAlreadyRaising) {
  c->objects = {a->gameObject()};
  // C was already enabled when its list changed, so it is switched off and on to hook up to A.
  c->set_enabled(false);
  c->set_enabled(true);
  c->event.Invoke();  // C -> B -> A -> C again, whose relay to B stops there
  EXPECT_EQ(heard, (std::vector<std::string>{"C", "B", "A", "C"}));
}

TEST_F(Chain, AMissingHookupFailsAtThatObjectAndKeepsTheOnesBefore) {
  auto plain = GameObject::Create("Plain");
  plain->SetActive(false);
  auto d = Make("D");
  // The list is worked through in order: C is hooked up, the plain object is switched on and then
  // fails for want of a hookup, and B is never reached.
  d->objects = {c->gameObject(), plain, b->gameObject()};
  d->gameObject()->SetActive(true);
  EXPECT_TRUE(Log::Contains(LogType::Error, "'Plain' has no ListenerListHookup"));
  EXPECT_TRUE(plain->activeSelf());
  c->event.Invoke();
  // D comes last because B attached to C's event first, and B's relay runs on through A before D's
  // turn.
  EXPECT_EQ(heard, (std::vector<std::string>{"C", "B", "A", "D"}));
  heard.clear();
  b->event.Invoke();  // after the failure: not hooked up
  EXPECT_EQ(heard, (std::vector<std::string>{"B", "A"}));
  // D holds only its relay on C when it is disabled, so the release must cope with a list that was
  // hooked up in part.
  d->set_enabled(false);  // releases what it holds and skips the rest
  heard.clear();
  c->event.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"C", "B", "A"}));
}

}  // namespace

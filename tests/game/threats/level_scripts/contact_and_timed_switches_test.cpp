// The contact volumes, the timed switches and the start-up picks of the level scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/flow/game_context.h"
#include "game/flow/unlock_switches.h"
#include "game/items/animated_door.h"
#include "game/player/smooth_look_at_target.h"
#include "game/threats/level_scripts/contact_switches.h"
#include "game/threats/level_scripts/start_switches.h"
#include "game/threats/level_scripts/timed_switches.h"
#include "game/threats/random_spawner.h"

using namespace engine;
using namespace game;

namespace {

// A collider on an object of its own with the given tag.
Ref<BoxCollider> Toucher(const std::string& name, const std::string& tag) {
  // The tests pass these colliders straight to the trigger methods, so no physics contact is
  // needed; what matters is the object's tag and, for props, its identity and layer.
  auto go = GameObject::Create(name);
  go->set_tag(tag);
  return go->AddComponent<BoxCollider>();
}

// A volume that waits for three required props. On completion it hides one object, shows another
// and changes the layer of a third; the tests drive it by calling its enter and exit methods.
struct Gathering : ::testing::Test {
  // Declared first so that the world exists when the initialisers below create their objects, and
  // so that it is destroyed after the references to them.
  World world;
  Ref<TagTriggerEvents> volume;
  std::vector<Ref<BoxCollider>> props;
  Ref<GameObject> hidden = GameObject::Create("Hidden");
  Ref<GameObject> shown = GameObject::Create("Shown");
  Ref<GameObject> reward = GameObject::Create("Reward");

  void SetUp() override {
    volume = GameObject::Create("Volume")->AddComponent<TagTriggerEvents>();
    for (const char* name : {"Prop A", "Prop B", "Prop C"}) {
      props.push_back(Toucher(name, level_tags::kGathering));
      // Layer 4 is only a value other than 0, so that the move to layer 0 on completion can be
      // seen.
      props.back()->gameObject()->set_layer(4);
      volume->requiredObjects.push_back(props.back()->gameObject());
    }
    // hidden starts active and shown inactive, so Completed() is false until the volume has
    // switched both.
    shown->SetActive(false);
    volume->hiddenObject = hidden;
    volume->shownObject = shown;
    volume->relayeredObject = reward;
  }
  bool Completed() const { return !hidden->activeSelf() && shown->activeSelf(); }
};

TEST_F(Gathering, CompletesOnlyWithEveryRequiredPropInsideAndAgainOnReentry) {
  volume->OnTriggerEnter(*props[0]);
  volume->OnTriggerEnter(*props[1]);
  volume->OnTriggerEnter(*props[1]);  // twice: still one entry
  auto stranger = Toucher("Stranger", level_tags::kGathering);
  stranger->gameObject()->set_layer(4);
  volume->OnTriggerEnter(*stranger);  // gatherable, but not required
  auto player = Toucher("Player", level_tags::kPlayer);
  player->gameObject()->set_layer(4);
  volume->OnTriggerEnter(*player);
  EXPECT_FALSE(Completed());
  // The set holds Prop A and Prop B. The repeated entry, the gatherable stranger and the player
  // have not been added, so the count of three can't be reached with the wrong objects.
  EXPECT_EQ(volume->presentObjects.size(), 2u);
  EXPECT_EQ(reward->layer(), 0);

  // The third required prop completes the set at once, within the call and without a step.
  volume->OnTriggerEnter(*props[2]);
  EXPECT_TRUE(Completed());
  EXPECT_EQ(reward->layer(), TagTriggerEvents::kRelayeredLayer);
  for (auto& p : props) EXPECT_EQ(p->gameObject()->layer(), 0);
  EXPECT_EQ(stranger->gameObject()->layer(), 4);  // only present props are relayered
  EXPECT_EQ(player->gameObject()->layer(), 4);
  EXPECT_TRUE(Log::Contains(LogType::Info, "all 3 props are in"));

  // One leaves: the next entries do nothing until it is back, which completes again.
  hidden->SetActive(true);
  // Both objects are put back by hand, so a second completion shows as a fresh switch.
  shown->SetActive(false);
  volume->OnTriggerExit(*props[0]);
  // Prop B never left, so entering again leaves the set at B and C. With A missing that is two of
  // three, and nothing may happen.
  volume->OnTriggerEnter(*props[1]);
  EXPECT_FALSE(Completed());
  // The set is full again, so the volume completes a second time, even though the props have been
  // on layer 0 since the first.
  volume->OnTriggerEnter(*props[0]);
  EXPECT_TRUE(Completed());
}

TEST_F(Gathering, APropDestroyedInsideIsNoLongerPresent) {
  volume->OnTriggerEnter(*props[0]);
  volume->OnTriggerEnter(*props[1]);
  Object::Destroy(props[0]->gameObject());
  // Destroy takes effect during the step, so the prop is really gone before the next entry.
  world.Step();
  volume->OnTriggerEnter(*props[2]);  // the set no longer holds a gone object
  EXPECT_FALSE(Completed());
  // Prop B and Prop C are left. Had the destroyed Prop A still counted, the third entry would have
  // made three and completed the set.
  EXPECT_EQ(volume->presentObjects.size(), 2u);
}

TEST(ContactSwitches, PlayerContactsSwitchObjectsAndOtherTagsAreIgnored) {
  World world;
  auto player = Toucher("Player", level_tags::kPlayer);
  auto toggler = Toucher("Toggler", level_tags::kToggle);
  auto other = Toucher("Crate", "Untagged");
  auto a = GameObject::Create("A"), b = GameObject::Create("B"), o = GameObject::Create("O");
  a->SetActive(false);
  b->SetActive(false);
  o->SetActive(false);
  auto show = GameObject::Create("Show")->AddComponent<TagTriggerShow>();
  show->objectA = a;
  show->objectB = b;
  auto toggle = GameObject::Create("Toggle")->AddComponent<TagTriggerToggle>();
  toggle->object = o;
  auto speaker = GameObject::Create("Speaker");
  auto source = speaker->AddComponent<AudioSource>();
  auto child = GameObject::Create("Zone");
  // The toggle sits on a child while the AudioSource is on its parent, so the script has to look
  // up the hierarchy to find it.
  child->transform()->SetParent(speaker->transform(), false);
  auto sound = child->AddComponent<TagBehaviourToggle>();
  world.Step();
  ASSERT_EQ(sound->audioSource.get(), source.get());  // found on an ancestor

  // First the wrong tags: show and sound react to the player and toggle to the kToggle tag, so
  // these calls must leave every object as it began.
  for (auto* c : {other.get(), toggler.get()}) {
    show->OnTriggerEnter(*c);
    sound->OnTriggerExit(*c);
  }
  toggle->OnTriggerEnter(*player);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(source->enabled());
  EXPECT_FALSE(o->activeSelf());

  show->OnTriggerEnter(*player);
  toggle->OnTriggerEnter(*toggler);
  // The sound works the other way round from the two object switches: leaving disables the source
  // and entering enables it.
  sound->OnTriggerExit(*player);
  EXPECT_TRUE(a->activeSelf() && b->activeSelf() && o->activeSelf());
  EXPECT_FALSE(source->enabled());
  // The opposite events undo each switch, so all three objects end inactive and the source is
  // enabled again, as at the start.
  show->OnTriggerExit(*player);
  toggle->OnTriggerExit(*toggler);
  sound->OnTriggerEnter(*player);
  EXPECT_FALSE(a->activeSelf() || b->activeSelf() || o->activeSelf());
  EXPECT_TRUE(source->enabled());
}

TEST(ContactSwitches, EachDestroyContactRestoresAfterItsOwnDelayAndRemovesOnce) {
  // Each step is 0.1 s, so ten steps make one second in the counts below.
  World world(WorldOptions{0.1, 0});
  auto player = Toucher("Player", level_tags::kPlayer);
  auto a = GameObject::Create("A"), b = GameObject::Create("B"), c = GameObject::Create("C");
  auto d = GameObject::Create("D");
  a->SetActive(false);
  b->SetActive(false);
  auto volume = GameObject::Create("Volume")->AddComponent<TagTriggerDestroy>();
  volume->objectA = a;
  volume->objectB = b;
  volume->objectC = c;
  volume->removedObject = d;
  world.Step();
  // Entering shows A and B and hides C at once; restoring C and removing D wait for the delay.
  volume->OnTriggerEnter(*player);
  EXPECT_TRUE(a->activeSelf() && b->activeSelf());
  EXPECT_FALSE(c->activeSelf());
  world.Step(10);
  volume->OnTriggerEnter(*player);  // a second routine, 1 s behind the first
  world.Step(102);                  // 11.2 s after the first
  // The delay has not run out at 11.2 s but has at 11.4 s, two steps later. The second contact is
  // only 10.4 s old by then, so it is the first routine that restores C and removes D: a new
  // contact does not restart the wait.
  EXPECT_FALSE(c->activeSelf());
  EXPECT_TRUE(d);
  world.Step(2);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(d);
  // Now 12.6 s after the first contact and 11.6 s after the second, so the second routine has run
  // to its end as well.
  world.Step(12);  // the second routine finds D gone and fails nothing
  EXPECT_FALSE(Log::Contains(LogType::Error, ""));
}

TEST(ContactSwitches, ACarrierFollowsTheVolumesParentWhileInside) {
  World world;
  auto stand = GameObject::Create("Stand");
  auto volume = GameObject::Create("Volume");
  volume->transform()->SetParent(stand->transform(), false);
  auto probe = volume->AddComponent<TagTriggerProbe>();
  auto carrier = Toucher("Dog", level_tags::kCarrier);
  auto look = carrier->gameObject()->AddComponent<SmoothLookAtTarget>();
  auto bare = Toucher("Bare", level_tags::kCarrier);  // no turner: ignored
  // The collider without a turner goes first, to show that it neither fails nor gets in the way of
  // the real carrier.
  probe->OnTriggerEnter(*bare);
  probe->OnTriggerEnter(*carrier);
  // The target is the volume's parent, the stand, not the volume itself. Leaving clears both the
  // target and the active flag.
  EXPECT_EQ(look->target.get(), stand->transform().get());
  EXPECT_TRUE(look->active);
  probe->OnTriggerExit(*carrier);
  EXPECT_FALSE(look->target);
  EXPECT_FALSE(look->active);
}

TEST(ContactSwitches, OnlyTheKeyTagGivesTheDoorItsKeyAndRemovesTheTrigger) {
  World world;
  auto doorObject = GameObject::Create("Door");
  // The door object is inactive throughout, so the trigger has to reach its AnimatedDoor without
  // the door being switched on.
  doorObject->SetActive(false);
  auto door = doorObject->AddComponent<AnimatedDoor>();
  auto trigger = GameObject::Create("Key Spot")->AddComponent<DoorKeyTrigger>();
  trigger->door = doorObject;
  EXPECT_EQ(trigger->keyTag, level_tags::kCarrier);
  trigger->OnTriggerEnter(*Toucher("Player", level_tags::kPlayer));
  // Removal would show only after a step, so one runs before checking that the wrong tag left the
  // trigger alive.
  world.Step();
  EXPECT_FALSE(door->lock.hasKey);
  ASSERT_TRUE(trigger);

  trigger->OnTriggerEnter(*Toucher("Key", level_tags::kCarrier));
  // The key is handed over inside the call, while the trigger itself disappears only with the next
  // step.
  EXPECT_TRUE(door->lock.hasKey);
  world.Step();
  EXPECT_FALSE(trigger);
}

TEST(TimedSwitches, DelayedSwitchesActAfterTheirDelay) {
  World world(WorldOptions{0.1, 0});
  auto off = GameObject::Create("Off");
  auto on = GameObject::Create("On");
  on->SetActive(false);
  auto holder = GameObject::Create("Holder");
  // The holder stays inactive while its components are added and set up, so both waits begin with
  // the delays given here when it is switched on.
  holder->SetActive(false);
  auto deactivator = holder->AddComponent<DelayedDeactivator>();
  deactivator->delay = 1.0f;
  deactivator->object = off;
  auto activator = holder->AddComponent<WaitThenActivate>();
  activator->delay = 2.0f;
  activator->object = on;
  holder->SetActive(true);
  // The waits begin in the first step, so one second later is the eleventh step, not the tenth. In
  // the same way the two-second delay ends on the twenty-first.
  world.Step(10);
  EXPECT_TRUE(off->activeSelf());
  world.Step(1);
  EXPECT_FALSE(off->activeSelf());
  EXPECT_FALSE(on->activeSelf());
  world.Step(10);
  EXPECT_TRUE(on->activeSelf());
}

TEST(TimedSwitches, TheTimedDeactivatorKeepsItsObjectOffFromItsDelayOn) {
  World world(WorldOptions{0.25, 0});
  auto object = GameObject::Create("Lamp");
  auto timed = GameObject::Create("Timer")->AddComponent<TimedDeactivator>();
  timed->object = object;
  world.Step();  // Start stores the time
  // Times are measured from the stored start and not from zero, since the clock has already moved
  // when the script starts.
  const float start = timed->startTime;
  // At 0.25 s a frame the loop checks the lamp from 0 to 4.75 s and leaves once 5 s is reached;
  // the small margin keeps float rounding from adding a frame.
  while (Time::time() - start < 5.0f - 1e-4f) {
    EXPECT_TRUE(object->activeSelf()) << Time::time();
    world.Step();
  }
  EXPECT_FALSE(object->activeSelf());  // the first frame at 5 s
  object->SetActive(true);             // from elsewhere: undone on the next frame
  world.Step();
  EXPECT_FALSE(object->activeSelf());

  // With its object destroyed the script goes on running each frame, and five frames must still
  // give a single warning.
  Object::Destroy(object);
  world.Step(5);
  size_t warnings = 0;
  for (const auto& r : Log::records())
    if (r.type == LogType::Warning && r.text.find("TimedDeactivator") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1u);  // not one a frame
}

TEST(StartSwitches, TheModeAndTheUnlockSwitchesSetTheObjectAtStart) {
  struct Case {
    const char* name;
    int mode;
    bool startsActive;
    bool active;
  };
  // Mode 0 switches the object on, 3 and 5 switch it off, and 7 and -1 leave it alone. Each
  // starting state is the opposite of a switching mode's result, so a script that did nothing
  // would fail those cases.
  for (const Case& c : std::vector<Case>{{"mode 0 shows", 0, false, true},
                                         {"mode 3 hides", 3, true, false},
                                         {"mode 5 hides", 5, true, false},
                                         {"mode 7 leaves it", 7, false, false},
                                         {"mode -1 leaves it", -1, true, true}}) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps an earlier context with another mode out of the way.
    World world;
    GameObject::Create("Context")->AddComponent<GameContext>()->mode = c.mode;
    auto go = GameObject::Create("Object");
    go->AddComponent<ContextFlagToggle>();
    go->SetActive(c.startsActive);
    // The switch-on case needs an inactive object, which never starts by itself.
    if (!c.startsActive) go->GetComponent<ContextFlagToggle>()->Start();
    world.Step();
    EXPECT_EQ(go->activeSelf(), c.active);
  }

  struct Flags {
    const char* name;
    std::vector<int> selectors;
    bool expected;
  };
  // switchZero and switchOne on, switchTwo and switchThree off, switchFour on.
  for (const Flags& f : std::vector<Flags>{{"1 and 5: the last, switchZero", {1, 5}, true},
                                           {"2 and 4: 4 comes later, switchOne", {2, 4}, true},
                                           {"3 is not read", {3}, true},
                                           {"1: switchTwo", {1}, false},
                                           {"2: switchThree", {2}, false}}) {
    SCOPED_TRACE(f.name);
    World world;
    auto switches = GameObject::Create("Unlocks")->AddComponent<UnlockSwitches>();
    switches->switchZero = true;
    switches->switchOne = true;
    switches->switchFour = true;
    auto go = GameObject::Create("Object");
    auto vis = go->AddComponent<UnlockFlagVisibility>();
    // The null in front lets a selector's number serve directly as its index.
    bool* sel[] = {nullptr, &vis->selector1, &vis->selector2, &vis->selector3, &vis->selector4, &vis->selector5};
    for (int s : f.selectors) *sel[s] = true;
    auto settings = GameObject::Create("Settings")->AddComponent<SettingsFlagToggle>();
    world.Step();
    EXPECT_EQ(go->activeSelf(), f.expected);
    EXPECT_TRUE(settings->gameObject()->activeSelf());  // switchFour
  }
}

TEST(StartSwitches, RandomPicksSwitchOnOneObjectAndTakeOnePose) {
  World world;
  // A fixed seed makes the picks the same on every run.
  Random::InitState(3);
  auto activator = GameObject::Create("Picker")->AddComponent<RandomObjectActivator>();
  // All four choices start active, so exactly one left on means the script switched the other
  // three off.
  for (int i = 0; i < 4; ++i) activator->objects.push_back(GameObject::Create("Choice " + std::to_string(i)));
  auto posed = GameObject::Create("Posed");
  auto pose = posed->AddComponent<RandomPoseOnStart>();
  for (int i = 0; i < 3; ++i) {
    auto p = GameObject::Create("Point")->transform();
    p->set_position(Vector3(static_cast<float>(i), 0, 0));
    // Point i has x = i and a yaw of 90 * (i + 1), so each position belongs to one angle: x = 1
    // goes with 180 degrees.
    p->set_eulerAngles(Vector3(0, 90.0f * static_cast<float>(i + 1), 0));
    pose->points.push_back(p);
  }
  world.Step();
  int on = 0;
  for (auto& o : activator->objects) on += o->activeSelf() ? 1 : 0;
  EXPECT_EQ(on, 1);
  const float x = posed->transform()->position().x;
  // Works the expected yaw out from the x that was taken. Position from one point and rotation
  // from another would not match.
  EXPECT_NEAR(posed->transform()->eulerAngles().y, 90.0f * (x + 1.0f), 0.01f);

  // A missing entry: all others off, and a warning if it is the one drawn.
  for (int seed = 0; seed < 20; ++seed) {
    // Which seed draws the missing entry isn't assumed; up to 20 are tried until one does.
    Random::InitState(seed);
    auto picker = GameObject::Create("Gappy");
    // Kept inactive until the list is filled, so the pick is made from the finished list.
    picker->SetActive(false);
    auto gappy = picker->AddComponent<RandomObjectActivator>();
    gappy->objects = {GameObject::Create("Only"), nullptr};
    picker->SetActive(true);
    world.Step();
    // The only real object is off just when entry 1, the null one, was drawn. The test then checks
    // the warning and ends; if no seed gets here, it fails below instead of passing without having
    // tested anything.
    if (!gappy->objects[0]->activeSelf()) {
      EXPECT_TRUE(Log::Contains(LogType::Warning, "entry 1 is missing"));
      return;
    }
  }
  ADD_FAILURE() << "no seed drew the missing entry";
}

TEST(StartSwitches, TheSpawnerPlacesItsPrefabOnHalfOfItsCalls) {
  World world(WorldOptions{0.05, 0});
  Random::InitState(11);
  auto prefab = GameObject::Create("Ghost");
  // The prefab is inactive, which is why the count below has to include inactive objects.
  prefab->SetActive(false);
  auto point = GameObject::Create("Point")->transform();
  point->set_position(Vector3(4, 0, 2));
  auto spawner = GameObject::Create("Spawner")->AddComponent<RandomSpawner>();
  spawner->prefab = prefab;
  spawner->spawnPoint = point;
  world.Step();
  int spawned = 0, twos = 0;  // a roll of 2 spawns, a 1 does not
  for (int i = 0; i < 200; ++i) {
    // Each call makes one roll, and counting the twos gives the number of clones to expect.
    spawner->Spawn();
    twos += spawner->roll == 2 ? 1 : 0;
    EXPECT_TRUE(spawner->roll == 1 || spawner->roll == 2);
    world.Step(3);
  }
  world.Step();
  // Every object but the prefab, the point and the spawner is a clone.
  spawned = static_cast<int>(FindObjectsOfType<Transform>(true).size()) - 3;
  EXPECT_EQ(spawned, twos);
  // An even chance gives about 100 twos in 200 calls with a standard deviation near 7, so 70 and
  // 130 lie more than four deviations out and only a lopsided roll would cross them.
  EXPECT_GT(twos, 70);
  EXPECT_LT(twos, 130);
}

}  // namespace

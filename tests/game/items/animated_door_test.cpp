/*
 * Checks an animated door's start-up, motion, lock, prompt and warnings inside a small world that
 * advances 0.05 s per step. DoorRig assembles the player, the prompt template, the sounds and the
 * door, and holds the door inactive until a test's configuration has been applied. Tests then
 * drive it by sending zone entry and exit directly, pressing E and stepping the world. Results are
 * read back from the animation state, the prompt text and the log of played sounds. Each press of
 * E also costs one step, so every timing in the tests has to count it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/items/animated_door.h"

namespace {

using namespace engine;
using namespace game;

// A door at z = 2 whose facing point is at eye height; the player at the origin looks
// along +z, straight at it. Zone entry and exit are sent by hand.
struct DoorRig {
  // Must run before the other helpers, which use the door and the player body it creates. The
  // configure callback runs on the finished but still inactive door, so its changes are in place
  // when the door starts. Fields that a test sets after Build returns are seen by the running door
  // only.
  void Build(const std::function<void(AnimatedDoor&)>& configure = nullptr, bool withPlayer = true) {
    if (withPlayer) {
      player = GameObject::Create("Player");
      player->set_tag("Player");
      player->transform()->set_position(Vector3(0, 1, 0));
    }
    if (withPlayer) AddPlayerBody();

    // The template is a canvas with one text child. It is an ordinary live object in the scene, so
    // the door is expected to show its own copy and leave this one alone.
    auto promptGo = GameObject::Create("Prompt");
    promptGo->AddComponent<Canvas>();
    GameObject::Create("Label")->transform()->SetParent(promptGo->transform(), false);
    promptGo->transform()->GetChild(0)->gameObject()->AddComponent<Text>();
    promptPrefab = promptGo;

    // Each clip is 4410 samples at 44100 Hz, or 0.1 s. The names must differ because Played
    // matches log entries by name.
    openClip = AudioClip::Create("open", 4410, 1, 44100, false);
    closeClip = AudioClip::Create("close", 4410, 1, 44100, false);
    lockedClip = AudioClip::Create("locked", 4410, 1, 44100, false);

    go = GameObject::Create("Door");
    // Inactive while components and settings are added; activating it earlier would let the door
    // start without its sounds, prompts and configuration.
    go->SetActive(false);
    go->transform()->set_position(Vector3(0, 0, 2));
    auto facing = GameObject::Create(AnimatedDoor::kFacingReference);
    facing->transform()->SetParent(go->transform(), false);
    facing->transform()->set_localPosition(Vector3(0, 1, 0));
    anim = go->AddComponent<Animation>();
    anim->set_playAutomatically(false);
    Ref<AnimationClip> open = AnimationClip::Create("DoorOpen", 1.0f, WrapMode::Once);
    // The event sits at time 0, the closed end, so playback crosses it forwards when opening and
    // backwards when closing. The door has to tell the two apart by itself.
    open->AddEvent(AnimationEvent{0.0f, "PlayCloseSoundIfClosing", "", 0.0f, 0});
    anim->AddClip(open, "DoorOpen");
    anim->AddClip(AnimationClip::Create("DoorLocked", 0.4f, WrapMode::Once), "DoorLocked");
    door = go->AddComponent<AnimatedDoor>();
    door->sounds.openClip = openClip;
    door->sounds.closeClip = closeClip;
    door->sounds.lockedClip = lockedClip;
    door->prompts.enabled = true;
    door->prompts.promptPrefab = promptPrefab;
    if (configure) configure(*door);
    go->SetActive(true);
    world.Step();
    // Without a player, a tagged body arrives only after the door has started.
    if (!withPlayer) AddPlayerBody();
  }
  // Separate from the player object: this body exists to be handed to the trigger callbacks, and
  // it carries the same tag.
  void AddPlayerBody() {
    playerCollider = GameObject::Create("PlayerBody")->AddComponent<BoxCollider>();
    playerCollider->gameObject()->set_tag("Player");
  }

  void Enter() { door->OnTriggerEnter(*playerCollider); }
  void Exit() { door->OnTriggerExit(*playerCollider); }
  // Holds the key down for exactly one step and then releases it, so the press is seen in a single
  // frame and the world has moved on by 0.05 s when this returns.
  void PressE() {
    InputState::SetKey(KeyCode::E, true);
    world.Step();
    InputState::SetKey(KeyCode::E, false);
  }
  Ref<AnimationState> State() const { return anim->GetState("DoorOpen"); }
  // The prompt as shown, or "" while it is hidden.
  std::string Prompt() const {
    // A prompt that was not created and one that is disabled both give an empty string, so tests
    // can use this without a prefab as well.
    if (!door->promptRoot || !door->promptRoot->enabled()) return "";
    return door->promptText->text();
  }
  // Counts starts over the whole play log, not whether the clip is sounding now, so an expected
  // count includes earlier plays in the same test.
  int Played(const Ref<AudioClip>& clip) const {
    int n = 0;
    for (auto& r : AudioSource::playLog())
      if (r.clip == clip->name()) ++n;
    return n;
  }

  // Declared first so that it is constructed before the references below and destroyed after them.
  World world{WorldOptions{0.05, 0}};
  Ref<GameObject> player, go, promptPrefab;
  Ref<BoxCollider> playerCollider;
  Ref<Animation> anim;
  Ref<AnimatedDoor> door;
  Ref<AudioClip> openClip, closeClip, lockedClip;
};

// Build is left to each test instead of SetUp, because the door's configuration has to be passed
// in before it starts.
class Door : public ::testing::Test, public DoorRig {};

TEST_F(Door, StartUpFindsItsPartsMakesItsSoundObjectAndItsPrompt) {
  Build();
  EXPECT_EQ(door->player, player->transform());
  EXPECT_EQ(door->facingReference->name(), AnimatedDoor::kFacingReference);
  ASSERT_TRUE(door->audio);
  EXPECT_EQ(door->audio->gameObject()->name(), AnimatedDoor::kSoundObject);
  EXPECT_EQ(door->audio->transform()->parent(), go->transform());
  EXPECT_EQ(door->audio->spatialBlend(), 1.0f);
  EXPECT_FALSE(door->audio->playOnAwake());
  EXPECT_EQ(door->audio->clip(), openClip);
  ASSERT_TRUE(door->promptRoot);
  EXPECT_NE(door->promptRoot->gameObject(), promptPrefab);  // a copy of the prefab
  EXPECT_TRUE(door->promptText);
  EXPECT_TRUE(door->IsFacing());
  const OpenGate* gate = AsOpenGate(door.get());
  ASSERT_NE(gate, nullptr);
  EXPECT_FALSE(gate->IsOpen());
}

// Attached leaves must keep their world position when they move under a pivot. Leaf A is at x =
// -0.5 and its pivot at x = -1, so its local x has to become 0.5; keeping the local value would
// put it at -1.5.
TEST(DoorStartUp, PivotsTakeTheirAttachmentsInPlace) {
  World w;
  auto root = GameObject::Create("Door");
  root->SetActive(false);
  auto child = [&](const char* name, const Ref<GameObject>& parent, Vector3 at) {
    auto g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->set_localPosition(at);
    return g;
  };
  auto pivotA = child(AnimatedDoor::kPivotA, root, Vector3(-1, 0, 0));
  auto pivotB = child(AnimatedDoor::kPivotB, root, Vector3(1, 0, 0));
  auto leafA = child(AnimatedDoor::kAttachA, root, Vector3(-0.5f, 1, 0));
  auto leafB = child(AnimatedDoor::kAttachB, root, Vector3(0.5f, 1, 0));
  auto hidden = child(AnimatedDoor::kFacingReference, root, Vector3(0, 2, 0));
  hidden->SetActive(false);
  root->AddComponent<Animation>();
  auto d = root->AddComponent<AnimatedDoor>();
  root->SetActive(true);
  w.Step();
  EXPECT_EQ(leafA->transform()->parent(), pivotA->transform());
  EXPECT_EQ(leafB->transform()->parent(), pivotB->transform());
  EXPECT_EQ(leafA->transform()->position(), Vector3(-0.5f, 1, 0));
  EXPECT_EQ(d->facingReference, hidden->transform());  // inactive ones count too
}

TEST_F(Door, CloseStartsFromWhereAMovingDoorIsButNeverPastCloseStart) {
  struct Case {
    float t;
    float start;
  };
  // Closing starts at the current time but at 0.6 at the latest: 0.5 stays, 0.8 becomes 0.6. Time
  // 0 on an open door also gives 0.6, since a finished clip is rewound to 0 and so stands for
  // fully open.
  const Case cases[] = {{0.5f, 0.5f}, {0.8f, 0.6f}, {0.97f, 0.6f}, {0.98f, 0.6f}, {1.0f, 0.6f}, {0.0f, 0.6f}};
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    State()->set_normalizedTime(c.t);
    // Zero differs from both playing speeds, so the speed checked below must come from Close. No
    // step follows Close, so the time read is exactly where it placed the clip.
    State()->set_speed(0.0f);
    door->isOpen = true;
    door->Close();
    EXPECT_NEAR(State()->normalizedTime(), c.start, 1e-5f);
    EXPECT_FLOAT_EQ(State()->speed(), -1.3f);
    EXPECT_TRUE(anim->IsPlaying("DoorOpen"));
    EXPECT_FALSE(door->isOpen);
  }
}

TEST_F(Door, ALockedDoorRattlesUntilItHasItsKeyThenTheKeyTurnsAndItOpensASecondLater) {
  Build([](AnimatedDoor& d) { d.lock.locked = true; });
  auto key = GameObject::Create("Key");
  auto keyAnim = key->AddComponent<Animation>();
  keyAnim->set_playAutomatically(false);
  keyAnim->AddClip(AnimationClip::Create(AnimatedDoor::kKeyAnimationState, 0.8f, WrapMode::Once),
                   AnimatedDoor::kKeyAnimationState);
  door->lock.keyObject = key;
  // Called by hand because the key object was assigned after the door had already started.
  door->SetupKey();
  Enter();
  world.Step();
  EXPECT_EQ(Prompt(), door->prompts.lockedPrompt);

  PressE();
  EXPECT_TRUE(anim->IsPlaying("DoorLocked"));
  EXPECT_EQ(Played(lockedClip), 1);
  EXPECT_FALSE(door->isOpen);

  door->GiveKey();
  world.Step();
  EXPECT_EQ(Prompt(), "Press 'E' to open");
  PressE();
  EXPECT_TRUE(keyAnim->IsPlaying(AnimatedDoor::kKeyAnimationState));
  world.Step(17);  // 0.9 s after the key press
  EXPECT_FALSE(door->isOpen);
  EXPECT_TRUE(door->lock.locked);
  // The press and 17 steps make 0.9 s; three more reach 1.05 s and cross the one-second delay. The
  // 0.8 s key clip has ended before the first check, so its end is not what opens the door.
  world.Step(3);
  EXPECT_TRUE(door->isOpen);
  EXPECT_FALSE(door->lock.locked);

  // Unlocked for good: closing and opening again needs no key.
  world.Step(30);
  PressE();
  EXPECT_FALSE(door->isOpen);
  world.Step(20);
  // With the key object gone, the next opening has to rely on the lock having stayed open.
  door->lock.keyObject = nullptr;
  PressE();
  EXPECT_TRUE(door->isOpen);
  EXPECT_FALSE(door->lock.locked);
}

TEST_F(Door, EWhileClosingReopensFromThePoseAndOnlyTheBackwardPlayPlaysTheCloseClip) {
  Build();
  Enter();
  PressE();  // opens from 0, passing the event at the closed end forwards
  EXPECT_TRUE(door->isOpen);
  EXPECT_EQ(Played(openClip), 1);
  world.Step(9);
  EXPECT_EQ(Played(closeClip), 0);
  // The press took one step and nine followed: 10 × 0.05 s is 0.5 of the one-second clip.
  EXPECT_NEAR(State()->normalizedTime(), 0.5f, 0.03f);

  PressE();  // closes from where it is
  EXPECT_FALSE(door->isOpen);
  // Four steps backwards, the press included, cover 4 × 0.05 × 1.3 = 0.26, leaving the pose near
  // 0.24. That is short of the closed end, so the close sound must not have played yet.
  world.Step(3);
  const float pose = State()->normalizedTime();
  EXPECT_LT(pose, 0.4f);
  EXPECT_GT(pose, 0.1f);
  PressE();  // reopens from that pose at the open speed
  EXPECT_TRUE(door->isOpen);
  EXPECT_FLOAT_EQ(State()->speed(), 1.0f);
  EXPECT_NEAR(State()->normalizedTime(), pose + 0.05f, 0.01f);
  EXPECT_EQ(Played(closeClip), 0);

  world.Step(30);  // finished: stopped and rewound
  EXPECT_FALSE(anim->isPlaying());
  PressE();
  world.Step(20);  // 0.6 at 1.3 per second reaches the closed end in under 0.5 s
  EXPECT_EQ(Played(closeClip), 1);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FALSE(door->audio->isPlaying());  // cut once the animation stopped
}

TEST_F(Door, ADoorPosedAjarStandsStillCountsAsClosedAndOpensFromThere) {
  Build([](AnimatedDoor& d) { d.motion.initialOpen = 0.3f; });
  world.Step(10);
  EXPECT_NEAR(State()->normalizedTime(), 0.3f, 1e-5f);
  EXPECT_FALSE(door->isOpen);
  Enter();
  world.Step();
  EXPECT_EQ(Prompt(), "Press 'E' to open");
  PressE();
  EXPECT_TRUE(door->isOpen);
  // The press includes one step at normal speed: 0.3 + 0.05 = 0.35. Starting from the closed end
  // would give 0.05.
  EXPECT_NEAR(State()->normalizedTime(), 0.35f, 1e-3f);
}

TEST(DoorPrompt, FollowsTheStateTheLockAndAutoClose) {
  struct Case {
    const char* name;
    bool autoClose, locked, hasKey, open;
    const char* prompt;
  };
  const Case cases[] = {
      {"closed", false, false, false, false, "Press 'E' to open"},
      {"open", false, false, false, true, "Press 'E' to close"},
      {"open, auto close", true, false, false, true, ""},
      {"locked", false, true, false, false, "It is locked. Find the key"},
      {"locked with the key", false, true, true, false, "Press 'E' to open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig and world for each case, so no pose, lock or zone state carries over.
    DoorRig r;
    r.Build();
    auto& door = r.door;
    auto& world = r.world;
    auto& player = r.player;
    auto Prompt = [&] { return r.Prompt(); };
    door->motion.autoClose = c.autoClose;
    door->lock.locked = c.locked;
    door->lock.hasKey = c.hasKey;
    if (c.open) door->Open();
    door->lock.locked = c.locked;
    r.Enter();
    world.Step();
    EXPECT_EQ(Prompt(), c.prompt);
    // Looking away or leaving hides it.
    player->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    world.Step();
    EXPECT_EQ(Prompt(), "");
    // Facing the door again before leaving makes the exit, not the view direction, the reason the
    // prompt is hidden.
    player->transform()->set_rotation(Quaternion::identity());
    world.Step();
    r.Exit();
    world.Step();
    EXPECT_EQ(Prompt(), "");
    if (c.open && c.autoClose) {
      r.Enter();
      r.PressE();  // ignored while open with auto close
      EXPECT_TRUE(door->isOpen);
    }
  }
}

TEST_F(Door, AnAutomaticDoorIgnoresLockAndKeyShowsNoPromptAndClosesWhenThePlayerLeaves) {
  Build([](AnimatedDoor& d) {
    d.motion.activation = DoorActivation::Automatic;
    d.lock.locked = true;
  });
  EXPECT_TRUE(door->motion.autoClose);
  Enter();
  world.Step();
  EXPECT_TRUE(door->isOpen);
  EXPECT_EQ(Prompt(), "");
  // 1.5 s outlasts the one-second clip, so the door is at rest and fully open when E is pressed.
  world.Step(30);
  PressE();
  EXPECT_TRUE(door->isOpen);
  Exit();
  // Checked without a step: the exit callback itself starts the closing, and the negative speed
  // shows the clip running backwards.
  EXPECT_FALSE(door->isOpen);
  EXPECT_LT(State()->speed(), 0.0f);
}

TEST(DoorWithoutPlayer, WarnsOnceAndNeverFaces) {
  for (DoorActivation activation : {DoorActivation::KeyPress, DoorActivation::Automatic}) {
    SCOPED_TRACE(static_cast<int>(activation));
    DoorRig r;
    // Cleared for each activation mode so that the count covers this door alone.
    Log::Clear();
    r.Build([activation](AnimatedDoor& d) { d.motion.activation = activation; }, false);
    auto& door = r.door;
    auto Prompt = [&] { return r.Prompt(); };
    r.Enter();
    // Several frames pass here and one more in the press, so a warning repeated per frame would
    // push the count above one.
    r.world.Step(5);
    r.PressE();
    int warnings = 0;
    for (auto& r : Log::records())
      if (r.type == LogType::Warning && r.text.find("no object carries the player tag 'Player'") != std::string::npos)
        ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(door->IsFacing());
    EXPECT_EQ(Prompt(), "");
    // An automatic door opens on zone entry alone, while the key press also needs the player to
    // face the door, which cannot hold without a player.
    EXPECT_EQ(door->isOpen, activation == DoorActivation::Automatic);
  }
}

TEST_F(Door, PromptsOnWithoutAPrefabWarnAndTheDoorWorksWithoutThem) {
  Log::Clear();
  Build([](AnimatedDoor& d) { d.prompts.promptPrefab = nullptr; });
  EXPECT_TRUE(Log::Contains(LogType::Warning, "no prompt prefab"));
  Enter();
  world.Step();
  // The door switches its own prompts off when the prefab is missing, so later frames have no
  // prompt to update and E still works.
  EXPECT_FALSE(door->prompts.enabled);
  PressE();
  EXPECT_TRUE(door->isOpen);
}

}  // namespace

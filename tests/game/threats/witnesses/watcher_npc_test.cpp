// The watcher in the killer's test level: noticing and catching by distance in clear
// sight, a player first seen inside the catch range, and the voice lines after sight is
// lost while one is waited for.
#include "game/threats/witnesses/watcher_npc.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../hearing_fixture.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/items/held_item_hint_panel.h"
#include "game/items/player_hands.h"
#include "game/items/scene_flag.h"
#include "game/player/player_action_input.h"
#include "game/threats/killer_vision.h"

namespace {

using namespace engine;
using game::WatcherNpc;

const Vector3 kWatcherAt(8, 1, 6);

// Each test moves the player along one line in front of the watcher and steps the world, so
// distance is what changes between the cases. Results are read from the watcher's flags, the
// player, the killer and the audio play log.
class WatcherTest : public testing_support::HearingTest {
 protected:
  void SetUp() override {
    HearingTest::SetUp();
    if (HasFatalFailure()) return;
    // The death sequence would clear the dead flag at once.
    player->set_enabled(false);

    auto hands = GameObject::Create("Hands")->AddComponent<game::PlayerHands>();
    auto inputObject = GameObject::Create("Action Input");
    input = inputObject->AddComponent<game::PlayerActionInput>();
    // The component's own update stays off, so a change in the tool flags comes from the watcher
    // and not from input handling.
    input->set_enabled(false);
    input->toolFlags = inputObject->AddComponent<game::HeldItemHintPanel>();
    input->toolFlags->set_enabled(false);
    // Starts true so that a test can see the catch clear it.
    input->toolFlags->flagA = true;

    auto o = GameObject::Create("Watcher");
    o->transform()->set_position(kWatcherAt);
    watcher = o->AddComponent<WatcherNpc>();
    watcher->player = player;
    watcher->killer = killer;
    watcher->actionInput = input;
    watcher->head = GameObject::Create("Head")->transform();
    watcher->head->SetParent(o->transform(), false);
    watcher->animation = o->AddComponent<Animation>();
    // The clips are registered under the watcher's own state names, so the states it plays can be
    // looked up by the same constants.
    for (const char* s : {WatcherNpc::kAlarmedState, WatcherNpc::kCatchState, WatcherNpc::kAfterCatchState})
      watcher->animation->AddClip(AnimationClip::Create(s, 1.0f, WrapMode::Loop), s);
    watcher->voiceClips = {AudioClip::Create("mutter", 4410, 1, 44100)};
    watcher->voiceSource = GameObject::Create("Voice")->AddComponent<AudioSource>();
    watcher->alarmSource = GameObject::Create("Alarm")->AddComponent<AudioSource>();
    watcher->alarmSource->set_clip(AudioClip::Create("alarm", 44100, 1, 44100));
    watcher->alarmIndicator = GameObject::Create("Alarm Indicator");
    // Starts hidden, so an active indicator later shows that the alarmed branch ran.
    watcher->alarmIndicator->SetActive(false);
    auto flags = GameObject::Create("Flags");
    watcher->linked = flags->AddComponent<game::SceneFlag>();
    watcher->stopBehaviour = flags->AddComponent<game::SceneFlag>();
    watcher->stopBehaviourSimple = flags->AddComponent<game::SceneFlag>();
    AudioSource::ClearPlayLog();
  }

  // Puts the player the given distance from the watcher towards -z, at the same height: 2 gives
  // (8, 1, 4). The sync lets physics see the new position before the next frame looks for the
  // player.
  void PlaceAt(float distance) {
    player->transform()->set_position(kWatcherAt - Vector3(0, 0, distance));
    Physics::SyncTransforms();
  }
  // Counts by the name of the object that holds the source, not by clip as the breakable's tests
  // do.
  static int Plays(const char* source) {
    const auto& log = AudioSource::playLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const AudioPlayRecord& r) { return r.source == source; }));
  }
  Ref<WatcherNpc> watcher;
  Ref<game::PlayerActionInput> input;
};

TEST_F(WatcherTest, InClearSightItNoticesAtTheNoticeRangeAndCatchesAtTheCatchRange) {
  // 4.0 lies just outside the notice range and 3.8 just inside, so the two placements bracket it.
  // Three quiet frames show that the watcher does not notice late.
  PlaceAt(4.0f);
  world.Step(3);
  EXPECT_FALSE(watcher->noticing);
  EXPECT_EQ(watcher->head->rotation(), Quaternion::identity());
  EXPECT_EQ(Plays("Voice"), 0);

  PlaceAt(3.8f);
  world.Step();
  EXPECT_TRUE(watcher->noticing);
  // Facing the player: straight down -z, level.
  EXPECT_NEAR(Vector3::Distance(watcher->head->forward(), Vector3(0, 0, -1)), 0.0f, 1e-4f);
  EXPECT_EQ(Plays("Voice"), 1);

  PlaceAt(2.3f);
  world.Step();
  EXPECT_TRUE(watcher->alarmSource->isPlaying());
  EXPECT_TRUE(watcher->linked->flag);
  EXPECT_FALSE(watcher->stopBehaviour->enabled());
  EXPECT_TRUE(watcher->stopBehaviourSimple->enabled());
  // Cleared as soon as the alarm starts, which keeps the following frames from starting a second
  // catch.
  EXPECT_FALSE(watcher->canCatch);
  // A 0.1-second fade is whole after 0.1 s; the default 0.3 would be a third of the way.
  StepSeconds(0.1f);
  EXPECT_NEAR(watcher->animation->GetState(WatcherNpc::kCatchState)->weight(), 1.0f, 1e-3f);
  EXPECT_FALSE(player->dead);
  // The tool flag is still set while the alarm runs; it falls together with the player's death,
  // not with the alarm.
  EXPECT_TRUE(input->toolFlags->flagA);
  // With the 0.1 s above this makes 0.5 s since the alarm frame, when the catch lands.
  StepSeconds(0.4f);
  EXPECT_TRUE(player->dead);
  EXPECT_FALSE(input->toolFlags->flagA);
  EXPECT_EQ(Plays("Alarm"), 1);
}

TEST_F(WatcherTest, APlayerFirstSeenInsideTheCatchRangeIsCaughtOnce) {
  // No frame is spent at a longer distance first, so noticing and the alarm must both come from
  // this one step.
  PlaceAt(2.0f);
  world.Step();
  EXPECT_TRUE(watcher->alarmSource->isPlaying());
  // 0.45 s is too early and 0.55 s is late enough, which pins the delay near half a second from
  // both sides.
  StepSeconds(0.45f);
  EXPECT_FALSE(player->dead);
  StepSeconds(0.1f);
  EXPECT_TRUE(player->dead);
  EXPECT_EQ(Plays("Alarm"), 1);
}

TEST_F(WatcherTest, LeavingSightDuringTheAlarmDelayStopsTheCatchAndRearmsIt) {
  PlaceAt(3.0f);
  world.Step();
  PlaceAt(2.0f);
  world.Step();
  // Part of the alarm delay passes before the player leaves, so a catch is already waiting when
  // sight is lost.
  StepSeconds(0.2f);
  PlaceAt(6.0f);
  world.Step();
  EXPECT_TRUE(watcher->canCatch);
  // A full second is longer than the delay, so a catch that was still waiting would have landed by
  // now.
  StepSeconds(1.0f);
  EXPECT_FALSE(player->dead);
  PlaceAt(2.0f);
  // This covers the frame that raises the new alarm and the half-second delay after it.
  StepSeconds(0.6f);
  EXPECT_TRUE(player->dead);
}

TEST_F(WatcherTest, LosingSightWhileAVoiceLineWaitsLetsTheNextSightingSpeak) {
  PlaceAt(3.0f);
  world.Step();
  ASSERT_EQ(Plays("Voice"), 1);
  // The first line has played and another is already waiting; losing sight has to drop that one.
  ASSERT_TRUE(watcher->voicePending);
  PlaceAt(6.0f);
  world.Step();
  EXPECT_FALSE(watcher->voicePending);
  PlaceAt(3.0f);
  world.Step();
  // The second sighting speaks in its first frame instead of waiting out a delay.
  EXPECT_EQ(Plays("Voice"), 2);
  // The waited line follows within the longest delay.
  StepSeconds(watcher->voiceDelayMax + 0.1f);
  // At least three, not exactly three, because short delays can fit more than one line into the
  // wait.
  EXPECT_GE(Plays("Voice"), 3);
}

TEST_F(WatcherTest, AnAlarmedWatcherIsHeardOnceAndDoesNothingElse) {
  // Set by hand before the first frame; the player then stands inside the catch range, so only
  // this flag can hold the catch back.
  watcher->alarmed = true;
  PlaceAt(2.0f);
  world.Step();
  EXPECT_TRUE(killer->IsInvoking("ClearSubdued"));
  EXPECT_EQ(killer->lastDestination, kWatcherAt);
  EXPECT_TRUE(watcher->alarmIndicator->activeSelf());
  EXPECT_TRUE(watcher->animation->IsPlaying(WatcherNpc::kAlarmedState));
  // The flag is cleared after the first noise, so any repeat within the next 30 frames would set
  // it again.
  killer->hasLastDestination = false;
  world.Step(30);
  EXPECT_FALSE(killer->hasLastDestination);
  EXPECT_FALSE(player->dead);
  EXPECT_EQ(Plays("Alarm"), 0);
}

TEST_F(WatcherTest, AnEmptyVoiceListIsAnIndexError) {
  watcher->voiceClips.clear();
  PlaceAt(3.0f);
  // Update is called directly so that the exception reaches EXPECT_THROW without the frame loop in
  // between. The player stands where a voice line is due, which makes the watcher pick from the
  // empty list.
  EXPECT_THROW(watcher->Update(), IndexOutOfRangeException);
}

}  // namespace

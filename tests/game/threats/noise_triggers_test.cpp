// The noise triggers in the killer's test level: the scripted event's forced noise and
// move, the checkpoint's restarted follow-up, the timed trigger's rate-limited sound, the
// timer, random noises by mode, and the alert sent to the component alerted.
#include "game/threats/noise_triggers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/exceptions.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/io/player_prefs.h"
#include "engine/physics/collider.h"
#include "game/flow/game_context.h"
#include "game/flow/language_selector.h"
#include "game/items/particle_sequence_item.h"
#include "game/items/player_view_marker.h"
#include "game/items/sound_library.h"
#include "hearing_fixture.h"

namespace {

using namespace engine;
using namespace game;

// Each test puts a trigger component into the killer's level, calls its handler directly and reads
// from the killer whether a noise was heard and where it leads. SetUp gives the sound library its
// clips and then empties the play log, so the plays a test counts are its own. Delays are checked
// by stepping the world to just before or just after the moment something is due.
class NoiseTriggersTest : public testing_support::HearingTest {
 protected:
  void SetUp() override {
    HearingTest::SetUp();
    // If the base SetUp failed, its fatal failure ended only that function, and the lines below
    // would use a level that may be incomplete.
    if (HasFatalFailure()) return;
    SoundLibrary::instance->scriptedEventClip = AudioClip::Create("scripted", 44100, 1, 44100);
    // The clip's name is the key PlaysOf searches the play log for, so it must match the text used
    // in the tests.
    SoundLibrary::instance->timedNoiseClip = AudioClip::Create("timed", 4410, 1, 44100);
    SoundLibrary::instance->randomNoiseClips = {AudioClip::Create("creak", 4410, 1, 44100)};
    AudioSource::ClearPlayLog();
  }
  Collider& PlayerCollider() { return *player->GetComponent<Collider>(); }
  // Whether `act` made the killer hear a noise, and where.
  bool Heard(const std::function<void()>& act) {
    // The flag is cleared first for two reasons: an old destination would count as a heard noise,
    // and an unforced noise at the spot the killer is already bound for would be dropped.
    killer->hasLastDestination = false;
    act();
    return killer->hasLastDestination;
  }
  // The log grows through the whole test, so the result holds every play of the clip so far, not
  // just those of the last call.
  static std::vector<AudioPlayRecord> PlaysOf(const char* clip) {
    std::vector<AudioPlayRecord> out;
    for (const auto& r : AudioSource::playLog())
      if (r.clip == clip) out.push_back(r);
    return out;
  }
};

TEST_F(NoiseTriggersTest, TheScriptedEventForcesANoiseOnlyWhileChasingAndMovesThePlayerToTheFartherPoint) {
  GameObject::Create("Language")->AddComponent<LanguageSelector>();  // for the item's caption
  auto view = GameObject::Create("View");
  view->AddComponent<PlayerViewMarker>();
  auto sound = view->AddComponent<AudioSource>();
  for (const bool chasing : {true, false}) {
    SCOPED_TRACE(chasing ? "chasing" : "patrolling");
    killer->vision->sightBlocked = true;  // the move lifts it when it ends
    // The previous round moved the player to B, so each round starts by putting the player back
    // within reach of the event.
    player->transform()->set_position(Vector3(8, 1, 0));
    auto o = GameObject::Create("Event");
    o->transform()->set_position(Vector3(8, 1, 1));
    auto a = GameObject::Create("A")->transform();
    a->set_position(Vector3(8, 1, 3));
    auto b = GameObject::Create("B")->transform();
    // Both points are 3 from the player's start, a tie, and the checks after the move expect B to
    // be chosen.
    b->set_position(Vector3(8, 1, -3));  // as far as A
    auto holder = GameObject::Create("Holder");
    // The animator starts disabled, so finding it enabled after Interact proves that the event
    // switched it on.
    holder->AddComponent<Animator>()->set_enabled(false);
    auto ev = o->AddComponent<ScriptedKillerEvent>();
    ev->holder = holder;
    ev->pointA = a;
    ev->pointB = b;
    world.Step();
    // The test never assigns this source: the event has found the one on the object with the
    // PlayerViewMarker.
    ASSERT_EQ(ev->soundSource, sound);
    EXPECT_EQ(ev->holdStateValue(), static_cast<int>(HoldState::Available));

    // An unforced noise at A would be dropped: the killer is already bound there.
    killer->lastDestination = a->position();
    killer->hasLastDestination = true;
    killer->chasing = chasing;
    // A call left from an earlier noise would look like a new one, so it is removed before
    // Interact.
    killer->CancelInvoke("ClearSubdued");
    ev->Interact();
    // Only the chasing round forces its noise through. While patrolling, the killer is left
    // without a pending call.
    EXPECT_EQ(killer->IsInvoking("ClearSubdued"), chasing);
    EXPECT_TRUE(ev->animator->enabled());
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_EQ(sound->clip(), SoundLibrary::instance->scriptedEventClip);
    EXPECT_TRUE(sound->loop());
    EXPECT_FLOAT_EQ(sound->volume(), ScriptedKillerEvent::kSoundVolume);

    // The limit of 3 s ends the loop if the move never finishes, so the check below fails instead
    // of the test hanging.
    const float from = Time::time();
    while (player->moveRoutine && Time::time() - from < 3.0f) world.Step();
    EXPECT_NEAR(Time::time() - from, 1.2f, 0.05f);
    // The player need not land exactly on B: a tenth of the starting distance of 3 allows 0.3.
    EXPECT_LT(Vector3::Distance(player->transform()->position(), b->position()),
              Vector3::Distance(Vector3(8, 1, 0), b->position()) * 0.1f);
    // Completion 1 came at 1.5 s.
    StepSeconds(0.35f);
    // The move took about 1.2 s, so 0.35 s more brings the time to about 1.55 s, just past the
    // completion.
    EXPECT_FALSE(ev->animator->enabled());
    // Beyond reach it cannot be used.
    EXPECT_EQ(ev->holdStateValue(), static_cast<int>(HoldState::Unavailable));
    // The sound loops, so it would still be playing in the next round and satisfy that round's
    // check without a new start.
    sound->Stop();
    o->SetActive(false);
  }
}

TEST_F(NoiseTriggersTest, EachCheckpointContactSavesTheKeyAndRestartsTheFollowUp) {
  auto cp = GameObject::Create("Checkpoint")->AddComponent<CheckpointTrigger>();
  // Pointers to the fields let one loop fill all eight of them in place.
  Ref<GameObject>* all[] = {&cp->objectA, &cp->objectB, &cp->objectC, &cp->objectD,
                            &cp->objectE, &cp->objectF, &cp->objectG, &cp->objectH};
  for (auto* o : all) *o = GameObject::Create("Switched");
  world.Step();
  EXPECT_TRUE(Heard([&] { cp->OnTriggerEnter(PlayerCollider()); }));
  EXPECT_EQ(killer->lastDestination, player->transform()->position());
  EXPECT_EQ(PlayerPrefs::GetInt(CheckpointTrigger::kCheckpointKey), 1);
  EXPECT_FALSE(cp->objectA->activeSelf());
  // G goes off at once and comes back on only when the follow-up ends, which makes it the marker
  // for the restart below.
  EXPECT_FALSE(cp->objectG->activeSelf());
  EXPECT_TRUE(cp->objectB->activeSelf());
  StepSeconds(2.0f);
  EXPECT_TRUE(cp->objectH->activeSelf());
  // The key is deleted so that the second contact has to write it again.
  PlayerPrefs::DeleteAll();
  cp->OnTriggerEnter(PlayerCollider());
  EXPECT_EQ(PlayerPrefs::GetInt(CheckpointTrigger::kCheckpointKey), 1);
  // 4.1 s after the first entry G would be on; the second entry put that off.
  StepSeconds(4.0f);
  // The delay of 4.1 s counts from the second entry, so 4.0 s is too early and 4.15 s is enough.
  // By now 6 s have passed since the first entry, so a follow-up still running from there would
  // have switched G on.
  EXPECT_FALSE(cp->objectG->activeSelf());
  StepSeconds(0.15f);
  EXPECT_TRUE(cp->objectG->activeSelf());

  // From a scene event: the same switches, no key.
  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(Heard([&] { cp->Activate(); }));
  EXPECT_FALSE(PlayerPrefs::HasKey(CheckpointTrigger::kCheckpointKey));
}

TEST_F(NoiseTriggersTest, TheTimedTriggerMakesANoiseEachCrossingButOneSoundWithinHalfASecond) {
  auto itemObject = GameObject::Create("Sparks Item");
  itemObject->transform()->set_position(Vector3(2, 1, 2));
  for (int i = 0; i < 3; ++i) GameObject::Create("Stage")->transform()->SetParent(itemObject->transform(), false);
  auto item = itemObject->AddComponent<ParticleSequenceItem>();
  // The trigger is not given the item, yet setting done on the item silences it below, so it finds
  // the item by itself.
  auto trigger = GameObject::Create("Timed")->AddComponent<TimedNoiseTrigger>();
  world.Step();
  EXPECT_TRUE(Heard([&] { trigger->OnTriggerEnter(PlayerCollider()); }));
  // 0.3 s is inside the half second, so the second crossing still alerts the killer but adds no
  // play to the log.
  StepSeconds(0.3f);
  EXPECT_TRUE(Heard([&] { trigger->OnTriggerEnter(PlayerCollider()); }));
  auto plays = PlaysOf("timed");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_FLOAT_EQ(plays[0].volume, TimedNoiseTrigger::kVolume);
  // Once the item has run, crossings are silent.
  item->done = true;
  // A full second is past the sound's rate limit, so the silence that follows comes from the
  // finished item.
  StepSeconds(1.0f);
  EXPECT_FALSE(Heard([&] { trigger->OnTriggerEnter(PlayerCollider()); }));
  EXPECT_EQ(PlaysOf("timed").size(), 1u);
}

TEST_F(NoiseTriggersTest, TheTimerElapsesOnceAtItsDurationAndARestartCountsFromZero) {
  auto marker = GameObject::Create("Target");
  marker->transform()->set_position(Vector3(-4, 1, 4));
  marker->AddComponent<NoiseTargetMarker>();
  auto timer = GameObject::Create("Timer")->AddComponent<TimedNoiseMaker>();
  int raised = 0;
  float raisedAt = 0.0f;
  timer->TimerElapsed.Add({std::function<void()>([&] { ++raised, raisedAt = Time::time(); }), this});
  world.Step();
  float started = Time::time();
  EXPECT_TRUE(Heard([&] { timer->StartTimer(); }));
  // The noise is placed at the marker, not at the timer's own object or at the player.
  EXPECT_EQ(killer->lastDestination, marker->transform()->position());
  // The restart comes 5 s into a run of 7.5 s. Had the count carried on, the timer would elapse
  // 2.5 s after the restart instead of 7.5 s.
  StepSeconds(5.0f);
  timer->StartTimer();
  started = Time::time();
  // 10 s is long enough for the restarted run to end, and the count of 1 shows that the first run
  // did not raise the event as well.
  StepSeconds(10.0f);
  EXPECT_EQ(raised, 1);
  EXPECT_NEAR(raisedAt - started, 7.5f, 0.05f);
  EXPECT_FALSE(timer->running);
  timer->StartTimer();
  timer->StopTimer();
  // 8 s is longer than the full duration, so a timer that ignored StopTimer would have raised the
  // event again.
  StepSeconds(8.0f);
  EXPECT_EQ(raised, 1);
}

TEST_F(NoiseTriggersTest, RandomNoisesFollowTheModeAndAnEmptyClipListIsAnIndexError) {
  auto o = GameObject::Create("Random");
  o->transform()->set_position(Vector3(-2, 1, -2));
  auto source = o->AddComponent<RandomNoiseSource>();
  world.Step();
  // The disabled mode comes first because the play log is cumulative: 0 plays, then 1.
  for (const bool enabled : {false, true}) {
    GameContext::instance->randomNoisesEnabled = enabled;
    EXPECT_EQ(Heard([&] { source->OnTriggerEnter(PlayerCollider()); }), enabled);
    EXPECT_EQ(PlaysOf("creak").size(), enabled ? 1u : 0u);
  }
  EXPECT_FLOAT_EQ(PlaysOf("creak")[0].volume, RandomNoiseSource::kVolume);
  SoundLibrary::instance->randomNoiseClips.clear();
  killer->hasLastDestination = false;
  // The killer has a destination even though the call throws, so the noise is made before a clip
  // is picked from the empty list.
  EXPECT_THROW(source->MakeNoise(), IndexOutOfRangeException);
  EXPECT_TRUE(killer->hasLastDestination);
}

TEST_F(NoiseTriggersTest, AlertingTheSecondAchievementAlertSendsTheKillerToTheSecond) {
  Ref<NoiseAlertAchievement> alerts[2];
  for (int i = 0; i < 2; ++i) {
    auto o = GameObject::Create("Alert");
    // The alerts stand at x = -6 and x = -2, so the killer's destination tells which of them made
    // the noise.
    o->transform()->set_position(Vector3(-6.0f + 4.0f * i, 1, 6));
    alerts[i] = o->AddComponent<NoiseAlertAchievement>();
    alerts[i]->soundSource = o->AddComponent<AudioSource>();
    alerts[i]->soundSource->set_clip(AudioClip::Create("alert", 44100, 1, 44100));
    alerts[i]->killer = killer;
  }
  world.Step();
  alerts[1]->Alert();
  EXPECT_EQ(killer->lastDestination, alerts[1]->transform()->position());
  EXPECT_TRUE(alerts[1]->soundSource->isPlaying());
}

TEST_F(NoiseTriggersTest, TheSoundCueMakesANoiseForItsFirstTagAndOnlyTheSoundForItsSecond) {
  auto o = GameObject::Create("Cue");
  auto cue = o->AddComponent<TagSoundCue>();
  cue->clip = AudioClip::Create("cue", 4410, 1, 44100);
  auto prop = GameObject::Create("Prop");
  auto propCollider = prop->AddComponent<BoxCollider>();
  world.Step();
  struct Case {
    const char* tag;
    bool noise;
    // A running total over the cases, since the log is not emptied between them: the first tag
    // brings it to 1, the second to 2, and an untagged object leaves it there.
    size_t plays;
  };
  for (const Case c : {Case{TagSoundCue::kNoiseTag, true, 1}, Case{TagSoundCue::kSoundTag, false, 2},
                       Case{"Untagged", false, 2}}) {
    SCOPED_TRACE(c.tag);
    // The same prop is used for every case and only its tag changes, so the tag alone decides the
    // outcome.
    prop->set_tag(c.tag);
    EXPECT_EQ(Heard([&] { cue->OnTriggerEnter(*propCollider); }), c.noise);
    EXPECT_EQ(PlaysOf("cue").size(), c.plays);
  }
}

}  // namespace

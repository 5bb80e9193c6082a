// The breakable in the killer's test level: set off by the player, by a prop, or never
// touched; and the reveal it shows.
#include "game/threats/witnesses/noisy_breakable.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../hearing_fixture.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/first_person_motor.h"
#include "game/player/simple_character_mover.h"
#include "game/threats/killer_vision.h"

namespace {

using namespace engine;
using game::NoisyBreakable;
using game::TimedObjectReveal;

// HeardThisFrame compares the killer's destination with this point exactly, so a noise made
// anywhere else does not count.
const Vector3 kBreakableAt(4, 1, 6);

class BreakableTest : public testing_support::HearingTest {
 protected:
  void SetUp() override {
    HearingTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only, so without this check the
    // lines below would run on a half-built level.
    if (HasFatalFailure()) return;
    // Stand-ins for the player's walkers, kept out of the frame loop.
    auto walkers = GameObject::Create("Walkers");
    // The object is inactive, yet each component keeps its own enabled flag, and that flag is what
    // the tests read to tell whether the player is held.
    walkers->SetActive(false);
    motor = walkers->AddComponent<game::FirstPersonMotor>();
    mover = walkers->AddComponent<game::SimpleCharacterMover>();

    auto revealObject = GameObject::Create("Reveal");
    reveal = revealObject->AddComponent<TimedObjectReveal>();
    reveal->target = GameObject::Create("Shown");
    // The target starts hidden, so finding it active later proves that the reveal ran.
    reveal->target->SetActive(false);

    object = GameObject::Create("Vase");
    object->transform()->set_position(kBreakableAt);
    breakable = object->AddComponent<NoisyBreakable>();
    breakable->breakClip = AudioClip::Create("crash", 44100, 1, 44100);
    breakable->finalClip = AudioClip::Create("gone", 4410, 1, 44100);
    breakable->breakAnimationName = "Shatter";
    breakable->animation = object->AddComponent<Animation>();
    breakable->animation->AddClip(AnimationClip::Create("Shatter", 1.0f, WrapMode::Once), "Shatter");
    world.Step();
    breakable->motor = motor;
    breakable->mover = mover;
    // Clears whatever setup and the first frame played, so Plays counts from zero in each test.
    AudioSource::ClearPlayLog();
    prop = GameObject::Create("Bottle");
    prop->set_tag(NoisyBreakable::kPropTag);
    propCollider = prop->AddComponent<BoxCollider>();
  }

  static int Plays(const char* clip) {
    const auto& log = AudioSource::playLog();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const AudioPlayRecord& r) { return r.clip == clip; }));
  }
  // One frame; whether the killer heard the breakable in it.
  bool HeardThisFrame() {
    // The flag is cleared before the step, so a destination left by an earlier frame cannot pass
    // for a new noise.
    killer->hasLastDestination = false;
    world.Step();
    return killer->hasLastDestination && killer->lastDestination == kBreakableAt;
  }
  // Frames until the object is gone, each one heard; the seconds it took.
  float HeardUntilGone() {
    // The 10-second limit ends the loop if the object never goes. The last frame may be silent,
    // because the object can vanish during the step, and the second half of the check allows for
    // that.
    const float from = Time::time();
    while (object && Time::time() - from < 10.0f) EXPECT_TRUE(HeardThisFrame() || !object);
    return Time::time() - from;
  }

  Ref<game::FirstPersonMotor> motor;
  Ref<game::SimpleCharacterMover> mover;
  Ref<TimedObjectReveal> reveal;
  Ref<GameObject> object, prop;
  Ref<BoxCollider> propCollider;
  Ref<NoisyBreakable> breakable;
};

TEST_F(BreakableTest, SetOffByThePlayerItRevealsFreezesThenDisappears) {
  // The trigger handler is called directly, so no physics overlap is needed; the collider passed
  // in decides between the player's case and the prop's.
  breakable->OnTriggerEnter(*player->GetComponent<Collider>());
  EXPECT_TRUE(HeardThisFrame());
  EXPECT_TRUE(reveal->target->activeSelf());
  EXPECT_FALSE(motor->enabled());
  EXPECT_FALSE(mover->enabled());
  EXPECT_EQ(Plays("crash"), 1);
  EXPECT_TRUE(breakable->animation->IsPlaying("Shatter"));
  // A prop after the player changes nothing.
  breakable->OnTriggerEnter(*propCollider);
  // The first touch settles which case runs, so the later prop leaves this flag false.
  EXPECT_FALSE(breakable->setOffByProp);

  // The clock starts after the frame already stepped above, and the tolerance of 0.05 s takes in
  // that missing frame.
  const float gone = HeardUntilGone();
  EXPECT_NEAR(gone, 3.5f, 0.05f);
  EXPECT_TRUE(motor->enabled());
  EXPECT_TRUE(mover->enabled());
  EXPECT_EQ(Plays("crash"), 1);
  EXPECT_EQ(Plays("gone"), 1);
  // The reveal outlives the object: 5 s from the first frame.
  EXPECT_TRUE(reveal->target->activeSelf());
  // With gone at 3.5 this waits 5.0 - 3.5 + 0.05 = 1.55 s more, just past the end of the reveal.
  const float until = Time::time() + (5.0f - gone) + 0.05f;
  while (Time::time() < until) world.Step();
  EXPECT_FALSE(reveal->target->activeSelf());
  EXPECT_FALSE(reveal->busy);
}

TEST_F(BreakableTest, AlreadyFrozenByTheCaptureHandlerThePlayerIsLeftToIt) {
  // Set before the trigger: a player who is already frozen keeps the motor enabled, unlike in the
  // test above.
  player->frozen = true;
  breakable->OnTriggerEnter(*player->GetComponent<Collider>());
  world.Step();
  EXPECT_TRUE(motor->enabled());
}

TEST_F(BreakableTest, SetOffByAPropItIsHeardEveryFrameAndGoneAfterOneAndAHalfSeconds) {
  breakable->OnTriggerEnter(*propCollider);
  EXPECT_TRUE(HeardThisFrame());
  EXPECT_NEAR(HeardUntilGone(), 1.5f, 0.05f);
  EXPECT_EQ(Plays("crash"), 1);
  EXPECT_TRUE(motor->enabled());
  // A prop neither shows the reveal nor stops the player; only the noise, the clip and the
  // disappearance are shared with the player's case.
  EXPECT_FALSE(reveal->target->activeSelf());
}

TEST_F(BreakableTest, NeverTouchedItDisappearsAfterTwoHundredAndFiftySeconds) {
  // Long frames keep the wait cheap: 250 s at 0.25 s a frame is about 1000 steps. The tolerance of
  // 0.5 s below is then two frames.
  world.set_frameDelta(0.25);
  const float start = Time::time();
  while (object && Time::time() - start < 260.0f) world.Step();
  // The loop also ends at 260 s, so this check tells a real disappearance from a timeout.
  EXPECT_FALSE(object);
  EXPECT_NEAR(Time::time() - start, NoisyBreakable::kExpiry, 0.5f);
}

TEST_F(BreakableTest, AKnockPlaysTheFinalClipOnceAndSettlesTheBody) {
  auto body = object->AddComponent<Rigidbody>();
  breakable->Knock();
  breakable->Knock();
  // Checked before any frame runs, so the clip must start inside Knock itself, and the second call
  // must add nothing.
  EXPECT_EQ(Plays("gone"), 1);
  // The body is settled by later frames rather than by the knock, so the test gives it 70 of them.
  world.Step(70);
  EXPECT_TRUE(body->isKinematic());
}

}  // namespace

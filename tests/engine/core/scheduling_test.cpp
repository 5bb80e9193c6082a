/*
 * Checks when delayed calls, coroutines and fixed steps run, against expected clock times and
 * frame numbers. Timed is the main probe: Fire and Chain write the clock to fired, its routines
 * write lines to steps, and Throw and Throws fail. A test builds a World whose first option is the
 * frame length in seconds, adds the behaviour it watches, asks for calls or routines, then moves
 * the clock with Step. A routine's first segment runs inside StartCoroutine; the rest waits for
 * Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "recorder.h"

using namespace engine;

namespace sched {

// Records when its by-name methods and routines run.
class Timed : public MonoBehaviour {
  ENGINE_OBJECT(Timed, MonoBehaviour)

 public:
  std::vector<double> fired;
  std::vector<std::string> steps;
  void Fire() { fired.push_back(Time::timeAsDouble()); }
  void Throw() { throw InvalidOperationException("boom"); }
  // Asks for a new call from inside a running one, so the set of pending calls changes while it is
  // being worked through.
  void Chain() {
    fired.push_back(Time::timeAsDouble());
    Invoke("Fire", 0.5f);
  }

  IEnumerator Waits(float seconds) {
    steps.push_back("begin");
    co_yield WaitForSeconds(seconds);
    steps.push_back("after seconds at frame " + std::to_string(Time::frameCount()));
  }
  IEnumerator Realtime() {
    co_yield WaitForSecondsRealtime(0.5f);
    steps.push_back("realtime at frame " + std::to_string(Time::frameCount()));
  }
  // Needs three resumes to finish: two write the next line, and the third only leaves the loop.
  IEnumerator Frames() {
    for (int i = 0; i < 3; ++i) {
      steps.push_back("frame " + std::to_string(Time::frameCount()));
      co_yield nullptr;
    }
  }
  IEnumerator Inner() {
    steps.push_back("inner begin");
    co_yield nullptr;
    steps.push_back("inner end");
  }
  IEnumerator Outer() {
    steps.push_back("outer begin");
    co_yield Inner();
    steps.push_back("outer end at frame " + std::to_string(Time::frameCount()));
  }
  // Yields first, so the exception comes out of a later frame's resume and not out of
  // StartCoroutine.
  IEnumerator Throws() {
    steps.push_back("before throw");
    co_yield nullptr;
    throw IndexOutOfRangeException("bad index");
  }
  IEnumerator Phases() {
    co_yield WaitForFixedUpdate();
    steps.push_back(std::string("fixed ") + (Time::inFixedTimeStep() ? "in step" : "outside"));
    co_yield WaitForEndOfFrame();
    steps.push_back("end of frame");
    // flag stays false, so the count alone ends the wait. Both locals live in the coroutine's
    // frame, which keeps the lambda's references valid between frames.
    bool flag = false;
    int frames = 0;
    co_yield WaitUntil([&] { return ++frames == 3 || flag; });
    steps.push_back("until after " + std::to_string(frames));
  }
  IEnumerator Forever() {
    while (true) co_yield nullptr;
  }

  // Invoke uses the Method names, and StartCoroutine with a string uses the Routine names. The
  // routines not listed are started by calling them directly.
  static void Declare(Declaration<Timed>& d) {
    d.Method("Fire", &Timed::Fire)
        .Method("Throw", &Timed::Throw)
        .Method("Chain", &Timed::Chain)
        .Routine("Frames", &Timed::Frames)
        .Routine("Forever", &Timed::Forever);
  }
};
ENGINE_REGISTER(Timed)

}  // namespace sched

using sched::Timed;

namespace {
Ref<Timed> MakeTimed() { return GameObject::Create("T")->AddComponent<Timed>(); }
}  // namespace

TEST(Invoke, SixSecondsFiresOnceAtTheFirstFrameAtOrPastSix) {
  // 0.25 has an exact binary form, so the summed clock is exact and 24 frames give 6.0 itself.
  World w(WorldOptions{0.25, 0});
  auto t = MakeTimed();
  t->Invoke("Fire", 6.0f);
  w.Step(23);  // t = 5.75
  EXPECT_TRUE(t->fired.empty());
  EXPECT_TRUE(t->IsInvoking("Fire"));
  w.Step();  // t = 6.0
  ASSERT_EQ(t->fired.size(), 1u);
  EXPECT_DOUBLE_EQ(t->fired[0], 6.0);
  w.Step(40);
  EXPECT_EQ(t->fired.size(), 1u);
  EXPECT_FALSE(t->IsInvoking());
}

TEST(Invoke, FiresWhileInactiveRepeatsAndCancels) {
  World w(WorldOptions{0.25, 0});
  auto t = MakeTimed();
  // The first call comes after 1 s and the next ones 1 s apart, at frames 4, 8 and 12. An inactive
  // object still gets them, whereas its coroutines stop.
  t->InvokeRepeating("Fire", 1.0f, 1.0f);
  t->gameObject()->SetActive(false);
  w.Step(12);  // t = 3
  EXPECT_EQ(t->fired, (std::vector<double>{1.0, 2.0, 3.0}));
  t->CancelInvoke("Fire");
  // Runs to t = 4, when the next call would have been due.
  w.Step(4);
  EXPECT_EQ(t->fired.size(), 3u);
}

// Calls asked for later or from inside a call, sooner than the ones waiting, keep their
// own times; a cancelled call does not hold the others back.
TEST(Invoke, LaterAndNestedCallsKeepTheirOwnTimes) {
  World w(WorldOptions{0.25, 0});
  auto t = MakeTimed();
  t->Invoke("Fire", 5.0f);
  t->Invoke("Throw", 0.25f);
  t->CancelInvoke("Throw");
  w.Step(2);  // t = 0.5
  // Asked for at 0.5, so Chain runs at 1.0 and the Fire it asks for at 1.5, both ahead of the call
  // waiting for 5.0.
  t->Invoke("Chain", 0.5f);
  w.Step(8);  // t = 2.5
  EXPECT_EQ(t->fired, (std::vector<double>{1.0, 1.5}));
  w.Step(10);  // t = 5
  EXPECT_EQ(t->fired, (std::vector<double>{1.0, 1.5, 5.0}));
  EXPECT_FALSE(Log::Contains(LogType::Error, "boom"));
}

TEST(Invoke, MissingMethodAndThrowingMethodAreLoggedNotFatal) {
  World w(WorldOptions{0.5, 0});
  auto t = MakeTimed();
  t->Invoke("NoSuchMethod", 0.0f);
  t->Invoke("Throw", 0.0f);
  // Asked for after the two that fail, so its one entry shows that neither failure keeps the
  // remaining call from running.
  t->Invoke("Fire", 0.0f);
  w.Step();
  EXPECT_TRUE(Log::Contains(LogType::Error, "NoSuchMethod"));
  EXPECT_TRUE(Log::Contains(LogType::Error, "boom"));
  EXPECT_EQ(t->fired.size(), 1u);
}

TEST(TimeScale, ZeroStopsScaledWaitsNotRealtime) {
  World w(WorldOptions{0.25, 0});
  auto t = MakeTimed();
  t->Invoke("Fire", 0.5f);
  t->StartCoroutine(t->Waits(0.5f));
  t->StartCoroutine(t->Realtime());
  // With scaled time frozen, Fire and Waits make no progress, while Realtime needs 0.5 / 0.25 = 2
  // frames. Frames go on counting to 10, so once the scale is back, two more end the scaled waits
  // at frame 12.
  Time::set_timeScale(0.0f);
  w.Step(10);
  EXPECT_TRUE(t->fired.empty());
  EXPECT_EQ(t->steps, (std::vector<std::string>{"begin", "realtime at frame 2"}));
  EXPECT_FLOAT_EQ(Time::time(), 0.0f);
  EXPECT_FLOAT_EQ(Time::fixedTime(), 0.0f);
  Time::set_timeScale(1.0f);
  w.Step(2);
  EXPECT_EQ(t->fired.size(), 1u);
  EXPECT_EQ(t->steps.back(), "after seconds at frame 12");
}

TEST(Coroutine, FirstSegmentRunsInsideStartAndOneFrameWaits) {
  World w(WorldOptions{0.02, 0});
  auto t = MakeTimed();
  // Brings the frame count to 1, so the segment run inside StartCoroutine writes "frame 1".
  w.Step();
  t->StartCoroutine(t->Frames());
  EXPECT_EQ(t->steps, (std::vector<std::string>{"frame 1"}));
  w.Step(3);
  EXPECT_EQ(t->steps, (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
  EXPECT_EQ(w.runningCoroutines(), 0u);
}

TEST(Coroutine, WaitForSecondsResumesAtTheFirstFrameAtOrPastItsEnd) {
  World w(WorldOptions{0.25, 0});
  auto t = MakeTimed();
  t->StartCoroutine(t->Waits(1.0f));
  w.Step(3);
  EXPECT_EQ(t->steps.size(), 1u);
  w.Step();
  EXPECT_EQ(t->steps.back(), "after seconds at frame 4");
}

TEST(Coroutine, NestedRoutineRunsToItsEndThenTheParentGoesOn) {
  World w(WorldOptions{0.02, 0});
  auto t = MakeTimed();
  t->StartCoroutine(t->Outer());
  EXPECT_EQ(t->steps, (std::vector<std::string>{"outer begin", "inner begin"}));
  // One frame is enough for both: Outer goes on in the same frame in which Inner finishes.
  w.Step();
  EXPECT_EQ(t->steps, (std::vector<std::string>{"outer begin", "inner begin", "inner end",
                                                "outer end at frame 1"}));
}

TEST(Coroutine, PhasesOfFixedEndOfFrameAndUntil) {
  World w(WorldOptions{0.02, 0});
  auto t = MakeTimed();
  t->StartCoroutine(t->Phases());
  w.Step();
  EXPECT_EQ(t->steps, (std::vector<std::string>{"fixed in step", "end of frame"}));
  // The predicate is checked once in each of frames 2 to 4, and the third check returns true.
  w.Step(3);
  EXPECT_EQ(t->steps.back(), "until after 3");
}

TEST(Coroutine, ThrowingRoutineEndsAndIsLogged) {
  World w(WorldOptions{0.02, 0});
  auto t = MakeTimed();
  t->StartCoroutine(t->Throws());
  w.Step(3);
  EXPECT_TRUE(Log::Contains(LogType::Error, "bad index"));
  EXPECT_EQ(w.runningCoroutines(), 0u);
}

TEST(Coroutine, StopByNameReachesOnlyRoutinesStartedByName) {
  World w(WorldOptions{0.02, 0});
  auto t = MakeTimed();
  t->StartCoroutine("Forever");
  t->StartCoroutine(t->Forever());
  // The same routine runs twice, but only the copy started by name can be matched by
  // StopCoroutine("Forever").
  EXPECT_EQ(w.runningCoroutines(), 2u);
  t->StopCoroutine("Forever");
  w.Step();
  EXPECT_EQ(w.runningCoroutines(), 1u);
  t->StopAllCoroutines();
  w.Step();
  EXPECT_EQ(w.runningCoroutines(), 0u);
}

TEST(Coroutine, DeactivatingOrDestroyingStopsRoutinesDisablingDoesNot) {
  World w(WorldOptions{0.02, 0});
  auto t = MakeTimed();
  t->StartCoroutine(t->Forever());
  t->set_enabled(false);
  w.Step();
  EXPECT_EQ(w.runningCoroutines(), 1u);
  t->gameObject()->SetActive(false);
  w.Step();
  EXPECT_EQ(w.runningCoroutines(), 0u);

  // Has to come before the next start, since a routine cannot start on an inactive object.
  t->gameObject()->SetActive(true);
  t->StartCoroutine(t->Forever());
  Object::Destroy(t->gameObject());
  w.Step();
  EXPECT_EQ(w.runningCoroutines(), 0u);
}

TEST(Coroutine, CannotStartOnAnInactiveObject) {
  World w(WorldOptions{0.02, 0});
  auto t = MakeTimed();
  t->gameObject()->SetActive(false);
  EXPECT_FALSE(t->StartCoroutine(t->Forever()));
  EXPECT_TRUE(Log::Contains(LogType::Error, "inactive"));
}

TEST(Time, FixedStepsDeltaClampAndScale) {
  World w(WorldOptions{1.0 / 60.0, 0});
  auto c = GameObject::Create("C")->AddComponent<testing_support::FixedCounter>();
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  w.Step(60);
  EXPECT_EQ(c->steps, 50) << "one second of frames holds 50 fixed steps";
  EXPECT_FLOAT_EQ(c->seenDelta, 0.02f) << "deltaTime inside FixedUpdate is the fixed delta";
  EXPECT_NEAR(Time::time(), 1.0f, 1e-5);
  EXPECT_EQ(Time::frameCount(), 60);

  w.set_frameDelta(0.5);
  w.Step();
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f) << "a long frame is clamped to maximumDeltaTime";
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.5f);

  // 0.1 * 0.5 = 0.05 is below maximumDeltaTime, so this frame shows scaling without the clamp.
  w.set_frameDelta(0.1);
  Time::set_timeScale(0.5f);
  w.Step();
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_THROW(Time::set_timeScale(-1.0f), ArgumentException);
}

TEST(Invoke, TenSecondsOverTenthSecondFramesEndsOnTheHundredthFrame) {
  World w(WorldOptions{0.1, 0});
  auto t = MakeTimed();
  t->Invoke("Fire", 10.0f);
  t->StartCoroutine(t->Waits(10.0f));
  // Reaches about 9.9, where nothing may run yet. Adding 0.1 a hundred times gives slightly less
  // than 10, so an exact comparison with the due time would hold both back until frame 101.
  w.Step(99);
  EXPECT_TRUE(t->fired.empty());
  w.Step();
  EXPECT_EQ(t->fired.size(), 1u) << "the summed clock is a few ulps short of 10";
  EXPECT_EQ(t->steps.back(), "after seconds at frame 100");
}

/*
 * Checks how an Animator plays the states of an AnimatorController, by stepping a World in frames
 * of fixed length and comparing the reported state and normalised time. The shared fixture gives a
 * test one object whose Animator runs a small three-state controller; several tests swap in a
 * controller of their own. A Play or CrossFade request waits for the animator's next update, and
 * the frame that applies it does not advance the state, so n steps after a request give n - 1
 * frames of progress. One test loads a controller, a clip and a scene from JSON in a temporary
 * folder instead.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>
#include <vector>

#include "anim_probe.h"
#include "engine/anim/animator.h"
#include "engine/core/events.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_loader.h"
#include "engine/io/temp_dir.h"

using namespace engine;
using anim_test::AnimProbe;
using PT = AnimatorControllerParameterType;

namespace {

constexpr double kDt = 0.125;  // exact in binary, so times compare exactly

// Idle (2 s, loop), Walk (1 s, loop), Attack (0.5 s); Idle -> Attack on the Hit trigger.
Ref<AnimatorController> MakeController() {
  // No default state is named, so playback starts in the first one added, Idle; adding another
  // ahead of it would change where the tests on this controller begin.
  auto c = AnimatorController::Create("Body");
  c->AddParameter("Speed", PT::Float);
  c->AddParameter("Count", PT::Int);
  AnimatorControllerParameter grounded;
  grounded.name = "Grounded";
  grounded.type = PT::Bool;
  // True rather than false, so a default that was read can be told from a value that was merely
  // zeroed.
  grounded.defaultBool = true;
  c->AddParameter(grounded);
  c->AddParameter("Hit", PT::Trigger);
  c->AddState("Idle", 2.0f, true);
  c->AddState("Walk", 1.0f, true);
  c->AddState("Attack", 0.5f);
  // With neither exit time nor duration set, the transition is taken whole in the first update
  // that finds Hit set.
  c->AddTransition("Idle", "Attack").AddCondition(AnimatorConditionMode::If, 0.0f, "Hit");
  return c;
}

// Looks through the records kept so far, so after two calls a true result shows that at least one
// of them warned, not which.
bool Warned() { return Log::Contains(LogType::Warning, "Animator on 'Body'"); }

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : world(WorldOptions{kDt}) {
    go = GameObject::Create("Body");
    animator = go->AddComponent<Animator>();
    animator->set_runtimeAnimatorController(MakeController());
  }
  bool In(const std::string& state, int layer = 0) const {
    return animator->GetCurrentAnimatorStateInfo(layer).IsName(state);
  }
  // Whole loops are counted along with the fraction: 1.5 means halfway through the second pass.
  float Time0() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime(); }
  static int H(const std::string& s) { return Animator::StringToHash(s); }

  // Declared first, so it is built before the object and the animator and destroyed after their
  // handles.
  World world;
  Ref<GameObject> go;
  Ref<Animator> animator;
};

TEST(AnimatorHash, IsCrc32OfTheText) {
  struct Case {
    const char* text;
    uint32_t crc;
  };
  const std::vector<Case> cases = {{"", 0u}, {"a", 0xE8B7BE43u}, {"123456789", 0xCBF43926u}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The CRC is unsigned and the hash an int, so a value above 0x7FFFFFFF such as 0xE8B7BE43
    // comes out negative; the cast compares the same 32 bits.
    EXPECT_EQ(Animator::StringToHash(c.text), static_cast<int>(c.crc));
  }
}

TEST_F(AnimatorTest, ParametersByNameAndByHash) {
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
  EXPECT_TRUE(animator->GetBool("Grounded"));  // the controller's default

  // Values are written by name and read by hash, or the reverse, so both ways must reach the same
  // slot.
  animator->SetFloat("Speed", 2.5f);
  animator->SetInteger(H("Count"), 7);
  animator->SetBool("Grounded", false);
  EXPECT_FLOAT_EQ(animator->GetFloat(H("Speed")), 2.5f);
  EXPECT_EQ(animator->GetInteger("Count"), 7);
  EXPECT_FALSE(animator->GetBool(H("Grounded")));
  EXPECT_FALSE(Warned());

  // A wrong type or an unknown name warns and changes nothing.
  animator->SetInteger("Speed", 3);
  animator->SetFloat("Nope", 1.0f);
  EXPECT_TRUE(Warned());
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Nope"), 0.0f);

  ASSERT_EQ(animator->parameterCount(), 4);
  std::vector<std::string> names;
  for (auto& p : animator->parameters()) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Speed", "Count", "Grounded", "Hit"}));
  EXPECT_EQ(animator->GetParameter(3).type, PT::Trigger);
  EXPECT_EQ(animator->GetParameter(3).nameHash(), H("Hit"));
  EXPECT_THROW(animator->GetParameter(4), IndexOutOfRangeException);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTestsIt) {
  animator->SetTrigger("Hit");
  EXPECT_TRUE(animator->GetBool("Hit"));
  world.Step();
  EXPECT_TRUE(In("Attack"));
  EXPECT_FALSE(animator->GetBool("Hit"));

  // Nothing leaves Attack on Hit, so a trigger set now waits until it is reset.
  animator->SetTrigger(H("Hit"));
  world.Step(2);
  EXPECT_TRUE(animator->GetBool("Hit"));
  animator->ResetTrigger("Hit");
  EXPECT_FALSE(animator->GetBool("Hit"));
  // Back in Idle the Hit transition applies again, so staying there for three frames shows that
  // the reset really cleared the trigger.
  animator->Play("Idle");
  world.Step(3);
  EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, PlayTakesEffectAtTheNextAnimatorUpdateWithoutAdvancing) {
  // The callbacks capture locals of this test by reference, so they may run only while its body
  // does.
  auto probe = go->AddComponent<AnimProbe>();
  bool fire = false, sameFrame = true, lateWalk = false;
  float lateTime = -1.0f;
  probe->onUpdate = [&] {
    // Acts in one chosen frame only; repeated in each frame, the request would keep putting Walk
    // back to 0.25 and hide its progress.
    if (!fire) return;
    fire = false;
    animator->Play("Walk", 0, 0.25f);
    sameFrame = In("Walk");
  };
  probe->onLateUpdate = [&] {
    lateWalk = In("Walk");
    lateTime = Time0();
  };
  world.Step();
  // Armed after a plain frame, so the request is made inside Update, ahead of the animator's own
  // update in that same frame.
  fire = true;
  world.Step();
  EXPECT_FALSE(sameFrame);  // Update still sees the old state
  EXPECT_TRUE(lateWalk);    // LateUpdate sees the new one, at the time asked for
  EXPECT_FLOAT_EQ(lateTime, 0.25f);
  world.Step();
  EXPECT_FLOAT_EQ(Time0(), 0.25f + static_cast<float>(kDt));

  // The last request before the update wins; Update(0) applies at once.
  animator->Play("Idle");
  animator->Play("Attack");
  EXPECT_TRUE(In("Walk"));
  animator->Update(0.0f);
  EXPECT_TRUE(In("Attack"));
  EXPECT_FLOAT_EQ(Time0(), 0.0f);
}

TEST_F(AnimatorTest, PlayWithoutATimeKeepsACurrentStateGoing) {
  world.Step(4);
  EXPECT_FLOAT_EQ(Time0(), 0.25f);  // 0.5 s into the 2 s idle
  animator->Play("Idle");
  // Left alone, Idle would gain 0.125 / 2 and read 0.3125; it stays at 0.25 because the frame that
  // handles a request does not advance the state.
  world.Step();
  EXPECT_FLOAT_EQ(Time0(), 0.25f);
  // An explicit 0 differs from leaving the time out: it restarts the state even though it is
  // already current.
  animator->Play("Idle", 0, 0.0f);
  world.Step();
  EXPECT_FLOAT_EQ(Time0(), 0.0f);

  // By full path or by hash; the info carries both hashes.
  animator->Play("Base Layer.Walk");
  world.Step();
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Walk"));
  EXPECT_TRUE(info.IsName("Base Layer.Walk"));
  EXPECT_FALSE(info.IsName("Idle"));
  EXPECT_EQ(info.shortNameHash(), H("Walk"));
  EXPECT_EQ(info.fullPathHash(), H("Base Layer.Walk"));
  EXPECT_FLOAT_EQ(info.length(), 1.0f);
  EXPECT_TRUE(info.loop());
  animator->Play(H("Attack"), 0, 0.5f);
  world.Step();
  EXPECT_TRUE(In("Attack"));
  EXPECT_FLOAT_EQ(Time0(), 0.5f);
  EXPECT_TRUE(animator->HasState(0, H("Attack")));
  EXPECT_FALSE(animator->HasState(0, H("Run")));

  // An unknown state warns and changes nothing.
  animator->Play("Run");
  world.Step();
  EXPECT_TRUE(Warned());
  EXPECT_TRUE(In("Attack"));
}

TEST_F(AnimatorTest, NormalizedTimeFollowsScaledTimeAndSpeed) {
  struct Case {
    const char* name;
    float timeScale, speed;
    AnimatorUpdateMode mode;
    float expected;  // Walk (1 s, looping) after 4 frames of 0.125 s
  };
  const std::vector<Case> cases = {
      {"normal", 1.0f, 1.0f, AnimatorUpdateMode::Normal, 0.5f},
      {"half time scale", 0.5f, 1.0f, AnimatorUpdateMode::Normal, 0.25f},
      {"double speed", 1.0f, 2.0f, AnimatorUpdateMode::Normal, 1.0f},
      {"loops are counted, not wrapped", 1.0f, 3.0f, AnimatorUpdateMode::Normal, 1.5f},
      {"speed 0", 1.0f, 0.0f, AnimatorUpdateMode::Normal, 0.0f},
      {"paused game", 0.0f, 1.0f, AnimatorUpdateMode::Normal, 0.0f},
      {"unscaled ignores the time scale", 0.5f, 1.0f, AnimatorUpdateMode::UnscaledTime, 0.5f},
      {"unscaled runs while paused", 0.0f, 2.0f, AnimatorUpdateMode::UnscaledTime, 1.0f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    animator->Play("Walk", 0, 0.0f);
    // Applies the request with no time passing, so all four steps below count; otherwise the first
    // would be spent on starting Walk.
    animator->Update(0.0f);
    Time::set_timeScale(c.timeScale);
    animator->set_speed(c.speed);
    animator->set_updateMode(c.mode);
    // Triple speed covers 4 x 0.125 x 3 = 1.5 s of the one-second Walk, which must read 1.5 and
    // not 0.5.
    world.Step(4);
    EXPECT_TRUE(In("Walk"));
    EXPECT_FLOAT_EQ(Time0(), c.expected);
    // The time scale is static, not part of the animator, so it is put back for the Attack check
    // after the loop.
    Time::set_timeScale(1.0f);
  }

  // A state that does not loop runs past 1 and stays.
  animator->set_speed(1.0f);
  animator->set_updateMode(AnimatorUpdateMode::Normal);
  animator->Play("Attack");
  // The first of the nine frames applies the request; the other eight add 1 s, twice the length of
  // Attack.
  world.Step(9);
  EXPECT_TRUE(In("Attack"));
  EXPECT_FLOAT_EQ(Time0(), 2.0f);
  EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).loop());
}

TEST_F(AnimatorTest, CrossFadeReportsTheTransitionThenTheNewState) {
  animator->CrossFade("Walk", 0.25f);  // a quarter of the 2 s idle: 4 frames
  // This frame starts the fade with Walk at 0. Three more bring Walk to 3 x 0.125 = 0.375, and the
  // fifth completes the fade at 0.5.
  world.Step();
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(In("Idle"));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Walk"));
  world.Step(3);
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime(), 0.375f);
  world.Step();
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(In("Walk"));
  EXPECT_FLOAT_EQ(Time0(), 0.5f);
  EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).fullPathHash(), 0);

  // The duration is in seconds here, not a share of the current state: one frame starts the fade
  // and two cover its 0.25 s, which is also half of Attack.
  animator->CrossFadeInFixedTime("Attack", 0.25f);
  world.Step(2);
  EXPECT_TRUE(animator->IsInTransition(0));
  world.Step();
  EXPECT_TRUE(In("Attack"));
  EXPECT_FLOAT_EQ(Time0(), 0.5f);

  // To the current state with the default offset: nothing; with no duration: at once.
  animator->CrossFade("Attack", 0.5f);
  world.Step();
  EXPECT_FALSE(animator->IsInTransition(0));
  animator->CrossFade("Idle", 0.0f);
  world.Step();
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(In("Idle"));
}

TEST_F(AnimatorTest, InactiveOrDisabledAnimatorIgnoresRequests) {
  go->SetActive(false);
  animator->Play("Walk");
  animator->SetTrigger("Hit");
  // The requests are refused when made, not held back until the object is active again.
  EXPECT_TRUE(Warned());
  go->SetActive(true);
  world.Step();
  EXPECT_TRUE(In("Idle"));
  EXPECT_FALSE(animator->GetBool("Hit"));

  animator->set_enabled(false);
  animator->Play("Walk");
  animator->set_enabled(true);
  world.Step();
  EXPECT_TRUE(In("Idle"));

  // Disabling drops state and parameters; enabling starts again from the defaults.
  animator->Play("Walk");
  animator->SetInteger("Count", 3);
  world.Step(2);
  animator->set_enabled(false);
  EXPECT_FALSE(animator->isInitialized());
  animator->set_enabled(true);
  // Checked without a step: enabling binds the controller at once and puts Idle at time 0.
  EXPECT_TRUE(In("Idle"));
  EXPECT_FLOAT_EQ(Time0(), 0.0f);
  EXPECT_EQ(animator->GetInteger("Count"), 0);

  // Without a controller there is nothing to play.
  animator->set_runtimeAnimatorController(nullptr);
  EXPECT_FALSE(animator->isInitialized());
  Log::Clear();
  animator->Play("Walk");
  EXPECT_TRUE(Log::Contains(LogType::Warning, "no controller"));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash(), 0);
}

TEST_F(AnimatorTest, KeptStateSurvivesDisablingAndDoesNotAdvance) {
  animator->set_keepAnimatorStateOnDisable(true);
  animator->Play("Walk");
  animator->SetInteger("Count", 3);
  world.Step(3);
  go->SetActive(false);
  EXPECT_TRUE(In("Walk"));
  EXPECT_EQ(animator->GetInteger("Count"), 3);
  // One frame applied Walk and two advanced it to 0.25. Had the inactive animator followed these
  // four frames as well, it would read 0.75.
  world.Step(4);
  go->SetActive(true);
  EXPECT_TRUE(In("Walk"));
  EXPECT_FLOAT_EQ(Time0(), 0.25f);
}

TEST_F(AnimatorTest, RebindResetsStatesAndParametersAndReadsTheController) {
  animator->Play("Walk");
  animator->SetFloat("Speed", 3.0f);
  animator->SetBool("Grounded", false);
  world.Step(2);
  animator->Play("Attack");
  animator->Rebind();  // also drops the request
  world.Step();
  EXPECT_TRUE(In("Idle"));
  // With the Attack request gone, this step advances Idle by a whole frame: 0.125 s of 2 s is
  // 0.0625.
  EXPECT_FLOAT_EQ(Time0(), static_cast<float>(kDt / 2.0));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
  EXPECT_TRUE(animator->GetBool("Grounded"));

  // The animator plays from what it read when it was bound, so a state added later is unknown to
  // it until the next Rebind.
  animator->runtimeAnimatorController()->AddState("Crouch", 1.0f);
  animator->Play("Crouch");
  world.Step();
  EXPECT_TRUE(In("Idle"));
  animator->Rebind();
  animator->Play("Crouch");
  world.Step();
  EXPECT_TRUE(In("Crouch"));
}

TEST_F(AnimatorTest, TransitionsByExitTimeAndFromAnyState) {
  auto c = AnimatorController::Create("Killer");
  c->AddParameter("State", PT::Int);
  c->AddParameter("Tired", PT::Bool);
  c->AddState("Idle", 1.0f, true);
  c->AddState("Attack", 0.5f);
  c->AddState("Caught", 1.0f);
  c->AddState("Yawn", 1.0f);
  c->AddAnyStateTransition("Attack").AddCondition(AnimatorConditionMode::Equals, 999.0f, "State");
  c->AddAnyStateTransition("Caught").AddCondition(AnimatorConditionMode::Equals, 2.0f, "State").duration = 0.25f;
  // The returned reference is filled in before the next transition is added, so nothing here
  // relies on it surviving growth of the controller's list.
  auto& back = c->AddTransition("Attack", "Idle");
  back.hasExitTime = true;
  back.exitTime = 1.0f;
  auto& yawn = c->AddTransition("Idle", "Yawn");
  yawn.hasExitTime = true;
  yawn.exitTime = 0.5f;
  yawn.AddCondition(AnimatorConditionMode::If, 0.0f, "Tired");
  animator->set_runtimeAnimatorController(c);

  animator->SetInteger("State", 999);
  world.Step();
  EXPECT_TRUE(In("Attack"));
  world.Step();
  EXPECT_FLOAT_EQ(Time0(), 0.25f);  // not restarted while the parameter stays
  // Changed before the exit, because with 999 still set the any-state condition would hold again
  // once Idle is reached.
  animator->SetInteger("State", 0);
  world.Step(2);
  EXPECT_TRUE(In("Attack"));
  world.Step();  // normalised time 1: the exit
  EXPECT_TRUE(In("Idle"));

  // A looping state passes an exit time below 1 once per loop: Tired set at 0.625 waits
  // for 1.5.
  world.Step(5);
  EXPECT_FLOAT_EQ(Time0(), 0.625f);
  animator->SetBool("Tired", true);
  // Six frames take Idle from 0.625 to 1.375, and the seventh reaches 1.5, the exit point of the
  // second loop.
  world.Step(6);
  EXPECT_TRUE(In("Idle"));
  world.Step();
  EXPECT_TRUE(In("Yawn"));

  animator->SetInteger("State", 2);
  // One frame starts this transition and two more cover its duration of 0.25, Yawn being one
  // second long.
  world.Step();
  EXPECT_TRUE(animator->IsInTransition(0));
  world.Step(2);
  EXPECT_TRUE(In("Caught"));
  EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorTest, LayersAreSearchedInOrder) {
  auto c = MakeController();
  const int upper = c->AddLayer("Upper");
  c->AddState("Wave", 1.0f, true, upper);
  c->AddState("Still", 1.0f, false, upper);
  // Wave was added first and would otherwise be where the layer starts.
  c->SetDefaultState("Still", upper);
  animator->set_runtimeAnimatorController(c);
  EXPECT_EQ(animator->layerCount(), 2);
  EXPECT_EQ(animator->GetLayerName(1), "Upper");
  EXPECT_EQ(animator->GetLayerIndex("Base Layer"), 0);
  EXPECT_EQ(animator->GetLayerIndex("Legs"), -1);
  EXPECT_TRUE(In("Still", 1));

  animator->Play("Wave");  // layer -1: the first layer that has it
  world.Step();
  EXPECT_TRUE(In("Wave", 1));
  EXPECT_TRUE(In("Idle", 0));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Upper.Wave"));
  // Naming a layer turns the search off: Wave exists only in layer 1, so asking for it in layer 0
  // warns.
  animator->Play("Wave", 0);
  EXPECT_TRUE(Warned());

  Log::Clear();
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(2).fullPathHash(), 0);
  EXPECT_TRUE(Log::Contains(LogType::Error, "invalid layer index 2"));
}

TEST_F(AnimatorTest, StateClipEventsReachTheObjectsBehaviours) {
  auto probe = go->AddComponent<AnimProbe>();
  auto clip = AnimationClip::Create("Swing", 0.5f);
  clip->AddEvent({0.25f, "Ping", "", 0.0f, 0});
  clip->AddEvent({0.375f, "Say", "boo", 0.0f, 0});
  clip->AddEvent({0.4f, "Count", "", 0.0f, 4});
  auto c = MakeController();
  // Adds a state that takes its name and length from the clip, which is why Swing can be played
  // below.
  c->AddMotion(clip);
  animator->set_runtimeAnimatorController(c);
  animator->Play("Swing");
  world.Step(4);  // applied, then [0, 0.125), [0.125, 0.25), [0.25, 0.375)
  // A frame's range includes its start and leaves out its end, so Ping at 0.25 has fired while Say
  // at 0.375 waits for the next frame.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping"}));
  world.Step(10);  // once only: the state does not loop
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Ping", "Say boo", "Count 4"}));
  EXPECT_TRUE(In("Swing"));
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length(), 0.5f);
}

TEST_F(AnimatorTest, SceneWiredEventsReachItsMethodsByName) {
  UnityEvent<> play, hit;
  // The listener holds a target, a method name and a string argument, so the method is found by
  // name when the event is invoked.
  play.persistentCalls().push_back(
      {Ref<Object>(animator.get()), "Play", PersistentListenerMode::String, std::any(std::string("Walk"))});
  hit.persistentCalls().push_back(
      {Ref<Object>(animator.get()), "SetTrigger", PersistentListenerMode::String, std::any(std::string("Hit"))});
  play.Invoke();
  world.Step();
  EXPECT_TRUE(In("Walk"));
  // Only Idle has a transition on Hit, so the animator must be back there before the trigger is
  // set.
  animator->Play("Idle");
  world.Step();
  hit.Invoke();
  world.Step();
  EXPECT_TRUE(In("Attack"));
  EXPECT_FALSE(Log::Contains(LogType::Error, ""));
}

TEST_F(AnimatorTest, ControllerMistakesAreLoggedOnceAndLeftOut) {
  auto c = AnimatorController::Create("Faulty");
  c->AddParameter("Go", PT::Bool);
  c->AddState("Idle", 1.0f, true);
  c->AddState("Zero", 0.0f);
  c->AddState("Idle", 3.0f);
  c->SetDefaultState("Nowhere");
  c->AddTransition("Idle", "Ghost").AddCondition(AnimatorConditionMode::If, 0.0f, "Go");
  c->AddTransition("Idle", "Zero").AddCondition(AnimatorConditionMode::Greater, 1.0f, "Go");
  c->AddTransition("Zero", "Idle");
  // Cleared after the controller is built, so the count covers only what is reported when
  // animators bind it.
  Log::Clear();
  animator->set_runtimeAnimatorController(c);
  // A second animator on the same controller must add nothing to the count.
  auto other = GameObject::Create("Other")->AddComponent<Animator>();
  other->set_runtimeAnimatorController(c);

  int errors = 0;
  for (auto& r : Log::records())
    if (r.type == LogType::Error) ++errors;
  // The transitions fail for a missing target, a Greater test on a Bool, and having neither a
  // condition nor an exit time.
  EXPECT_EQ(errors, 6);  // Zero's length, the second Idle, the default, and three transitions
  EXPECT_TRUE(Log::Contains(LogType::Error, "AnimatorController 'Faulty'"));
  EXPECT_TRUE(In("Idle"));  // the first state stands in for the missing default
  animator->SetBool("Go", true);
  world.Step();
  EXPECT_TRUE(In("Idle"));
  animator->Play("Zero");
  // One frame applies Zero and four add 0.5 s, so a reading of 0.5 means the zero length was
  // replaced by one second.
  world.Step(5);
  EXPECT_FLOAT_EQ(Time0(), 0.5f);  // one second long
}

TEST(AnimatorData, ControllerAndComponentLoadFromData) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "assets/Anim");
  test::WriteBytes(dir / "assets/Anim/Walk.json",
                   R"({"type": "AnimationClip", "fields": {"length": 0.8, "wrapMode": "Loop"}})");
  // Walk gives no length or loop flag of its own, so both must come from its clip; Idle states
  // them directly.
  test::WriteBytes(dir / "assets/Anim/Body.json", R"({"type": "AnimatorController", "fields": {
      "parameters": [{"name": "State", "type": "Int", "defaultInt": 1}],
      "defaultState": "Walk",
      "states": [{"name": "Idle", "length": 2, "loop": true}, {"name": "Walk", "motion": "Anim/Walk"}],
      "transitions": [{"from": "Any State", "to": "Idle",
                       "conditions": [{"parameter": "State", "mode": "Equals", "threshold": 0}]}]}})");
  const std::string broken = R"({"type": "AnimatorController", "fields": {
      "parameters": [{"name": "State", "type": "Integer"}]}})";
  test::WriteBytes(dir / "assets/Anim/Broken.json", broken);

  World world(WorldOptions{kDt});
  Resources::SetRoot(dir.str());
  Ref<AnimatorController> body = Resources::Load<AnimatorController>("Anim/Body");
  ASSERT_TRUE(body);
  EXPECT_EQ(body->states().size(), 2u);
  EXPECT_EQ(body->parameters()[0].type, PT::Int);
  EXPECT_EQ(body->transitions()[0].conditions[0].mode, AnimatorConditionMode::Equals);
  ASSERT_EQ(body->animationClips().size(), 1u);
  EXPECT_EQ(body->animationClips()[0]->name(), "Walk");

  // A bad file is reported, read as missing, and left as it was.
  EXPECT_FALSE(Resources::Load<AnimatorController>("Anim/Broken"));
  EXPECT_TRUE(Log::Contains(LogType::Error, "unknown parameter type 'Integer'"));
  EXPECT_EQ(test::ReadBytes(dir / "assets/Anim/Broken.json"), broken);

  const Json scene = Json::parse(R"({"objects": [{"id": 1, "name": "Killer", "components": [
      {"type": "Animator", "fields": {"runtimeAnimatorController": "Anim/Body", "speed": 2,
                                      "updateMode": "UnscaledTime", "keepAnimatorStateOnDisable": true}}]}]})");
  SceneLoader::Load(scene, "Killer.json").Commit(world.activeScene().handle);
  Ref<GameObject> killer = GameObject::Find("Killer");
  ASSERT_TRUE(killer);
  Ref<Animator> a = killer->GetComponent<Animator>();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->runtimeAnimatorController(), body);
  EXPECT_EQ(a->updateMode(), AnimatorUpdateMode::UnscaledTime);
  EXPECT_TRUE(a->keepAnimatorStateOnDisable());
  AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Walk"));
  EXPECT_FLOAT_EQ(info.length(), 0.8f);
  EXPECT_TRUE(info.loop());
  // The default of 1 keeps the any-state transition, which wants 0, from firing until the value is
  // changed below.
  EXPECT_EQ(a->GetInteger("State"), 1);
  world.Step(2);
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.625f);  // 2 x 0.125 x 2 / 0.8
  a->SetInteger("State", 0);
  world.Step();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

}  // namespace

namespace {

TEST_F(AnimatorTest, AnEmptyOrUnknownStateAndStopPlaybackLeaveTheStateAndTheQueuedRequest) {
  animator->Play("Walk");
  animator->Update(0.0f);
  // Update(0) has already started Walk, so both frames count and it stands at 0.25.
  world.Step(2);
  const float walked = Time0();
  // With a reading of 0, the later comparison could not tell a kept state from a restarted one.
  ASSERT_GT(walked, 0.0f);

  animator->Play("Idle");  // queued, then neither cancelled nor replaced below
  animator->Play("");
  EXPECT_FALSE(Warned());  // the empty name is a restart idiom, not a mistake
  animator->StopPlayback();
  animator->Play("Nope");
  EXPECT_TRUE(Warned());
  EXPECT_TRUE(In("Walk"));
  EXPECT_FLOAT_EQ(Time0(), walked);
  // Applies whatever is still queued; reaching Idle shows that none of the three calls above took
  // its place.
  animator->Update(0.0f);
  EXPECT_TRUE(In("Idle"));
}

}  // namespace

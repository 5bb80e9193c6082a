/*
 * Drives the ads package from both sides: game code calls Advertisement with a listener, and the
 * test then answers through AdsService as the ad network would. Each call is recorded and waits
 * until an answer by unit id, or by '*' for any unit, picks the oldest one that fits and calls its
 * listener. Answers can be given through typed methods or by callback name with text arguments,
 * the form input scripts use. A false result means that nothing was waiting or, for the named
 * form, that the request was refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/advertisement.h"

using namespace engine;

namespace ads_test {

// Writes every callback it gets as one line.
class AdListener : public MonoBehaviour,
                   public IUnityAdsInitializationListener,
                   public IUnityAdsLoadListener,
                   public IUnityAdsShowListener {
  ENGINE_OBJECT(AdListener, MonoBehaviour)

 public:
  std::vector<std::string> got;
  // Called from OnUnityAdsAdLoaded, to show that a listener may call the package again.
  bool showWhenLoaded = false;

  void OnInitializationComplete() override { got.push_back("init complete"); }
  void OnInitializationFailed(UnityAdsInitializationError e, const std::string& m) override {
    got.push_back(std::string("init failed ") + engine::ToString(e) + " " + m);
  }
  void OnUnityAdsAdLoaded(const std::string& id) override {
    got.push_back("loaded " + id);
    // Makes a new package call while the service is still delivering the load's answer, so the
    // list of calls grows in the middle of a delivery.
    if (showWhenLoaded) Advertisement::Show(id, this);
  }
  void OnUnityAdsFailedToLoad(const std::string& id, UnityAdsLoadError e, const std::string& m) override {
    got.push_back("load failed " + id + " " + engine::ToString(e) + " " + m);
  }
  void OnUnityAdsShowFailure(const std::string& id, UnityAdsShowError e, const std::string& m) override {
    got.push_back("show failed " + id + " " + engine::ToString(e) + " " + m);
  }
  void OnUnityAdsShowStart(const std::string& id) override { got.push_back("start " + id); }
  void OnUnityAdsShowClick(const std::string& id) override { got.push_back("click " + id); }
  void OnUnityAdsShowComplete(const std::string& id, UnityAdsShowCompletionState s) override {
    got.push_back("complete " + id + " " + engine::ToString(s));
  }
};
ENGINE_REGISTER(AdListener)

}  // namespace ads_test

using ads_test::AdListener;

namespace {

// The object is created in the current world, so each test constructs its World before calling
// this.
Ref<AdListener> MakeListener(const std::string& name = "Listener") {
  return GameObject::Create(name)->AddComponent<AdListener>();
}

TEST(AdsStandIn, RecordsCallsAndNeverAnswersFromInsideThem) {
  World w;
  auto l = MakeListener();
  Advertisement::Initialize("game-1", true, l.get());
  Advertisement::Load("unit-a", l.get());
  Advertisement::Show("unit-a", l.get());
  EXPECT_TRUE(l->got.empty());
  EXPECT_FALSE(Advertisement::isInitialized());
  // Time passing does not answer the calls either; an answer has to be given explicitly.
  w.Step(3);
  EXPECT_TRUE(l->got.empty());

  AdsService& ads = AdsService::Current();
  ASSERT_EQ(ads.calls().size(), 3u);
  EXPECT_EQ(ads.calls()[0].kind, AdsCallKind::Initialize);
  EXPECT_EQ(ads.calls()[0].id, "game-1");
  EXPECT_TRUE(ads.calls()[0].testMode);
  // With a unit id, Count takes in just the calls for that unit; without one it counts every call
  // of the kind.
  EXPECT_EQ(ads.Count(AdsCallKind::Load, "unit-a"), 1);
  EXPECT_EQ(ads.Count(AdsCallKind::Show), 1);
  EXPECT_EQ(ads.Count(AdsCallKind::Show, "unit-b"), 0);

  EXPECT_TRUE(ads.CompleteInitialization());
  EXPECT_TRUE(Advertisement::isInitialized());
  EXPECT_FALSE(ads.CompleteInitialization());  // nothing waits any more
  // Start and click report progress and leave the show open. Completion is what closes it, which
  // is why isShowing turns false only after ShowComplete.
  EXPECT_TRUE(ads.ShowStart());
  EXPECT_TRUE(Advertisement::isShowing());
  EXPECT_TRUE(ads.ShowClick("unit-a"));
  EXPECT_TRUE(ads.ShowComplete("unit-a", UnityAdsShowCompletionState::SKIPPED));
  EXPECT_FALSE(Advertisement::isShowing());
  EXPECT_EQ(l->got, (std::vector<std::string>{"init complete", "start unit-a", "click unit-a",
                                              "complete unit-a SKIPPED"}));
  EXPECT_TRUE(ads.calls()[2].answered);
  // The list keeps the order of the calls, so index 1 is the load, which nothing above has
  // answered, and index 2 is the completed show.
  EXPECT_FALSE(ads.calls()[1].answered);
}

// Three loads wait: unit-a for the first listener, then unit-b and unit-a for the second. The
// answers below take them out of call order to show how a match is picked.
TEST(AdsStandIn, AnswersTheOldestWaitingCallOfTheUnitAndSkipsDestroyedListeners) {
  World w;
  auto first = MakeListener("First");
  auto second = MakeListener("Second");
  Advertisement::Load("unit-a", first.get());
  Advertisement::Load("unit-b", second.get());
  Advertisement::Load("unit-a", second.get());
  AdsService& ads = AdsService::Current();

  // The older unit-a load is passed over because its id differs.
  EXPECT_TRUE(ads.AdLoaded("unit-b"));
  EXPECT_EQ(second->got, (std::vector<std::string>{"loaded unit-b"}));
  // Both listeners have a unit-a load waiting; the earlier one belongs to the first listener.
  EXPECT_TRUE(ads.FailLoad("unit-a", UnityAdsLoadError::NO_FILL, "none"));
  EXPECT_EQ(first->got, (std::vector<std::string>{"load failed unit-a NO_FILL none"}));
  EXPECT_FALSE(ads.AdLoaded("unit-c"));

  // The one load still waiting is the second listener's, and its object is now gone. The call must
  // still be used up without touching the destroyed component.
  Object::DestroyImmediate(second->gameObject());
  EXPECT_TRUE(ads.AdLoaded("*"));  // answered, though nobody hears it
  EXPECT_FALSE(ads.AdLoaded("*"));
  // The first listener keeps its single failure line, so the wildcard answer was not passed on to
  // someone else.
  EXPECT_EQ(first->got.size(), 1u);
}

TEST(AdsStandIn, AListenerMayCallThePackageFromItsCallback) {
  World w;
  auto l = MakeListener();
  l->showWhenLoaded = true;
  Advertisement::Load("unit-a", l.get());
  Advertisement::Load("unit-a", l.get());
  AdsService& ads = AdsService::Current();
  EXPECT_TRUE(ads.AdLoaded("unit-a"));
  // The callback's own Show is already recorded by the time AdLoaded returns.
  EXPECT_EQ(ads.Count(AdsCallKind::Show, "unit-a"), 1);
  EXPECT_TRUE(ads.AdLoaded("unit-a"));  // the second load still waited
  // Each of the two loads led to a Show from the callback. This answers one of them, and the last
  // line received must be that failure.
  EXPECT_TRUE(ads.ShowFailure("unit-a", UnityAdsShowError::NOT_READY, "later"));
  EXPECT_EQ(l->got.back(), "show failed unit-a NOT_READY later");
}

// One callback in script form. A case with an error must be refused by the form check; the others
// must deliver exactly one line.
struct ScriptCase {
  std::string name;
  std::string callback;
  std::vector<std::string> args;
  std::string error;     // empty: the form is accepted
  std::string delivered;  // what the listener got, when accepted and something waited
};

TEST(AdsStandIn, CallbacksByNameAsInputScriptsWriteThem) {
  const std::vector<ScriptCase> cases = {
      {"init complete", "OnInitializationComplete", {}, "", "init complete"},
      {"init failed with message", "OnInitializationFailed", {"AD_BLOCKER_DETECTED", "blocked"}, "",
       "init failed AD_BLOCKER_DETECTED blocked"},
      {"loaded", "OnUnityAdsAdLoaded", {"unit-a"}, "", "loaded unit-a"},
      {"load failed, any unit", "OnUnityAdsFailedToLoad", {"*", "TIMEOUT"}, "", "load failed unit-a TIMEOUT "},
      {"show start", "OnUnityAdsShowStart", {"unit-a"}, "", "start unit-a"},
      {"show complete, default state", "OnUnityAdsShowComplete", {"unit-a"}, "", "complete unit-a COMPLETED"},
      {"show failure", "OnUnityAdsShowFailure", {"unit-a", "NO_CONNECTION", "offline"}, "",
       "show failed unit-a NO_CONNECTION offline"},
      {"unknown callback", "OnAdsDone", {}, "unknown ads callback 'OnAdsDone'", ""},
      {"missing unit", "OnUnityAdsAdLoaded", {}, "expected 'ads OnUnityAdsAdLoaded <adUnitId>'", ""},
      {"extra argument", "OnInitializationComplete", {"x"}, "expected 'ads OnInitializationComplete'", ""},
      {"unknown load error", "OnUnityAdsFailedToLoad", {"unit-a", "NOPE"}, "unknown load error 'NOPE'", ""},
      {"unknown state", "OnUnityAdsShowComplete", {"unit-a", "DONE"}, "unknown completion state 'DONE'", ""},
      {"empty unit", "OnUnityAdsShowStart", {""}, "empty argument", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per case also starts a new list of calls. Calls left unanswered by the previous
    // case would otherwise make the first Deliver below succeed.
    World w;
    auto l = MakeListener();
    std::string error;
    // Checks the name and arguments alone, so it accepts a well-formed callback even though no
    // call waits yet.
    EXPECT_EQ(AdsService::CheckCallback(c.callback, c.args, &error), c.error.empty());
    if (!c.error.empty()) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    // Nothing waits yet: refused with a reason, nothing called.
    EXPECT_FALSE(AdsService::Current().Deliver(c.callback, c.args, &error));
    EXPECT_NE(error.find(": no unanswered "), std::string::npos) << error;
    // One call of each kind waits, so whichever callback the case names finds its match.
    Advertisement::Initialize("g", false, l.get());
    Advertisement::Load("unit-a", l.get());
    Advertisement::Show("unit-a", l.get());
    ASSERT_TRUE(AdsService::Current().Deliver(c.callback, c.args, &error)) << error;
    // Exactly one listener method may run, although three calls wait. Omitted arguments take
    // defaults: a missing message arrives as empty text, which leaves the trailing space after
    // TIMEOUT, and a missing completion state becomes COMPLETED.
    EXPECT_EQ(l->got, std::vector<std::string>{c.delivered});
  }
}

}  // namespace

/*
 * Checks how ads callbacks written as lines of an input script are parsed and then played into a
 * running world. ParseInputScript turns the text into timed service events or throws ParseError
 * with the file and line. The input service takes the events and, as World::Step moves time
 * forward, hands each one to the oldest unanswered ads call that fits. A callback that finds no
 * such call leaves a warning in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/platform/ads_service.h"
#include "engine/platform/advertisement.h"

using namespace engine;

namespace {

TEST(AdsInputScript, ReadsAdsLinesWithTheirArguments) {
  auto events = ParseInputScript(
      "1 ads OnInitializationComplete\n"
      "2.5 ads OnUnityAdsFailedToLoad Interstitial_Default NO_FILL \"nothing to show\"  # a comment\n",
      "ads.txt");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, InputEventKind::Service);
  EXPECT_EQ(events[0].service, "ads");
  EXPECT_EQ(events[0].name, "OnInitializationComplete");
  EXPECT_TRUE(events[0].args.empty());
  EXPECT_EQ(events[1].time, 2.5);
  // Quotes keep a message with spaces together as one argument, and the trailing comment adds
  // none.
  EXPECT_EQ(events[1].args, (std::vector<std::string>{"Interstitial_Default", "NO_FILL", "nothing to show"}));
}

TEST(AdsInputScript, RefusesBadAdsLinesWithFileAndLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1 ads", "ads.txt:1: incomplete event; expected '<time> ads <callback> [arguments]'"},
      {"1 ads OnAdShown", "ads.txt:1: unknown ads callback 'OnAdShown'"},
      {"1 ads OnUnityAdsShowFailure unit-a BROKEN", "ads.txt:1: unknown show error 'BROKEN'"},
      {"1 ads OnUnityAdsAdLoaded", "ads.txt:1: expected 'ads OnUnityAdsAdLoaded <adUnitId>'"},
  };
  for (auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    try {
      ParseInputScript(line, "ads.txt");
      // Reached only when the line parsed without throwing, which is itself a failure.
      ADD_FAILURE() << "accepted";
    } catch (const ParseError& e) {
      // Just the start of the text is compared, so the parser may append further detail.
      EXPECT_EQ(std::string(e.what()).substr(0, message.size()), message);
    }
  }
}

// Records what reaches it, to see when the script's callbacks arrive.
struct Listener final : IUnityAdsLoadListener {
  std::vector<std::string> got;
  void OnUnityAdsAdLoaded(const std::string& id) override { got.push_back("loaded " + id); }
  void OnUnityAdsFailedToLoad(const std::string& id, UnityAdsLoadError e, const std::string& m) override {
    got.push_back("failed " + id + " " + ToString(e) + " " + m);
  }
};

// The step is 0.25, so two steps reach the callback at 0.5 and four reach the pair at 1.0.
TEST(AdsInputScript, TheRunnerDeliversCallbacksAtTheirTimeAndWarnsWhenNothingWaits) {
  World w(WorldOptions{0.25});
  Listener l;
  Advertisement::Load("unit-a", &l);
  // Two loads of one unit wait here. The first script line answers one, the wildcard line answers
  // the other, and the last line is left with nothing.
  Advertisement::Load("unit-a", &l);
  InputService::Current()->PlayScript(ParseInputScript(
      "0.5 ads OnUnityAdsAdLoaded unit-a\n"
      "1.0 ads OnUnityAdsFailedToLoad * TIMEOUT slow\n"
      "1.0 ads OnUnityAdsAdLoaded unit-a\n",
      "ads.txt"));
  w.Step();
  EXPECT_TRUE(l.got.empty());
  w.Step();
  EXPECT_EQ(l.got, (std::vector<std::string>{"loaded unit-a"}));
  w.Step(2);
  // The listener is told the unit of the call being answered, not the '*' in the script.
  EXPECT_EQ(l.got, (std::vector<std::string>{"loaded unit-a", "failed unit-a TIMEOUT slow"}));
  // The third line finds both loads answered.
  EXPECT_TRUE(Log::Contains(LogType::Warning, "ads: OnUnityAdsAdLoaded: no unanswered Load of 'unit-a' (ads.txt:3)"));
  EXPECT_EQ(l.got.size(), 2u);
}

}  // namespace

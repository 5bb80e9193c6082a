/*
 * Checks both directions of AdsManager: its methods must turn into the right AdsService calls, and
 * the service's callbacks must turn into messages. The service records calls in order, so tests
 * read them by position. A message goes to the subscribers of the static MessageLogged event and
 * to the log, and the tests compare the two.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/ads_service.h"
#include "game/ads/ads_manager.h"
#include "game/ads/mediation/ad_service_constants.h"

using namespace engine;
using game::AdsLogHandler;
using game::AdsManager;

namespace {

Ref<AdsManager> MakeManager() { return GameObject::Create("Ads")->AddComponent<AdsManager>(); }

// Returns a copy of the calls from the given index on, which later calls cannot change. The index
// may equal the number of calls, giving an empty list, but must not exceed it.
std::vector<AdsCall> CallsFrom(size_t first) {
  const auto& all = AdsService::Current().calls();
  return {all.begin() + static_cast<long>(first), all.end()};
}

TEST(AdsManager, TogglingShowsHidesAndShowsTheBannerAgain) {
  World w;
  auto m = MakeManager();
  EXPECT_EQ(std::string(AdsManager::bannerAdUnitId), game::AdServiceConstants::TextD());
  m->ToggleBanner();
  auto calls = CallsFrom(0);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, AdsCallKind::BannerSetPosition);
  EXPECT_EQ(calls[0].position, BannerPosition::BOTTOM_CENTER);
  EXPECT_EQ(calls[1].kind, AdsCallKind::BannerShow);
  EXPECT_EQ(calls[1].id, game::AdServiceConstants::TextD());
  EXPECT_TRUE(m->bannerShown);

  m->ToggleBanner();
  // The index is the running total: two calls for the first showing, then one for the hiding, so
  // the next read starts at 3.
  calls = CallsFrom(2);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, AdsCallKind::BannerHide);
  // Hiding keeps the banner instead of destroying it.
  EXPECT_FALSE(calls[0].destroy);
  EXPECT_FALSE(m->bannerShown);

  // Changed while the banner is hidden; the next showing must send the new position, so it is read
  // each time and not just once.
  m->bannerPosition = static_cast<int>(BannerPosition::TOP_RIGHT);
  m->ToggleBanner();
  calls = CallsFrom(3);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].position, BannerPosition::TOP_RIGHT);
  EXPECT_EQ(calls[1].kind, AdsCallKind::BannerShow);
  // Banner calls wait for no answer.
  EXPECT_FALSE(AdsService::Current().ShowStart("*"));
}

TEST(AdsManager, InitialisesOnEveryPlatformAndSaysSoOnlyWhereSupported) {
  for (bool supported : {true, false}) {
    // A new world for each pass starts with no recorded calls, which the count of one below relies
    // on.
    World w;
    AdsService::Current().set_supported(supported);
    auto m = MakeManager();
    m->SetGameId("game-7");
    m->SetTestMode(false);
    std::vector<std::string> heard;
    auto note = [&](const std::string& s) { heard.push_back(s); };
    // A lambda cannot be compared with another, so the handler carries the address of heard, and
    // the removal below passes the same pair.
    AdsManager::MessageLogged.Add(AdsLogHandler(note, &heard));
    const size_t lines = Log::records().size();
    m->InitializeAds();
    ASSERT_EQ(AdsService::Current().calls().size(), 1u) << supported;
    const AdsCall& c = AdsService::Current().calls()[0];
    EXPECT_EQ(c.kind, AdsCallKind::Initialize);
    EXPECT_EQ(c.id, "game-7");
    EXPECT_FALSE(c.testMode);
    EXPECT_EQ(heard.size(), supported ? 1u : 0u);
    // Each message heard adds exactly one log line: one where ads are supported, none where they
    // are not.
    EXPECT_EQ(Log::records().size(), lines + heard.size());
    if (supported) {
      // Searching backwards from position 0 can match only at the start, so this checks the
      // prefix.
      EXPECT_EQ(heard[0].rfind("LinuxPlayer", 0), 0u) << heard[0];
    }
    // The handler refers to heard, which ends with this pass, while the event is static and
    // outlives it.
    AdsManager::MessageLogged.Remove(AdsLogHandler(note, &heard));
  }
}

// Each callback's message carries its arguments in their places; a show failure leaves the
// ad unit out.
TEST(AdsManager, EveryCallbackBecomesOneMessageToSubscribersAndTheLog) {
  World w;
  auto m = MakeManager();
  m->InitializeAds();
  m->LoadAdUnitA();
  m->LoadAdUnitB();
  m->ShowAdUnitA();
  m->ShowAdUnitB();
  EXPECT_EQ(AdsService::Current().Count(AdsCallKind::Load, AdsManager::adUnitIdA), 1);
  EXPECT_EQ(AdsService::Current().Count(AdsCallKind::Show, AdsManager::adUnitIdB), 1);
  std::vector<std::string> heard;
  AdsManager::MessageLogged.Add(AdsLogHandler([&](const std::string& s) { heard.push_back(s); }, &heard));

  const std::string a = AdsManager::adUnitIdA, b = AdsManager::adUnitIdB;
  struct Case {
    std::string callback;
    std::vector<std::string> args;
    // The message order can differ from the argument order: a failed load gets the unit, the error
    // and the text, but its message names the error first.
    std::vector<std::string> pieces;  // in this order
    std::string absent;
  };
  const Case cases[] = {
      {"OnInitializationFailed", {"AD_BLOCKER_DETECTED", "blocked"}, {"AD_BLOCKER_DETECTED", "blocked"}, ""},
      {"OnUnityAdsAdLoaded", {a}, {a}, ""},
      {"OnUnityAdsFailedToLoad", {b, "NO_FILL", "nothing"}, {"NO_FILL", b, "nothing"}, ""},
      {"OnUnityAdsShowStart", {a}, {a}, ""},
      {"OnUnityAdsShowClick", {a}, {a}, ""},
      {"OnUnityAdsShowComplete", {a, "SKIPPED"}, {"SKIPPED", a}, ""},
      {"OnUnityAdsShowFailure", {b, "NOT_READY", "later"}, {"NOT_READY", "later"}, b},
  };
  for (const auto& c : cases) {
    std::string error;
    // Emptied for each case, so a size of one means that this callback sent a single message.
    heard.clear();
    ASSERT_TRUE(AdsService::Current().Deliver(c.callback, c.args, &error)) << c.callback << ": " << error;
    ASSERT_EQ(heard.size(), 1u) << c.callback;
    const std::string& msg = heard[0];
    EXPECT_EQ(Log::records().back().text, msg);
    EXPECT_EQ(Log::records().back().type, LogType::Info);
    // Each search starts behind the piece found before. For a failed load, the unit is looked for
    // only after NO_FILL, so swapped pieces fail.
    size_t at = 0;
    for (const auto& piece : c.pieces) {
      const size_t found = msg.find(piece, at);
      ASSERT_NE(found, std::string::npos) << c.callback << ": '" << piece << "' in order in '" << msg << "'";
      at = found + piece.size();
    }
    // An empty string is found in any text, so cases without a forbidden piece must skip this
    // check.
    if (!c.absent.empty()) {
      EXPECT_EQ(msg.find(c.absent), std::string::npos) << msg;
    }
  }
}

}  // namespace

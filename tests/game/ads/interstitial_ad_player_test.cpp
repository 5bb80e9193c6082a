/*
 * Checks the component that loads an interstitial ad at start and shows it ten seconds later, and
 * the one that initialises the ads service. Both choose their ids by platform when they wake up,
 * which happens as they are added, or on commit for a staged object; the player's load waits for
 * the first step. The tests count calls recorded by AdsService and read the log, and answer as the
 * service would to see what a reply causes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/io/application.h"
#include "engine/platform/ads_service.h"
#include "game/ads/ads_initializer.h"
#include "game/ads/interstitial_ad_player.h"
#include "engine/io/temp_dir.h"

using namespace engine;
using game::AdsInitializer;
using game::InterstitialAdPlayer;

namespace {

// Frames of 1/32 s: exact in binary, so "ten seconds" is a frame boundary.
constexpr double kFrame = 1.0 / 32.0;

int Loads() { return AdsService::Current().Count(AdsCallKind::Load); }
int Shows() { return AdsService::Current().Count(AdsCallKind::Show); }

// The player wakes up inside AddComponent, so the static instance already points at it when this
// returns.
Ref<InterstitialAdPlayer> MakePlayer(const std::string& name = "Ads") {
  return GameObject::Create(name)->AddComponent<InterstitialAdPlayer>();
}

TEST(InterstitialAdPlayer, LoadsAtStartAndShowsOnceTenSecondsLater) {
  World w(WorldOptions{kFrame});
  auto player = MakePlayer();
  EXPECT_EQ(InterstitialAdPlayer::instance, player);
  EXPECT_EQ(Loads(), 0);  // wake-up only picks the unit
  w.Step();
  // Taken after the step that ran the start, so the ten seconds are measured from that frame.
  const double started = Time::timeAsDouble();
  EXPECT_EQ(Loads(), 1);
  EXPECT_EQ(AdsService::Current().calls()[0].id, InterstitialAdPlayer::kDefaultAdUnitId);
  EXPECT_TRUE(Log::Contains(LogType::Info, std::string("Loading interstitial ") + InterstitialAdPlayer::kDefaultAdUnitId));

  // 9.90625 s after the start: nothing shown yet.
  w.RunUntil([&] { return Time::timeAsDouble() - started >= 9.9; }, 1000);
  // 317 frames of 1/32 s make 9.90625 s, three frames short of the 320 that make ten seconds.
  EXPECT_EQ(Shows(), 0);
  w.RunUntil([&] { return Shows() > 0; }, 1000);
  EXPECT_DOUBLE_EQ(Time::timeAsDouble() - started, 10.0);
  EXPECT_EQ(Shows(), 1);
  const AdsCall& show = AdsService::Current().calls().back();
  EXPECT_EQ(show.kind, AdsCallKind::Show);
  EXPECT_EQ(show.id, InterstitialAdPlayer::kDefaultAdUnitId);
  EXPECT_TRUE(Log::Contains(LogType::Info, std::string("Showing interstitial ") + InterstitialAdPlayer::kDefaultAdUnitId));
  // Another 30 s pass, enough for three more shows if the delay repeated.
  w.Step(32 * 30);
  EXPECT_EQ(Shows(), 1);
  EXPECT_EQ(Loads(), 1);
}

TEST(InterstitialAdPlayer, APausedGameNeverReachesTheShow) {
  World w(WorldOptions{kFrame});
  MakePlayer();
  Time::set_timeScale(0);
  // 20 s worth of frames, twice the delay, but at time scale 0 the game clock stands still and the
  // wait makes no progress.
  w.Step(32 * 20);
  EXPECT_EQ(Loads(), 1);  // start still ran
  EXPECT_EQ(Shows(), 0);
  Time::set_timeScale(1);
  // The extra frame is slack, so the check does not hang on the exact frame in which the clock
  // begins to move again.
  w.Step(32 * 10 + 1);
  EXPECT_EQ(Shows(), 1);
}

TEST(InterstitialAdPlayer, ShowAdFromPlayOnlyLoads) {
  World w(WorldOptions{kFrame});
  MakePlayer();
  w.Step();
  InterstitialAdPlayer::instance->ShowAd();
  InterstitialAdPlayer::instance->ShowAd();
  // One load from the start and one for each ShowAd call; repeated calls are not merged.
  EXPECT_EQ(Loads(), 3);
  EXPECT_EQ(AdsService::Current().Count(AdsCallKind::Load, InterstitialAdPlayer::kDefaultAdUnitId), 3);
  // Five seconds stay short of the routine's own show at ten, so any show counted here would have
  // come from ShowAd.
  w.Step(32 * 5);
  EXPECT_EQ(Shows(), 0);
  // By name too, as scene data wires it.
  InterstitialAdPlayer::instance->gameObject()->SendMessage("ShowAd");
  EXPECT_EQ(Loads(), 4);
  EXPECT_EQ(Shows(), 0);
}

TEST(InterstitialAdPlayer, AFailedLoadLogsOneLineAndChangesNothingElse) {
  World w(WorldOptions{kFrame});
  MakePlayer();
  w.Step();
  // Both counts are taken before the failure, so the checks below see just what the failure adds:
  // one log line and no call.
  const size_t lines = Log::records().size();
  const size_t calls = AdsService::Current().calls().size();
  ASSERT_TRUE(AdsService::Current().FailLoad("*", UnityAdsLoadError::NO_FILL, "no ad today"));
  ASSERT_EQ(Log::records().size(), lines + 1);
  const LogRecord& line = Log::records().back();
  EXPECT_EQ(line.type, LogType::Info);
  EXPECT_EQ(line.text, std::string("Interstitial load failed: ") + InterstitialAdPlayer::kDefaultAdUnitId +
                           " - NO_FILL - no ad today");
  EXPECT_EQ(AdsService::Current().calls().size(), calls);  // no retry
  // The routine's one show still comes on time.
  w.Step(32 * 10);
  EXPECT_EQ(Shows(), 1);
  EXPECT_EQ(Loads(), 1);

  ASSERT_TRUE(AdsService::Current().ShowFailure("*", UnityAdsShowError::NOT_READY, "not loaded"));
  EXPECT_EQ(Log::records().back().text, std::string("Interstitial show failed: ") +
                                            InterstitialAdPlayer::kDefaultAdUnitId + ", error NOT_READY - not loaded");
  // The single load has been answered already, so there is none left to complete; a retry after
  // either failure would make this true.
  EXPECT_TRUE(AdsService::Current().AdLoaded("*") == false);
  EXPECT_EQ(Loads() + Shows(), 2);
}

TEST(InterstitialAdPlayer, PlayTalksToThePlayerThatWokeLast) {
  {
    World w(WorldOptions{kFrame});
    auto a = MakePlayer("A");
    auto b = MakePlayer("B");
    EXPECT_EQ(InterstitialAdPlayer::instance, b);
    // The call is made before any step, which is why it is recorded in frame 0.
    b->ShowAd();
    EXPECT_EQ(AdsService::Current().calls().back().frame, 0);
    Object::DestroyImmediate(b->gameObject());
    EXPECT_FALSE(InterstitialAdPlayer::instance);  // never handed back to A
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);  // a second enable is not a second wake-up
    EXPECT_FALSE(InterstitialAdPlayer::instance);
    // Leaves an instance set when this world ends; without it the check in the next world would
    // pass even if nothing were reset.
    MakePlayer("C");
  }
  World next;
  EXPECT_FALSE(InterstitialAdPlayer::instance);  // a new world starts without one
}

// One platform and the ids expected to be chosen on it; platforms other than iPhone share the
// default ids.
struct PlatformCase {
  std::string name;
  RuntimePlatform platform;
  std::string gameId;
  std::string adUnitId;
};

TEST(AdsInitializer, IdsArePickedByPlatformAtWakeUp) {
  const std::vector<PlatformCase> cases = {
      {"iPhone", RuntimePlatform::IPhonePlayer, "ios-game", "ios-unit"},
      {"Android", RuntimePlatform::Android, "default-game", "default-unit"},
      {"Windows", RuntimePlatform::WindowsPlayer, "default-game", "default-unit"},
      {"Linux", RuntimePlatform::LinuxPlayer, "default-game", "default-unit"},
  };
  test::TempDir dir;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ApplicationConfig config;
    config.persistentDataPath = dir.str();
    config.platform = c.platform;
    // Must come before the components wake up, because the platform is read at that moment.
    Application::Configure(config);
    World w(WorldOptions{kFrame});
    // Staged, so the components do not wake up while their ids are still being filled in;
    // CommitStaged then wakes them with all fields set.
    GameObject* go = w.CreateGameObject("Ads", true);
    auto init = go->AddComponent<AdsInitializer>();
    init->defaultGameId = "default-game";
    init->iosGameId = "ios-game";
    init->testMode = true;
    auto player = go->AddComponent<InterstitialAdPlayer>();
    player->defaultAdUnitId = "default-unit";
    player->iosAdUnitId = "ios-unit";
    w.CommitStaged(*go);
    EXPECT_EQ(init->gameId, c.gameId);
    EXPECT_EQ(player->adUnitId, c.adUnitId);
    w.Step();
    const auto& calls = AdsService::Current().calls();
    // The initialisation comes from the wake-up and the load from the start, so they arrive in
    // this order, without a show this early.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, AdsCallKind::Initialize);
    EXPECT_EQ(calls[0].id, c.gameId);
    EXPECT_TRUE(calls[0].testMode);
    EXPECT_EQ(calls[1].id, c.adUnitId);
  }
  // The configuration is global and would otherwise carry the last platform and the temporary
  // directory over into later tests.
  Application::Reset();
}

TEST(AdsInitializer, InitialisesAgainOnRequestAndOnlyLogsTheAnswers) {
  World w;
  auto init = GameObject::Create("Ads")->AddComponent<AdsInitializer>();
  init->defaultGameId = "g";
  // The id is picked again on this call: the wake-up ran with no id set, yet the service now
  // receives g.
  init->InitializeAds();
  EXPECT_EQ(AdsService::Current().Count(AdsCallKind::Initialize, "g"), 1);
  // With the wake-up's own call, made before the id was set.
  EXPECT_EQ(AdsService::Current().Count(AdsCallKind::Initialize), 2);
  ASSERT_TRUE(AdsService::Current().CompleteInitialization());
  EXPECT_EQ(Log::records().back().text, "Ads initialised.");
  ASSERT_TRUE(AdsService::Current().FailInitialization(UnityAdsInitializationError::INVALID_ARGUMENT, "bad id"));
  EXPECT_EQ(Log::records().back().text, "Ads initialisation failed: INVALID_ARGUMENT - bad id");
  // Neither answer changes the chosen id; they add log lines only.
  EXPECT_EQ(init->gameId, "g");
}

}  // namespace

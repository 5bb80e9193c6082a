/*
 * Each operation hands a setting or a fixed ad unit id straight to the advertising package, mostly
 * with this object as the listener. The package's callbacks come back later and are turned into
 * one line of text each, which goes through Log to the subscribers of MessageLogged and then to
 * the engine log. No operation checks that an earlier one has finished, so initialising, loading
 * and showing in that order is up to the caller. Only the banner toggle keeps state, in
 * bannerShown.
 */
#include "game/ads/ads_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"

namespace game {

using engine::Advertisement;

engine::AtomicEvent<const std::string&> AdsManager::MessageLogged;

namespace {
// The lambda runs during static initialisation for its side effect: it registers a callback that
// empties the event when the world resets its statics. Without it, handlers would outlive that
// reset. The flag only gives the call a place to run and is not read.
[[maybe_unused]] const bool kReset = [] {
  engine::World::RegisterStaticReset([] { AdsManager::MessageLogged.Clear(); });
  return true;
}();
}  // namespace

void AdsManager::Declare(engine::Declaration<AdsManager>& d) {
  d.Field("gameId", &AdsManager::gameId)
      .Field("bannerPosition", &AdsManager::bannerPosition)
      .Field("testMode", &AdsManager::testMode)
      .ReadOnly("bannerShown", &AdsManager::bannerShown)
      .Method("InitializeAds", &AdsManager::InitializeAds)
      .Method("ToggleBanner", &AdsManager::ToggleBanner)
      .Method("LoadAdUnitB", &AdsManager::LoadAdUnitB)
      .Method("ShowAdUnitB", &AdsManager::ShowAdUnitB)
      .Method("LoadAdUnitA", &AdsManager::LoadAdUnitA)
      .Method("ShowAdUnitA", &AdsManager::ShowAdUnitA)
      .Method("SetGameId", &AdsManager::SetGameId)
      .Method("SetTestMode", &AdsManager::SetTestMode);
}
ENGINE_REGISTER(AdsManager)

void AdsManager::InitializeAds() {
  // The check decides only whether the message is logged; Initialize is called either way.
  if (Advertisement::isSupported())
    Log(std::string(engine::RuntimePlatformName(engine::Application::platform())) + " supports ads; initialising.");
  Advertisement::Initialize(gameId, testMode, this);
}

void AdsManager::ToggleBanner() {
  // The old value is kept because the flag flips before the package is called. Starting from
  // false, wasShown is false, bannerShown becomes true and the banner is shown; the next call
  // hides it.
  const bool wasShown = bannerShown;
  bannerShown = !bannerShown;
  if (wasShown) {
    Advertisement::Banner::Hide(false);
  } else {
    // The position is read at each show, so a changed bannerPosition takes effect the next time
    // the banner is toggled on.
    Advertisement::Banner::SetPosition(static_cast<engine::BannerPosition>(bannerPosition));
    Advertisement::Banner::Show(std::string(bannerAdUnitId));
  }
}

void AdsManager::LoadAdUnitB() { Advertisement::Load(adUnitIdB, this); }
void AdsManager::ShowAdUnitB() { Advertisement::Show(adUnitIdB, this); }
void AdsManager::LoadAdUnitA() { Advertisement::Load(adUnitIdA, this); }
void AdsManager::ShowAdUnitA() { Advertisement::Show(adUnitIdA, this); }

void AdsManager::OnInitializationComplete() { Log("Ads initialisation complete."); }

void AdsManager::OnInitializationFailed(engine::UnityAdsInitializationError error, const std::string& message) {
  Log(std::string("Ads initialisation failed: ") + engine::ToString(error) + " - " + message);
}

void AdsManager::OnUnityAdsAdLoaded(const std::string& adUnitId) { Log("Ad loaded: " + adUnitId); }

void AdsManager::OnUnityAdsFailedToLoad(const std::string& adUnitId, engine::UnityAdsLoadError error,
                                        const std::string& message) {
  Log(std::string("Ad failed to load (") + engine::ToString(error) + "): " + adUnitId + " - " + message);
}

void AdsManager::OnUnityAdsShowFailure(const std::string&, engine::UnityAdsShowError error,
                                       const std::string& message) {
  Log(std::string("Ad failed to show (") + engine::ToString(error) + "): " + message);
}

void AdsManager::OnUnityAdsShowStart(const std::string& adUnitId) { Log("Ad show started: " + adUnitId); }

void AdsManager::OnUnityAdsShowClick(const std::string& adUnitId) { Log("Ad clicked: " + adUnitId); }

void AdsManager::OnUnityAdsShowComplete(const std::string& adUnitId, engine::UnityAdsShowCompletionState state) {
  Log(std::string("Ad show complete (") + engine::ToString(state) + "): " + adUnitId);
}

void AdsManager::Log(const std::string& message) {
  // Subscribers get the message before the engine log does, and the log gets it even when nobody
  // is subscribed.
  if (!MessageLogged.empty()) MessageLogged.Invoke(message);
  engine::Debug::Log(message, this);
}

}  // namespace game

/*
 * Chooses an ad unit id at wake-up, requests a load at start, and lets a coroutine show the unit
 * after a fixed delay. The delay alone decides when PresentAd runs; the load callbacks do not
 * trigger it. Other code can reach the current player through the static instance and call ShowAd
 * again, which requests another load without scheduling another show. Failures are only logged,
 * with no retry.
 */
#include "game/ads/interstitial_ad_player.h"

#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"

namespace game {

engine::Ref<InterstitialAdPlayer> InterstitialAdPlayer::instance;

void InterstitialAdPlayer::Declare(engine::Declaration<InterstitialAdPlayer>& d) {
  d.Field("defaultAdUnitId", &InterstitialAdPlayer::defaultAdUnitId)
      .Field("iosAdUnitId", &InterstitialAdPlayer::iosAdUnitId)
      .Field("adUnitId", &InterstitialAdPlayer::adUnitId)
      .Method("ShowAd", &InterstitialAdPlayer::ShowAd)
      .Method("PresentAd", &InterstitialAdPlayer::PresentAd)
      .Routine("PresentAfterDelay", &InterstitialAdPlayer::PresentAfterDelay);
}
ENGINE_REGISTER(InterstitialAdPlayer)

void InterstitialAdPlayer::Awake() {
  // The id is settled before the instance is published and before Start, as both loading and
  // showing read it.
  adUnitId =
      engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? iosAdUnitId : defaultAdUnitId;
  instance = this;
}

void InterstitialAdPlayer::Start() {
  ShowAd();
  // The load is requested first, so it has the whole delay to finish before PresentAd asks for the
  // unit.
  StartCoroutine(PresentAfterDelay());
}

void InterstitialAdPlayer::ShowAd() {
  engine::Debug::Log("Loading interstitial " + adUnitId);
  engine::Advertisement::Load(adUnitId, this);
}

void InterstitialAdPlayer::PresentAd() {
  engine::Debug::Log("Showing interstitial " + adUnitId);
  engine::Advertisement::Show(adUnitId, this);
}

engine::IEnumerator InterstitialAdPlayer::PresentAfterDelay() {
  // The wait counts game time, so at half time scale the 10 seconds last 20 real seconds.
  co_yield engine::WaitForSeconds(kShowDelaySeconds);
  PresentAd();
}

void InterstitialAdPlayer::OnUnityAdsAdLoaded(const std::string&) {}

void InterstitialAdPlayer::OnUnityAdsFailedToLoad(const std::string& id, engine::UnityAdsLoadError error,
                                                  const std::string& message) {
  engine::Debug::Log("Interstitial load failed: " + id + " - " + engine::ToString(error) + " - " + message);
}

void InterstitialAdPlayer::OnUnityAdsShowFailure(const std::string& id, engine::UnityAdsShowError error,
                                                 const std::string& message) {
  engine::Debug::Log("Interstitial show failed: " + id + ", error " + engine::ToString(error) + " - " + message);
}

void InterstitialAdPlayer::OnUnityAdsShowStart(const std::string&) {}
void InterstitialAdPlayer::OnUnityAdsShowClick(const std::string&) {}
void InterstitialAdPlayer::OnUnityAdsShowComplete(const std::string&, engine::UnityAdsShowCompletionState) {}

}  // namespace game

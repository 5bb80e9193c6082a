#pragma once
// Drives the advertising package by explicit operations (initialise, load and show two
// ad units, toggle a banner) and reports every package callback as a message, to the
// engine log and to the subscribers of one static event.
#include <string>

#include "engine/core/atomic_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/type_info.h"
#include "engine/platform/advertisement.h"
#include "game/ads/mediation/ad_service_constants.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

using AdsLogHandler = engine::Delegate<const std::string&>;

class AdsManager : public engine::MonoBehaviour,
                   public engine::IUnityAdsInitializationListener,
                   public engine::IUnityAdsLoadListener,
                   public engine::IUnityAdsShowListener {
  ENGINE_OBJECT(AdsManager, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultGameId = "5123456";
  static constexpr const char* adUnitIdA = "Interstitial_Android";
  static constexpr const char* adUnitIdB = "Rewarded_Android";
  static constexpr std::string_view bannerAdUnitId = kBannerAdUnitId;

  std::string gameId = kDefaultGameId;
  int bannerPosition = static_cast<int>(engine::BannerPosition::BOTTOM_CENTER);
  bool testMode = true;
  bool bannerShown = false;

  // Every message any manager logs; subscriptions may come from any thread.
  static engine::AtomicEvent<const std::string&> MessageLogged;

  void InitializeAds();
  void ToggleBanner();
  void LoadAdUnitB();
  void ShowAdUnitB();
  void LoadAdUnitA();
  void ShowAdUnitA();

  void OnInitializationComplete() override;
  void OnInitializationFailed(engine::UnityAdsInitializationError error, const std::string& message) override;
  void OnUnityAdsAdLoaded(const std::string& adUnitId) override;
  void OnUnityAdsFailedToLoad(const std::string& adUnitId, engine::UnityAdsLoadError error,
                              const std::string& message) override;
  void OnUnityAdsShowFailure(const std::string& adUnitId, engine::UnityAdsShowError error,
                             const std::string& message) override;
  void OnUnityAdsShowStart(const std::string& adUnitId) override;
  void OnUnityAdsShowClick(const std::string& adUnitId) override;
  void OnUnityAdsShowComplete(const std::string& adUnitId, engine::UnityAdsShowCompletionState state) override;

  void SetGameId(std::string id) { gameId = std::move(id); }
  void SetTestMode(bool value) { testMode = value; }
  void Log(const std::string& message);

  static void Declare(engine::Declaration<AdsManager>& d);
};

}  // namespace game

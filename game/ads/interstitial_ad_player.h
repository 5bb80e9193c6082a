#pragma once
// Loads the interstitial ad unit when play asks for an ad, and shows it once, ten seconds
// of game time after the player starts.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/type_info.h"
#include "engine/platform/advertisement.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class InterstitialAdPlayer : public engine::MonoBehaviour,
                             public engine::IUnityAdsLoadListener,
                             public engine::IUnityAdsShowListener {
  ENGINE_OBJECT(InterstitialAdPlayer, engine::MonoBehaviour)

 public:
  static constexpr const char* kDefaultAdUnitId = "Interstitial_Default";
  static constexpr const char* kIosAdUnitId = "Interstitial_iPhone";
  static constexpr float kShowDelaySeconds = 10.0f;

  // The player that woke up last; play asks it for ads. Never cleared.
  static engine::Ref<InterstitialAdPlayer> instance;

  std::string defaultAdUnitId = kDefaultAdUnitId;
  std::string iosAdUnitId = kIosAdUnitId;
  std::string adUnitId;

  void Awake() override;
  void Start() override;
  // Requests a load of the ad unit; showing is the delayed routine's job.
  void ShowAd();
  void PresentAd();
  engine::IEnumerator PresentAfterDelay();

  void OnUnityAdsAdLoaded(const std::string& adUnitId) override;
  void OnUnityAdsFailedToLoad(const std::string& adUnitId, engine::UnityAdsLoadError error,
                              const std::string& message) override;
  void OnUnityAdsShowFailure(const std::string& adUnitId, engine::UnityAdsShowError error,
                             const std::string& message) override;
  void OnUnityAdsShowStart(const std::string& adUnitId) override;
  void OnUnityAdsShowClick(const std::string& adUnitId) override;
  void OnUnityAdsShowComplete(const std::string& adUnitId, engine::UnityAdsShowCompletionState state) override;

  static void Declare(engine::Declaration<InterstitialAdPlayer>& d);
};

}  // namespace game

/*
 * One component both starts the initialisation and listens for its outcome, because it passes
 * itself to the package as the listener.
 */
#pragma once
// Initialises the advertising package with the game id of the platform, at wake-up.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/type_info.h"
#include "engine/platform/advertisement.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AdsInitializer : public engine::MonoBehaviour, public engine::IUnityAdsInitializationListener {
  ENGINE_OBJECT(AdsInitializer, engine::MonoBehaviour)

 public:
  std::string defaultGameId;
  std::string iosGameId;
  bool testMode = false;
  // Derived from the two ids above by InitializeAds; set those instead, since a value stored here
  // is replaced at wake-up.
  std::string gameId;

  void Awake() override { InitializeAds(); }
  void InitializeAds();

  void OnInitializationComplete() override;
  void OnInitializationFailed(engine::UnityAdsInitializationError error, const std::string& message) override;

  static void Declare(engine::Declaration<AdsInitializer>& d);
};

}  // namespace game

/*
 * Picks one of two configured game ids by platform, starts the advertising package with it, and
 * writes the package's success or failure answer to the engine log.
 */
#include "game/ads/ads_initializer.h"

#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"

namespace game {

void AdsInitializer::Declare(engine::Declaration<AdsInitializer>& d) {
  d.Field("defaultGameId", &AdsInitializer::defaultGameId)
      .Field("iosGameId", &AdsInitializer::iosGameId)
      .Field("testMode", &AdsInitializer::testMode)
      .Field("gameId", &AdsInitializer::gameId)
      .Method("InitializeAds", &AdsInitializer::InitializeAds);
}
ENGINE_REGISTER(AdsInitializer)

void AdsInitializer::InitializeAds() {
  // Only an iPhone player takes iosGameId; other platforms fall back to defaultGameId. The result
  // overwrites gameId on every call, so a value set through its declared field does not last.
  gameId = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? iosGameId : defaultGameId;
  engine::Advertisement::Initialize(gameId, testMode, this);
}

void AdsInitializer::OnInitializationComplete() { engine::Debug::Log("Ads initialised."); }

void AdsInitializer::OnInitializationFailed(engine::UnityAdsInitializationError error, const std::string& message) {
  engine::Debug::Log(std::string("Ads initialisation failed: ") + engine::ToString(error) + " - " + message);
}

}  // namespace game

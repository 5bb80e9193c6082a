/*
 * Creates the single facade and its Android agent on first use, and filters the choice text before
 * it reaches that agent.
 */
#include "game/ads/mediation/ad_service_facade.h"

#include "engine/io/application.h"
#include "game/ads/mediation/android_native_bridge.h"

namespace game {

AdServiceFacade::AdServiceFacade() : agent_(std::make_unique<AndroidNativeBridge>()) {}

AdServiceFacade& AdServiceFacade::Instance() {
  static AdServiceFacade instance;  // made on first use, kept for the process
  return instance;
}

std::string AdServiceFacade::GetEngineVersion() { return engine::Application::unityVersion(); }

void AdServiceFacade::SetChoice(const AdText& choice) {
  if (!choice) ThrowNullReference();
  // At most one call is made, and it passes the accepted constant.
  for (std::string_view accepted : kChoices)
    if (*choice == accepted) {
      agent_->SetChoice(std::string(accepted));
      return;
    }
}

}  // namespace game

#pragma once
// The ad-mediation client's public face: one lazily made facade that forwards every
// operation to its agent, always the Android bridge.
#include <memory>
#include <string>

#include "game/ads/mediation/ad_platform_agent.h"

namespace game {

class AdServiceFacade {
 public:
  // The three choices SetChoice passes on, compared case-sensitively in this order.
  static constexpr std::string_view kChoices[] = {"standard", "restricted", "none"};

  static AdServiceFacade& Instance();

  static std::string GetPluginVersion() { return std::string(kAdClientVersion); }
  static std::string GetEngineVersion();

  // None is a null reference; a text that is not one of kChoices is ignored.
  void SetChoice(const AdText& choice);

#define GAME_AD_FACADE_FWD(ret, name, params, args) \
  ret name params { return agent_->name args; }
#define GAME_AD_FACADE_OWN(ret, name, params, args)
#define GAME_AD_FACADE_SLOT(slot, ret, name, params, args, native, kinds, form, facade, ...) \
  GAME_AD_FACADE_##facade(ret, name, params, args)
  GAME_AD_OPERATIONS(GAME_AD_FACADE_SLOT)
#undef GAME_AD_FACADE_SLOT
#undef GAME_AD_FACADE_OWN
#undef GAME_AD_FACADE_FWD

 private:
  AdServiceFacade();
  std::unique_ptr<IAdPlatformAgent> agent_;
};

}  // namespace game

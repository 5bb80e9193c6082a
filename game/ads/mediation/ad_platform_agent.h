#pragma once
// The platform side of the ad-mediation client: its 44 operations, in slot order.
#include <cstdint>
#include <optional>

#include "game/ads/mediation/ad_operations.h"
#include "game/ads/mediation/ad_records.h"
#include "game/ads/mediation/ad_unit_kind.h"
#include "game/ads/mediation/text_json_value.h"

namespace game {

class IAdPlatformAgent {
 public:
  virtual ~IAdPlatformAgent() = default;
#define GAME_AD_AGENT_SLOT(slot, ret, name, params, ...) virtual ret name params = 0;
  GAME_AD_OPERATIONS(GAME_AD_AGENT_SLOT)
#undef GAME_AD_AGENT_SLOT
};

}  // namespace game

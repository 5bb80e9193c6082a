#pragma once
// Fixed texts of the ad-mediation client. The banner unit is the ads manager's too, so it
// is kept here once.
#include <string>
#include <string_view>

namespace game {

inline constexpr std::string_view kBannerAdUnitId = "Banner_Android";

class AdServiceConstants {
 public:
  static std::string TextA() { return "Interstitial_Android"; }
  static std::string TextB() { return "Rewarded_Android"; }
  static std::string TextC() { return "Native_Android"; }
  static std::string TextD() { return std::string(kBannerAdUnitId); }
};

}  // namespace game

#pragma once
// Demo: the ad-mediation client without a device. Stands in a native client class that
// answers a few queries, calls a few facade operations at start, and logs the hub events
// that scripted native messages raise.
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/data/declare.h"
#include "game/ads/mediation/ad_events_hub.h"

namespace app {

class AdMediationDemo : public engine::MonoBehaviour {
  ENGINE_OBJECT(AdMediationDemo, engine::MonoBehaviour)

 public:
  int eventsSeen = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  static void Declare(engine::Declaration<AdMediationDemo>& d);

  void OnInitFailed(const game::AdErrorRecord& error);
  void OnInitialized();
  void OnUnitLoaded(const std::optional<game::AdInfoRecord>& info);
  void OnTrackingChanged(bool on);
  void OnUnitReady(const std::string& unit, bool ready);
  void OnUnitShowFailed(const std::string& unit, const game::AdErrorRecord& error);
  void OnRemoteConfig(const std::optional<game::TextJsonDict>& config);
  void OnRewardGranted(const std::optional<std::string>& reward);

 private:
  template <class F>
  void Each(F&& f);
};

}  // namespace app

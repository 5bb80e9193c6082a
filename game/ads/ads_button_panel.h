#pragma once
// The diagnostic panel of the ads manager: six buttons bound to its operations and a
// status text that accumulates every message the managers log while the panel is enabled.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/type_info.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/ads_manager.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class AdsButtonPanel : public engine::MonoBehaviour {
  ENGINE_OBJECT(AdsButtonPanel, engine::MonoBehaviour)

 public:
  static constexpr const char* kInitialStatus = "Ads status";
  static constexpr const char* kSeparator = "\n";

  engine::Ref<AdsManager> manager;
  engine::Ref<engine::Button> initializeButton;
  engine::Ref<engine::Button> loadUnitBButton;
  engine::Ref<engine::Button> showUnitBButton;
  engine::Ref<engine::Button> loadUnitAButton;
  engine::Ref<engine::Button> showUnitAButton;
  engine::Ref<engine::Button> bannerButton;
  engine::Ref<engine::Text> statusText;
  std::string statusLog = kInitialStatus;

  void Awake() override { FindManager(); }
  void Start() override { BindButtons(); }
  void OnEnable() override { Subscribe(); }
  void OnDisable() override { Unsubscribe(); }

  void FindManager();
  // Stops at the first unset button (null reference) or, with no manager, at the first
  // listener (argument error); the buttons before it stay bound.
  void BindButtons();
  void Subscribe();
  void Unsubscribe();
  void AppendStatus(const std::string& message);
  void ClearStatus();

  static void Declare(engine::Declaration<AdsButtonPanel>& d);
};

}  // namespace game

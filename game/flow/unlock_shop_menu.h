#pragma once
// The unlock shop's buttons and switch toggles. A buy spends the price, even for an
// unlock already owned; an owned unlock's toggle drives its switch every frame.
#include <cstddef>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

class UnlocksPage;
class ScoreCounterStore;

class UnlockShopMenu : public engine::MonoBehaviour {
  ENGINE_OBJECT(UnlockShopMenu, engine::MonoBehaviour)

 public:
  // Per unlock: its switch toggle, buy button and owned marker.
  engine::Ref<engine::Toggle> toggleThree;
  engine::Ref<engine::GameObject> buyButtonThree;
  engine::Ref<engine::GameObject> ownedMarkerThree;
  engine::Ref<engine::Toggle> toggleFive;
  engine::Ref<engine::GameObject> buyButtonFive;
  engine::Ref<engine::GameObject> ownedMarkerFive;
  engine::Ref<engine::Toggle> toggleSix;
  engine::Ref<engine::GameObject> buyButtonSix;
  engine::Ref<engine::GameObject> ownedMarkerSix;
  engine::Ref<engine::Toggle> toggleFour;
  engine::Ref<engine::GameObject> buyButtonFour;
  engine::Ref<engine::GameObject> ownedMarkerFour;
  engine::Ref<engine::Toggle> toggleOne;
  engine::Ref<engine::GameObject> buyButtonOne;
  engine::Ref<engine::GameObject> ownedMarkerOne;
  engine::Ref<engine::Toggle> toggleTwo;
  engine::Ref<engine::GameObject> buyButtonTwo;
  engine::Ref<engine::GameObject> ownedMarkerTwo;
  engine::Ref<UnlocksPage> unlocksPage;
  engine::Ref<engine::GameObject> notEnoughPointsPanel;
  engine::Ref<ScoreCounterStore> scoreStore;

  void Update() override { Refresh(); }

  void BuyUnlockOne() { Buy(0); }
  void BuyUnlockTwo() { Buy(1); }
  void BuyUnlockThree() { Buy(2); }
  void BuyUnlockFour() { Buy(3); }
  void BuyUnlockFive() { Buy(4); }
  void BuyUnlockSix() { Buy(5); }
  void Refresh();
  void SetSwitchOne() { SetSwitch(0); }
  void SetSwitchTwo() { SetSwitch(1); }
  void SetSwitchThree() { SetSwitch(2); }
  void SetSwitchFour() { SetSwitch(3); }
  void SetSwitchFive() { SetSwitch(4); }
  void SetSwitchSix() { SetSwitch(5); }

  static void Declare(engine::Declaration<UnlockShopMenu>& d);

 private:
  // Index 0 to 5 for unlocks 1 to 6.
  void Buy(std::size_t unlock);
  void SetSwitch(std::size_t unlock);
};

}  // namespace game

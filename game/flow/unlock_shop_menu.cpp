/*
 * Sells unlocks for points and shows which ones are owned. Each row of kUnlocks holds a price, a
 * preference key and pointers to members, so one body serves every unlock on the page, in this
 * menu and in the shared switches. Buy changes the points and ownership, Refresh brings the
 * markers, buttons and switches in line with ownership, and SetSwitch copies a single toggle.
 */
#include "game/flow/unlock_shop_menu.h"

#include "engine/data/declare.h"
#include "game/flow/score_counter_store.h"
#include "game/flow/unlock_table.h"

namespace game {

// The index is not checked, so callers must pass a valid row of kUnlocks.
void UnlockShopMenu::Buy(std::size_t unlock) {
  const UnlockEntry& u = kUnlocks[unlock];
  ScoreCounterStore& store = *scoreStore;
  // A total equal to the price is enough: with a price of 100, 100 buys and 99 opens the panel,
  // leaving points and ownership unchanged.
  if (store.shownTotal < u.price) {
    notEnoughPointsPanel->SetActive(true);
    return;
  }
  store.Spend(u.price);
  // The total is saved after Spend, so the stored value is the one Spend left behind.
  SavePrefInt(kPointsKey, store.total);
  UnlocksPage& page = *unlocksPage;
  page.*u.owned = true;
  // The flag must be set before this line, because the saved 1 or 0 is read back from it.
  SavePrefInt(u.ownedKey, page.*u.owned ? 1 : 0);
}

void UnlockShopMenu::Refresh() {
  const UnlocksPage& page = *unlocksPage;
  for (const UnlockEntry& u : kUnlocks) {
    // The inner parentheses are needed, since ! binds tighter than .* and would otherwise apply to
    // page. Unlocks not owned are skipped, so their marker, button and switch keep their present
    // state.
    if (!(page.*u.owned)) continue;
    (this->*u.ownedMarker)->SetActive(true);
    (this->*u.buyButton)->SetActive(false);
    (*UnlockSwitches::instance).*u.switchFlag = (this->*u.toggle)->isOn();
  }
}

void UnlockShopMenu::SetSwitch(std::size_t unlock) {
  const UnlockEntry& u = kUnlocks[unlock];
  (*UnlockSwitches::instance).*u.switchFlag = (this->*u.toggle)->isOn();
}

// Buy and SetSwitch take a row index and are not declared here; the numbered methods and Refresh
// are the ones reachable by name.
void UnlockShopMenu::Declare(engine::Declaration<UnlockShopMenu>& d) {
  d.Field("toggleThree", &UnlockShopMenu::toggleThree)
      .Field("buyButtonThree", &UnlockShopMenu::buyButtonThree)
      .Field("ownedMarkerThree", &UnlockShopMenu::ownedMarkerThree)
      .Field("toggleFive", &UnlockShopMenu::toggleFive)
      .Field("buyButtonFive", &UnlockShopMenu::buyButtonFive)
      .Field("ownedMarkerFive", &UnlockShopMenu::ownedMarkerFive)
      .Field("toggleSix", &UnlockShopMenu::toggleSix)
      .Field("buyButtonSix", &UnlockShopMenu::buyButtonSix)
      .Field("ownedMarkerSix", &UnlockShopMenu::ownedMarkerSix)
      .Field("toggleFour", &UnlockShopMenu::toggleFour)
      .Field("buyButtonFour", &UnlockShopMenu::buyButtonFour)
      .Field("ownedMarkerFour", &UnlockShopMenu::ownedMarkerFour)
      .Field("toggleOne", &UnlockShopMenu::toggleOne)
      .Field("buyButtonOne", &UnlockShopMenu::buyButtonOne)
      .Field("ownedMarkerOne", &UnlockShopMenu::ownedMarkerOne)
      .Field("toggleTwo", &UnlockShopMenu::toggleTwo)
      .Field("buyButtonTwo", &UnlockShopMenu::buyButtonTwo)
      .Field("ownedMarkerTwo", &UnlockShopMenu::ownedMarkerTwo)
      .Field("unlocksPage", &UnlockShopMenu::unlocksPage)
      .Field("notEnoughPointsPanel", &UnlockShopMenu::notEnoughPointsPanel)
      .Field("scoreStore", &UnlockShopMenu::scoreStore)
      .Method("BuyUnlockOne", &UnlockShopMenu::BuyUnlockOne)
      .Method("BuyUnlockTwo", &UnlockShopMenu::BuyUnlockTwo)
      .Method("BuyUnlockThree", &UnlockShopMenu::BuyUnlockThree)
      .Method("BuyUnlockFour", &UnlockShopMenu::BuyUnlockFour)
      .Method("BuyUnlockFive", &UnlockShopMenu::BuyUnlockFive)
      .Method("BuyUnlockSix", &UnlockShopMenu::BuyUnlockSix)
      .Method("SetSwitchOne", &UnlockShopMenu::SetSwitchOne)
      .Method("SetSwitchTwo", &UnlockShopMenu::SetSwitchTwo)
      .Method("SetSwitchThree", &UnlockShopMenu::SetSwitchThree)
      .Method("SetSwitchFour", &UnlockShopMenu::SetSwitchFour)
      .Method("SetSwitchFive", &UnlockShopMenu::SetSwitchFive)
      .Method("SetSwitchSix", &UnlockShopMenu::SetSwitchSix)
      .Method("Refresh", &UnlockShopMenu::Refresh);
}

ENGINE_REGISTER(UnlockShopMenu)

}  // namespace game

/*
 * Ties each unlock to a price, a preference key and pointers to members of three classes, so one
 * loop body can serve all six. A row holds no object: the caller supplies the page, switches or
 * menu and applies the pointer, as in this->*u.owned. Row order matches the shop's unlock index,
 * so row 0 is unlock 1 at 220.
 */
#pragma once
// What each unlock costs and where its flag, key, switch and shop controls live; the
// shop and the page walk this table instead of six copies.
#include <array>

#include "game/flow/unlock_keys.h"
#include "game/flow/unlock_shop_menu.h"
#include "game/flow/unlock_switches.h"
#include "game/flow/unlocks_page.h"

namespace game {

struct UnlockEntry {
  int price;
  bool UnlocksPage::*owned;
  const char* ownedKey;
  // Switch numbers do not simply follow unlock numbers: unlock 1 uses switchOne, unlock 2
  // switchZero and unlock 3 switchTwo.
  bool UnlockSwitches::*switchFlag;
  engine::Ref<engine::Toggle> UnlockShopMenu::*toggle;
  engine::Ref<engine::GameObject> UnlockShopMenu::*buyButton;
  engine::Ref<engine::GameObject> UnlockShopMenu::*ownedMarker;
};

// Unlocks 1 to 6.
inline const std::array<UnlockEntry, 6> kUnlocks = {{
    {220, &UnlocksPage::ownedOne, kOwnedKeys[0], &UnlockSwitches::switchOne, &UnlockShopMenu::toggleOne,
     &UnlockShopMenu::buyButtonOne, &UnlockShopMenu::ownedMarkerOne},
    {280, &UnlocksPage::ownedTwo, kOwnedKeys[1], &UnlockSwitches::switchZero, &UnlockShopMenu::toggleTwo,
     &UnlockShopMenu::buyButtonTwo, &UnlockShopMenu::ownedMarkerTwo},
    {1800, &UnlocksPage::ownedThree, kOwnedKeys[2], &UnlockSwitches::switchTwo, &UnlockShopMenu::toggleThree,
     &UnlockShopMenu::buyButtonThree, &UnlockShopMenu::ownedMarkerThree},
    {170, &UnlocksPage::ownedFour, kOwnedKeys[3], &UnlockSwitches::switchThree, &UnlockShopMenu::toggleFour,
     &UnlockShopMenu::buyButtonFour, &UnlockShopMenu::ownedMarkerFour},
    {4090, &UnlocksPage::ownedFive, kOwnedKeys[4], &UnlockSwitches::switchFour, &UnlockShopMenu::toggleFive,
     &UnlockShopMenu::buyButtonFive, &UnlockShopMenu::ownedMarkerFive},
    {700, &UnlocksPage::ownedSix, kOwnedKeys[5], &UnlockSwitches::switchFive, &UnlockShopMenu::toggleSix,
     &UnlockShopMenu::buyButtonSix, &UnlockShopMenu::ownedMarkerSix},
}};

}  // namespace game

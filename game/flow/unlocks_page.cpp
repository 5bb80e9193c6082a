/*
 * Moves the six owned flags between memory and saved preferences by walking kUnlocks, and swaps
 * the page's panels with the back object. Start loads the flags into the members, and SaveOwned
 * writes them out again.
 */
#include "game/flow/unlocks_page.h"

#include "engine/data/declare.h"
#include "engine/input/cursor.h"
#include "engine/io/player_prefs.h"
#include "game/flow/main_menu.h"
#include "game/flow/unlock_table.h"

namespace game {

void UnlocksPage::Start() {
  engine::Cursor::set_lockState(engine::CursorLockMode::Confined);
  LoadOwned();
}

void UnlocksPage::Update() {
  if (!resetRequested) return;
  // Cleared before the work, so one request causes one reset and not one each frame.
  resetRequested = false;
  ownedTwo = false;
  ownedOne = false;
  // Writes every key, so the four flags left alone are stored again with their current values.
  SaveOwned();
}

void UnlocksPage::LoadOwned() {
  for (const UnlockEntry& u : kUnlocks) this->*u.owned = SavedIntOr(u.ownedKey, 0) == 1;
}

void UnlocksPage::SaveOwned() {
  for (const UnlockEntry& u : kUnlocks) engine::PlayerPrefs::SetInt(u.ownedKey, this->*u.owned ? 1 : 0);
  engine::PlayerPrefs::Save();
}

void UnlocksPage::ShowPage() {
  PlayClick();
  // The back object is the reverse of the pages: ShowPage turns it off and HidePage brings it
  // back.
  for (auto& page : pageObjects) page->SetActive(true);
  backObject->SetActive(false);
}

void UnlocksPage::HidePage() {
  PlayClick();
  for (auto& page : pageObjects) page->SetActive(false);
  backObject->SetActive(true);
}

void UnlocksPage::PlayClick() { menu->PlayUiSound(2, 0.5f); }

void UnlocksPage::Declare(engine::Declaration<UnlocksPage>& d) {
  d.Field("resetRequested", &UnlocksPage::resetRequested)
      .Field("ownedTwo", &UnlocksPage::ownedTwo)
      .Field("ownedOne", &UnlocksPage::ownedOne)
      .Field("ownedThree", &UnlocksPage::ownedThree)
      .Field("ownedFour", &UnlocksPage::ownedFour)
      .Field("ownedFive", &UnlocksPage::ownedFive)
      .Field("ownedSix", &UnlocksPage::ownedSix)
      .Field("menu", &UnlocksPage::menu)
      .Field("pageObjects", &UnlocksPage::pageObjects)
      .Field("backObject", &UnlocksPage::backObject)
      .Method("LoadOwned", &UnlocksPage::LoadOwned)
      .Method("SaveOwned", &UnlocksPage::SaveOwned)
      .Method("ShowPage", &UnlocksPage::ShowPage)
      .Method("HidePage", &UnlocksPage::HidePage)
      .Method("PlayClick", &UnlocksPage::PlayClick);
}

ENGINE_REGISTER(UnlocksPage)

}  // namespace game

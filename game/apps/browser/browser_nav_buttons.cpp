/*
 * Finds the browser once in Start and forwards the page's button clicks to it; without a browser
 * each click does nothing. Most handlers pass straight through, while DropCurrentAndReload edits
 * the browser's history itself and then has it reload.
 */
#include "game/apps/browser/browser_nav_buttons.h"

#include "engine/core/game_object.h"
#include "game/apps/browser/browser_app.h"

using namespace engine;

namespace game {

void BrowserNavButtons::Declare(Declaration<BrowserNavButtons>& d) {
  d.Field("browser", &BrowserNavButtons::browser)
      .Method("Back", &BrowserNavButtons::Back)
      .Method("Forward", &BrowserNavButtons::Forward)
      .Method("Reload", &BrowserNavButtons::Reload)
      .Method("Navigate", &BrowserNavButtons::Navigate)
      .Method("GoToFixedAddress", &BrowserNavButtons::GoToFixedAddress)
      .Method("DropCurrentAndReload", &BrowserNavButtons::DropCurrentAndReload);
}

ENGINE_REGISTER(BrowserNavButtons)

void BrowserNavButtons::Start() { browser = FindObjectOfType<BrowserApp>(); }

void BrowserNavButtons::Back() {
  if (browser) browser->Back();
}

void BrowserNavButtons::Forward() {
  if (browser) browser->Forward();
}

void BrowserNavButtons::Reload() {
  if (browser) browser->Reload();
}

void BrowserNavButtons::Navigate(const std::string& address) {
  if (browser) browser->Navigate(address);
}

void BrowserNavButtons::GoToFixedAddress() {
  if (browser) browser->Navigate(kFixedAddress);
}

void BrowserNavButtons::DropCurrentAndReload() {
  // The one remaining entry is kept: an empty history has nothing to reload.
  if (!browser || browser->history.size() < 2) return;
  // Shortening the list first lets the index be derived from the new size: three entries become
  // two and the index 1. The index must be valid before Reload, as the old one could point past
  // the end.
  browser->history.pop_back();
  browser->historyIndex = static_cast<int>(browser->history.size()) - 1;
  browser->Reload();
}

}  // namespace game

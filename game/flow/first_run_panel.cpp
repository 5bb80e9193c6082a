/*
 * Shows or hides the first-run panel by a saved key, and fills a label with the application
 * version.
 */
#include "game/flow/first_run_panel.h"

#include "engine/core/game_object.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/text.h"
#include "game/flow/main_menu.h"
#include "game/flow/unlock_keys.h"

namespace game {

void FirstRunPanel::Start() {
  if (HasSavedInt(kFirstRunKey)) {
    gameObject()->SetActive(false);
    return;
  }
  // Set here and not in Close, so a panel the player never closes still counts as seen. The
  // current showing is unaffected, because the key is only tested above.
  engine::PlayerPrefs::SetInt(kFirstRunKey, 1);
}

void FirstRunPanel::Close() { gameObject()->SetActive(false); }
void FirstRunPanel::OpenLink() { engine::Application::OpenURL(MainMenu::kLinkA); }

void FirstRunPanel::Declare(engine::Declaration<FirstRunPanel>& d) {
  d.Method("Close", &FirstRunPanel::Close).Method("OpenLink", &FirstRunPanel::OpenLink);
}

void VersionLabel::Start() { GetComponent<engine::Text>()->set_text(engine::Application::version()); }

ENGINE_REGISTER(FirstRunPanel)
ENGINE_REGISTER(VersionLabel)

}  // namespace game

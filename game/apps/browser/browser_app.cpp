#include "game/apps/browser/browser_app.h"

#include "engine/core/game_object.h"
#include "engine/io/player_prefs.h"
#include "game/desktop/shell/built_rows.h"
#include "game/desktop/shell/network_list.h"

using namespace engine;

namespace game {

void BrowserApp::Declare(Declaration<BrowserApp>& d) {
  d.Field("network", &BrowserApp::network)
      .Field("downloadContent", &BrowserApp::downloadContent)
      .Field("keyPrefix", &BrowserApp::keyPrefix)
      .Field("userAccount", &BrowserApp::userAccount)
      .Method("RemoveDownload", &BrowserApp::RemoveDownload);
}

ENGINE_REGISTER(BrowserApp)

void BrowserApp::Start() {
  if (!userAccount) userAccount = FindObjectOfType<UserAccountSetup>();
  if (userAccount) keyPrefix = userAccount->keyPrefix;
}

void BrowserApp::RemoveDownload(const std::string& name) {
  if (downloadContent)
    if (Ref<Transform> entry = ChildNamed(downloadContent, name)) Object::Destroy(entry->gameObject());
  PlayerPrefs::SetInt(DownloadStateKey(name), 0);
}

}  // namespace game

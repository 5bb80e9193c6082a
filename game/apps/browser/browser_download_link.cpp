/*
 * Looks up the scene's browser once in Start and keeps it, so a later click only passes the file
 * name on. The downloads window is taken from the browser in the same step, and only when the
 * option is on. Without a browser the failed lookup is logged and a click starts no download.
 */
#include "game/apps/browser/browser_download_link.h"

#include <exception>

#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/apps/browser/browser_app.h"
#include "game/desktop/shell/app_window.h"

using namespace engine;

namespace game {

void BrowserDownloadLink::Declare(Declaration<BrowserDownloadLink>& d) {
  d.Field("openDownloadsWindow", &BrowserDownloadLink::openDownloadsWindow)
      .Field("browser", &BrowserDownloadLink::browser)
      .Field("downloadsWindow", &BrowserDownloadLink::downloadsWindow)
      .Method("StartDownload", &BrowserDownloadLink::StartDownload);
}

ENGINE_REGISTER(BrowserDownloadLink)

void BrowserDownloadLink::Start() {
  try {
    browser = FindObjectOfType<BrowserApp>();
    if (!browser) throw NullReferenceException("no browser in the scene");
    // Read once: switching the option on after Start does not fetch the window.
    if (openDownloadsWindow) downloadsWindow = browser->downloadsWindow;
  } catch (const std::exception& e) {
    Debug::Log(std::string("Download button without a browser: ") + e.what(), this);
  }
}

void BrowserDownloadLink::StartDownload(const std::string& name) {
  if (browser) browser->StartDownload(name);
  if (openDownloadsWindow && downloadsWindow) downloadsWindow->Open();
}

}  // namespace game

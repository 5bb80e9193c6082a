/*
 * Maps the browser's records to the names their fields have in data. BrowserSiteAsset is the one
 * type registered here; the site and download records are nested in it and described by their own
 * Declare. A name string and its member are tied only by these lines, so renaming a string cuts
 * off data written under the old one.
 */
#include "game/apps/browser/browser_records.h"

#include "engine/data/declare.h"

namespace game {

// The home, not-found and offline pages use this same record, so a changed name affects them as
// well as the site list.
void BrowserSiteRecord::Declare(engine::Declaration<BrowserSiteRecord>& d) {
  d.Field("title", &BrowserSiteRecord::title)
      .Field("address", &BrowserSiteRecord::address)
      .Field("icon", &BrowserSiteRecord::icon)
      .Field("pagePrefab", &BrowserSiteRecord::pagePrefab)
      .Field("featured", &BrowserSiteRecord::featured)
      .Field("hidden", &BrowserSiteRecord::hidden);
}

void BrowserLinkRecord::Declare(engine::Declaration<BrowserLinkRecord>& d) {
  d.Field("icon", &BrowserLinkRecord::icon)
      .Field("title", &BrowserLinkRecord::title)
      .Field("address", &BrowserLinkRecord::address);
}

void BrowserDownloadRecord::Declare(engine::Declaration<BrowserDownloadRecord>& d) {
  d.Field("name", &BrowserDownloadRecord::name)
      .Field("icon", &BrowserDownloadRecord::icon)
      .Field("size", &BrowserDownloadRecord::size)
      .Field("kind", &BrowserDownloadRecord::kind)
      .Field("songClip", &BrowserDownloadRecord::songClip)
      .Field("picture", &BrowserDownloadRecord::picture)
      .Field("videoClip", &BrowserDownloadRecord::videoClip)
      .Field("entryText", &BrowserDownloadRecord::entryText)
      .Field("onOpen", &BrowserDownloadRecord::onOpen);
}

void BrowserSiteAsset::Declare(engine::Declaration<BrowserSiteAsset>& d) {
  d.Field("homePage", &BrowserSiteAsset::homePage)
      .Field("notFoundPage", &BrowserSiteAsset::notFoundPage)
      .Field("offlinePage", &BrowserSiteAsset::offlinePage)
      .Field("sites", &BrowserSiteAsset::sites)
      .Field("downloads", &BrowserSiteAsset::downloads);
}

ENGINE_REGISTER(BrowserSiteAsset)

}  // namespace game

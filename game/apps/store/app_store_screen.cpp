/*
 * Runs an in-game app store: it builds rows from a catalog, shows the details of a chosen listing,
 * and handles downloads, installs, shortcuts and app windows. Installed and shortcut flags live in
 * PlayerPrefs under the listing name, and the same name identifies rows, shortcuts and windows
 * among their siblings. ShowListing copies a listing into the selected fields, which RevealDetails
 * puts on screen behind a cover. The featured banner is a loop of named coroutines: SlideTimer,
 * BannerFadeIn, BannerFadeOut and back. BuildLists has to run before StartFeatured, which uses the
 * indicators it creates.
 */
#include "game/apps/store/app_store_screen.h"

#include <algorithm>
#include <functional>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/declare.h"
#include "engine/io/player_prefs.h"
#include "game/apps/common/culture_compare.h"
#include "game/apps/store/download_item.h"
#include "game/desktop/kit/collapsible_panel.h"
#include "game/desktop/kit/double_click_detector.h"
#include "game/desktop/kit/flag_words.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/shell/built_rows.h"
#include "game/desktop/shell/network_list.h"
#include "game/desktop/shell/notification_sender.h"
#include "game/desktop/shell/page_navigator.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using T = AppStoreTexts;

// The names given to Routine are the ones the code below starts and stops coroutines by, so a
// routine used by name needs its entry here. DestroyWindowLater has none because it is started
// from its own handle, one run per window.
void AppStoreScreen::Declare(engine::Declaration<AppStoreScreen>& d) {
  d.Field("catalog", &AppStoreScreen::catalog)
      .Field("storeWindow", &AppStoreScreen::storeWindow)
      .Field("appWindowParent", &AppStoreScreen::appWindowParent)
      .Field("shortcutParent", &AppStoreScreen::shortcutParent)
      .Field("shortcutPrefab", &AppStoreScreen::shortcutPrefab)
      .Field("pageNavigator", &AppStoreScreen::pageNavigator)
      .Field("catalogRowPrefab", &AppStoreScreen::catalogRowPrefab)
      .Field("catalogParent", &AppStoreScreen::catalogParent)
      .Field("slideDuration", &AppStoreScreen::slideDuration)
      .Field("bannerFadeSpeed", &AppStoreScreen::bannerFadeSpeed)
      .Field("featuredZoomSpeed", &AppStoreScreen::featuredZoomSpeed)
      .Field("featuredImage", &AppStoreScreen::featuredImage)
      .Field("featuredIcon", &AppStoreScreen::featuredIcon)
      .Field("featuredDescription", &AppStoreScreen::featuredDescription)
      .Field("bannerCover", &AppStoreScreen::bannerCover)
      .Field("featuredOpenButton", &AppStoreScreen::featuredOpenButton)
      .Field("dotPrefab", &AppStoreScreen::dotPrefab)
      .Field("dotParent", &AppStoreScreen::dotParent)
      .Field("featuredSlots", &AppStoreScreen::featuredSlots)
      .Field("dots", &AppStoreScreen::dots)
      .Field("currentDot", &AppStoreScreen::currentDot)
      .Field("currentDotFill", &AppStoreScreen::currentDotFill)
      .Field("featuredIndex", &AppStoreScreen::featuredIndex)
      .Field("slideTimer", &AppStoreScreen::slideTimer)
      .Field("slidePaused", &AppStoreScreen::slidePaused)
      .Field("installedRowPrefab", &AppStoreScreen::installedRowPrefab)
      .Field("installedParent", &AppStoreScreen::installedParent)
      .Field("detailsCover", &AppStoreScreen::detailsCover)
      .Field("emptyPicture", &AppStoreScreen::emptyPicture)
      .Field("detailsFadeSpeed", &AppStoreScreen::detailsFadeSpeed)
      .Field("previewZoomSpeed", &AppStoreScreen::previewZoomSpeed)
      .Field("previewMaxScale", &AppStoreScreen::previewMaxScale)
      .Field("emptyText", &AppStoreScreen::emptyText)
      .Field("animator", &AppStoreScreen::animator)
      .Field("detailsText", &AppStoreScreen::detailsText)
      .Field("detailsIcon", &AppStoreScreen::detailsIcon)
      .Field("detailsPreview", &AppStoreScreen::detailsPreview)
      .Field("getButton", &AppStoreScreen::getButton)
      .Field("openButton", &AppStoreScreen::openButton)
      .Field("uninstallButton", &AppStoreScreen::uninstallButton)
      .Field("addShortcutButton", &AppStoreScreen::addShortcutButton)
      .Field("removeShortcutButton", &AppStoreScreen::removeShortcutButton)
      .Field("downloadsPanel", &AppStoreScreen::downloadsPanel)
      .Field("noDownloadsPlaceholder", &AppStoreScreen::noDownloadsPlaceholder)
      .Field("downloadParent", &AppStoreScreen::downloadParent)
      .Field("downloadPrefab", &AppStoreScreen::downloadPrefab)
      .Field("activeDownloads", &AppStoreScreen::activeDownloads)
      .Field("defaultDownloadSpeed", &AppStoreScreen::defaultDownloadSpeed)
      .Field("network", &AppStoreScreen::network)
      .Field("installNotifier", &AppStoreScreen::installNotifier)
      .Field("sortByName", &AppStoreScreen::sortByName)
      .Field("uninstallDelay", &AppStoreScreen::uninstallDelay)
      .Field("detailsPageName", &AppStoreScreen::detailsPageName)
      .Field("selectedName", &AppStoreScreen::selectedName)
      .Field("selectedDescription", &AppStoreScreen::selectedDescription)
      .Field("selectedIcon", &AppStoreScreen::selectedIcon)
      .Field("selectedThumbnail", &AppStoreScreen::selectedThumbnail)
      .Field("selectedPreview", &AppStoreScreen::selectedPreview)
      .Field("selectedSize", &AppStoreScreen::selectedSize)
      .Field("selectedInstalled", &AppStoreScreen::selectedInstalled)
      .Field("selectedWindowPrefab", &AppStoreScreen::selectedWindowPrefab)
      .Field("selectedDownloading", &AppStoreScreen::selectedDownloading)
      .Method("StartFeatured", &AppStoreScreen::StartFeatured)
      .Method("ExpandDownloads", &AppStoreScreen::ExpandDownloads)
      .Method("CollapseDownloads", &AppStoreScreen::CollapseDownloads)
      .Method("ToggleDownloads", &AppStoreScreen::ToggleDownloads)
      .Method("BuildLists", &AppStoreScreen::BuildLists)
      .Method("ShowFirstInstalled", &AppStoreScreen::ShowFirstInstalled)
      .Method("OpenApp", &AppStoreScreen::OpenApp)
      .Method("AddShortcut", &AppStoreScreen::AddShortcut)
      .Method("RemoveShortcut", &AppStoreScreen::RemoveShortcut)
      .Method("StartDownload", &AppStoreScreen::StartDownload)
      .Method("Uninstall", &AppStoreScreen::Uninstall)
      .Method("UpdatePlaceholder", &AppStoreScreen::UpdatePlaceholder)
      .Routine(T::kReveal, &AppStoreScreen::RevealDetails)
      .Routine(T::kCoverFadeOut, &AppStoreScreen::FadeOutDetailsCover)
      .Routine(T::kWaitForNetwork, &AppStoreScreen::WaitForNetwork)
      .Routine(T::kDelayedRenewal, &AppStoreScreen::RenewDetailsLater)
      .Routine(T::kSlideTimer, &AppStoreScreen::SlideTimer)
      .Routine(T::kBannerFadeIn, &AppStoreScreen::BannerFadeIn)
      .Routine(T::kBannerFadeOut, &AppStoreScreen::BannerFadeOut);
}

ENGINE_REGISTER(AppStoreScreen)

namespace {

float Alpha(const engine::Graphic& g) { return g.color().a; }

void SetAlpha(engine::Graphic& g, float a) {
  engine::Color c = g.color();
  c.a = a;
  g.set_color(c);
}

// The details and banner buttons are shared by all listings. Without the clearing step a click
// would also act on every listing bound earlier.
void Rebind(engine::Button& button, std::function<void()> action) {
  button.onClick().RemoveAllListeners();
  button.onClick().AddListener(std::move(action));
}

void SetText(const Ref<GameObject>& row, const char* child, const std::string& text) {
  RowPart<engine::Text>(row, child)->set_text(text);
}

void SetPicture(const Ref<GameObject>& row, const char* child, const Ref<engine::Sprite>& sprite) {
  RowPart<engine::Image>(row, child)->set_sprite(sprite);
}

// Adds the same step to each axis, so growth is linear over time rather than compounding.
void GrowScale(Transform& t, float by) {
  engine::Vector3 s = t.localScale();
  t.set_localScale(engine::Vector3(s.x + by, s.y + by, s.z + by));
}

}  // namespace

// The key is the listing name plus a fixed suffix, so renaming a listing loses its saved state.
// Anything that does not parse as true counts as not installed.
bool AppStoreScreen::IsInstalled(const std::string& name) {
  return FlagWords::Parse(engine::PlayerPrefs::GetString(name + T::kInstalledKey)) == true;
}

bool AppStoreScreen::HasShortcut(const std::string& name) {
  return FlagWords::Parse(engine::PlayerPrefs::GetString(name + T::kShortcutKey)) == true;
}

// The first exact match wins, so listing names have to be unique. The pointer refers to a place in
// the catalog's list; do not keep it across BuildLists, whose sort can move another listing there.
StoreListing* AppStoreScreen::FindListing(const std::string& name) {
  if (!catalog) return nullptr;
  for (auto& l : catalog->listings)
    if (l.name == name) return &l;
  return nullptr;
}

// The index is a position in the catalog's current order, so it follows the sort done in
// BuildLists.
StoreListing& AppStoreScreen::ListingAt(int index) { return engine::At(catalog->listings, index); }

void AppStoreScreen::Play(const char* state) { animator->Play(state); }

void AppStoreScreen::Start() {
  BuildLists();
  UpdatePlaceholder();
  SetAlpha(*bannerCover, 0.0f);
  SetAlpha(*detailsCover, 0.0f);
  // While the component is off, Update does not run and SlideTimer ends at its enabled check, so
  // the banner rests until the screen is enabled again.
  set_enabled(false);
}

void AppStoreScreen::Update() {
  const float dt = engine::Time::deltaTime();
  // slideTimer only draws the indicator: with a duration of 5, two seconds fill it to 0.4. The
  // slide itself changes when the SlideTimer coroutine has waited its time.
  if (slideTimer <= slideDuration && !slidePaused) {
    slideTimer += dt;
    currentDotFill->set_fillAmount(slideTimer / slideDuration);
  }
  // A zoom speed of 1 adds 0.1 to the scale per second. There is no cap here; BannerFadeIn sets
  // the scale back to one at each slide change.
  GrowScale(*featuredImage->transform(), featuredZoomSpeed * 0.1f * dt);
  // The limit is tested before the step, so the final scale can end slightly above
  // previewMaxScale. RevealDetails resets it for the next preview.
  if (detailsPreview->transform()->localScale().x <= previewMaxScale)
    GrowScale(*detailsPreview->transform(), previewZoomSpeed * 0.1f * dt);
}

Ref<GameObject> AppStoreScreen::AddInstalledRow(const StoreListing& listing) {
  Ref<GameObject> row = AddRow(installedRowPrefab, installedParent);
  // The name is the row's key: the click handler reads it back to pick the listing, and Uninstall
  // finds the row by it.
  row->set_name(listing.name);
  SetText(row, T::kNameChild, listing.name);
  SetPicture(row, T::kThumbnailChild, listing.thumbnail);
  Ref<AppStoreScreen> self(this);
  row->GetComponent<engine::Button>()->onClick().AddListener(std::function<void()>([self, row] {
    if (self && row) self->ShowListing(row->name(), true, false);
  }));
  return row;
}

// Needs both the catalog and the store window. Without either it logs an error, switches the
// component off and leaves the existing rows as they are.
void AppStoreScreen::BuildLists() {
  if (!catalog || !storeWindow) {
    engine::Debug::LogError(T::kMissingPartsError, this);
    set_enabled(false);
    return;
  }
  pageNavigator = storeWindow->GetComponent<PageNavigator>();
  // Rebuilt whole, so the indicator list starts again with the indicators.
  DestroyRows(dotParent);
  dots.clear();
  DestroyRows(installedParent);
  DestroyRows(catalogParent);
  DestroyRows(downloadParent);
  // Sorts the catalog itself, not a copy, so every later index, the featured slides included,
  // refers to the sorted order. Listings that compare equal keep their relative order.
  if (sortByName)
    std::stable_sort(catalog->listings.begin(), catalog->listings.end(),
                     [](const StoreListing& a, const StoreListing& b) { return CultureLess(a.name, b.name); });

  for (auto& listing : catalog->listings) {
    const std::string key = listing.name + T::kInstalledKey;
    // Only a missing key is filled in. Uninstall stores an explicit false, so a preinstalled app
    // that was removed stays removed at the next build.
    if (listing.preinstalled && !engine::PlayerPrefs::HasKey(key)) engine::PlayerPrefs::SetString(key, FlagWords::kTrue);
    Ref<GameObject> row = AddInstalledRow(listing);
    if (IsInstalled(listing.name))
      row->SetActive(true);
    else
      engine::Object::Destroy(row);
    // The download rows were removed above, so the marks that went with them are cleared too.
    listing.downloading = false;
  }

  Ref<AppStoreScreen> self(this);
  for (auto& listing : catalog->listings) {
    // Copied for the click handlers, which run long after this loop and must not depend on the
    // listing's place in the catalog.
    const std::string name = listing.name;
    Ref<GameObject> row = AddRow(catalogRowPrefab, catalogParent);
    row->set_name(name);
    row->SetActive(true);
    SetPicture(row, T::kBannerChild, listing.banner);
    SetText(row, T::kCatalogNameChild, name);
    row->GetComponent<engine::Button>()->onClick().AddListener(std::function<void()>([self, name] {
      if (!self) return;
      self->ShowListing(name, true, true);
      self->pageNavigator->ShowPage(self->detailsPageName);
    }));
    ChildNamed(row->transform(), T::kInstalledMarkerChild)->gameObject()->SetActive(IsInstalled(name));
    if (HasShortcut(name)) {
      Ref<GameObject> shortcut = AddRow(shortcutPrefab, shortcutParent);
      shortcut->set_name(name);
      shortcut->SetActive(true);
      SetText(shortcut, T::kNameChild, name);
      SetPicture(shortcut, T::kShortcutPictureChild, listing.icon);
      shortcut->GetComponent<engine::Button>()->onClick().AddListener(std::function<void()>([self, name] {
        if (self) self->OpenApp(name);
      }));
    }
  }

  // featuredSlots supplies only the number of slides; slide k shows catalog listing k. With three
  // slots the first three listings are featured, so the catalog must hold at least as many
  // listings as there are slots.
  for (int k = 0; k < static_cast<int>(featuredSlots.size()); ++k) {
    Ref<GameObject> dot = AddRow(dotPrefab, dotParent);
    dot->set_name(ListingAt(k).name);
    dot->SetActive(true);
    RowPart<engine::Button>(dot, T::kDotButtonChild)->onClick().AddListener(std::function<void()>([self, dot] {
      if (self && dot) self->SelectSlide(dot);
    }));
    // Kept in the same order as the children of dotParent, because one index addresses both the
    // animator here and the fill image in DotFillAt.
    dots.push_back(dot->GetComponent<engine::Animator>());
  }
}

// Takes a snapshot of the listing, so a later change to it shows only after it is selected again.
// An unknown name returns early and leaves the previous selection in place.
void AppStoreScreen::SelectListing(const std::string& name) {
  const StoreListing* l = FindListing(name);
  if (!l) return;
  selectedName = l->name;
  selectedDescription = l->description;
  selectedIcon = l->icon;
  selectedThumbnail = l->thumbnail;
  selectedPreview = l->preview;
  selectedSize = l->size;
  selectedWindowPrefab = l->windowPrefab;
  selectedDownloading = l->downloading;
  // Read from the saved flag, not from the listing, so whoever changes the flag has to do so
  // before selecting.
  selectedInstalled = IsInstalled(l->name);
}

void AppStoreScreen::SetShortcutButtons(bool shortcut) {
  addShortcutButton->gameObject()->SetActive(!shortcut);
  removeShortcutButton->gameObject()->SetActive(shortcut);
}

// Selects the listing, restarts the reveal and puts the details page into one of its states:
// installed, available, downloading or offline. Buttons are bound only for the state that uses
// them.
void AppStoreScreen::ShowListing(const std::string& name, bool showPage, bool coverAtOnce) {
  SelectListing(name);
  // Both fades change the same cover, so a running one has to end before the new reveal starts.
  // The cover keeps its current alpha, and the new fade continues from there.
  StopCoroutine(T::kReveal);
  StopCoroutine(T::kCoverFadeOut);
  StartCoroutine(T::kReveal, std::any(coverAtOnce));
  Ref<AppStoreScreen> self(this);
  // Installed is tested first, so a listing that still carries its downloading mark is shown as
  // installed once its flag is saved.
  if (selectedInstalled) {
    Play(T::kInstalled);
    Rebind(*openButton, [self, name] { if (self) self->OpenApp(name); });
    Rebind(*uninstallButton, [self, name] { if (self) self->Uninstall(name); });
    Rebind(*addShortcutButton, [self, name] { if (self) self->AddShortcut(name); });
    Rebind(*removeShortcutButton, [self, name] { if (self) self->RemoveShortcut(name); });
    SetShortcutButtons(HasShortcut(name));
  } else if (!selectedDownloading) {
    Play(T::kAvailable);
    Rebind(*getButton, [self, name] { if (self) self->StartDownload(name); });
  } else {
    Play(T::kDownloading);
  }
  // Played after the state chosen above so that offline replaces it. Installed apps are exempt and
  // stay usable without a network.
  if (network && !network->isConnected && !selectedInstalled) {
    StartCoroutine(T::kWaitForNetwork);
    Play(T::kOffline);
  }
  detailsIcon->gameObject()->SetActive(true);
  UpdateInstalledListVisibility();
  if (showPage) pageNavigator->ShowPage(detailsPageName);
}

// Fills the details without changing the page. With no rows at all it shows the empty text and
// picture; with rows but no installed listing it leaves the details untouched.
void AppStoreScreen::ShowFirstInstalled() {
  if (installedParent->childCount() > 0) {
    for (const auto& l : catalog->listings)
      if (IsInstalled(l.name)) {
        ShowListing(l.name, false, true);
        return;
      }
    return;
  }
  detailsText->set_text(emptyText);
  detailsPreview->set_sprite(emptyPicture);
  detailsIcon->gameObject()->SetActive(false);
}

void AppStoreScreen::OpenApp(const std::string& name) {
  // Selecting supplies the window prefab used below, and it also makes this app the current
  // selection of the details page.
  SelectListing(name);
  // A window that is open, or still closing, is not opened twice.
  if (ChildNamed(appWindowParent, name)) return;
  Ref<GameObject> window = AddRow(selectedWindowPrefab, appWindowParent);
  // This name is what the check above looks for at the next OpenApp.
  window->set_name(name);
  Ref<AppWindow> app = window->GetComponent<AppWindow>();
  app->Initialize();
  Ref<AppStoreScreen> self(this);
  // Attached before Open, so a close that follows at once is still noticed.
  app->onClose.AddListener(std::function<void()>([self, window] {
    if (self && window) self->StartCoroutine(self->DestroyWindowLater(window));
  }));
  window->SetActive(true);
  app->Open();
}

// The window stays a child of its parent during the delay, which is why OpenApp refuses the same
// app until it is gone. It is tested again after the wait because it may have been destroyed in
// the meantime.
engine::IEnumerator AppStoreScreen::DestroyWindowLater(Ref<GameObject> window) {
  co_yield engine::WaitForSeconds(kWindowDestroyDelay);
  if (window) engine::Object::Destroy(window);
}

void AppStoreScreen::AddShortcut(const std::string& name) {
  SelectListing(name);
  // The saved flag is what lets BuildLists create the shortcut again later; the object made below
  // does not outlast the scene.
  engine::PlayerPrefs::SetString(name + T::kShortcutKey, FlagWords::kTrue);
  Ref<GameObject> shortcut = AddRow(shortcutPrefab, shortcutParent);
  shortcut->set_name(selectedName);
  shortcut->SetActive(true);
  SetText(shortcut, T::kNameChild, selectedName);
  SetPicture(shortcut, T::kShortcutPictureChild, selectedThumbnail);
  Ref<AppStoreScreen> self(this);
  shortcut->GetComponent<DoubleClickDetector>()->onDoubleClick.AddListener(std::function<void()>([self, name] {
    if (self) self->OpenApp(name);
  }));
  SetShortcutButtons(true);
}

// The flag and the buttons change even when no shortcut object of that name is found.
void AppStoreScreen::RemoveShortcut(const std::string& name) {
  engine::PlayerPrefs::SetString(name + T::kShortcutKey, FlagWords::kFalse);
  SetShortcutButtons(false);
  if (Ref<Transform> shortcut = ChildNamed(shortcutParent, name)) engine::Object::Destroy(shortcut->gameObject());
}

void AppStoreScreen::StartDownload(const std::string& name) {
  // Marked before SelectListing, which copies the mark into selectedDownloading; in the other
  // order the details would still count as not downloading.
  if (StoreListing* l = FindListing(name)) l->downloading = true;
  SelectListing(name);
  Ref<GameObject> row = AddRow(downloadPrefab, downloadParent);
  row->set_name(selectedName);
  row->SetActive(true);
  Ref<DownloadItem> item = row->GetComponent<DownloadItem>();
  // The item gets its store, name, picture and size before it is enabled, so its first update
  // already finds them.
  item->store = Ref<AppStoreScreen>(this);
  item->listingName = selectedName;
  item->picture = selectedThumbnail;
  item->size = selectedSize;
  item->set_enabled(true);
  Play(T::kDownloading);
  // Each started download has to end in exactly one CompleteDownload or CancelDownload, or the
  // count never returns to zero and the placeholder stays hidden.
  ++activeDownloads;
  UpdatePlaceholder();
}

void AppStoreScreen::CompleteDownload(const std::string& name) {
  // Saved first, because ShowListing reads this flag to choose the installed state and to bind the
  // matching buttons.
  engine::PlayerPrefs::SetString(name + T::kInstalledKey, FlagWords::kTrue);
  ShowListing(name, true, true);
  if (Ref<Transform> row = ChildNamed(catalogParent, name))
    ChildNamed(row, T::kInstalledMarkerChild)->gameObject()->SetActive(true);

  Ref<AppStoreScreen> self(this);
  addShortcutButton->gameObject()->SetActive(true);
  Rebind(*addShortcutButton, [self, name] { if (self) self->AddShortcut(name); });
  removeShortcutButton->gameObject()->SetActive(false);
  Rebind(*removeShortcutButton, [self, name] { if (self) self->RemoveShortcut(name); });
  uninstallButton->gameObject()->SetActive(true);
  Rebind(*uninstallButton, [self, name] { if (self) self->Uninstall(name); });
  openButton->gameObject()->SetActive(true);
  Rebind(*openButton, [self, name] { if (self) self->OpenApp(name); });

  if (installNotifier) {
    installNotifier->gameObject()->set_name(name);
    installNotifier->title = name;
    // The configured message stays as it was, so the next install starts from it again.
    const std::string configured = installNotifier->buttonPopupText;
    // The name is appended for this one showing: a configured "Installed: " becomes "Installed:
    // Notes" for an app called Notes. Without the restore below, the next install would append to
    // that.
    installNotifier->buttonPopupText = configured + name;
    installNotifier->ShowWithButtons();
    installNotifier->buttonPopupText = configured;
  }

  if (StoreListing* l = FindListing(name)) {
    // Rows are built only for a finished install or by BuildLists, so the new app needs its row
    // added here.
    AddInstalledRow(*l)->SetActive(true);
    l->downloading = false;
  }
  // The list's container may have been hidden while nothing was installed, and the new row would
  // be invisible inside it.
  installedParent->parent()->gameObject()->SetActive(true);
  Play(T::kInstalled);
  --activeDownloads;
  UpdatePlaceholder();
  UpdateInstalledListVisibility();
}

void AppStoreScreen::CancelDownload(const std::string& name) {
  --activeDownloads;
  UpdatePlaceholder();
  if (StoreListing* l = FindListing(name)) l->downloading = false;
  // The animator shows the selected listing, so cancelling a download in the background must not
  // change the page of another app.
  if (name == selectedName) Play(T::kCancelled);
}

// Removes the row, the saved flag, the catalog marker and the shortcut at once, while the details
// page keeps its uninstalling state until RenewDetailsLater runs.
void AppStoreScreen::Uninstall(const std::string& name) {
  Play(T::kUninstalling);
  if (Ref<Transform> row = ChildNamed(installedParent, name)) engine::Object::Destroy(row->gameObject());
  engine::PlayerPrefs::SetString(name + T::kInstalledKey, FlagWords::kFalse);
  if (Ref<Transform> row = ChildNamed(catalogParent, name))
    ChildNamed(row, T::kInstalledMarkerChild)->gameObject()->SetActive(false);
  if (HasShortcut(name)) {
    engine::PlayerPrefs::SetString(name + T::kShortcutKey, FlagWords::kFalse);
    if (Ref<Transform> shortcut = ChildNamed(shortcutParent, name)) engine::Object::Destroy(shortcut->gameObject());
  }
  // The removed row still counts as a child here, so after the last uninstall the list is hidden
  // only by the later ShowListing in RenewDetailsLater.
  UpdateInstalledListVisibility();
  StartCoroutine(T::kDelayedRenewal, std::any(name));
}

void AppStoreScreen::UpdateInstalledListVisibility() {
  // Rows whose destruction is pending still count.
  installedParent->parent()->gameObject()->SetActive(installedParent->childCount() > 0);
}

void AppStoreScreen::UpdatePlaceholder() { noDownloadsPlaceholder->gameObject()->SetActive(activeDownloads == 0); }

void AppStoreScreen::ExpandDownloads() {
  downloadsPanel->Expand();
  UpdatePlaceholder();
}

void AppStoreScreen::CollapseDownloads() {
  downloadsPanel->Collapse();
  UpdatePlaceholder();
}

void AppStoreScreen::ToggleDownloads() {
  downloadsPanel->Toggle();
  UpdatePlaceholder();
}

// Returns false when no progress is possible and then leaves speed unchanged. With no network list
// at all, downloads run at the default speed. The caller keeps warned between calls, so a bad
// network index is logged once rather than at every query.
bool AppStoreScreen::DownloadSpeed(float& speed, bool& warned) const {
  if (!network) {
    speed = defaultDownloadSpeed;
    return true;
  }
  // Being disconnected is an ordinary state and gives no warning, unlike a connected list whose
  // index lies outside its networks.
  if (!network->isConnected) return false;
  const int i = network->connectedIndex;
  if (i < 0 || i >= static_cast<int>(network->networks.size())) {
    if (!warned) engine::Debug::LogWarning(T::kNoSpeedWarning, network.get());
    warned = true;
    return false;
  }
  speed = network->StoreDownloadRate();
  return true;
}

// Fades the cover in, swaps the contents while it hides them, then starts the fade out. At a fade
// speed of 2 a full fade takes about half a second.
engine::IEnumerator AppStoreScreen::RevealDetails(bool coverAtOnce) {
  if (coverAtOnce) SetAlpha(*detailsCover, 1.0f);
  // Ends only when alpha has gone above 1. With coverAtOnce it starts at exactly 1, which still
  // passes the test, so the covered page is held for a frame before the swap.
  while (Alpha(*detailsCover) <= 1.0f) {
    SetAlpha(*detailsCover, Alpha(*detailsCover) + engine::Time::deltaTime() * detailsFadeSpeed);
    co_yield nullptr;
  }
  // Reads the selected fields now, not when the routine started, so the screen shows the latest
  // selection.
  detailsIcon->set_sprite(selectedIcon);
  detailsText->set_text(selectedDescription);
  detailsPreview->set_sprite(selectedPreview);
  detailsPreview->transform()->set_localScale(engine::Vector3::one());
  StartCoroutine(T::kCoverFadeOut);
  StopCoroutine(T::kReveal);
}

// Runs until alpha has dropped below 0, so the last step leaves the cover fully transparent.
engine::IEnumerator AppStoreScreen::FadeOutDetailsCover() {
  while (Alpha(*detailsCover) >= 0.0f) {
    SetAlpha(*detailsCover, Alpha(*detailsCover) - engine::Time::deltaTime() * detailsFadeSpeed);
    co_yield nullptr;
  }
  StopCoroutine(T::kCoverFadeOut);
}

engine::IEnumerator AppStoreScreen::WaitForNetwork() {
  while (!network->isConnected) co_yield engine::WaitForSeconds(1.0f);
  // The state is chosen after the wait, from the selection as it is by then, which may differ from
  // the one that started the wait.
  Play(selectedDownloading ? T::kDownloading : T::kReconnected);
  StopCoroutine(T::kWaitForNetwork);
}

// The name is held by value because the routine sleeps through uninstallDelay. The flag is already
// false by then, so ShowListing binds the get button again or shows the offline state.
engine::IEnumerator AppStoreScreen::RenewDetailsLater(std::string name) {
  co_yield engine::WaitForSeconds(uninstallDelay);
  Play(!network || network->isConnected ? T::kAvailable : T::kOfflineAfterUninstall);
  ShowListing(name, true, true);
}

// ---- featured banner ------------------------------------------------------------------

Ref<engine::Image> AppStoreScreen::DotFillAt(int index) const {
  // The index is a sibling position under dotParent, the same number as the slide's.
  return RowPart<engine::Image>(dotParent->GetChild(index)->gameObject(), T::kDotFillChild);
}

void AppStoreScreen::StartFeatured() {
  // The window starts the banner at every open: a chain still running from the last
  // open would otherwise run beside the new one and skip slides.
  StopCoroutine(T::kSlideTimer);
  StopCoroutine(T::kBannerFadeIn);
  StopCoroutine(T::kBannerFadeOut);
  SetAlpha(*bannerCover, 0.0f);
  slidePaused = false;
  slideTimer = 0.0f;
  // Has to match featuredIndex, as Update writes the fill of whichever indicator is current.
  currentDotFill = DotFillAt(featuredIndex);
  currentDot = engine::At(dots, featuredIndex);
  currentDot->Play(T::kDotSelected);
  ShowFeatured();
  UpdateInstalledListVisibility();
  ShowFirstInstalled();
  // By name like every later timer, so a dot click stops this one too.
  StartCoroutine(T::kSlideTimer);
}

void AppStoreScreen::ShowFeatured() {
  const StoreListing& l = ListingAt(featuredIndex);
  featuredImage->set_sprite(l.preview);
  featuredIcon->set_sprite(l.icon);
  featuredDescription->set_text(l.description);
  Ref<AppStoreScreen> self(this);
  // The handler looks up featuredIndex at the moment of the click, so it follows the index even
  // between two calls of this method.
  Rebind(*featuredOpenButton, [self] {
    if (self) self->ShowListing(self->ListingAt(self->featuredIndex).name, true, true);
  });
}

// Jumps to the clicked indicator's slide. It relies on StartFeatured having set currentDot, which
// is deselected here before the index moves on.
void AppStoreScreen::SelectSlide(const Ref<GameObject>& indicator) {
  // All three links of the banner loop are stopped, since the running one is not known; one left
  // over would start a second loop beside the new fade.
  StopCoroutine(T::kSlideTimer);
  StopCoroutine(T::kBannerFadeIn);
  StopCoroutine(T::kBannerFadeOut);
  currentDot->Play(T::kDotDeselected);
  featuredIndex = indicator->transform()->GetSiblingIndex();
  currentDot = engine::At(dots, featuredIndex);
  currentDot->Play(T::kDotSelected);
  slideTimer = 0.0f;
  currentDotFill->set_fillAmount(0.0f);
  // Holds the new indicator at empty until BannerFadeIn has swapped the slide under the cover.
  slidePaused = true;
  StartCoroutine(T::kBannerFadeIn);
}

engine::IEnumerator AppStoreScreen::SlideTimer() {
  co_yield engine::WaitForSeconds(slideDuration);
  // Ending here breaks the loop while the screen is off; StartFeatured starts it again.
  if (!enabled()) co_return;
  currentDot->Play(T::kDotDeselected);
  // Wraps after the last slide: with 4 slots, index 3 goes to 0 and index 1 goes to 2.
  featuredIndex = featuredIndex == static_cast<int>(featuredSlots.size()) - 1 ? 0 : featuredIndex + 1;
  slideTimer = 0.0f;
  slidePaused = true;
  currentDotFill->set_fillAmount(0.0f);
  currentDot = engine::At(dots, featuredIndex);
  currentDot->Play(T::kDotSelected);
  // The next SlideTimer starts only after both fades, so a slide's full turn lasts slideDuration
  // plus the fade times.
  StartCoroutine(T::kBannerFadeIn);
  StopCoroutine(T::kSlideTimer);
}

engine::IEnumerator AppStoreScreen::BannerFadeIn() {
  while (Alpha(*bannerCover) <= 1.0f) {
    SetAlpha(*bannerCover, Alpha(*bannerCover) + engine::Time::deltaTime() * bannerFadeSpeed);
    co_yield nullptr;
  }
  // Changed only now that the cover is opaque. The order matters: Update resumes filling as soon
  // as slidePaused is false, so the fill image must already be the new one.
  currentDotFill = DotFillAt(featuredIndex);
  featuredImage->transform()->set_localScale(engine::Vector3::one());
  slidePaused = false;
  ShowFeatured();
  StartCoroutine(T::kBannerFadeOut);
  StopCoroutine(T::kBannerFadeIn);
}

engine::IEnumerator AppStoreScreen::BannerFadeOut() {
  // Goes below 0 before ending; the next BannerFadeIn starts from that slightly negative alpha,
  // which adds at most about a frame.
  while (Alpha(*bannerCover) >= 0.0f) {
    SetAlpha(*bannerCover, Alpha(*bannerCover) - engine::Time::deltaTime() * bannerFadeSpeed);
    co_yield nullptr;
  }
  // Stopped before the new timer starts, so the stop reaches only this fade.
  StopCoroutine(T::kBannerFadeOut);
  StartCoroutine(T::kSlideTimer);
}

}  // namespace game

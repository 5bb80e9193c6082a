/*
 * Turns the text of the address field into a shown page: StartLoading runs the bar and a timed
 * routine, and LoadPage then picks the site, builds its page and updates the history. Back,
 * Forward and Reload take the same path from a history entry, with flags that LoadPage consumes.
 * Bookmarks and download states live in PlayerPrefs under keys that begin with keyPrefix, so the
 * prefix must be set before the lists are rebuilt. A click on a download opens the window of its
 * application first and hands over the content once that application has started.
 */
#include "game/apps/browser/browser_app.h"

#include <exception>
#include <functional>
#include <memory>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/io/player_prefs.h"
#include "engine/math/float_format.h"
#include "game/apps/browser/browser_address.h"
#include "game/apps/music/music_player_screen.h"
#include "game/apps/notes/media_list_screen.h"
#include "game/apps/pictures/picture_viewer.h"
#include "game/apps/video/video_player_app.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/shell/built_rows.h"
#include "game/desktop/shell/network_list.h"
#include "game/desktop/shell/page_navigator.h"
#include "game/desktop/shell/timed_notification_trigger.h"

using namespace engine;

namespace game {

// The load routine is registered under kLoadRoutine, the same constant StartLoading passes to
// start and stop it by name; the two must stay equal.
void BrowserApp::Declare(Declaration<BrowserApp>& d) {
  d.Field("network", &BrowserApp::network)
      .Field("siteData", &BrowserApp::siteData)
      .Field("titleText", &BrowserApp::titleText)
      .Field("iconImage", &BrowserApp::iconImage)
      .Field("pageContainer", &BrowserApp::pageContainer)
      .Field("addressField", &BrowserApp::addressField)
      .Field("loadingBar", &BrowserApp::loadingBar)
      .Field("backButton", &BrowserApp::backButton)
      .Field("forwardButton", &BrowserApp::forwardButton)
      .Field("bookmarkAnimator", &BrowserApp::bookmarkAnimator)
      .Field("bookmarkContent", &BrowserApp::bookmarkContent)
      .Field("bookmarkPrefab", &BrowserApp::bookmarkPrefab)
      .Field("downloadPrefab", &BrowserApp::downloadPrefab)
      .Field("downloadContent", &BrowserApp::downloadContent)
      .Field("noDownloads", &BrowserApp::noDownloads)
      .Field("downloadsWindow", &BrowserApp::downloadsWindow)
      .Field("loadDuration", &BrowserApp::loadDuration)
      .Field("extraNumber", &BrowserApp::extraNumber)
      .Field("keyPrefix", &BrowserApp::keyPrefix)
      .Field("userAccount", &BrowserApp::userAccount)
      .Field("currentPage", &BrowserApp::currentPage)
      .Field("history", &BrowserApp::history)
      .Field("bookmarks", &BrowserApp::bookmarks)
      .Field("historyIndex", &BrowserApp::historyIndex)
      .Field("loadingAnimator", &BrowserApp::loadingAnimator)
      .Field("siteIndex", &BrowserApp::siteIndex)
      .Field("downloadIndex", &BrowserApp::downloadIndex)
      .Field("navigatingHistory", &BrowserApp::navigatingHistory)
      .Field("loading", &BrowserApp::loading)
      .Field("awaitingEnter", &BrowserApp::awaitingEnter)
      .Field("jumpToEnd", &BrowserApp::jumpToEnd)
      .Method("ResetView", &BrowserApp::ResetView)
      .Method("OnAddressSelected", &BrowserApp::OnAddressSelected)
      .Method("Navigate", &BrowserApp::Navigate)
      .Method("StartLoading", &BrowserApp::StartLoading)
      .Method("Back", &BrowserApp::Back)
      .Method("Forward", &BrowserApp::Forward)
      .Method("Reload", &BrowserApp::Reload)
      .Method("ToggleBookmark", &BrowserApp::ToggleBookmark)
      .Method("ClearBookmarks", &BrowserApp::ClearBookmarks)
      .Method("StartDownload", &BrowserApp::StartDownload)
      .Method("RemoveDownload", &BrowserApp::RemoveDownload)
      .Routine(kLoadRoutine, &BrowserApp::LoadAfterDelay);
}

ENGINE_REGISTER(BrowserApp)

namespace {

// Callers use the result at once, so a missing child stops here with its name in the message.
Ref<Transform> PartOf(const Ref<GameObject>& entry, const char* child) {
  Ref<Transform> t = entry->transform()->Find(child);
  if (!t) throw NullReferenceException(std::string("The entry has no child '") + child + "'");
  return t;
}

std::string WithoutSuffix(std::string name, const std::string& suffix) {
  for (size_t at; (at = name.find(suffix)) != std::string::npos;) name.erase(at, suffix.size());
  return name;
}

// Text of nothing but blanks has no first character to keep and returns early. For " ab " b is 1
// and e is 2, so two characters are taken.
std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The application object of that name, also while its closed window keeps it inactive.
template <class T>
Ref<T> AppNamed(const char* name) {
  for (Ref<T>& app : FindObjectsOfType<T>(/*includeInactive=*/true))
    if (app->gameObject()->name() == name) return app;
  throw NullReferenceException(std::string("No application object '") + name + "' in the scene");
}

// The search includes inactive parents because a closed window is inactive, and that is the usual
// case when a download is opened.
void OpenWindowOf(const Ref<GameObject>& go) {
  Ref<AppWindow> window = go->GetComponentInParent<AppWindow>(/*includeInactive=*/true);
  if (!window) throw NullReferenceException("'" + go->name() + "' has no window");
  window->Open();
}

}  // namespace

void BrowserApp::Start() {
  if (!userAccount) userAccount = FindObjectOfType<UserAccountSetup>();
  // Copied before ResetView, whose bookmark and download lists are read from keys built with this
  // prefix.
  if (userAccount) keyPrefix = userAccount->keyPrefix;
  // A browser kept only for its download entries (no sites) has no view to show.
  if (!siteData) {
    Debug::Log("The browser has no site data: no pages to show", this);
    return;
  }
  ResetView();
}

void BrowserApp::ResetView() {
  if (!loadingAnimator) loadingAnimator = loadingBar->GetComponent<Animator>();
  // Comes before UpdateBookmarkStar, which looks up the address that ShowHome puts into the field.
  ShowHome();
  backButton->set_interactable(false);
  forwardButton->set_interactable(false);
  loadingBar->gameObject()->SetActive(false);
  RebuildBookmarks();
  UpdateBookmarkStar();
  RebuildDownloads();
}

void BrowserApp::Update() {
  if (loading) {
    // Each frame adds its share of loadDuration: at a duration of 1 second, a frame of 0.02
    // seconds adds 0.02. The duration must not be zero, and the test below needs the bar to stop
    // at exactly 1.
    loadingBar->set_value(loadingBar->value() + Time::deltaTime() / loadDuration);
    if (loadingBar->value() == 1.0f && loadingAnimator) loadingAnimator->Play(kLoadingFinishedState);
  }
  // Return counts only after the address field was selected; the flag is dropped afterwards, so
  // the next Return needs a new selection.
  if (awaitingEnter && Input::GetKeyDown(KeyCode::Return)) {
    StartLoading();
    // Dropping and restoring interactability takes the text focus away.
    addressField->set_interactable(false);
    addressField->set_interactable(true);
    awaitingEnter = false;
  }
}

void BrowserApp::OnAddressSelected() { awaitingEnter = true; }

// The address travels through the field, because LoadPage reads its target from there and takes no
// argument.
void BrowserApp::Navigate(const std::string& address) {
  addressField->set_text(address);
  StartLoading();
}

void BrowserApp::StartLoading() {
  // A load still waiting is dropped, so two quick requests end in one LoadPage, which uses the
  // text the field holds by then.
  StopCoroutine(kLoadRoutine);
  loadingBar->gameObject()->SetActive(true);
  loadingBar->set_value(0.0f);
  StartCoroutine(kLoadRoutine);
  loading = true;
}

IEnumerator BrowserApp::LoadAfterDelay() {
  // The wait outlasts the bar by 0.4 seconds, 1.4 against 1.0 at the default duration, which
  // leaves time for the finished animation before LoadPage hides the bar.
  co_yield WaitForSeconds(loadDuration + 0.4f);
  LoadPage();
}

void BrowserApp::ShowHeader(const BrowserSiteRecord& site) {
  iconImage->set_sprite(site.icon);
  titleText->set_text(site.title);
}

// Overwrites currentPage without touching the page it held; the caller has to destroy or hide that
// one first.
void BrowserApp::ShowPageOf(const BrowserSiteRecord& site) {
  Ref<GameObject> page = AddRow(site.pagePrefab, pageContainer);
  page->set_name(Trimmed(WithoutSuffix(page->name(), kCopySuffix)));
  currentPage = page;
  page->SetActive(true);
}

void BrowserApp::LoadPage() {
  const std::string typed = addressField->text();
  const std::string lower = LowerInvariant(typed);
  const std::string prefix = kAddressPrefix;
  const BrowserSiteAsset& data = *siteData;
  const BrowserSiteRecord* chosen = nullptr;
  if (typed == data.homePage.address) {
    chosen = &data.homePage;
    ShowHeader(*chosen);
  } else {
    for (size_t i = 0; i < data.sites.size(); ++i) {
      const std::string& a = data.sites[i].address;
      if (a == lower || lower == prefix + a) {
        siteIndex = static_cast<int>(i);
        break;
      }
    }
    // Without a match in the loop siteIndex still points at the site found earlier. The range
    // check and the second comparison below keep that old site from being shown for an unknown
    // address.
    const BrowserSiteRecord* site = siteIndex >= 0 && siteIndex < static_cast<int>(data.sites.size())
                                        ? &data.sites[static_cast<size_t>(siteIndex)]
                                        : nullptr;
    if (network->isConnected && site && (lower == site->address || lower == prefix + site->address)) {
      chosen = site;
      ShowHeader(*chosen);
      addressField->set_text(Trimmed(WithoutSuffix(site->address, prefix)));
    } else {
      // Without a connection even a known site ends on the offline page. The field takes the
      // address of the page shown, and that is what the history records.
      chosen = network->isConnected ? &data.notFoundPage : &data.offlinePage;
      ShowHeader(*chosen);
      addressField->set_text(chosen->address);
    }
  }

  // Must come before ShowPageOf, which replaces the reference to the old page.
  if (currentPage) Object::Destroy(currentPage);
  ShowPageOf(*chosen);

  loadingBar->set_value(0.0f);
  loadingBar->gameObject()->SetActive(false);
  loading = false;

  // A replayed entry is already in the history and is not added again; other loads append the
  // field's text as it stands after the rewriting above.
  if (!navigatingHistory) {
    ++historyIndex;
    history.push_back(addressField->text());
  }
  // False after a Back or Forward move, whose index has to stay where it is; that load uses the
  // flag up. Otherwise the index goes to the last entry. With three entries and the index moved
  // back to 1, a new load appends a fourth, the increment gives 2 and this sets 3.
  if (jumpToEnd)
    historyIndex = static_cast<int>(history.size()) - 1;
  else
    jumpToEnd = true;
  navigatingHistory = false;

  UpdateNavButtons();
  UpdateBookmarkStar();
}

// Shows the home page at once, without the loading bar or LoadPage. Pages already in the container
// are hidden, not destroyed. On the first call the pushed entry lands at 0, where historyIndex
// starts.
void BrowserApp::ShowHome() {
  const BrowserSiteRecord& home = siteData->homePage;
  ShowHeader(home);
  addressField->set_text(home.address);
  for (Transform* child : pageContainer->children()) child->gameObjectPtr()->SetActive(false);
  if (currentPage) currentPage->SetActive(false);
  ShowPageOf(home);
  history.push_back(addressField->text());
}

// Replays the entry at historyIndex, which must be a valid index. The flag stays set through the
// wait, until LoadPage reads and clears it.
void BrowserApp::LoadHistoryEntry() {
  addressField->set_text(At(history, historyIndex));
  navigatingHistory = true;
  StartLoading();
}

void BrowserApp::MoveInHistory(int step) {
  const int to = historyIndex + step;
  // A move that loads nothing leaves jumpToEnd: the next new load must still move the
  // index to the entry it appends.
  if (to >= 0 && to < static_cast<int>(history.size())) {
    // The index moves first because LoadHistoryEntry reads it. With three entries and index 2, a
    // step of 1 gives 3 and nothing loads.
    historyIndex = to;
    jumpToEnd = false;
    LoadHistoryEntry();
  }
  UpdateNavButtons();
}

void BrowserApp::Back() { MoveInHistory(-1); }

void BrowserApp::Forward() { MoveInHistory(1); }

void BrowserApp::Reload() { LoadHistoryEntry(); }

// Back is off at the first entry and Forward at the last. A move updates the buttons at once,
// before its page arrives, and LoadPage does so again.
void BrowserApp::UpdateNavButtons() {
  backButton->set_interactable(historyIndex != 0);
  forwardButton->set_interactable(historyIndex + 1 != static_cast<int>(history.size()));
}

// Lower-cases by itself, so callers may pass the address in either form: "News" and "news" both
// give keyPrefix, "Bookmark:", "news".
std::string BrowserApp::BookmarkKey(const std::string& address) const {
  return keyPrefix + kBookmarkMarker + EscapeKeyText(LowerInvariant(address));
}

void BrowserApp::UpdateBookmarkStar() {
  // A hidden star is left alone; its state is not brought up to date until a later call finds it
  // active.
  if (!bookmarkAnimator->gameObject()->activeInHierarchy()) return;
  const bool marked = !PlayerPrefs::GetString(BookmarkKey(addressField->text())).empty();
  bookmarkAnimator->Play(marked ? kBookmarkedState : kNotBookmarkedState);
}

Ref<GameObject> BrowserApp::AddBookmarkEntry(const std::string& address, const Ref<Sprite>& icon,
                                             const std::string& title) {
  Ref<GameObject> entry = AddRow(bookmarkPrefab, bookmarkContent);
  // The address doubles as the object's name, by which ToggleBookmark and ClearBookmarks find the
  // entry again.
  entry->set_name(address);
  PartOf(entry, kIconChild)->GetComponent<Image>()->set_sprite(icon);
  PartOf(entry, kTitleChild)->GetComponent<Text>()->set_text(title);
  return entry;
}

// The saved preference, not the list, decides the direction: an empty value adds the bookmark,
// anything else removes it.
void BrowserApp::ToggleBookmark() {
  // Stored, named and compared in one form: what is added can always be removed.
  const std::string address = LowerInvariant(addressField->text());
  const std::string key = BookmarkKey(address);
  if (PlayerPrefs::GetString(key).empty()) {
    // Checked before anything changes, so a refused address leaves no entry, no key and no altered
    // star.
    if (InputField::CharacterCount(address) > kMaxBookmarkAddress) {
      Debug::LogWarning("An address of more than " + std::to_string(kMaxBookmarkAddress) +
                            " characters is not bookmarked",
                        this);
      return;
    }
    BrowserLinkRecord link;
    link.icon = iconImage->sprite();
    link.title = titleText->text();
    link.address = address;
    bookmarks.push_back(link);
    Ref<GameObject> entry = AddBookmarkEntry(address, link.icon, link.title);
    // The value is the address itself: RebuildBookmarks accepts a key only if it holds exactly
    // that, and a click loads what is read back from it.
    PlayerPrefs::SetString(key, address);
    auto click = std::make_shared<const BookmarkClick>(BookmarkClick{Ref<BrowserApp>(this), address});
    entry->GetComponent<Button>()->onClick().AddListener(std::function<void()>([click] { click->Invoke(); }));
    bookmarkAnimator->Play(kBookmarkedState);
    return;
  }
  // The index advances only past links that stay. An erase moves the next link into position i, so
  // stepping on would skip it; this way repeated links of one address all go.
  for (size_t i = 0; i < bookmarks.size();) {
    if (bookmarks[i].address != address) {
      ++i;
      continue;
    }
    if (Ref<Transform> entry = ChildNamed(bookmarkContent, address)) {
      // Detached before destruction, so a search by name no longer finds it under the list.
      entry->SetParent(nullptr, false);
      Object::Destroy(entry->gameObject());
    }
    bookmarks.erase(bookmarks.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Also a bookmark restored for no entry (a page outside the sites) comes off.
  PlayerPrefs::DeleteKey(key);
  bookmarkAnimator->Play(kNotBookmarkedState);
}

void BookmarkClick::Invoke() const {
  browser->addressField->set_text(PlayerPrefs::GetString(browser->BookmarkKey(address)));
  browser->StartLoading();
}

// Holds a position in the site list and not an address, so the order of the sites must not change
// while the entry exists.
void SiteBookmarkClick::Invoke() const {
  const BrowserSiteRecord& site = At(browser->siteData->sites, siteIndex);
  browser->addressField->set_text(PlayerPrefs::GetString(browser->BookmarkKey(site.address)));
  browser->StartLoading();
}

// Goes through the sites, not the saved keys, because icon and title come from the site record. A
// bookmark saved for another page, such as the home page, keeps its key but gets no entry here.
void BrowserApp::RebuildBookmarks() {
  DestroyRows(bookmarkContent);
  // Restored links replace the list: a second rebuild must not list them twice.
  bookmarks.clear();
  const auto& sites = siteData->sites;
  for (size_t i = 0; i < sites.size(); ++i) {
    const std::string address = LowerInvariant(sites[i].address);
    const std::string saved = PlayerPrefs::GetString(BookmarkKey(address));
    if (saved != address) continue;
    BrowserLinkRecord link;
    link.address = saved;
    bookmarks.push_back(link);
    Ref<GameObject> entry = AddBookmarkEntry(address, sites[i].icon, sites[i].title);
    auto click = std::make_shared<const SiteBookmarkClick>(SiteBookmarkClick{Ref<BrowserApp>(this), static_cast<int>(i)});
    entry->GetComponent<Button>()->onClick().AddListener(std::function<void()>([click] { click->Invoke(); }));
  }
}

void BrowserApp::ClearBookmarks() {
  for (const BrowserLinkRecord& link : bookmarks) {
    if (Ref<Transform> entry = ChildNamed(bookmarkContent, link.address)) {
      entry->SetParent(nullptr, false);
      Object::Destroy(entry->gameObject());
    }
    PlayerPrefs::DeleteKey(BookmarkKey(link.address));
  }
  // Links of deleted keys would otherwise come back doubled by the next star.
  bookmarks.clear();
}

int BrowserApp::DownloadState(const std::string& name) {
  const std::string key = DownloadStateKey(name);
  const int state = PlayerPrefs::GetInt(key);
  if (state == kStateNone || state == kStateRunning || state == kStateComplete) return state;
  // insert reports true only for a key not yet in the set. A saved 7 thus warns at the first call,
  // while every call returns 0.
  if (reportedStates_.insert(key).second)
    Debug::LogWarning("Download '" + name + "' has an unknown saved state " + std::to_string(state) +
                          "; it counts as not downloaded",
                      this);
  return kStateNone;
}

// Shared by new and restored downloads. The object is named after the argument, the key for later
// lookups, while the visible title comes from the record.
Ref<GameObject> BrowserApp::BuildDownloadEntry(const std::string& name, const BrowserDownloadRecord& r) {
  Ref<GameObject> entry = AddRow(downloadPrefab, downloadContent);
  entry->set_name(name);
  PartOf(entry, kIconChild)->GetComponent<Image>()->set_sprite(r.icon);
  PartOf(entry, kTitleChild)->GetComponent<Text>()->set_text(r.name);
  PartOf(entry, kSizeChild)->GetComponent<Text>()->set_text(FormatGeneral(r.size) + kSizeUnit);
  Ref<TimedNotificationTrigger> trigger = entry->GetComponent<TimedNotificationTrigger>();
  // The rate is read from the network when the entry is built, and the file's size serves as the
  // trigger's duration.
  trigger->rate = network->BrowserDownloadRate();
  trigger->duration = r.size;
  return entry;
}

void BrowserApp::StartDownload(const std::string& name) {
  if (downloadsWindow) downloadsWindow->Open();
  // A listed name, running or complete, gets no second entry; the call has then just brought up
  // the window.
  if (ChildNamed(downloadContent, name)) return;
  const auto& downloads = siteData->downloads;
  for (size_t i = 0; i < downloads.size(); ++i) {
    if (downloads[i].name != name) continue;
    downloadIndex = static_cast<int>(i);
    // Saved by name because OpenTargetWindow finds the record through this key, also for an entry
    // restored at a later start.
    PlayerPrefs::SetInt(DownloadIndexKey(name), downloadIndex);
    break;
  }
  const int state = DownloadState(name);
  // A running state passes although no entry is listed: RebuildDownloads restores complete ones
  // only, so an interrupted download begins anew here. A complete one has to be removed first.
  if (state != kStateNone && state != kStateRunning) return;

  Ref<GameObject> entry = BuildDownloadEntry(name, At(downloads, downloadIndex));
  Ref<TimedNotificationTrigger> trigger = entry->GetComponent<TimedNotificationTrigger>();
  trigger->browser = Ref<BrowserApp>(this);
  trigger->running = true;

  Ref<Button> button = entry->GetComponent<Button>();
  auto click = std::make_shared<const DownloadClick>(DownloadClick{Ref<BrowserApp>(this), name, button});
  button->onClick().AddListener(std::function<void()>([click] { click->Invoke(); }));
  PlayerPrefs::SetInt(DownloadStateKey(name), kStateRunning);
  button->set_interactable(false);
  if (noDownloads) noDownloads->SetActive(false);
}

void BrowserApp::ShowNoDownloadsWhenEmpty() {
  if (noDownloads) noDownloads->SetActive(downloadContent->childCount() == 0);
}

// Lists just the downloads saved as complete; an entry still running is dropped and its saved
// state stays 1.
void BrowserApp::RebuildDownloads() {
  // Detached at once, so the emptiness below sees only the new entries.
  DestroyRows(downloadContent);
  for (const BrowserDownloadRecord& r : siteData->downloads) {
    if (DownloadState(r.name) != kStateComplete) continue;
    Ref<GameObject> entry = BuildDownloadEntry(r.name, r);
    Ref<Button> button = entry->GetComponent<Button>();
    auto click = std::make_shared<const SavedDownloadClick>(SavedDownloadClick{entry, button, Ref<BrowserApp>(this)});
    button->onClick().AddListener(std::function<void()>([click] { click->Invoke(); }));
    button->set_interactable(false);
  }
  ShowNoDownloadsWhenEmpty();
}

void BrowserApp::RemoveDownload(const std::string& name) {
  // Any listed entry comes off, also one started under a name no record has.
  if (downloadContent)
    if (Ref<Transform> entry = ChildNamed(downloadContent, name)) {
      entry->SetParent(nullptr, false);
      Object::Destroy(entry->gameObject());
    }
  // Done even when no entry was found. With 0 stored, StartDownload accepts the name again.
  PlayerPrefs::SetInt(DownloadStateKey(name), kStateNone);
  if (downloadContent) ShowNoDownloadsWhenEmpty();
}

// The button serves only as context for error logs, so a missing one becomes an empty reference
// and the download still opens.
void DownloadClick::Invoke() const { browser->OpenDownload(name, button ? button->gameObject() : Ref<GameObject>()); }

void SavedDownloadClick::Invoke() const { browser->OpenDownload(entry->name(), entry); }

// Works in two steps: OpenTargetWindow opens the window and returns the remaining work as a
// function, which runs now or once the application has started. A failure in the first step, or a
// record of no kind, ends the click here.
void BrowserApp::OpenDownload(const std::string& name, const Ref<GameObject>& context) {
  HandOver handOver;
  if (!Guarded(name, context, [&] { handOver = OpenTargetWindow(name); }) || !handOver.run) return;
  if (handOver.app->started()) {
    Guarded(name, context, handOver.run);
    return;
  }
  // A window opened just now starts its application on a later frame.
  StartCoroutine(HandOverLater(name, context, std::move(handOver)));
}

// Keeps standard exceptions, such as those for a missing window or application object, from
// leaving the click or the coroutine. True means the step ran to its end.
bool BrowserApp::Guarded(const std::string& name, const Ref<GameObject>& context, const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const std::exception& e) {
    Debug::LogError("Could not open the download '" + name + "': " + e.what(), context.get());
    return false;
  }
}

// Takes its arguments by value because the coroutine goes on after OpenDownload has returned, when
// references to the caller's variables would dangle.
IEnumerator BrowserApp::HandOverLater(std::string name, Ref<GameObject> context, HandOver handOver) {
  // Waits a frame at a time, at most 10. The function runs after that in any case, and an
  // exception it throws is logged by Guarded.
  for (int frame = 0; frame < kHandOverFrames && handOver.app && !handOver.app->started(); ++frame) co_yield nullptr;
  Guarded(name, context, handOver.run);
}

BrowserApp::HandOver BrowserApp::OpenTargetWindow(const std::string& name) {
  const BrowserDownloadRecord& r = At(siteData->downloads, PlayerPrefs::GetInt(DownloadIndexKey(name)));
  // Runs for every kind, None included, and before any window is opened.
  r.onOpen.Invoke();
  switch (r.kind) {
    case BrowserDownloadKind::Song: {
      Ref<MusicPlayerScreen> music = AppNamed<MusicPlayerScreen>(kMusicPlayerObject);
      OpenWindowOf(music->pageNavigator->gameObject());
      // The function may run some frames later, so it captures copies of the record's fields and a
      // reference to the application, not the record itself.
      return {music, [music, clip = r.songClip, cover = r.icon, title = r.name] {
                music->AddAndPlay(clip, cover, title, kSourceText);
              }};
    }
    case BrowserDownloadKind::MediaEntry: {
      Ref<MediaListScreen> list = AppNamed<MediaListScreen>(kMediaListObject);
      OpenWindowOf(list->windowObject);
      return {list, [list, title = r.name, body = r.entryText] { list->AddEntry(title, body); }};
    }
    case BrowserDownloadKind::Picture: {
      Ref<PictureViewer> viewer = AppNamed<PictureViewer>(kPictureViewerObject);
      OpenWindowOf(viewer->windowObject);
      return {viewer, [viewer, picture = r.picture, title = r.name] {
                viewer->ShowPicture(picture, title, kSourceText);
                viewer->UpdateNavButtons();
              }};
    }
    case BrowserDownloadKind::Video: {
      Ref<VideoPlayerApp> video = AppNamed<VideoPlayerApp>(kVideoPlayerObject);
      OpenWindowOf(video->windowObject);
      return {video, [video, clip = r.videoClip, title = r.name] {
                // The player page is brought up before the clip is started on it.
                video->pageNavigator->ShowPage(video->playerPageName);
                video->PlayVideo(clip, title);
              }};
    }
    // Nothing to hand over: the empty function in the result tells OpenDownload to stop after the
    // record's own onOpen.
    case BrowserDownloadKind::None:
      break;
  }
  return {};
}

}  // namespace game

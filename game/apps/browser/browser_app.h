#pragma once
// The web browser over its built-in sites: typed addresses load after a loading bar, with
// history, back, forward, reload and bookmarks kept per address in the saved preferences.
// Pages offer files that download at the network's pace into the downloads window, stay
// listed once complete and open in their applications. No network traffic at all.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/declare.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/apps/browser/browser_records.h"
#include "game/desktop/shell/user_account_setup.h"

namespace game {

class AppWindow;
class BrowserApp;
class NetworkList;

// Click listeners of the built entries; each holds what its Invoke needs.
struct BookmarkClick {
  engine::Ref<BrowserApp> browser;
  std::string address;
  void Invoke() const;
};

struct SiteBookmarkClick {
  engine::Ref<BrowserApp> browser;
  int siteIndex = 0;
  void Invoke() const;
};

struct DownloadClick {
  engine::Ref<BrowserApp> browser;
  std::string name;
  engine::Ref<engine::Button> button;
  void Invoke() const;
};

struct SavedDownloadClick {
  engine::Ref<engine::GameObject> entry;
  engine::Ref<engine::Button> button;
  engine::Ref<BrowserApp> browser;
  void Invoke() const;
};

class BrowserApp : public engine::MonoBehaviour {
  ENGINE_OBJECT(BrowserApp, engine::MonoBehaviour)

 public:
  // Download state key: keyPrefix, this, the download's name. 0 or missing: not
  // downloaded, 1: running, 2: complete.
  static constexpr const char* kDownloadStateKey = "DownloadState_";
  // Index key: keyPrefix, the download's name, this.
  static constexpr const char* kDownloadIndexKey = "_DownloadIndex";
  // Bookmark key: keyPrefix, this, the escaped lower-case address.
  static constexpr const char* kBookmarkMarker = "Bookmark:";
  static constexpr size_t kMaxBookmarkAddress = 512;
  static constexpr const char* kAddressPrefix = "www.";
  static constexpr const char* kCopySuffix = "(Clone)";
  static constexpr const char* kLoadRoutine = "LoadAfterDelay";
  static constexpr const char* kBookmarkedState = "Bookmarked";
  static constexpr const char* kNotBookmarkedState = "NotBookmarked";
  static constexpr const char* kLoadingFinishedState = "LoadingFinished";
  // Entry children: bookmark and download entries share the first two.
  static constexpr const char* kIconChild = "Icon";
  static constexpr const char* kTitleChild = kBrowserDefaultTitle;
  static constexpr const char* kSizeChild = "Size";
  static constexpr const char* kSizeUnit = " MB";
  // Scene objects that carry the applications downloads open in.
  static constexpr const char* kMusicPlayerObject = "MusicPlayer";
  static constexpr const char* kMediaListObject = "MediaList";
  static constexpr const char* kPictureViewerObject = "PictureViewerWindow";
  static constexpr const char* kVideoPlayerObject = "VideoWindow";
  static constexpr const char* kSourceText = "Downloaded";
  static constexpr int kStateNone = 0;
  static constexpr int kStateRunning = 1;
  static constexpr int kStateComplete = 2;

  engine::Ref<NetworkList> network;
  engine::Ref<BrowserSiteAsset> siteData;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::Transform> pageContainer;
  engine::Ref<engine::InputField> addressField;
  engine::Ref<engine::Slider> loadingBar;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::Button> forwardButton;
  engine::Ref<engine::Animator> bookmarkAnimator;
  engine::Ref<engine::Transform> bookmarkContent;
  engine::Ref<engine::GameObject> bookmarkPrefab;
  engine::Ref<engine::GameObject> downloadPrefab;
  engine::Ref<engine::Transform> downloadContent;
  engine::Ref<engine::GameObject> noDownloads;
  engine::Ref<AppWindow> downloadsWindow;
  float loadDuration = 1.0f;
  int extraNumber = 0;
  std::string keyPrefix = UserAccountSetup::kDefaultKeyPrefix;
  engine::Ref<UserAccountSetup> userAccount;
  engine::Ref<engine::GameObject> currentPage;
  std::vector<std::string> history;
  std::vector<BrowserLinkRecord> bookmarks;
  int historyIndex = 0;
  engine::Ref<engine::Animator> loadingAnimator;
  int siteIndex = 0;
  int downloadIndex = 0;
  bool navigatingHistory = false;
  bool loading = false;
  bool awaitingEnter = false;
  bool jumpToEnd = true;

  void Start() override;
  void Update() override;

  void ResetView();
  void OnAddressSelected();
  void Navigate(const std::string& address);
  void StartLoading();
  void LoadPage();
  void ShowHome();
  void Back();
  void Forward();
  void Reload();
  void UpdateNavButtons();
  void ToggleBookmark();
  void UpdateBookmarkStar();
  void RebuildBookmarks();
  void ClearBookmarks();
  engine::IEnumerator LoadAfterDelay();

  void StartDownload(const std::string& name);
  void RebuildDownloads();
  // Destroys the entry of that name and stores 0 under its state key.
  void RemoveDownload(const std::string& name);
  // Opens the completed download of that entry name in its application.
  void OpenDownload(const std::string& name, const engine::Ref<engine::GameObject>& context);

  std::string DownloadStateKey(const std::string& name) const { return keyPrefix + kDownloadStateKey + name; }
  std::string DownloadIndexKey(const std::string& name) const { return keyPrefix + name + kDownloadIndexKey; }
  // The saved state; any stored value but 0, 1 and 2 reads as 0, reported once per key.
  int DownloadState(const std::string& name);
  // Under the address's compared form, so capitals never make a second key.
  std::string BookmarkKey(const std::string& address) const;
  // The prefix of the profile the browser is linked to (its own copy without a link).
  const std::string& ProfilePrefix() const { return userAccount ? userAccount->keyPrefix : keyPrefix; }

  static void Declare(engine::Declaration<BrowserApp>& d);

 private:
  void ShowHeader(const BrowserSiteRecord& site);
  void ShowPageOf(const BrowserSiteRecord& site);
  engine::Ref<engine::GameObject> AddBookmarkEntry(const std::string& address, const engine::Ref<engine::Sprite>& icon,
                                                   const std::string& title);
  engine::Ref<engine::GameObject> BuildDownloadEntry(const std::string& name, const BrowserDownloadRecord& r);
  void ShowNoDownloadsWhenEmpty();
  void LoadHistoryEntry();
  // Back (-1) or Forward (1); nothing loads past either end.
  void MoveInHistory(int step);
  // Runs `step`; an error is logged against the download and the click goes no further.
  bool Guarded(const std::string& name, const engine::Ref<engine::GameObject>& context,
               const std::function<void()>& step);
  // What a download click hands to its application once that has started.
  struct HandOver {
    engine::Ref<engine::MonoBehaviour> app;
    std::function<void()> run;  // empty for a record of no kind
  };
  static constexpr int kHandOverFrames = 10;
  // Finds the record and opens its application's window.
  HandOver OpenTargetWindow(const std::string& name);
  engine::IEnumerator HandOverLater(std::string name, engine::Ref<engine::GameObject> context, HandOver handOver);
  std::set<std::string> reportedStates_;
};

}  // namespace game

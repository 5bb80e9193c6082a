/*
 * Holds the store's scene wiring, tuning values and current selection in one component, next to
 * the texts it shares with its download rows. A row asks DownloadSpeed in its Update how fast to
 * fill, and reports its end through CompleteDownload or CancelDownload. The public calls about one
 * app take the listing's name, the same name a row carries and hands back. Work that spans several
 * frames, such as fades, waits and slide timing, is declared as coroutines.
 */
#pragma once
// The app store: a catalogue, an installed list, a details page whose buttons follow the
// selected app's state, downloads that advance at the network's speed, desktop shortcuts
// and a featured banner. Installed and shortcut words are saved preferences shared by all
// profiles; downloads do not survive a restart.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/apps/store/store_catalog.h"

namespace engine {
// Declared but not defined here: the Declare signature needs just the name, and the .cpp files
// that fill a Declaration include engine/data/declare.h themselves.
template <class C>
class Declaration;
}

namespace game {

// These four appear below only as targets of Ref, so their headers stay out of every file that
// includes this one.
class CollapsiblePanel;
class NetworkList;
class NotificationSender;
class PageNavigator;

// Every fixed text of the store in one place: keys, child names, states, routines.
struct AppStoreTexts {
  // Part of a saved-preference key. Changing this text or the next one leaves the words already
  // saved under the old key unread, so installed apps and shortcuts would look absent.
  static constexpr const char* kInstalledKey = "_installed";
  static constexpr const char* kShortcutKey = "_shortcut";
  static constexpr const char* kDetailsPage = "Details";
  static constexpr const char* kMissingPartsError = "The app store needs a catalogue and a store window";
  static constexpr const char* kNoSpeedWarning = "The network reports a connection without a network record";

  // The child names down to kDotFillChild have to match the names of objects inside the prefabs.
  // Renaming a child there needs the same change here.
  static constexpr const char* kNameChild = "Name";
  static constexpr const char* kThumbnailChild = "Thumbnail";
  static constexpr const char* kBannerChild = "Banner";
  static constexpr const char* kCatalogNameChild = "CatalogName";
  static constexpr const char* kInstalledMarkerChild = "InstalledMarker";
  static constexpr const char* kShortcutPictureChild = "Picture";
  static constexpr const char* kDotButtonChild = "Button";
  static constexpr const char* kDotFillChild = "Fill";

  // State names have to match the animators' states letter for letter; a misspelt one still
  // compiles. kDownloadCompleted is played on a download row's own animator, not on this screen's.
  static constexpr const char* kAvailable = "Available";
  static constexpr const char* kDownloading = "Downloading";
  static constexpr const char* kInstalled = "Installed";
  static constexpr const char* kUninstalling = "Uninstalling";
  static constexpr const char* kCancelled = "Cancelled";
  static constexpr const char* kOffline = "Offline";
  static constexpr const char* kReconnected = "Reconnected";
  static constexpr const char* kOfflineAfterUninstall = "OfflineAfterUninstall";
  static constexpr const char* kDotSelected = "Selected";
  static constexpr const char* kDotDeselected = "Deselected";
  static constexpr const char* kDownloadCompleted = "Completed";

  // The routine names repeat the coroutine methods of AppStoreScreen exactly; kDelayedRenewal is
  // the one whose constant is named differently from its text, RenewDetailsLater. Rename a method
  // and its text together.
  static constexpr const char* kReveal = "RevealDetails";
  static constexpr const char* kCoverFadeOut = "FadeOutDetailsCover";
  static constexpr const char* kWaitForNetwork = "WaitForNetwork";
  static constexpr const char* kDelayedRenewal = "RenewDetailsLater";
  static constexpr const char* kSlideTimer = "SlideTimer";
  static constexpr const char* kBannerFadeIn = "BannerFadeIn";
  static constexpr const char* kBannerFadeOut = "BannerFadeOut";

  // DownloadItem joins these three into its progress label: a bar at 63.6 of 128 reads "64 / 128
  // MB". The format takes one floating-point argument and drops the decimals.
  static constexpr const char* kProgressFormat = "%.0f";
  static constexpr const char* kProgressSeparator = " / ";
  static constexpr const char* kProgressUnit = " MB";
};

class AppStoreScreen : public engine::MonoBehaviour {
  ENGINE_OBJECT(AppStoreScreen, engine::MonoBehaviour)

 public:
  // An app window closed from the store goes away this long after its close.
  static constexpr float kWindowDestroyDelay = 0.5f;

  engine::Ref<StoreCatalog> catalog;
  engine::Ref<engine::Component> storeWindow;
  engine::Ref<engine::Transform> appWindowParent;
  engine::Ref<engine::Transform> shortcutParent;
  engine::Ref<engine::GameObject> shortcutPrefab;
  engine::Ref<PageNavigator> pageNavigator;
  engine::Ref<engine::GameObject> catalogRowPrefab;
  engine::Ref<engine::Transform> catalogParent;
  float slideDuration = 4.0f;
  float bannerFadeSpeed = 4.0f;
  float featuredZoomSpeed = 0.1f;
  engine::Ref<engine::Image> featuredImage;
  engine::Ref<engine::Image> featuredIcon;
  engine::Ref<engine::Text> featuredDescription;
  engine::Ref<engine::Graphic> bannerCover;
  engine::Ref<engine::Button> featuredOpenButton;
  engine::Ref<engine::GameObject> dotPrefab;
  engine::Ref<engine::Transform> dotParent;
  std::vector<int> featuredSlots;
  std::vector<engine::Ref<engine::Animator>> dots;
  engine::Ref<engine::Animator> currentDot;
  engine::Ref<engine::Image> currentDotFill;
  int featuredIndex = 0;
  float slideTimer = 0.0f;
  bool slidePaused = false;
  engine::Ref<engine::GameObject> installedRowPrefab;
  engine::Ref<engine::Transform> installedParent;
  engine::Ref<engine::Graphic> detailsCover;
  engine::Ref<engine::Sprite> emptyPicture;
  float detailsFadeSpeed = 4.0f;
  float previewZoomSpeed = 0.1f;
  float previewMaxScale = 1.1f;
  std::string emptyText;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Text> detailsText;
  engine::Ref<engine::Image> detailsIcon;
  engine::Ref<engine::Image> detailsPreview;
  engine::Ref<engine::Button> getButton;
  engine::Ref<engine::Button> openButton;
  engine::Ref<engine::Button> uninstallButton;
  engine::Ref<engine::Button> addShortcutButton;
  engine::Ref<engine::Button> removeShortcutButton;
  engine::Ref<CollapsiblePanel> downloadsPanel;
  engine::Ref<engine::Component> noDownloadsPlaceholder;
  engine::Ref<engine::Transform> downloadParent;
  // A row made from this prefab needs its listingName, picture, size and store filled in before
  // its Start runs, because Start copies the first three into the bar, label and image.
  engine::Ref<engine::GameObject> downloadPrefab;
  // A row never touches this count itself; its end is known here only through CompleteDownload or
  // CancelDownload.
  int activeDownloads = 0;
  // Speeds count in the unit of a listing's size per second: a row multiplies the speed it gets by
  // the frame's seconds and adds that to a bar ending at the size. A size of 128 at speed 4 takes
  // 32 seconds, and at speed 0 the bar never moves.
  float defaultDownloadSpeed = 0.0f;
  engine::Ref<NetworkList> network;
  engine::Ref<NotificationSender> installNotifier;
  bool sortByName = false;
  float uninstallDelay = 5.0f;
  // A copy of the constant, so one screen can name another page without changing the shared text.
  std::string detailsPageName = AppStoreTexts::kDetailsPage;
  // The selected fields from here on mirror members of StoreListing but are held by value. A later
  // change to the listing does not show in them until they are written again.
  std::string selectedName;
  std::string selectedDescription;
  engine::Ref<engine::Sprite> selectedIcon;
  engine::Ref<engine::Sprite> selectedThumbnail;
  engine::Ref<engine::Sprite> selectedPreview;
  float selectedSize = 0.0f;
  bool selectedInstalled = false;
  engine::Ref<engine::GameObject> selectedWindowPrefab;
  bool selectedDownloading = false;

  void Start() override;
  void Update() override;

  void BuildLists();
  void SelectListing(const std::string& name);
  void ShowListing(const std::string& name, bool showPage, bool coverAtOnce);
  void ShowFirstInstalled();
  void OpenApp(const std::string& name);
  void AddShortcut(const std::string& name);
  void RemoveShortcut(const std::string& name);
  void StartDownload(const std::string& name);
  // Called by a row that has just filled up. The row is already disabled but still exists during
  // the call, and destroys itself right after, so its object need not be removed here.
  void CompleteDownload(const std::string& name);
  // Called from the row's Cancel while the row still exists; the row then destroys itself, as
  // after a completed download.
  void CancelDownload(const std::string& name);
  void Uninstall(const std::string& name);
  void UpdateInstalledListVisibility();
  void UpdatePlaceholder();
  void ExpandDownloads();
  void CollapseDownloads();
  void ToggleDownloads();

  void StartFeatured();
  void ShowFeatured();
  void SelectSlide(const engine::Ref<engine::GameObject>& indicator);

  engine::IEnumerator RevealDetails(bool coverAtOnce);
  engine::IEnumerator FadeOutDetailsCover();
  engine::IEnumerator WaitForNetwork();
  // The name comes by value because a coroutine outlives the call that starts it: a reference
  // could point to a string that is gone once the routine resumes.
  engine::IEnumerator RenewDetailsLater(std::string name);
  engine::IEnumerator SlideTimer();
  engine::IEnumerator BannerFadeIn();
  engine::IEnumerator BannerFadeOut();

  // The stored words of one listing; anything but the true word reads as false.
  static bool IsInstalled(const std::string& name);
  static bool HasShortcut(const std::string& name);
  // The download speed this frame; false while the downloads stand still.
  bool DownloadSpeed(float& speed, bool& warned) const;

  static void Declare(engine::Declaration<AppStoreScreen>& d);

 private:
  // A pointer can express that no listing has this name, so check it before use. ListingAt returns
  // a reference and has no such answer, which leaves a valid index up to its caller.
  StoreListing* FindListing(const std::string& name);
  StoreListing& ListingAt(int index);
  void Play(const char* state);
  engine::Ref<engine::GameObject> AddInstalledRow(const StoreListing& listing);
  engine::Ref<engine::Image> DotFillAt(int index) const;
  void SetShortcutButtons(bool shortcut);
  // Takes its own Ref, so the routine still knows its window after the wait, whatever the caller's
  // variable holds by then.
  engine::IEnumerator DestroyWindowLater(engine::Ref<engine::GameObject> window);
};

}  // namespace game

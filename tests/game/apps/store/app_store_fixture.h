/*
 * Builds a complete store screen in memory so that tests can drive it without scene files. The
 * StoreScene constructor wires the screen under an inactive root; a test then changes settings or
 * adds a network or notifier, and Begin activates the root and runs the first frame. From there
 * tests call the store, step the world and read the result through In, Child, LiveChildren and
 * Stored. The log and the preferences are reached through static calls, so each scene clears both
 * first to keep tests apart.
 */
#pragma once
// An app store built in code on 0.1-second frames: row, shortcut, indicator, download and
// window templates under an inactive holder (copies come out active), a screen animator
// with every state, and optionally a network panel and an install notifier.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/apps/store/app_store_screen.h"
#include "game/apps/store/download_item.h"
#include "game/desktop/kit/double_click_detector.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/shell/animator_state_toggles.h"
#include "game/desktop/shell/network_list.h"
#include "game/desktop/shell/page_navigator.h"
#include "game/desktop/shell/taskbar_button.h"
#include "game/desktop/kit/collapsible_panel.h"
#include "game/desktop/desktop_fixture.h"
#include "game/desktop/notification_fixture.h"
#include "game/desktop/shell/built_rows.h"

namespace storetest {

using namespace engine;
using namespace game;
using T = AppStoreTexts;
using desktoptest::AddAnimator;

// The name matters, because rows, windows and their parts are later looked up by it.
inline Ref<GameObject> Node(const std::string& name, const Ref<Transform>& parent) {
  Ref<GameObject> go = GameObject::Create(name);
  go->AddComponent<RectTransform>()->SetParent(parent, false);
  return go;
}

// The world is the first member, so it is built before the objects that live in it and destroyed
// after the references to them.
struct StoreScene {
  // Ten steps make one second, which is how the tests turn delays into frame counts.
  World world{WorldOptions{0.1, 0}};
  Ref<GameObject> root;
  Ref<GameObject> templates;
  Ref<AppStoreScreen> store;
  Ref<StoreCatalog> catalog;
  Ref<Transform> windows, shortcuts, catalogRows, installedRows, downloads, dots;
  Ref<GameObject> installedList;
  Ref<GameObject> placeholder;
  std::unique_ptr<notificationtest::NotificationCorner> corner;

  // `names` become the catalogue; the ones in `preinstalled` are marked so.
  explicit StoreScene(const std::vector<std::string>& names, const std::vector<std::string>& preinstalled = {},
                      int slides = 0) {
    Log::Clear();
    // Installs and shortcuts are read back from the preferences, so what an earlier scene stored
    // would change what this one starts with.
    PlayerPrefs::DeleteAll();
    root = GameObject::Create("Store");
    root->AddComponent<RectTransform>();
    // Inactive until Begin: the screen is added further down and its fields are filled after that,
    // so it must not start yet.
    root->SetActive(false);
    templates = Node("Templates", root->transform());
    templates->SetActive(false);

    catalog = ScriptableObject::CreateInstance<StoreCatalog>();
    // All listings share one window template; the tests tell the copies apart by the app's name.
    Ref<GameObject> window = WindowTemplate();
    for (auto& n : names) {
      StoreListing l;
      l.name = n;
      l.description = n + " does things";
      l.windowPrefab = window;
      // A listing is preinstalled if its name equals an entry of the list. With "Terminal" in the
      // list, "Terminal" is marked and "Calculator" is not; an entry that matches no listing has
      // no effect.
      for (auto& p : preinstalled) l.preinstalled = l.preinstalled || p == n;
      catalog->listings.push_back(l);
    }

    AddAnimator(*root, {T::kAvailable, T::kDownloading, T::kInstalled, T::kUninstalling, T::kCancelled, T::kOffline,
                        T::kReconnected, T::kOfflineAfterUninstall});
    store = root->AddComponent<AppStoreScreen>();
    store->animator = root->GetComponent<Animator>();
    store->catalog = catalog;
    Ref<GameObject> storeWindow = Node("StoreWindow", root->transform());
    store->storeWindow = storeWindow->AddComponent<PageNavigator>();
    windows = Node("Windows", root->transform())->transform();
    shortcuts = Node("Shortcuts", root->transform())->transform();
    catalogRows = Node("Catalogue", root->transform())->transform();
    installedList = Node("InstalledList", root->transform());
    installedRows = Node("Rows", installedList->transform())->transform();
    downloads = Node("Downloads", root->transform())->transform();
    dots = Node("Dots", root->transform())->transform();
    placeholder = Node("NoDownloads", root->transform());
    store->appWindowParent = windows;
    store->shortcutParent = shortcuts;
    store->catalogParent = catalogRows;
    store->installedParent = installedRows;
    store->downloadParent = downloads;
    store->dotParent = dots;
    store->noDownloadsPlaceholder = placeholder->transform();
    store->installedRowPrefab = RowTemplate("InstalledRow", {T::kNameChild}, {T::kThumbnailChild});
    store->catalogRowPrefab = RowTemplate("CatalogRow", {T::kCatalogNameChild}, {T::kBannerChild});
    // The marker is a plain child whose active state shows whether the app is installed.
    Node(T::kInstalledMarkerChild, store->catalogRowPrefab->transform());
    store->shortcutPrefab = RowTemplate("Shortcut", {T::kNameChild}, {T::kShortcutPictureChild});
    store->shortcutPrefab->AddComponent<DoubleClickDetector>();
    store->downloadPrefab = DownloadTemplate();
    store->dotPrefab = DotTemplate();
    // Slot i shows listing i: three slides give 0, 1 and 2, so `slides` must not exceed the number
    // of names. With 0 there are no featured slots.
    for (int i = 0; i < slides; ++i) store->featuredSlots.push_back(i);

    auto image = [&](const char* n) { return Node(n, root->transform())->AddComponent<Image>(); };
    auto button = [&](const char* n) { return Node(n, root->transform())->AddComponent<Button>(); };
    auto text = [&](const char* n) { return Node(n, root->transform())->AddComponent<Text>(); };
    store->featuredImage = image("FeaturedImage");
    store->featuredIcon = image("FeaturedIcon");
    store->featuredDescription = text("FeaturedDescription");
    store->bannerCover = image("BannerCover");
    store->featuredOpenButton = button("FeaturedOpen");
    store->detailsCover = image("DetailsCover");
    store->detailsText = text("DetailsText");
    store->detailsIcon = image("DetailsIcon");
    store->detailsPreview = image("DetailsPreview");
    store->getButton = button("Get");
    store->openButton = button("Open");
    store->uninstallButton = button("Uninstall");
    store->addShortcutButton = button("AddShortcut");
    store->removeShortcutButton = button("RemoveShortcut");
  }

  // The row itself carries the Image and the Button, and each listed name becomes a child with a
  // Text or an Image. The shortcut, for example, gets one name child and one picture child.
  Ref<GameObject> RowTemplate(const std::string& name, std::vector<const char*> texts,
                              std::vector<const char*> images) {
    Ref<GameObject> row = Node(name, templates->transform());
    row->AddComponent<Image>();
    row->AddComponent<Button>();
    for (auto* t : texts) Node(t, row->transform())->AddComponent<Text>();
    for (auto* i : images) Node(i, row->transform())->AddComponent<Image>();
    return row;
  }

  Ref<GameObject> DownloadTemplate() {
    Ref<GameObject> row = Node("DownloadRow", templates->transform());
    Ref<DownloadItem> item = row->AddComponent<DownloadItem>();
    item->set_enabled(false);
    Ref<GameObject> bar = Node("Bar", row->transform());
    AddAnimator(*bar, {"Idle", T::kDownloadCompleted});
    item->progressBar = bar->AddComponent<Slider>();
    item->pictureImage = Node("Picture", row->transform())->AddComponent<Image>();
    item->nameLabel = Node("Name", row->transform())->AddComponent<Text>();
    item->progressLabel = Node("Progress", row->transform())->AddComponent<Text>();
    return row;
  }

  Ref<GameObject> DotTemplate() {
    Ref<GameObject> dot = Node("Dot", templates->transform());
    AddAnimator(*dot, {T::kDotDeselected, T::kDotSelected});
    // The button is a child of the dot, so a click has to go through the child's name.
    Ref<GameObject> b = Node(T::kDotButtonChild, dot->transform());
    b->AddComponent<Image>();
    b->AddComponent<Button>();
    Node(T::kDotFillChild, dot->transform())->AddComponent<Image>();
    return dot;
  }

  // An app window whose taskbar button is part of the window, so each copy has its own.
  Ref<GameObject> WindowTemplate() {
    Ref<GameObject> w = Node("AppWindow", templates->transform());
    AddAnimator(*w, {"Idle", AppWindow::kOpenState, AppWindow::kCloseState, AppWindow::kMinimizeState,
                     AppWindow::kMaximizeState, AppWindow::kRestoreState});
    Ref<AppWindow> app = w->AddComponent<AppWindow>();
    // The template has no sidebar node and sets up no fade material, so both features are turned
    // off.
    app->hasSidebar = false;
    app->useMaterialFade = false;
    Ref<GameObject> task = Node("TaskButton", w->transform());
    AddAnimator(*task, {TaskbarButton::States::PinnedIdle, TaskbarButton::States::Hidden, TaskbarButton::States::Appear,
                        TaskbarButton::States::Opened, TaskbarButton::States::OpenRest,
                        TaskbarButton::States::Minimized});
    Ref<TaskbarButton> tb = task->AddComponent<TaskbarButton>();
    tb->startUnpinned = true;
    app->taskbarButton = tb;
    return w;
  }

  // Gives the store a network panel with a single record at index 0. The index stays 0 when
  // `connected` is false, so a valid record exists and the connection flag alone makes the
  // difference. Tests may change the returned panel while the world runs.
  Ref<NetworkList> AddNetwork(float speed, bool connected) {
    Ref<GameObject> go = Node("Network", root->transform());
    Ref<NetworkList> n = go->AddComponent<NetworkList>();
    n->set_enabled(false);  // read only here: its own start wants its rows
    NetworkRecord r;
    r.speed = speed;
    n->networks.push_back(r);
    n->isConnected = connected;
    n->connectedIndex = 0;
    store->network = n;
    return n;
  }

  // `message` is a prefix: "Installed: " leads to a popup reading "Installed: Terminal". The scene
  // owns the corner, so a second call would destroy the first one.
  Ref<NotificationSender> AddNotifier(const std::string& message) {
    corner = std::make_unique<notificationtest::NotificationCorner>(root->transform(), false);
    store->installNotifier = corner->AddSender("Installs", [&](NotificationSender& s) { s.buttonPopupText = message; });
    return store->installNotifier;
  }

  // Call it after the settings are in place, because activation and the first frame start the
  // screen and build its lists.
  void Begin() {
    root->SetActive(true);
    world.Step();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  bool In(const char* state) const { return desktoptest::InState(store->animator, state); }
  // Returns an empty reference when there is no such child, so presence can be tested directly.
  Ref<GameObject> Child(const Ref<Transform>& parent, const std::string& name) const {
    Ref<Transform> t = ChildNamed(parent, name);
    return t ? t->gameObject() : Ref<GameObject>();
  }
  // A destroyed object stays a child until the end of the frame, so childCount can be too high
  // right after a removal. Of three children with one pending, this returns 2.
  int LiveChildren(const Ref<Transform>& parent) const {
    int n = 0;
    for (int i = 0; i < parent->childCount(); ++i)
      if (!parent->GetChild(i)->gameObject()->destroyPending()) ++n;
    return n;
  }
  // The fallback separates a key that was not written from one holding "false".
  static std::string Stored(const std::string& key) { return PlayerPrefs::GetString(key, "(absent)"); }
};

}  // namespace storetest

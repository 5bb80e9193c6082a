/*
 * Gives browser tests a complete scene to drive and short ways to read it back. The BrowserRig
 * constructor builds and wires the objects but leaves the browser inactive, so a test can still
 * change records and settings. Start then wakes the network panel and the browser, Load goes to an
 * address and steps frames until the page has settled, and the small readers turn pages and lists
 * into names to compare. Saved preferences are shared by successive rigs, so a restart test
 * declares a SavedFolder first and builds its second rig with `fresh` off.
 */
#pragma once
// A browser built in code: the header, address field, loading bar, history buttons, star,
// bookmark list and page area; three sites, the home, not-found and offline pages; a
// downloads window with its list and a download notifier; a network panel with one
// network, connected or not. Frames of 0.05 s in a world of its own. Nothing starts until
// Start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scriptable_object.h"
#include "engine/io/application.h"
#include "engine/io/player_prefs.h"
#include "../../../engine/io/temp_dir.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "game/apps/browser/browser_app.h"
#include "game/desktop/shell/animator_state_toggles.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/shell/built_rows.h"
#include "game/desktop/shell/timed_notification_trigger.h"
#include "../../desktop/network_fixture.h"
#include "../../desktop/notification_fixture.h"

namespace browsertest {

using namespace engine;
using namespace game;
using notificationtest::Rect;

// Keeping the state on disable means that a state already played survives its object being
// deactivated and activated again.
inline Ref<Animator> AddAnimator(GameObject& go, const std::vector<std::string>& states) {
  Ref<AnimatorController> c = AnimatorController::Create();
  for (auto& s : states) c->AddState(s, 0.25f);
  Ref<Animator> a = go.AddComponent<Animator>();
  a->set_keepAnimatorStateOnDisable(true);
  a->set_runtimeAnimatorController(c);
  return a;
}

inline bool InState(const Ref<Animator>& a, const char* state) { return InAnimatorState(*a, state); }

inline BrowserSiteRecord Site(const std::string& title, const std::string& address, const Ref<GameObject>& page) {
  BrowserSiteRecord s;
  s.title = title;
  s.address = address;
  s.pagePrefab = page;
  s.icon = networktest::NetworkPanel::NewSprite();
  return s;
}

// The record has no open listeners; a test that needs one adds it to the copy in the rig's data.
inline BrowserDownloadRecord Download(const std::string& name, float size, BrowserDownloadKind kind) {
  BrowserDownloadRecord r;
  r.name = name;
  r.size = size;
  r.kind = kind;
  r.icon = networktest::NetworkPanel::NewSprite();
  return r;
}

// A persistent folder of its own, so that saved preferences outlive a rig's world: each
// new world reads them afresh.
struct SavedFolder {
  // Members are initialised before the constructor body, so `dir` already exists here although it
  // is declared below.
  SavedFolder() {
    ApplicationConfig c;
    c.persistentDataPath = dir.str();
    Application::Configure(c);
  }
  // The body runs before `dir` is destroyed, so the configuration is reset while the folder still
  // exists.
  ~SavedFolder() { Application::Reset(); }
  test::TempDir dir;
};

struct BrowserRig {
  // Null when the rig joins the current world. It is declared first because members are
  // initialised in order and destroyed in reverse: the world exists before the panel is built in
  // it and outlives the references below.
  std::unique_ptr<World> own;
  World& world;
  // A comma expression in its initializer deletes the preferences before the panel is constructed.
  // The connection saved in the constructor body comes later and so is not wiped.
  networktest::NetworkPanel panel;
  Ref<GameObject> root;
  std::unique_ptr<notificationtest::NotificationCorner> corner;
  Ref<BrowserSiteAsset> data;
  Ref<BrowserApp> browser;
  Ref<GameObject> templates;
  Ref<AppWindow> downloadsWindow;

  // `fresh` forgets every saved preference first; without it the run sees the last run's.
  // Without `ownWorld` the rig joins the current world (a benchmark's busy desktop).
  explicit BrowserRig(bool connected = true, bool fresh = true, bool ownWorld = true)
      : own(ownWorld ? std::make_unique<World>(WorldOptions{0.05, 0}) : nullptr),
        world(own ? *own : World::Current()),
        panel(((fresh ? PlayerPrefs::DeleteAll() : void()), std::vector<NetworkRecord>{
                                                               networktest::Network("Home", SignalLevel::Good, 10)})) {
    Log::Clear();
    // Without `connected` nothing is written, so a rig that also keeps the old preferences still
    // sees a connection saved by an earlier rig. Only together with `fresh` does it surely start
    // with none.
    if (connected) {
      PlayerPrefs::SetString(panel.Key(NetworkList::kConnectedNameKey), "Home");
      PlayerPrefs::SetInt(panel.Key(NetworkList::kConnectedIndexKey), 0);
    }
    root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    corner = std::make_unique<notificationtest::NotificationCorner>(root->transform(), false);
    corner->AddSender(TimedNotificationTrigger::kNotifierName, [](NotificationSender& s) { s.playSound = false; });
    templates = Rect("Templates", root->transform())->gameObject();
    // Pages and entries made below sit under this inactive parent, so as templates they stay
    // inactive in the scene. It must exist before the first call of Page or Entry.
    templates->SetActive(false);

    data = ScriptableObject::CreateInstance<BrowserSiteAsset>();
    data->homePage = Site("Home", "home", Page("PageHome"));
    data->notFoundPage = Site("Not found", "notfound", Page("PageNotFound"));
    data->offlinePage = Site("Offline", "offline", Page("PageOffline"));
    data->sites = {Site("A", "site-a.com", Page("PageA")), Site("B", "site-b.com", Page("PageB")),
                   Site("C", "site-c.com", Page("PageC"))};

    Ref<GameObject> b = Rect("Browser", root->transform())->gameObject();
    // Inactive while its fields are filled in, so the browser does not wake half wired; Start
    // activates it.
    b->SetActive(false);
    browser = b->AddComponent<BrowserApp>();
    browser->network = panel.list;
    browser->siteData = data;
    browser->titleText = Rect("Title", b->transform())->gameObject()->AddComponent<Text>();
    browser->iconImage = Rect("Icon", b->transform())->gameObject()->AddComponent<Image>();
    browser->pageContainer = Rect("Page", b->transform())->transform();
    Ref<GameObject> field = Rect("Address", b->transform())->gameObject();
    browser->addressField = field->AddComponent<InputField>();
    browser->addressField->set_textComponent(Rect("Text", field->transform())->gameObject()->AddComponent<Text>());
    Ref<GameObject> bar = Rect("Loading", b->transform())->gameObject();
    browser->loadingBar = bar->AddComponent<Slider>();
    AddAnimator(*bar, {"Loading", BrowserApp::kLoadingFinishedState});
    browser->backButton = Rect("Back", b->transform())->gameObject()->AddComponent<Button>();
    browser->forwardButton = Rect("Forward", b->transform())->gameObject()->AddComponent<Button>();
    browser->bookmarkAnimator = AddAnimator(*Rect("Star", b->transform())->gameObject(),
                                                         {BrowserApp::kNotBookmarkedState, BrowserApp::kBookmarkedState});
    browser->bookmarkContent = Rect("Bookmarks", b->transform())->transform();
    browser->bookmarkPrefab = Entry("BookmarkEntry", false);
    browser->downloadPrefab = Entry("DownloadEntry", true);

    Ref<GameObject> w = Rect("DownloadsWindow", root->transform())->gameObject();
    w->AddComponent<Image>();
    downloadsWindow = w->AddComponent<AppWindow>();
    downloadsWindow->plainWindow = true;
    // The window hangs under the canvas, not under the browser, so the browser's being inactive
    // does not switch it off.
    browser->downloadsWindow = downloadsWindow;
    browser->downloadContent = Rect("List", w->transform())->transform();
    browser->noDownloads = Rect("NoDownloads", w->transform())->gameObject();
  }

  Ref<GameObject> Page(const std::string& name) { return Rect(name, templates->transform())->gameObject(); }

  Ref<GameObject> Entry(const std::string& name, bool download) {
    Ref<GameObject> e = Rect(name, templates->transform())->gameObject();
    e->AddComponent<Image>();
    e->AddComponent<Button>();
    Rect(BrowserApp::kIconChild, e->transform())->gameObject()->AddComponent<Image>();
    Rect(BrowserApp::kTitleChild, e->transform())->gameObject()->AddComponent<Text>();
    // A bookmark entry ends here. A download entry goes on to get the size text and the trigger
    // that fills the slider and, with `notify` on, raises the popup.
    if (!download) return e;
    Rect(BrowserApp::kSizeChild, e->transform())->gameObject()->AddComponent<Text>();
    Ref<GameObject> bar = Rect("Progress", e->transform())->gameObject();
    Ref<TimedNotificationTrigger> t = e->AddComponent<TimedNotificationTrigger>();
    t->progressSlider = bar->AddComponent<Slider>();
    AddAnimator(*bar, {"Idle", TimedNotificationTrigger::kCompleteState});
    t->progressText = Rect("ProgressText", e->transform())->gameObject()->AddComponent<Text>();
    t->notify = true;
    return e;
  }

  // The panel wakes first, so the network list is ready when the browser becomes active. Settings
  // that should count from the first frame must be made before this call.
  void Start() {
    panel.Wake();
    browser->gameObject()->SetActive(true);
    world.Step();
  }
  // Types the address and waits out the loading bar and the 0.4 s after it.
  void Load(const std::string& address) {
    browser->addressField->set_text(address);
    browser->StartLoading();
    Settle();
  }
  // The cast drops the fraction and the added frame makes up for it: a load of 1.03 s gives 1.43 /
  // 0.05 = 28.6, so 28 + 1 = 29 frames, or 1.45 s.
  void Settle() { world.Step(static_cast<int>((browser->loadDuration + 0.4f) / 0.05f) + 1); }

  std::string PageName() const { return browser->currentPage ? browser->currentPage->name() : ""; }
  std::string Field() const { return browser->addressField->text(); }
  // Names come in sibling order with duplicates kept, so comparing the whole vector also catches a
  // doubled entry.
  std::vector<std::string> Children(const Ref<Transform>& parent) const {
    std::vector<std::string> out;
    for (Transform* c : parent->children()) out.push_back(c->gameObjectPtr()->name());
    return out;
  }
  // Entries carry the download's name as their object name. An unlisted name gives an empty
  // reference, so check it before going on to a component.
  Ref<GameObject> DownloadEntry(const std::string& name) const {
    Ref<Transform> t = ChildNamed(browser->downloadContent, name);
    return t ? t->gameObject() : Ref<GameObject>();
  }
  // After one more frame: the animator takes a play on its update.
  bool Starred() {
    // This moves the whole world on by 0.05 s, so running downloads and loads advance too.
    world.Step();
    return InState(browser->bookmarkAnimator, BrowserApp::kBookmarkedState);
  }
};

}  // namespace browsertest

/*
 * Drives the store screen through downloads, cancelling, installing, uninstalling, windows,
 * shortcuts and the featured banner, checking animator states, child rows and stored preferences.
 * Each test builds its own StoreScene, adjusts it before Begin, then calls the store or invokes a
 * button and steps the world. Frames are 0.1 seconds, so the frame counts are delays: 64 steps are
 * 6.4 seconds. RunBanner adds a recorder for the banner tests, which compare whole sequences of
 * slides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_store_fixture.h"
#include "support/log_problems.h"

namespace storetest {
namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct PaceCase {
  const char* name;
  int network;  // 0 none, 1 connected, 2 disconnected, 3 connected without a record
  float defaultSpeed;
  int completesOnFrame;  // 0: never within 200 frames
};

TEST(AppStoreScreen, DownloadsFollowTheConnectedNetworkOnly) {
  // Time falls as speed rises: 20 needs 64 frames (6.4 seconds) and 40 needs half as many, 32. The
  // rows that expect 0 must not complete, although two of them have a default speed of 32.
  const PaceCase cases[] = {
      {"connected at 20", 1, 0.0f, 64},
      {"no panel, default speed 0", 0, 0.0f, 0},
      {"no panel, default speed 40", 0, 40.0f, 32},
      // The wired speed is the browser's rule; the store stands still while disconnected.
      {"disconnected", 2, 32.0f, 0},
      {"connected without a record", 3, 32.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreScene s({"Terminal"});
    if (c.network) {
      Ref<NetworkList> n = s.AddNetwork(20.0f, c.network != 2);
      // A speed that must not be used. If the store fell back to it, the disconnected row would
      // complete well within the 200 frames, since even speed 20 needs just 64.
      n->wiredSpeed = 50.0f;
      // The list holds one record, so index 3 lies outside it while the panel still says
      // connected.
      if (c.network == 3) n->connectedIndex = 3;
    }
    s.store->defaultDownloadSpeed = c.defaultSpeed;
    s.Begin();
    s.store->StartDownload("Terminal");
    int completed = 0;
    for (int frame = 1; frame <= 200 && !completed; ++frame) {
      s.world.Step();
      if (AppStoreScreen::IsInstalled("Terminal")) completed = frame;
    }
    EXPECT_EQ(completed, c.completesOnFrame);
    EXPECT_EQ(s.store->activeDownloads, c.completesOnFrame ? 0 : 1);
    // The missing record is reported once, not on each of the 200 frames.
    EXPECT_EQ(Count(testing_support::LogProblems(), T::kNoSpeedWarning), c.network == 3 ? 1u : 0u);
  }
}

TEST(AppStoreScreen, CompletedDownloadsInstallAndNotifyWithTheConfiguredMessageEachTime) {
  StoreScene s({"Terminal", "Calculator"});
  s.AddNetwork(20.0f, true);
  s.AddNotifier("Installed: ");
  s.Begin();
  s.store->StartDownload("Terminal");
  EXPECT_FALSE(s.placeholder->activeSelf());
  s.world.Step();
  EXPECT_TRUE(s.In(T::kDownloading));
  // With the step above this makes 64 frames, the time a download takes at speed 20.
  s.Steps(63);
  EXPECT_EQ(s.Stored("Terminal" + std::string(T::kInstalledKey)), "true");
  EXPECT_TRUE(s.In(T::kInstalled));
  EXPECT_TRUE(s.placeholder->activeSelf());
  EXPECT_TRUE(s.Child(s.installedRows, "Terminal"));
  EXPECT_TRUE(s.Child(s.catalogRows, "Terminal")->transform()->Find(T::kInstalledMarkerChild)->gameObject()->activeSelf());
  EXPECT_EQ(s.LiveChildren(s.downloads), 0);

  s.store->StartDownload("Calculator");
  s.Steps(64);
  auto popups = s.corner->ButtonPopups();
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(notificationtest::NotificationCorner::TextOf(popups[0], NotificationArea::kTextChild), "Installed: Terminal");
  EXPECT_EQ(notificationtest::NotificationCorner::TextOf(popups[1], NotificationArea::kTextChild),
            "Installed: Calculator");
  // The sender's own text must stay the bare prefix; had the first name been added to it, the
  // second popup would carry both names.
  EXPECT_EQ(s.store->installNotifier->buttonPopupText, "Installed: ");
}

TEST(AppStoreScreen, ADisconnectedDownloadShowsOfflineAndResumesOnReconnection) {
  StoreScene s({"Terminal"});
  Ref<NetworkList> n = s.AddNetwork(20.0f, true);
  s.Begin();
  s.store->StartDownload("Terminal");
  s.Steps(10);
  n->isConnected = false;
  s.store->ShowListing("Terminal", false, true);
  s.world.Step();
  EXPECT_TRUE(s.In(T::kOffline));
  Ref<DownloadItem> item = s.Child(s.downloads, "Terminal")->GetComponent<DownloadItem>();
  const float before = item->progressBar->value();
  s.Steps(29);
  // Exact equality is intended: 2.9 seconds offline must not move the bar at all.
  EXPECT_EQ(item->progressBar->value(), before);
  n->isConnected = true;
  s.Steps(11);  // the wait tests the network once a second
  EXPECT_TRUE(s.In(T::kDownloading));
  EXPECT_GT(item->progressBar->value(), before);
}

TEST(AppStoreScreen, CancellingAnotherAppsDownloadLeavesTheSelectedState) {
  StoreScene s({"Terminal", "Calculator"});
  s.Begin();
  s.store->StartDownload("Terminal");
  s.store->StartDownload("Calculator");
  // Starting a download also selects the app, so the last one started is the one whose state is
  // shown.
  ASSERT_EQ(s.store->selectedName, "Calculator");
  s.world.Step();
  // Terminal is not selected, so its cancel lowers the count but leaves the shown state and the
  // hidden placeholder alone.
  s.Child(s.downloads, "Terminal")->GetComponent<DownloadItem>()->Cancel();
  s.world.Step();
  EXPECT_TRUE(s.In(T::kDownloading));
  EXPECT_EQ(s.store->activeDownloads, 1);
  EXPECT_FALSE(s.placeholder->activeSelf());
  s.Child(s.downloads, "Calculator")->GetComponent<DownloadItem>()->Cancel();
  s.world.Step();
  EXPECT_TRUE(s.In(T::kCancelled));
  EXPECT_EQ(s.store->activeDownloads, 0);
  EXPECT_TRUE(s.placeholder->activeSelf());
}

TEST(AppStoreScreen, PreinstalledAppsAreWrittenOnceAndStayUninstalled) {
  StoreScene s({"Terminal", "Calculator"}, {"Terminal"});
  s.Begin();
  EXPECT_EQ(s.Stored("Terminal" + std::string(T::kInstalledKey)), "true");
  // An app that is not preinstalled gets no entry at all, not "false".
  EXPECT_EQ(s.Stored("Calculator" + std::string(T::kInstalledKey)), "(absent)");
  s.world.Step();  // rows of apps not installed are gone at the frame's end
  EXPECT_EQ(s.installedRows->childCount(), 1);
  EXPECT_TRUE(s.Child(s.catalogRows, "Terminal")->transform()->Find(T::kInstalledMarkerChild)->gameObject()->activeSelf());
  EXPECT_FALSE(
      s.Child(s.catalogRows, "Calculator")->transform()->Find(T::kInstalledMarkerChild)->gameObject()->activeSelf());

  s.store->Uninstall("Terminal");
  EXPECT_TRUE(s.installedList->activeSelf());  // the row going away still counts
  s.world.Step();
  EXPECT_TRUE(s.In(T::kUninstalling));
  s.store->UpdateInstalledListVisibility();
  EXPECT_FALSE(s.installedList->activeSelf());
  // The stored "false" counts as an answer, so the preinstalled mark does not bring the app back.
  s.store->BuildLists();  // as the next start does
  s.world.Step();
  EXPECT_EQ(s.installedRows->childCount(), 0);
  EXPECT_EQ(s.Stored("Terminal" + std::string(T::kInstalledKey)), "false");

  // After the renewal delay the details come back as available.
  s.Steps(50);
  EXPECT_TRUE(s.In(T::kAvailable));
}

TEST(AppStoreScreen, SelectingANeverInstalledAppAfterAnInstalledOneOffersTheDownload) {
  StoreScene s({"Terminal", "Calculator"}, {"Terminal"});
  s.Begin();
  s.store->ShowListing("Terminal", true, true);
  s.world.Step();
  EXPECT_TRUE(s.In(T::kInstalled));
  s.store->ShowListing("Calculator", true, true);
  s.world.Step();
  EXPECT_TRUE(s.In(T::kAvailable));
  s.store->getButton->onClick().Invoke();
  // The click downloads the selected app, so the one row that appears is Calculator's.
  EXPECT_EQ(s.LiveChildren(s.downloads), 1);
  EXPECT_TRUE(s.Child(s.downloads, "Calculator"));
}

TEST(AppStoreScreen, AnAppWindowIsBuiltOnceWhileOpenOrClosing) {
  StoreScene s({"Terminal"}, {"Terminal"});
  s.Begin();
  s.store->OpenApp("Terminal");
  s.store->OpenApp("Terminal");
  EXPECT_EQ(s.windows->childCount(), 1);
  Ref<GameObject> first = s.Child(s.windows, "Terminal");
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->activeSelf());

  first->GetComponent<AppWindow>()->Close();
  s.Steps(3);
  s.store->OpenApp("Terminal");  // 0.3 s after the close: still closing
  EXPECT_EQ(s.windows->childCount(), 1);
  s.Steps(3);
  // The close has finished after 0.6 seconds. The reference turns false once its object is
  // destroyed, so the next OpenApp has to build a new window.
  EXPECT_FALSE(first);
  s.store->OpenApp("Terminal");
  EXPECT_EQ(s.windows->childCount(), 1);
  EXPECT_TRUE(s.Child(s.windows, "Terminal")->activeSelf());
}

TEST(AppStoreScreen, AWindowFromTheStoreHasOneSetOfTaskbarListeners) {
  StoreScene s({"Terminal"}, {"Terminal"});
  s.Begin();
  s.store->OpenApp("Terminal");
  Ref<AppWindow> app = s.Child(s.windows, "Terminal")->GetComponent<AppWindow>();
  int opened = 0;
  // Added after OpenApp, so the store's own opening call comes before the counter. A second set of
  // taskbar listeners would handle the click below twice.
  app->onOpen.AddListener(std::function<void()>([&opened] { ++opened; }));
  app->taskbarButton->onClick.Invoke();
  EXPECT_EQ(opened, 1);
}

TEST(AppStoreScreen, ShortcutsOpenTheAppAndGoWithAnUninstall) {
  StoreScene s({"Terminal"}, {"Terminal"});
  s.Begin();
  s.store->ShowListing("Terminal", true, true);
  s.store->addShortcutButton->onClick().Invoke();
  EXPECT_EQ(s.Stored("Terminal" + std::string(T::kShortcutKey)), "true");
  EXPECT_TRUE(s.store->removeShortcutButton->gameObject()->activeSelf());
  EXPECT_FALSE(s.store->addShortcutButton->gameObject()->activeSelf());
  Ref<GameObject> shortcut = s.Child(s.shortcuts, "Terminal");
  ASSERT_TRUE(shortcut);
  shortcut->GetComponent<DoubleClickDetector>()->onDoubleClick.Invoke();
  EXPECT_TRUE(s.Child(s.windows, "Terminal"));

  s.store->Uninstall("Terminal");
  s.world.Step();
  // A step has passed since the uninstall, so the removed shortcut no longer counts as a child.
  EXPECT_EQ(s.shortcuts->childCount(), 0);
  EXPECT_EQ(s.Stored("Terminal" + std::string(T::kShortcutKey)), "false");
  EXPECT_TRUE(s.Child(s.windows, "Terminal"));  // an open window stays open
}

// The featured index and description after each frame, from StartFeatured on.
struct BannerRun {
  // The first entry is the value right after StartFeatured; later ones are added when a frame ends
  // with a different value. A slide that lasts many frames therefore gives one entry.
  std::vector<int> indices;        // each change of the featured index
  std::vector<std::string> texts;  // each change of the description
  bool changedAtLowCover = false;  // a description change without the cover past 1 just before
};

template <class OnFrame>
BannerRun RunBanner(StoreScene& s, int frames, OnFrame&& onFrame) {
  BannerRun run;
  s.store->set_enabled(true);
  s.store->StartFeatured();
  run.indices.push_back(s.store->featuredIndex);
  run.texts.push_back(s.store->featuredDescription->text());
  float lastAlpha = s.store->bannerCover->color().a;
  for (int f = 1; f <= frames; ++f) {
    // The callback runs before the step, so an action at frame 10 comes after nine steps, or 0.9
    // seconds in.
    onFrame(f);
    s.world.Step();
    if (s.store->featuredIndex != run.indices.back()) run.indices.push_back(s.store->featuredIndex);
    if (s.store->featuredDescription->text() != run.texts.back()) {
      run.texts.push_back(s.store->featuredDescription->text());
      // The comparison uses the cover's alpha from the end of the previous frame, so `lastAlpha`
      // must be updated after this check. An alpha of exactly 1 counts as too low.
      if (lastAlpha <= 1.0f) run.changedAtLowCover = true;
    }
    lastAlpha = s.store->bannerCover->color().a;
  }
  return run;
}

TEST(AppStoreScreen, TheBannerCyclesItsSlidesAndChangesContentBehindTheCover) {
  StoreScene s({"Terminal", "Calculator", "Paint"}, {}, 3);
  s.Begin();
  BannerRun run = RunBanner(s, 150, [](int) {});
  // The 15 seconds are enough for three changes, the last of which wraps from slide 2 to 0.
  EXPECT_EQ(run.indices, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(run.texts, (std::vector<std::string>{"Terminal does things", "Calculator does things", "Paint does things",
                                                 "Terminal does things"}));
  EXPECT_FALSE(run.changedAtLowCover);
}

TEST(AppStoreScreen, ADotClickDuringTheFirstSlideLeavesOneSlideTimer) {
  StoreScene s({"Terminal", "Calculator", "Paint"}, {}, 3);
  s.Begin();
  // No slide has index -1, so the check fails if the sample is not taken.
  int indexAt45 = -1;
  BannerRun run = RunBanner(s, 150, [&](int f) {
    if (f == 10) s.dots->GetChild(2)->Find(T::kDotButtonChild)->GetComponent<Button>()->onClick().Invoke();
    if (f == 45) indexAt45 = s.store->featuredIndex;
  });
  // A second timer would have moved on from slide 2 at 4 s.
  EXPECT_EQ(indexAt45, 2);
  // After the jump to 2 the order continues from there: 2 wraps to 0, then comes 1.
  EXPECT_EQ(run.indices, (std::vector<int>{0, 2, 0, 1}));
  EXPECT_FALSE(run.changedAtLowCover);
}

TEST(AppStoreScreen, ReopeningTheStoreRestartsTheBannerWithOneChain) {
  StoreScene s({"Terminal", "Calculator", "Paint"}, {}, 3);
  s.Begin();
  // The window starts the banner at each open; the second open falls in a slide change.
  BannerRun run = RunBanner(s, 150, [&](int f) {
    // Frame 42 begins after 4.1 seconds. A second chain would add slide changes of its own, so the
    // expected sequence equals that of an undisturbed run.
    if (f == 42) s.store->StartFeatured();
  });
  EXPECT_EQ(run.indices, (std::vector<int>{0, 1, 2, 0}));
}

TEST(AppStoreScreen, AMissingCatalogueIsReportedAndTheScreenStops) {
  StoreScene s({"Terminal"});
  // Removed before Begin, so the screen meets the gap at its start and switches itself off without
  // building a catalogue row.
  s.store->catalog = nullptr;
  s.Begin();
  EXPECT_NE(testing_support::LogProblems().find(T::kMissingPartsError), std::string::npos);
  EXPECT_FALSE(s.store->enabled());
  EXPECT_EQ(s.catalogRows->childCount(), 0);
}

}  // namespace
}  // namespace storetest

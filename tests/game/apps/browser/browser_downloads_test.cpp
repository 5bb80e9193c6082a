/*
 * Follows browser downloads from their start through completion, restart and removal, checking the
 * list entries against the saved preferences behind them. A test builds a rig, changes its
 * settings, calls Start, starts downloads by name and then steps frames of 0.05 s while each
 * entry's trigger counts. The saved state is 0 for not downloaded, 1 for running and 2 for
 * complete, and a second key holds the record's index. The last test needs no browser: it compares
 * the two rate methods of NetworkList directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser_fixture.h"
#include "game/apps/browser/browser_download_link.h"
#include "support/log_problems.h"

namespace browsertest {
namespace {

using Kind = BrowserDownloadKind;
using T = TimedNotificationTrigger;

// The tests rely on the order of these records (indices 0, 1 and 2) and on their sizes in MB. They
// are set once the base has built its objects and before Start activates the browser.
struct DownloadRig : BrowserRig {
  explicit DownloadRig(bool connected = true, bool fresh = true) : BrowserRig(connected, fresh) {
    data->downloads = {Download("Song", 5, Kind::Song), Download("Notes", 2, Kind::MediaEntry),
                       Download("Picture", 8, Kind::Picture)};
  }
  // Reads the raw saved number, so a value that DownloadState would turn into 0 shows up here
  // unchanged. The fallback of -1 tells a key that was never written from a saved 0.
  int State(const std::string& name) const { return PlayerPrefs::GetInt(browser->DownloadStateKey(name), -1); }
  Ref<Button> ButtonOf(const std::string& name) const { return DownloadEntry(name)->GetComponent<Button>(); }
};

TEST(Downloads, WithNetworkingOffAFileFillsAtTheWiredSpeedAndCompletes) {
  DownloadRig rig;
  // Set before the download begins, so that the entry takes the wired speed: 5 MB at 20 a second
  // need 0.25 s, or five frames. At the speed of the rig's own network, 10, they would need ten.
  rig.panel.list->networkingEnabled = false;
  rig.panel.list->wiredSpeed = 20.0f;
  rig.Start();
  rig.browser->StartDownload("Song");
  EXPECT_TRUE(rig.downloadsWindow->isOpen);
  EXPECT_EQ(rig.State("Song"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(rig.browser->DownloadIndexKey("Song"), -1), 0);
  EXPECT_FALSE(rig.browser->noDownloads->activeSelf());
  Ref<GameObject> entry = rig.DownloadEntry("Song");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->transform()->Find(BrowserApp::kSizeChild)->GetComponent<Text>()->text(), "5 MB");
  EXPECT_EQ(entry->transform()->Find(BrowserApp::kTitleChild)->GetComponent<Text>()->text(), "Song");
  EXPECT_FLOAT_EQ(entry->GetComponent<T>()->rate, 20.0f);
  EXPECT_FALSE(rig.ButtonOf("Song")->interactable());

  // Four frames fill 4 of the 5 MB, so the state must still be 1 and no popup may have appeared.
  rig.world.Step(4);  // 0.20 s
  EXPECT_EQ(rig.State("Song"), 1);
  EXPECT_TRUE(rig.corner->Popups().empty());
  rig.world.Step();  // 0.25 s
  EXPECT_EQ(rig.State("Song"), 2);
  EXPECT_TRUE(rig.ButtonOf("Song")->interactable());
  ASSERT_EQ(rig.corner->Popups().size(), 1u);
  EXPECT_EQ(notificationtest::NotificationCorner::TextOf(rig.corner->Popups()[0], NotificationArea::kTitleChild), "Song");
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(Downloads, StartingAListedOrCompletedDownloadOnlyOpensTheWindow) {
  DownloadRig rig;
  rig.Start();
  rig.browser->StartDownload("Notes");
  rig.downloadsWindow->isOpen = false;
  rig.browser->StartDownload("Notes");
  EXPECT_TRUE(rig.downloadsWindow->isOpen);
  EXPECT_EQ(rig.browser->downloadContent->childCount(), 1);

  // A saved 2 marks Picture as complete although it has no entry in the list. Starting it must not
  // add one, so the only child is still Notes.
  PlayerPrefs::SetInt(rig.browser->DownloadStateKey("Picture"), 2);
  rig.browser->StartDownload("Picture");
  EXPECT_EQ(rig.browser->downloadContent->childCount(), 1);
  EXPECT_FALSE(rig.DownloadEntry("Picture"));
}

TEST(Downloads, CompletedOnesAreListedAgainAfterARestartAndRunningOnesAreNot) {
  SavedFolder folder;
  {
    DownloadRig rig;
    rig.Start();
    rig.browser->StartDownload("Notes");
    rig.browser->StartDownload("Picture");
    // Ten frames are 0.5 s, enough for 5 of Picture's 8 MB.
    rig.world.Step(10);  // Notes (2 at 10 a second) completes, Picture (8) still runs
    ASSERT_EQ(rig.State("Notes"), 2);
    ASSERT_EQ(rig.State("Picture"), 1);
    PlayerPrefs::Save();
  }
  DownloadRig rig(true, /*fresh=*/false);
  rig.Start();
  EXPECT_EQ(rig.Children(rig.browser->downloadContent), std::vector<std::string>{"Notes"});
  EXPECT_FALSE(rig.browser->noDownloads->activeSelf());
  // A relisted entry begins with its button off even though its saved state is 2. The button comes
  // on after the window has opened and a frame has run.
  EXPECT_FALSE(rig.ButtonOf("Notes")->interactable());
  rig.downloadsWindow->Open();
  rig.world.Step();
  EXPECT_TRUE(rig.ButtonOf("Notes")->interactable()) << "the entry's countdown finds it complete";
  rig.browser->ResetView();
  EXPECT_EQ(rig.Children(rig.browser->downloadContent), std::vector<std::string>{"Notes"});
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(Downloads, RemovingShowsTheEmptyNoticeOnlyWhenTheLastEntryGoes) {
  DownloadRig rig;
  rig.Start();
  rig.browser->StartDownload("Song");
  rig.browser->StartDownload("Notes");
  rig.browser->RemoveDownload("Song");
  EXPECT_FALSE(rig.browser->noDownloads->activeSelf());
  // Removal leaves a saved 0; a deleted key would read as -1 here.
  EXPECT_EQ(rig.State("Song"), 0);
  rig.browser->RemoveDownload("Notes");
  EXPECT_TRUE(rig.browser->noDownloads->activeSelf());

  // An entry started under a name no record has can be removed too.
  rig.browser->StartDownload("Unknown");
  ASSERT_TRUE(rig.DownloadEntry("Unknown"));
  EXPECT_EQ(rig.DownloadEntry("Unknown")->transform()->Find(BrowserApp::kTitleChild)->GetComponent<Text>()->text(),
            "Notes") << "it shows the record of the previous index";
  EXPECT_FALSE(PlayerPrefs::HasKey(rig.browser->DownloadIndexKey("Unknown")));
  rig.DownloadEntry("Unknown")->GetComponent<T>()->Remove();
  rig.world.Step();
  EXPECT_EQ(rig.browser->downloadContent->childCount(), 0);
  EXPECT_TRUE(rig.browser->noDownloads->activeSelf());
}

TEST(Downloads, AnUnknownStoredStateReadsAsNotDownloadedAndIsReportedOnce) {
  DownloadRig rig;
  rig.Start();
  PlayerPrefs::SetInt(rig.browser->DownloadStateKey("Song"), 7);
  EXPECT_EQ(rig.browser->DownloadState("Song"), 0);
  rig.browser->ResetView();
  rig.browser->StartDownload("Song");
  ASSERT_TRUE(rig.DownloadEntry("Song"));
  EXPECT_EQ(rig.State("Song"), 1);
  const std::string problems = testing_support::LogProblems();
  // Equal first and last positions mean at most one report, but they are also equal when there is
  // none, which the next check rules out.
  EXPECT_EQ(problems.find("unknown saved state"), problems.rfind("unknown saved state")) << problems;
  EXPECT_NE(problems.find("unknown saved state"), std::string::npos);
}

TEST(Downloads, ASavedIndexOutsideTheRecordsOpensNothingAndIsLogged) {
  DownloadRig rig;
  rig.panel.list->networkingEnabled = false;
  rig.Start();
  int opened = 0;
  rig.data->downloads[1].onOpen.AddListener(std::function<void()>([&opened] { ++opened; }));
  rig.browser->StartDownload("Notes");
  rig.world.Step(10);
  ASSERT_TRUE(rig.ButtonOf("Notes")->interactable());
  // Valid indices are 0 to 2, so with 9 the click must not reach the listener. The download is
  // already complete, which is why its button can be clicked.
  PlayerPrefs::SetInt(rig.browser->DownloadIndexKey("Notes"), 9);
  rig.ButtonOf("Notes")->onClick().Invoke();
  EXPECT_EQ(opened, 0);
  EXPECT_NE(testing_support::LogProblems().find("Could not open the download 'Notes'"), std::string::npos);

  // With its index back, the click runs the record's open event, then fails to find the
  // media list (there is none here), inside the guard.
  Log::Clear();
  PlayerPrefs::SetInt(rig.browser->DownloadIndexKey("Notes"), 1);
  rig.ButtonOf("Notes")->onClick().Invoke();
  EXPECT_EQ(opened, 1);
  EXPECT_NE(testing_support::LogProblems().find("MediaList"), std::string::npos);
}

TEST(Downloads, ADownloadButtonStartsTheDownloadAndOpensTheWindow) {
  DownloadRig rig;
  rig.Start();
  rig.Load("site-a.com");
  Ref<BrowserDownloadLink> link = rig.browser->currentPage->AddComponent<BrowserDownloadLink>();
  link->openDownloadsWindow = true;
  // The test never assigns the link's window; this frame lets the link find it.
  rig.world.Step();
  EXPECT_EQ(link->downloadsWindow, rig.downloadsWindow);
  link->StartDownload("Song");
  EXPECT_TRUE(rig.DownloadEntry("Song"));
  EXPECT_TRUE(rig.downloadsWindow->isOpen);
}

// Two pace rules: the browser's follows networking on or off; the app store's follows
// the connection.
TEST(Downloads, TheBrowserAndTheStoreReadTheNetworkEachByItsOwnRule) {
  struct Case {
    const char* name;
    bool networking;
    bool connected;
    int index;
    float browser;
    float store;
  };
  // Network 0 has speed 10 and network 1 has 50. In the third row networking is off, so the
  // browser gets the wired 8, while the connection to index 0 gives the store 10. In the fourth
  // the browser still reads index 1 and gets 50, but the store gets 0. Index 4 has no network, so
  // both get 0.
  const Case cases[] = {
      {"connected", true, true, 1, 50.0f, 50.0f},
      {"networking off, no connection", false, false, 1, 8.0f, 0.0f},
      {"networking off, still connected", false, true, 0, 8.0f, 10.0f},
      {"networking on, not connected", true, false, 1, 50.0f, 0.0f},
      {"an index outside the list", true, true, 4, 0.0f, 0.0f},
  };
  World world;
  Ref<NetworkList> network = GameObject::Create("Networks")->AddComponent<NetworkList>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetworkList& list = *network;
    list.networks = {networktest::Network("A", SignalLevel::Good, 10), networktest::Network("B", SignalLevel::Good, 50)};
    list.wiredSpeed = 8.0f;
    list.networkingEnabled = c.networking;
    list.isConnected = c.connected;
    list.connectedIndex = c.index;
    EXPECT_FLOAT_EQ(list.BrowserDownloadRate(), c.browser);
    EXPECT_FLOAT_EQ(list.StoreDownloadRate(), c.store);
  }
}

}  // namespace
}  // namespace browsertest

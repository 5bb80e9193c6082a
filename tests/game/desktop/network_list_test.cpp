/*
 * Checks how the network list builds rows, connects, disconnects and remembers its connection.
 * Each test clears the static state, builds a panel, wakes it and steps once so that the list has
 * started, then clicks or calls. The checks compare views of one fact that must agree: the list's
 * own state, the two stored keys, and the icons and row parts on show. A connection is stored as a
 * name and an index, and both have to fit the records for it to be restored.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "network_fixture.h"
#include "support/log_problems.h"

namespace networktest {
namespace {

using L = NetworkList;

// Preferences, log and play log are reached through static calls and do not belong to a panel, so
// each test or loop pass clears them before it builds one.
struct Fresh {
  Fresh() {
    PlayerPrefs::DeleteAll();
    Log::Clear();
    AudioSource::ClearPlayLog();
  }
};

TEST(NetworkList, ALockedNetworkConnectsOnlyWithItsPasswordAndShowsItsSignal) {
  World world;
  Fresh fresh;
  NetworkPanel p({Network("Open", SignalLevel::Weak, 20), Network("Locked", SignalLevel::Good, 30, "pw")});
  p.Wake();
  world.Step();
  ASSERT_EQ(p.list->listParent->childCount(), 2);
  EXPECT_EQ(p.Row(1)->name(), "Locked");
  // Nothing is stored, so the first build sets the disconnected icon.
  EXPECT_EQ(p.status->sprite(), p.disconnected);
  EXPECT_TRUE(p.Shown(1, Rows::kLock));
  EXPECT_TRUE(p.Shown(1, Rows::kPassword));
  EXPECT_FALSE(p.Shown(0, Rows::kLock));
  EXPECT_FALSE(p.Shown(0, Rows::kPassword));
  EXPECT_EQ(p.RowPart(1, Rows::kSignal)->GetComponent<Image>()->sprite(), p.signals[2]);

  // An empty entry is a wrong password like any other: nothing is connected or stored, the clip
  // plays once and the row still offers its connect button.
  p.Type(1, "");
  p.ClickConnect(1);
  EXPECT_FALSE(p.list->isConnected);
  EXPECT_FALSE(p.Stored());
  EXPECT_EQ(p.WrongPasswordPlays(), 1);
  EXPECT_TRUE(p.Shown(1, Rows::kConnect));

  p.Type(1, "pw");
  p.ClickConnect(1);
  EXPECT_TRUE(p.list->isConnected);
  EXPECT_EQ(PlayerPrefs::GetString(p.Key(L::kConnectedNameKey)), "Locked");
  EXPECT_EQ(PlayerPrefs::GetInt(p.Key(L::kConnectedIndexKey), -1), 1);
  EXPECT_EQ(p.status->sprite(), p.signals[2]);
  EXPECT_FALSE(p.Shown(1, Rows::kPassword));
  EXPECT_FALSE(p.Shown(1, Rows::kConnect));
  EXPECT_TRUE(p.Shown(1, Rows::kDisconnect));
  EXPECT_TRUE(p.Shown(1, Rows::kConnected));
  // Still the one play from the failed attempt; a correct password adds none.
  EXPECT_EQ(p.WrongPasswordPlays(), 1);

  // Disconnecting deletes both keys and brings the connect button back, so the row is ready for
  // another attempt.
  p.ClickDisconnect(1);
  EXPECT_FALSE(p.list->isConnected);
  EXPECT_FALSE(p.Stored());
  EXPECT_EQ(p.status->sprite(), p.disconnected);
  EXPECT_TRUE(p.Shown(1, Rows::kConnect));
  EXPECT_FALSE(p.Shown(1, Rows::kConnected));
  EXPECT_EQ(testing_support::LogProblems(), "");
}

// By the row's button and by name and password: either way the stored network's row is
// disconnected first.
TEST(NetworkList, ConnectingBWhileAIsConnectedLeavesOnlyBConnected) {
  struct Case {
    const char* name;
    std::function<void(NetworkPanel&)> connectB;
  };
  // ConnectTo compares a password even for an open network. B was made without one, so its record
  // holds the default and that is what matches.
  const Case cases[] = {
      {"row button", [](NetworkPanel& p) { p.ClickConnect(1); }},
      {"ConnectTo", [](NetworkPanel& p) { p.list->ConnectTo("B", NetworkRecord::kDefaultPassword); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Fresh fresh;
    NetworkPanel p({Network("A", SignalLevel::Weak, 20), Network("B", SignalLevel::Full, 40)});
    p.Wake();
    world.Step();
    p.ClickConnect(0);
    // A has to be connected and stored first, or the checks below would pass without any switch
    // from A to B.
    ASSERT_EQ(PlayerPrefs::GetInt(p.Key(L::kConnectedIndexKey), -1), 0);
    c.connectB(p);
    EXPECT_TRUE(p.list->isConnected);
    EXPECT_EQ(p.list->connectedIndex, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(p.Key(L::kConnectedIndexKey), -1), 1);
    EXPECT_EQ(PlayerPrefs::GetString(p.Key(L::kConnectedNameKey)), "B");
    EXPECT_EQ(p.status->sprite(), p.signals[3]);
    // A's row must lose its connected look although only B was asked for.
    EXPECT_TRUE(p.Shown(0, Rows::kConnect));
    EXPECT_FALSE(p.Shown(0, Rows::kDisconnect));
    EXPECT_FALSE(p.Shown(0, Rows::kConnected));
  }
  // No network of that name and password: nothing changes.
  World world;
  Fresh fresh;
  NetworkPanel p({Network("A", SignalLevel::Weak, 20, "secret")});
  p.Wake();
  world.Step();
  // The name exists and only the password differs, so a matching name alone is not enough.
  p.list->ConnectTo("A", "wrong");
  EXPECT_FALSE(p.list->isConnected);
  EXPECT_FALSE(p.Stored());
}

TEST(NetworkList, AStoredConnectionComesBackAsTheConnectedRow) {
  World world;
  Fresh fresh;
  NetworkPanel p({Network("A", SignalLevel::Weak, 20), Network("B", SignalLevel::Fair, 30, "pw")});
  // Written before Wake, because the list reads the keys when it builds its rows. The panel has to
  // exist already, since Key goes through its list.
  PlayerPrefs::SetString(p.Key(L::kConnectedNameKey), "B");
  PlayerPrefs::SetInt(p.Key(L::kConnectedIndexKey), 1);
  p.Wake();
  world.Step();
  EXPECT_TRUE(p.list->isConnected);
  EXPECT_EQ(p.list->connectedIndex, 1);
  EXPECT_EQ(p.status->sprite(), p.signals[1]);
  // B is locked, yet its password field stays hidden: a restored connection does not ask for the
  // password again.
  EXPECT_FALSE(p.Shown(1, Rows::kPassword));
  EXPECT_FALSE(p.Shown(1, Rows::kConnect));
  EXPECT_TRUE(p.Shown(1, Rows::kDisconnect));
  EXPECT_TRUE(p.Shown(0, Rows::kConnect));
  EXPECT_FALSE(p.Shown(0, Rows::kDisconnect));

  p.list->Disconnect();
  EXPECT_FALSE(p.list->isConnected);
  EXPECT_FALSE(p.Stored());
  EXPECT_EQ(p.status->sprite(), p.disconnected);
  EXPECT_TRUE(p.Shown(1, Rows::kConnect));
  p.list->Disconnect();  // nothing connected: only the state and the icon
  EXPECT_EQ(p.status->sprite(), p.disconnected);
}

// A stored connection that no longer names the network at its index is dropped at build.
TEST(NetworkList, AStaleStoredConnectionIsDeletedAtBuild) {
  struct Case {
    const char* name;
    int index;
    const char* storedName;  // null: no name key
  };
  // With three records the valid indices are 0 to 2, so 5 and -1 miss the list. Index 1 is B, not
  // the stored "Gone", and index 0 is valid but has no name to compare with.
  const Case cases[] = {
      {"index past the list", 5, "A"},
      {"negative index", -1, "A"},
      {"another network at the index", 1, "Gone"},
      {"no stored name", 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Fresh fresh;
    NetworkPanel p({Network("A", SignalLevel::Weak, 20), Network("B", SignalLevel::Good, 20),
                    Network("C", SignalLevel::Full, 20)});
    PlayerPrefs::SetInt(p.Key(L::kConnectedIndexKey), c.index);
    if (c.storedName) PlayerPrefs::SetString(p.Key(L::kConnectedNameKey), c.storedName);
    // Starting from a signal sprite proves that the build itself sets the disconnected one.
    p.status->set_sprite(p.signals[3]);
    p.Wake();
    world.Step();
    EXPECT_FALSE(p.list->isConnected);
    EXPECT_FALSE(p.Stored());
    EXPECT_EQ(p.status->sprite(), p.disconnected);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(p.Shown(i, Rows::kConnect)) << i;
    EXPECT_EQ(testing_support::LogProblems(), "");
  }
}

TEST(NetworkList, ASignalWithoutASpriteLeavesBothIcons) {
  World world;
  Fresh fresh;
  NetworkPanel p({Network("Far", SignalLevel::Unknown, 5)});
  Ref<Sprite> before = NetworkPanel::NewSprite();
  // Set on the prefab before Wake, so the row copied from it shows this sprite unless the build
  // replaces it.
  p.list->rowPrefab->transform()->Find(Rows::kSignal)->GetComponent<Image>()->set_sprite(before);
  p.Wake();
  world.Step();
  EXPECT_EQ(p.RowPart(0, Rows::kSignal)->GetComponent<Image>()->sprite(), before);
  p.ClickConnect(0);
  EXPECT_TRUE(p.list->isConnected);
  // The list is connected, but with no sprite for this level the status icon keeps what the build
  // gave it.
  EXPECT_EQ(p.status->sprite(), p.disconnected);
}

TEST(NetworkList, WithNetworkingOffTheComputerCountsAsConnectedWithoutRows) {
  World world;
  Fresh fresh;
  NetworkPanel p({Network("A", SignalLevel::Weak, 20)});
  p.list->networkingEnabled = false;
  p.Wake();
  world.Step();
  EXPECT_TRUE(p.list->isConnected);
  EXPECT_EQ(p.list->listParent->childCount(), 0);
  // Counting as connected is state only here; no name or index is written, so nothing would be
  // restored later.
  EXPECT_FALSE(p.Stored());
}

// Rows destroyed by a rebuild stop counting at once, so a row's sibling index is its
// record's index within the same frame.
TEST(NetworkList, ARebuildInTheSameFrameKeepsRowsInRecordOrder) {
  World world;
  Fresh fresh;
  NetworkPanel p({Network("A", SignalLevel::Weak, 20), Network("B", SignalLevel::Weak, 20)});
  p.Wake();
  world.Step();
  p.list->AddNetwork("C", "", SignalLevel::Good);
  p.list->AddNetwork("D", "pw", SignalLevel::Fair);
  p.list->AddDefaultNetwork();
  // An empty password makes an open network, and the record takes the default password in its
  // place.
  EXPECT_FALSE(p.list->networks[2].hasPassword);
  EXPECT_EQ(p.list->networks[2].password, NetworkRecord::kDefaultPassword);
  EXPECT_TRUE(p.list->networks[3].hasPassword);
  EXPECT_EQ(p.list->networks[4].name, L::kAddedNetworkName);
  // Runs with no Step since the first rows were made. If those two rows still counted, the parent
  // would hold more than five children and C's row would not be at index 2.
  p.list->Build();
  ASSERT_EQ(p.list->listParent->childCount(), 5);
  p.ClickConnect(2);
  EXPECT_EQ(PlayerPrefs::GetInt(p.Key(L::kConnectedIndexKey), -1), 2);
  EXPECT_EQ(PlayerPrefs::GetString(p.Key(L::kConnectedNameKey)), "C");
  EXPECT_EQ(p.status->sprite(), p.signals[2]);
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST(NetworkList, TheClearingRoutineRemovesTheRowsASecondLaterAndKeepsTheRecords) {
  World world(WorldOptions{0.1, 0});
  Fresh fresh;
  // Two rows of one name: both go.
  NetworkPanel p({Network("A", SignalLevel::Weak, 20), Network("A", SignalLevel::Fair, 20),
                  Network("B", SignalLevel::Weak, 20)});
  p.Wake();
  world.Step();
  p.list->ClearRowsLater();
  // At 0.1 s a frame, 5 steps end at 0.5 s with the rows still there, and 6 more reach 1.1 s, just
  // past the one-second wait.
  world.Step(5);
  EXPECT_EQ(p.list->listParent->childCount(), 3);
  world.Step(6);
  EXPECT_EQ(p.list->listParent->childCount(), 0);
  EXPECT_EQ(p.list->networks.size(), 3u);
}

}  // namespace
}  // namespace networktest

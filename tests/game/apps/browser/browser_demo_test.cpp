/*
 * Plays the desktop demo scene from start to finish with scripted input and checks the browser,
 * its downloads and the music player at set times. The fixture loads the scene for the first run
 * and again for Restart(), and looks up both apps anew each time, since the old references belong
 * to the previous run. What passes from one run to the next is the saved preferences, so the
 * second half of the test depends on the save made just before the restart.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/player_prefs.h"
#include "game/apps/browser/browser_app.h"
#include "game/apps/music/music_player_screen.h"
#include "game/desktop/shell/app_window.h"
#include "game/desktop/shell/built_rows.h"
#include "game/desktop/shell/page_navigator.h"
#include "support/log_problems.h"
#include "support/restartable_run.h"

namespace {

using namespace engine;
using namespace game;

class BrowserDemo : public testing_support::RestartableRun {
 protected:
  void OnRestart() override {
    // Set before the scene is loaded, so that its data is looked up in the source tree.
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data");
    PlayerPrefs::Reset();  // the next run reads what this one saved
    Log::Clear();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("DesktopDemo", &error)) << error;
    browser = FindObjectOfType<BrowserApp>();
    music = FindObjectOfType<MusicPlayerScreen>(true);  // its window starts hidden
    ASSERT_TRUE(browser && music);
  }
  void TearDown() override {
    PlayerPrefs::Reset();
    RestartableRun::TearDown();
  }
  // `seconds` is a point on the unscaled clock, not a length of time: RunTo(4.1f) after
  // RunTo(1.0f) runs about 3.1 s more. Targets within a run therefore have to rise.
  void RunTo(float seconds) {
    world->RunUntil([seconds] { return Time::unscaledTime() >= seconds; }, 2000);
  }
  // Gives an empty reference when no download has that name, so a test can assert on the result
  // before using it.
  Ref<GameObject> Entry(const std::string& name) const {
    Ref<Transform> t = ChildNamed(browser->downloadContent, name);
    return t ? t->gameObject() : Ref<GameObject>();
  }
  const BrowserDownloadRecord& Song() const { return browser->siteData->downloads.at(0); }
  // Compares the current song of the music player with the site's download record: the cover must
  // be the record's icon and the clip its song, with the browser's source text as the artist.
  void ExpectSongPlaying() const {
    // Checked first because the lookup below uses at(), which throws on an empty playlist.
    ASSERT_FALSE(music->currentPlaylist->songs.empty());
    const SongRecord& playing = *music->currentPlaylist->songs.at(static_cast<size_t>(music->currentIndex));
    EXPECT_EQ(playing.title, "Static Lullaby");
    EXPECT_EQ(playing.artist, BrowserApp::kSourceText);
    EXPECT_EQ(playing.cover, Song().icon);
    EXPECT_EQ(music->audioSource->clip(), Song().songClip);
    EXPECT_TRUE(music->audioSource->isPlaying());
    // The window is found by walking up from the page navigator, with inactive objects included,
    // as the window starts hidden.
    EXPECT_TRUE(music->pageNavigator->GetComponentInParent<AppWindow>(true)->isOpen);
  }

  Ref<BrowserApp> browser;
  Ref<MusicPlayerScreen> music;
};

// The shipped browser driven by its script, then a restart: the typed address, the link,
// Back, the bookmark, the song's download and its play in the music window; after the
// restart the bookmark and the completed download are listed again and play again.
TEST_F(BrowserDemo, BrowsesBookmarksDownloadsAndPlaysTheSongAcrossARestart) {
  // The first run must not find a bookmark or finished download left by an earlier one.
  PlayerPrefs::DeleteAll();
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/browser_demo.txt"));
  // The stopping times here and below fall between actions of the input script, so a change of its
  // timing has to be followed here.
  RunTo(1.0f);
  EXPECT_EQ(browser->history.size(), 1u);
  RunTo(4.1f);
  EXPECT_EQ(browser->currentPage->name(), "BrowserNightOwlPage");
  EXPECT_EQ(browser->addressField->text(), "nightowl.net");
  RunTo(7.6f);
  EXPECT_EQ(browser->history, (std::vector<std::string>{"", "nightowl.net", "townarchive.org"}));
  // Three entries but index 1: the script went back from townarchive.org, and going back keeps the
  // entry ahead.
  EXPECT_EQ(browser->historyIndex, 1);
  EXPECT_EQ(PlayerPrefs::GetString(browser->BookmarkKey("nightowl.net")), "nightowl.net");
  RunTo(8.4f);
  ASSERT_TRUE(Entry("Static Lullaby"));
  EXPECT_EQ(PlayerPrefs::GetInt(browser->DownloadStateKey("Static Lullaby")), BrowserApp::kStateComplete);
  EXPECT_TRUE(browser->downloadsWindow->isOpen);
  RunTo(9.0f);
  ExpectSongPlaying();
  EXPECT_EQ(testing_support::LogProblems(), "");
  // Has to come before Restart(), because OnRestart() resets the preferences and the next run
  // would otherwise find neither the bookmark nor the download.
  PlayerPrefs::Save();

  Restart();
  // The player sits down at the screen again.
  InputService::Current()->PlayScript(ParseInputScript("0.5 key down E\n0.6 key up E\n", "restart"));
  RunTo(2.0f);
  ASSERT_TRUE(Entry("Static Lullaby"));
  // Exactly one entry: the restored download is not listed twice.
  EXPECT_EQ(browser->downloadContent->childCount(), 1);
  EXPECT_FALSE(browser->noDownloads->activeSelf());
  ASSERT_EQ(browser->bookmarkContent->childCount(), 1);
  EXPECT_EQ(browser->bookmarkContent->GetChild(0)->gameObject()->name(), "nightowl.net");

  browser->StartDownload("Static Lullaby");  // only opens the downloads window
  EXPECT_TRUE(browser->downloadsWindow->isOpen);
  // Asking for a finished download again neither adds a second entry nor takes its state back from
  // complete.
  EXPECT_EQ(browser->downloadContent->childCount(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(browser->DownloadStateKey("Static Lullaby")), BrowserApp::kStateComplete);

  // Clicks the restored entry, then allows two frames for the song to start in the music window.
  Entry("Static Lullaby")->GetComponent<Button>()->onClick().Invoke();
  world->Step(2);
  ExpectSongPlaying();
  EXPECT_EQ(testing_support::LogProblems(), "");
}

}  // namespace

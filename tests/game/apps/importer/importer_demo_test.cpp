/*
 * Plays a scripted session of the whole desktop over a sample media folder and checks that the
 * imported items reach the music, notes and picture applications. The folder is copied in before
 * the scene loads; the test then starts the input script, runs to fixed times and inspects the
 * screens' lists. Those times belong to the script, so a change to its timing has to be matched
 * here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/player_prefs.h"
#include "game/apps/importer/user_media_importer.h"
#include "game/apps/music/music_player_screen.h"
#include "game/apps/notes/media_list_screen.h"
#include "game/apps/pictures/picture_viewer.h"
#include "support/log_problems.h"
#include "support/desktop_demo_run.h"

namespace {

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

class ImporterDemo : public testing_support::DesktopDemoRun {
 protected:
  void BeforeLoad() override {
    // Existing files are skipped because without that option the copy would throw on the first one
    // it met.
    fs::copy(fs::path(GAME_SOURCE_DIR) / "tests/fixtures/user_media/UserMedia", dir / "UserMedia",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
  }
  // Both the flag and the title must match, so a built-in song of the same name does not count.
  // The screen must already have its library.
  static bool HasImportedSong(const MusicPlayerScreen& screen) {
    for (const auto& song : screen.library->songs)
      if (song->imported && song->title == "My Song") return true;
    return false;
  }
};

// The shipped script over the sample folder: the importer lists its three items and feeds
// them into their applications; the song's switch takes it out of the player and back.
TEST_F(ImporterDemo, ImportsTheSampleFolderAndSwitchesTheSongOffAndOn) {
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/importer_demo.txt"));
  // The argument includes inactive objects, so an application is found even while its window is
  // closed.
  Ref<UserMediaImporter> importer = FindObjectOfType<UserMediaImporter>(true);
  Ref<MusicPlayerScreen> music = FindObjectOfType<MusicPlayerScreen>(true);
  ASSERT_TRUE(importer);
  ASSERT_TRUE(music);
  RunTo(3.7f);
  EXPECT_EQ(importer->entryCount, 3);
  EXPECT_EQ(importer->songCount, 1);
  EXPECT_EQ(importer->mediaCount, 1);
  EXPECT_EQ(importer->pictureCount, 1);
  EXPECT_TRUE(HasImportedSong(*music));
  EXPECT_TRUE(music->imported);
  Ref<MediaListScreen> media = FindObjectOfType<MediaListScreen>(true);
  Ref<PictureViewer> pictures = FindObjectOfType<PictureViewer>(true);
  ASSERT_TRUE(media && media->shelf && pictures && pictures->book);
  // Counting instead of searching makes an item imported twice fail the test as well.
  auto imported = [](const auto& records, const std::string& title) {
    return std::count_if(records.begin(), records.end(), [&](const auto& r) { return r->imported && r->title == title; });
  };
  EXPECT_EQ(imported(media->shelf->records, "Welcome Note"), 1);
  EXPECT_EQ(imported(pictures->book->pictures, "Sunset"), 1);
  EXPECT_TRUE(media->imported);
  EXPECT_TRUE(pictures->imported);
  // By now the script has switched the song off; by 5.8 s it is on again.
  RunTo(4.5f);
  EXPECT_FALSE(HasImportedSong(*music));
  RunTo(5.8f);
  EXPECT_TRUE(HasImportedSong(*music));
  EXPECT_EQ(testing_support::LogProblems(), "");
}

}  // namespace

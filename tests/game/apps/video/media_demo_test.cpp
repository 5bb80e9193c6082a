#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "engine/data/scene_manager.h"
#include "engine/input/cursor.h"
#include "engine/input/input_script.h"
#include "engine/input/input_service.h"
#include "engine/io/player_prefs.h"
#include "game/apps/notes/media_list_screen.h"
#include "game/apps/video/video_player_app.h"
#include "support/log_problems.h"
#include "support/desktop_demo_run.h"

namespace {

using namespace engine;
using namespace game;

class MediaDemo : public testing_support::DesktopDemoRun {};

// The shipped script: a document saved into the media list's file and listed again on the
// next run, then a video full screen whose controls and cursor hide while the pointer rests.
TEST_F(MediaDemo, SavesADocumentThenPlaysAVideoFullScreenAndRestsThePointer) {
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/media_demo.txt"));
  RunTo(4.5f);
  Ref<MediaListScreen> list = FindObjectOfType<MediaListScreen>(true);
  ASSERT_TRUE(list);
  const MediaRecord& saved = *list->shelf->records.back();
  EXPECT_EQ(saved.title, "New document for tonight");
  EXPECT_EQ(saved.body, "Lock the back door, then check the basement.");

  Ref<VideoPlayerApp> app = FindObjectOfType<VideoPlayerApp>(true);
  ASSERT_TRUE(app);
  RunTo(5.2f);
  EXPECT_TRUE(app->IsPlaying());
  EXPECT_EQ(app->library->videos[static_cast<size_t>(app->currentIndex)]->title, "Hallway tape");
  RunTo(8.4f);
  EXPECT_TRUE(app->fullScreen);
  EXPECT_FALSE(app->controlsHidden);
  EXPECT_TRUE(Cursor::visible());
  RunTo(8.6f);
  EXPECT_TRUE(app->controlsHidden);
  EXPECT_FALSE(Cursor::visible());
  EXPECT_EQ(testing_support::LogProblems(), "");

  Restart();  // the script again, up to where Notes is open
  InputService::Current()->PlayScript(LoadInputScript(std::string(GAME_SOURCE_DIR) + "/data/input/media_demo.txt"));
  RunTo(2.6f);
  list = FindObjectOfType<MediaListScreen>(true);
  ASSERT_FALSE(list->shelf->records.empty());
  EXPECT_EQ(list->shelf->records.back()->title, "New document for tonight");
}

}  // namespace

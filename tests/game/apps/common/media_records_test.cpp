/*
 * Checks the media records of the pictures, songs, notes and videos at three levels: the shipped
 * assets, assets written by the test, and records shared or copied in memory. Assets go through
 * Resources::Load under a DataRoot, and the log is cleared just before loading so that an error
 * found afterwards belongs to that load. The last test is separate and covers the order in which
 * titles are compared.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/data/resources.h"
#include "engine/data/scriptable_object.h"
#include "engine/io/temp_dir.h"
#include "game/apps/common/culture_compare.h"
#include "game/apps/common/media_shelf.h"
#include "game/apps/pictures/picture_book.h"
#include "game/apps/common/song_library.h"
#include "game/apps/common/video_library_asset.h"
#include "game/apps/pictures/picture_viewer_fixture.h"

namespace pictureviewer_test {
namespace {

TEST(MediaRecords, TheBuiltInLibrariesLoadWithEveryReferenceResolved) {
  World w;
  DataRoot data;
  Log::Clear();
  Ref<PictureBook> book = Resources::Load<PictureBook>("Media/PictureBook");
  ASSERT_TRUE(book);
  ASSERT_FALSE(book->pictures.empty());
  for (auto& p : book->pictures) {
    SCOPED_TRACE(p->title);
    // The default title would mean that the asset's data left the title out.
    EXPECT_NE(p->title, PictureRecord::kDefaultTitle);
    ASSERT_TRUE(p->sprite);
    EXPECT_TRUE(p->sprite->texture());
    // These flags belong to what happens while the game runs, so no shipped record may carry them.
    EXPECT_FALSE(p->imported || p->removed);
  }
  Ref<SongLibrary> songs = Resources::Load<SongLibrary>("Media/SongLibrary");
  ASSERT_TRUE(songs);
  EXPECT_TRUE(songs->cover);
  EXPECT_FALSE(songs->name.empty());
  ASSERT_FALSE(songs->songs.empty());
  for (auto& s : songs->songs) {
    SCOPED_TRACE(s->title);
    ASSERT_TRUE(s->clip);
    EXPECT_GT(s->clip->length(), 0.0f);
    EXPECT_FALSE(s->transient);
  }
  Ref<MediaShelf> shelf = Resources::Load<MediaShelf>("Media/MediaShelf");
  ASSERT_TRUE(shelf);
  ASSERT_FALSE(shelf->records.empty());
  for (auto& r : shelf->records) EXPECT_FALSE(r->body.empty()) << r->title;
  Ref<VideoLibraryAsset> videos = Resources::Load<VideoLibraryAsset>("Media/VideoLibrary");
  ASSERT_TRUE(videos);
  ASSERT_FALSE(videos->videos.empty());
  for (auto& v : videos->videos) {
    SCOPED_TRACE(v->title);
    ASSERT_TRUE(v->clip);
    EXPECT_GT(v->clip->length(), 0.0);
    EXPECT_GT(v->clip->width(), 0u);
    EXPECT_TRUE(v->thumbnail);
    EXPECT_FALSE(v->fromAddress || v->transient);
  }
  EXPECT_NEAR(videos->videos[0]->clip->length(), 45.0, 1e-9);  // 1350 frames at 30
  // Every message contains the empty text, so this fails on any error logged since the clear,
  // whichever library caused it.
  EXPECT_FALSE(Log::Contains(LogType::Error, ""));
}

// Records in data: missing fields keep the constructor's values; a malformed asset is
// reported, reads as missing and its file stays as it was.
TEST(MediaRecords, AssetDataFillsRecordsAndAMalformedAssetIsReportedNotLoaded) {
  World w;
  engine::test::TempDir dir;
  const std::filesystem::path assets = std::filesystem::path(dir.str()) / "assets";
  std::filesystem::create_directories(assets);
  // The title is a number where a text is expected. The string is kept in a variable so that the
  // file can be compared with it byte for byte at the end.
  const std::string bad = R"({"type": "MediaShelf", "fields": {"records": [{"title": 5}]}})";
  std::ofstream(assets / "Shelf.json") << R"({"type": "MediaShelf", "fields": {"records": [
      {"title": "Only a title"}, null, {"body": "b", "saved": true}]}})";
  std::ofstream(assets / "Bad.json") << bad;
  // The root is the folder above "assets"; the names loaded below are paths inside "assets"
  // without the .json ending.
  DataRoot root(dir.str());
  Log::Clear();

  Ref<MediaShelf> shelf = Resources::Load<MediaShelf>("Shelf");
  ASSERT_TRUE(shelf);
  // The null keeps its place in the list, so the third record stays at index 2.
  ASSERT_EQ(shelf->records.size(), 3u);
  EXPECT_EQ(shelf->records[0]->title, "Only a title");
  EXPECT_EQ(shelf->records[0]->body, MediaRecord::kDefaultBody);
  ASSERT_TRUE(shelf->records[1]);  // a null record reads as a default one
  EXPECT_EQ(shelf->records[1]->title, MediaRecord::kDefaultTitle);
  EXPECT_EQ(shelf->records[2]->title, MediaRecord::kDefaultTitle);
  EXPECT_TRUE(shelf->records[2]->saved);

  EXPECT_FALSE(Resources::Load<MediaShelf>("Bad"));
  // The error names the list, the position and the field, which is enough to find the fault in the
  // data.
  EXPECT_TRUE(Log::Contains(LogType::Error, "records[0].title"));
  EXPECT_EQ(engine::test::ReadBytes((assets / "Bad.json").string()), bad);
}

// One record may sit in two lists (a song in a playlist and in the main library); a
// copy of the asset copies the records instead of sharing them.
TEST(MediaRecords, RecordsKeepTheirIdentityAcrossListsAndAreCopiedByInstantiate) {
  World w;
  Ref<SongLibrary> main = ScriptableObject::CreateInstance<SongLibrary>();
  Ref<SongLibrary> imported = ScriptableObject::CreateInstance<SongLibrary>();
  auto song = std::make_shared<SongRecord>();
  song->title = "Mine";
  song->imported = true;
  imported->songs.push_back(song);
  main->songs.push_back(song);
  // The flag is set through one list and read through the other. Both hold the same shared
  // pointer, so there is a single record to change.
  main->songs.back()->removed = true;
  EXPECT_TRUE(imported->songs[0]->removed);

  Ref<SongLibrary> copy = Instantiate(main);
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->songs.size(), 1u);
  // This compares pointers, not contents: the copy has a record of its own with the same values,
  // including the removed flag set above. Changing its title must therefore leave the original
  // alone.
  EXPECT_NE(copy->songs[0], song);
  EXPECT_EQ(copy->songs[0]->title, "Mine");
  EXPECT_TRUE(copy->songs[0]->removed);
  copy->songs[0]->title = "Changed";
  EXPECT_EQ(song->title, "Mine");
}

TEST(CultureCompare, OrdersTitlesWithoutCaseFirstThenLowerCaseFirst) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  // "Zed" comes before "zed2" because case is set aside and the shorter text then wins. "10 cats"
  // comes before "2 dogs" because digits are compared one by one, 1 before 2, and not as numbers.
  // Some literals are split after a hex escape because a following letter such as c would be read
  // as another hex digit.
  for (const Case& c : {Case{"apple", "Banana", -1}, Case{"Banana", "apple", 1}, Case{"apple", "Apple", -1},
                        Case{"Apple", "apple", 1}, Case{"abc", "abc", 0}, Case{"ab", "abc", -1},
                        Case{"Zed", "zed2", -1}, Case{"10 cats", "2 dogs", -1}, Case{"a b", "ab", -1},
                        // Accents count only between otherwise equal letters.
                        Case{"\xC3\xA9" "clair", "zebra", -1}, Case{"\xC3\x89" "clair", "eclairs", -1},
                        Case{"eclair", "\xC3\xA9" "clair", -1}, Case{"\xC3\xA9" "t\xC3\xA9", "etf", -1},
                        // Other scripts after Latin, each in its alphabet's order.
                        Case{"zebra", "\xCE\xB1" "lpha", -1}, Case{"\xD0\x91", "\xD0\x92", -1},
                        Case{"\xCE\x92", "\xCE\xB3", -1}}) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    const int r = CultureCompare(c.a, c.b);
    // Only the sign is compared, so the function may return any size of number: -3 gives 0 - 1 =
    // -1, and 0 gives 0.
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
}

}  // namespace
}  // namespace pictureviewer_test

#include "game/apps/importer/user_media_importer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/game/apps/importer/importer_rig.h"
#include "engine/audio/sound_file.h"
#include "engine/core/log.h"
#include "engine/io/application.h"
#include "engine/io/player_prefs.h"
#include "engine/render/texture.h"
#include "game/desktop/shell/toggle_switch.h"
#include "support/test_images.h"

namespace {

using namespace engine;
using namespace game;
namespace fs = std::filesystem;
using musictest::Child;

const fs::path kFixtureSong = fs::path(GAME_SOURCE_DIR) / "tests/fixtures/user_media/UserMedia/Songs/My Song/a.mp3";

class ImporterTest : public ::testing::Test {
 protected:
  ImporterTest() { Log::SetCapture(true); }
  ~ImporterTest() override {
    if (HasFailure())
      for (const auto& r : Log::records()) std::fprintf(stderr, "log: %s\n", r.text.c_str());
    Log::SetCapture(false);
  }

  void Write(const fs::path& relative, const std::string& text) {
    fs::create_directories((media / relative).parent_path());
    std::ofstream(media / relative, std::ios::binary) << text;
  }
  void WriteSong(const std::string& title) {
    Write("Songs/" + title + "/info.txt",
          "Title:" + title + "\nText:The Player\nImage:cover.png\nKind:Songs\nFile:a.mp3\n");
    const auto png = testing_support::EncodePng(4, 2, 255, 0, 0);
    std::ofstream(media / "Songs" / title / "cover.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    fs::copy_file(kFixtureSong, media / "Songs" / title / "a.mp3");
  }
  // Runs the import at start-up, then frames until the audio loads have had time to end.
  void StartAndSettle() {
    importer->gameObject()->SetActive(true);
    Frames(5);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      rig.world.Step();
      // The decode runs off the frame loop; give it real time to end.
      for (int k = 0; k < 200 && Loading(); ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        rig.world.Step();
      }
    }
  }
  bool Loading() const {
    for (const auto& item : importer->items)
      if (item->kind == ImportedMediaKind::Song && item->wanted && !item->song) return true;
    return false;
  }
  // The imported songs of the main library, which also holds a built-in one.
  std::vector<std::shared_ptr<SongRecord>> Imported() const {
    std::vector<std::shared_ptr<SongRecord>> out;
    for (const auto& song : rig.library->songs)
      if (song->imported) out.push_back(song);
    return out;
  }
  int Entries() const {
    int n = 0;
    for (int i = 0; i < importer->entryParent->childCount(); ++i)
      if (!importer->entryParent->GetChild(i)->gameObject()->destroyPending()) ++n;
    return n;
  }
  Ref<ToggleSwitch> EntrySwitch(int i) const {
    return importer->entryParent->GetChild(i)->Find(ToggleSwitch::kSwitchKey)->GetComponent<ToggleSwitch>();
  }
  size_t Warnings(const std::string& text) const {
    size_t n = 0;
    for (const auto& r : Log::records())
      if (r.type == LogType::Warning && r.text.find(text) != std::string::npos) ++n;
    return n;
  }

  importertest::ImporterRig setup{"importer_test"};
  const fs::path& media = setup.media;
  musictest::PlayerRig& rig = setup.player;
  Ref<UserMediaImporter>& importer = setup.importer;
};

TEST_F(ImporterTest, SongImportsOnceWithItsLengthAndStrayFolderIsSkipped) {
  WriteSong("My Song");
  Write("Songs/Stray/notes.txt", "not a descriptor");
  StartAndSettle();

  ASSERT_EQ(Entries(), 1);
  Ref<Transform> entry = importer->entryParent->GetChild(0);
  EXPECT_EQ(entry->gameObject()->name(), "My Song");
  EXPECT_TRUE(entry->Find("BadgeSongs")->gameObject()->activeSelf());
  EXPECT_FALSE(entry->Find(UserMediaImporter::kFallbackBadge)->gameObject()->activeSelf());
  EXPECT_EQ(Warnings("Stray"), 1u);
  EXPECT_TRUE(importer->rebuildApps);
  EXPECT_TRUE(rig.screen->imported);
  EXPECT_FALSE(importer->emptyState->activeSelf());

  std::string error;
  const auto sound = ReadSoundFile(kFixtureSong.string(), 60, &error);
  ASSERT_TRUE(sound) << error;
  Frames(2);
  ASSERT_EQ(Imported().size(), 1u);
  ASSERT_EQ(rig.screen->importedLibrary->songs.size(), 1u);
  const SongRecord& song = *Imported()[0];
  EXPECT_TRUE(song.imported);
  EXPECT_EQ(song.artist, "The Player");
  ASSERT_TRUE(song.clip);
  EXPECT_EQ(song.clip->samples(), static_cast<int>(sound->frames()));
  // The cover's sprite sits on its lower left corner at 100 pixels a unit.
  ASSERT_TRUE(song.cover);
  EXPECT_EQ(song.cover->pivot(), Vector2(0, 0));
  EXPECT_EQ(song.cover->pixelsPerUnit(), 100.0f);
  // One saved key, under the marker and the title, and no second firing at the switch's start.
  EXPECT_EQ(EntrySwitch(0)->key, std::string(UserMediaImporter::kSwitchMarker) + "My%20Song");
  EXPECT_EQ(PlayerPrefs::GetString(EntrySwitch(0)->SavedKey()), "true");
}

TEST_F(ImporterTest, SwitchingOffRemovesAtOnceAndOnReAddsAfterTheLoad) {
  WriteSong("My Song");
  StartAndSettle();
  ASSERT_EQ(Imported().size(), 1u);
  const std::shared_ptr<SongRecord> song = Imported()[0];
  rig.screen->Play();

  EntrySwitch(0)->Toggle();
  EXPECT_FALSE(rig.source->isPlaying());
  EXPECT_TRUE(Imported().empty());
  EXPECT_TRUE(rig.screen->importedLibrary->songs.empty());
  EXPECT_TRUE(song->removed);
  EXPECT_EQ(PlayerPrefs::GetString(EntrySwitch(0)->SavedKey()), "false");

  EntrySwitch(0)->Toggle();
  EXPECT_TRUE(Imported().empty());  // the audio is still loading
  Frames(2);
  ASSERT_EQ(Imported().size(), 1u);
  EXPECT_FALSE(Imported()[0]->removed);
}

TEST_F(ImporterTest, SwitchedOffWhileLoadingIsNotAdded) {
  WriteSong("My Song");
  importer->gameObject()->SetActive(true);
  rig.world.Step();
  ASSERT_EQ(Entries(), 1);
  EntrySwitch(0)->Toggle();
  // Real time for the decode to end, then frames for the load to see it.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Frames(3);
  EXPECT_TRUE(Imported().empty());
}

TEST_F(ImporterTest, DescriptorsReachingOutOfTheFolderAreRejected) {
  Write("Songs/Bad Title/info.txt", "Title:../Songs\nKind:Songs\nFile:a.mp3\n");
  Write("Songs/Bad File/info.txt", "Title:Bad File\nKind:Songs\nFile:../../x.mp3\n");
  StartAndSettle();
  EXPECT_EQ(Warnings("'../Songs'"), 1u);
  EXPECT_EQ(Warnings("'../../x.mp3'"), 1u);
  EXPECT_TRUE(Imported().empty());
  EXPECT_EQ(Entries(), 0);
  EXPECT_TRUE(importer->emptyState->activeSelf());
}

// A UTF-16 descriptor naming a JPEG cover too large for an entry: the text is read through
// its mark and the picture is shrunk by a whole factor to fit.
TEST_F(ImporterTest, Utf16DescriptorAndALargeJpegCoverShrunkToFit) {
  std::string utf16 = "\xFF\xFE";
  for (unsigned char c : std::string("Title:Wide\nText:Caf")) utf16 += {static_cast<char>(c), '\0'};
  utf16 += std::string("\xE9\0", 2);
  for (unsigned char c : std::string("\nImage:c.jpg\nKind:Songs\nFile:a.mp3\n")) utf16 += {static_cast<char>(c), '\0'};
  Write("Songs/Wide/info.txt", utf16);
  const auto jpeg = testing_support::EncodeJpeg(UserMediaImporter::kMaxPictureSide * 2 + 52, 30, 0, 200, 0);
  Write("Songs/Wide/c.jpg", std::string(jpeg.begin(), jpeg.end()));
  fs::copy_file(kFixtureSong, media / "Songs/Wide/a.mp3");
  StartAndSettle();

  ASSERT_EQ(Imported().size(), 1u);
  const SongRecord& song = *Imported()[0];
  EXPECT_EQ(song.artist, "Caf\xC3\xA9");
  ASSERT_TRUE(song.cover);
  EXPECT_EQ(song.cover->texture()->width(), 700);  // 2100 / 3
  EXPECT_EQ(song.cover->texture()->height(), 10);
  auto* texture = dynamic_cast<Texture2D*>(song.cover->texture().get());
  ASSERT_TRUE(texture);
  EXPECT_NEAR(texture->GetPixel(350, 5).g, 200.0f / 255.0f, 0.05f);
}

// Taking out the only song leaves an empty library, which the player lists without a song
// to cue instead of failing.
TEST_F(ImporterTest, SwitchingOffTheOnlySongLeavesAnEmptyPlayer) {
  rig.library->songs.clear();
  rig.screen->ShowLibrary();
  WriteSong("Only");
  StartAndSettle();
  ASSERT_EQ(rig.library->songs.size(), 1u);
  rig.screen->Play();
  EntrySwitch(0)->Toggle();
  EXPECT_TRUE(rig.library->songs.empty());
  EXPECT_FALSE(rig.source->isPlaying());
  EXPECT_FALSE(rig.source->clip());
  EXPECT_EQ(rig.screen->clipLength, 0);
}

// More songs than load at once: every one arrives, and the list holds each once.
TEST_F(ImporterTest, MoreSongsThanLoadAtOnceAllArriveAndAreListedOnce) {
  for (int i = 0; i < 2 * UserMediaImporter::kMaxAudioLoads + 1; ++i) WriteSong("Song " + std::to_string(i));
  StartAndSettle();
  ASSERT_EQ(Imported().size(), static_cast<size_t>(2 * UserMediaImporter::kMaxAudioLoads + 1));
  Frames(2);
  int live = 0;
  for (int i = 0; i < rig.screen->songListContent->childCount(); ++i)
    if (!rig.screen->songListContent->GetChild(i)->gameObject()->destroyPending()) ++live;
  EXPECT_EQ(live, static_cast<int>(rig.library->songs.size()));
}

}  // namespace

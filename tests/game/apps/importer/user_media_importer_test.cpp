#include "game/apps/importer/user_media_importer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "../../desktop/desktop_fixture.h"
#include "../music/music_player_fixture.h"
#include "engine/audio/sound_file.h"
#include "engine/core/log.h"
#include "engine/io/application.h"
#include "engine/io/player_prefs.h"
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
  ImporterTest() {
    dir = fs::temp_directory_path() / ("importer_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ApplicationConfig c;
    c.persistentDataPath = (dir / "persistent").string();
    c.dataPath = (dir / "Game_Data").string();
    c.productName = "Game";
    Application::Configure(c);
    media = dir / "UserMedia";
    Log::SetCapture(true);

    rig.screen->importedLibrary = musictest::PlayerRig::Library("Imported");
    rig.library->songs.push_back(musictest::Song("Built in", musictest::Clip("built", 3)));
    rig.Start();
    // The prefab waits under an inactive holder; its copies come alive under the list.
    Ref<GameObject> holder = GameObject::Create("Prefabs");
    holder->SetActive(false);
    prefab = Child("Entry", *holder);
    Child(UserMediaImporter::kTitleChild, *prefab)->AddComponent<Text>();
    Child(UserMediaImporter::kTextChild, *prefab)->AddComponent<Text>();
    Child(UserMediaImporter::kPictureChild, *prefab)->AddComponent<Image>();
    for (const std::string& badge : {std::string(UserMediaImporter::kBadgePrefix) + UserMediaImporter::kSongKind,
                                    std::string(UserMediaImporter::kFallbackBadge)})
      Child(badge, *prefab)->SetActive(false);
    Ref<GameObject> sw = Child(ToggleSwitch::kSwitchKey, *prefab);
    desktoptest::AddAnimator(*sw, {"Idle", ToggleSwitch::kOnState, ToggleSwitch::kOffState});
    sw->AddComponent<ToggleSwitch>();

    Ref<GameObject> app = GameObject::Create("Importer");
    app->SetActive(false);
    importer = app->AddComponent<UserMediaImporter>();
    importer->entryPrefab = prefab;
    importer->entryParent = Child("List", *app)->transform();
    importer->emptyState = Child("Empty", *app);
    importer->musicPlayer = rig.screen;
  }
  ~ImporterTest() override {
    if (HasFailure())
      for (const auto& r : Log::records()) std::fprintf(stderr, "log: %s\n", r.text.c_str());
    Log::SetCapture(false);
    Application::Reset();
    fs::remove_all(dir);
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

  musictest::PlayerRig rig;
  fs::path dir, media;
  Ref<GameObject> prefab;
  Ref<UserMediaImporter> importer;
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

}  // namespace

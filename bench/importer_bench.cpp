// The user media importer at scale: importing 100 and 1,000 songs into a music player (the
// time until every song has loaded and the music list stands, the importer's entries, and
// the music list's builds and song entries made on the way), and the peak memory of 50
// photos of 4000 x 3000 loaded as entry pictures.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/test_images.h"
#include "tests/game/apps/importer/importer_rig.h"

namespace bench {

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

const fs::path kSong = fs::path(GAME_SOURCE_DIR) / "tests/fixtures/user_media/UserMedia/Songs/My Song/a.mp3";

fs::path Item(const fs::path& media, const std::string& kind, const std::string& title, const std::string& descriptor) {
  const fs::path folder = media / kind / title;
  fs::create_directories(folder);
  std::ofstream(folder / "info.txt", std::ios::binary) << descriptor;
  return folder;
}

size_t ImportedSongs(const importertest::ImporterRig& rig) { return rig.player.screen->importedLibrary->songs.size(); }

// Objects made so far: instance ids only grow.
int ObjectsMade() {
  Ref<GameObject> probe = GameObject::Create("probe");
  const int id = probe->GetInstanceID();
  Object::DestroyImmediate(Ref<Object>(probe));
  return id;
}

void BM_ImportSongs(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double frames = 0, builds = 0, songEntries = 0, entries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      importertest::ImporterRig rig("importer_bench");
      for (int i = 0; i < n; ++i) {
        const std::string title = "Song " + std::to_string(i);
        fs::copy_file(kSong, Item(rig.media, "Songs", title, "Title:" + title + "\nText:Me\nKind:Songs\nFile:a.mp3\n") / "a.mp3");
      }
      // Objects one song entry of the music list takes, measured on one built-in song.
      const int before = ObjectsMade();
      rig.player.screen->ShowLibrary();
      const int perSong = ObjectsMade() - before - 1;
      Ref<Transform> list = rig.player.screen->songListContent;
      int listBuilds = 0, frame = 0;
      Object* head = list->childCount() > 0 ? list->GetChild(list->childCount() - 1).get() : nullptr;
      state.ResumeTiming();
      const int start = ObjectsMade();
      rig.importer->gameObject()->SetActive(true);
      for (; frame < 100000 && ImportedSongs(rig) < static_cast<size_t>(n); ++frame) {
        rig.player.world.Step();
        // A build leaves new entries at the list's end: seen at most once a frame.
        Object* last = list->childCount() > 0 ? list->GetChild(list->childCount() - 1).get() : nullptr;
        if (last != head) ++listBuilds;
        head = last;
        if (ImportedSongs(rig) < static_cast<size_t>(n)) std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      rig.player.world.Step();
      const int made = ObjectsMade() - start;
      state.PauseTiming();
      frames += frame;
      builds += listBuilds;
      entries += rig.importer->entryCount;
      songEntries += perSong > 0 ? static_cast<double>(made) / perSong : 0;
      if (ImportedSongs(rig) != static_cast<size_t>(n)) state.SkipWithError("not every song loaded");
    }
    state.ResumeTiming();
  }
  const double it = static_cast<double>(state.iterations());
  state.counters["frames"] = frames / it;
  state.counters["frames_with_a_list_build"] = builds / it;
  state.counters["importer_entries"] = entries / it;
  // Every object made, in units of one music-list song entry (importer entries included).
  state.counters["objects_in_song_entries"] = songEntries / it;
}
BENCHMARK(BM_ImportSongs)->Arg(100)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

long PeakRssKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

void BM_FiftyLargePhotos(benchmark::State& state) {
  const auto jpeg = testing_support::EncodeJpeg(4000, 3000, 120, 140, 160);
  const long base = PeakRssKiB();
  for (auto _ : state) {
    state.PauseTiming();
    importertest::ImporterRig rig("importer_bench");
    rig.importer->musicPlayer = nullptr;
    for (int i = 0; i < 50; ++i) {
      const std::string title = "Photo " + std::to_string(i);
      const fs::path item = Item(rig.media, "Pictures", title, "Title:" + title + "\nText:x\nImage:p.jpg\nKind:Pictures\nFile:p.jpg\n");
      std::ofstream(item / "p.jpg", std::ios::binary)
          .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
    state.ResumeTiming();
    rig.importer->gameObject()->SetActive(true);
    rig.player.world.Step();
    if (rig.importer->entryCount != 50) state.SkipWithError("not every photo imported");
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(PeakRssKiB()) / 1024.0;
  state.counters["peak_rise_MiB"] = static_cast<double>(PeakRssKiB() - base) / 1024.0;
}
BENCHMARK(BM_FiftyLargePhotos)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace bench

BENCHMARK_MAIN();

// One frame of a busy desktop in the headless layer: a playing song with its lyrics track
// and 30 live music controls, and the browser with 5 downloads running at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/application.h"
#include "tests/engine/io/temp_dir.h"
#include "tests/game/apps/browser/browser_fixture.h"
#include "tests/game/apps/music/music_player_fixture.h"

namespace bench {

using namespace engine;
using namespace game;

void BM_BusyDesktopFrame(benchmark::State& state) {
  test::TempDir dir;
  ApplicationConfig c;
  c.persistentDataPath = dir / "persistent";
  c.dataPath = dir / "Game_Data";
  c.productName = "Game";
  Application::Configure(c);
  std::filesystem::create_directories(dir / "Lyrics");
  {
    std::ofstream lrc(dir / "Lyrics/Long Song.lrc", std::ios::binary);
    for (int i = 0; i < 600; ++i)
      lrc << "[0" << (i / 60) % 10 << ":" << (i % 60 < 10 ? "0" : "") << i % 60 << ".50]line " << i << "\n";
  }

  musictest::PlayerRig music;
  music.library->songs = {musictest::Song("Long Song", musictest::Clip("long", 3600.0))};
  const PlayerControlKind kinds[] = {PlayerControlKind::Title,     PlayerControlKind::ElapsedTime,
                                     PlayerControlKind::TotalTime, PlayerControlKind::SeekBar,
                                     PlayerControlKind::Title,     PlayerControlKind::PlayButton};
  for (int i = 0; i < 30; ++i) {
    Ref<PlayerControlElement> control = music.Control(kinds[i % 6]);
    // The rig gives only titles a label; the time readouts want one too.
    if (kinds[i % 6] == PlayerControlKind::ElapsedTime || kinds[i % 6] == PlayerControlKind::TotalTime)
      control->gameObject()->AddComponent<Text>();
  }
  music.Start();
  music.screen->Play();

  browsertest::BrowserRig web(true, true, /*ownWorld=*/false);
  web.panel.list->networkingEnabled = false;
  web.panel.list->wiredSpeed = 0.001f;  // they stay running
  for (int i = 0; i < 5; ++i)
    web.data->downloads.push_back(browsertest::Download("File " + std::to_string(i), 1e6f, BrowserDownloadKind::Song));
  web.Start();
  for (int i = 0; i < 5; ++i) web.browser->StartDownload("File " + std::to_string(i));
  music.world.Step(2);

  for (auto _ : state) music.world.Step();
  state.counters["running"] = static_cast<double>(web.browser->downloadContent->childCount());
  state.counters["lyrics"] = music.lyrics->loaded ? 1 : 0;
  Application::Reset();
}
BENCHMARK(BM_BusyDesktopFrame);

}  // namespace bench

BENCHMARK_MAIN();

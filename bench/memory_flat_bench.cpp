// Long runs must not grow: each scene is played as the runner plays it for a short run
// and a long one, each in a child process of its own, and the children's peak resident
// sizes are compared. Exits 1 when a long run's peak is more than the allowance above the
// short run's. Usage: memory_flat_bench [long frames] [short frames] [allowance MB]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/runner.h"

namespace {

struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct Case {
  const char* scene;
  std::string micFile;  // empty: none
};

// Peak resident size in KiB of one run in a child process, or -1 when the run failed.
long PeakOfRun(const Case& c, int frames, const std::filesystem::path& data) {
  std::filesystem::remove_all(data);
  std::vector<std::string> args = {"--scene", c.scene, "--frames", std::to_string(frames),
                                   "--data", data.string()};
  if (!c.micFile.empty()) {
    args.push_back("--mic-file");
    args.push_back(c.micFile);
  }
  std::cout.flush();
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    NullBuffer sink;
    std::ostream out(&sink);
    const int rc = app::RunPlay(args, out, std::cerr);
    std::_Exit(rc == 0 ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  std::filesystem::remove_all(data);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const int longFrames = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int shortFrames = argc > 2 ? std::atoi(argv[2]) : 1000;
  const double allowanceMb = argc > 3 ? std::atof(argv[3]) : 4.0;
  if (longFrames <= 0 || shortFrames <= 0 || allowanceMb < 0) {
    std::cerr << "usage: memory_flat_bench [long frames] [short frames] [allowance MB]\n";
    return 2;
  }
  const std::filesystem::path root = std::filesystem::path(app::DefaultAssetsDir()).parent_path();
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("memory_flat_bench." + std::to_string(getpid()));
  const Case cases[] = {
      {"LightBeamDemo", ""},
      {"Level1", (root / "tests/fixtures/audio/silence_then_shout.wav").string()},
  };
  bool flat = true;
  for (const Case& c : cases) {
    const long shortKb = PeakOfRun(c, shortFrames, data);
    const long longKb = PeakOfRun(c, longFrames, data);
    if (shortKb < 0 || longKb < 0) {
      std::cerr << c.scene << ": the run failed\n";
      return 1;
    }
    const double growMb = static_cast<double>(longKb - shortKb) / 1024.0;
    const bool ok = growMb <= allowanceMb;
    std::printf("%-14s peak %8.1f MB at %d frames, %8.1f MB at %d frames: %+.1f MB %s\n", c.scene,
                shortKb / 1024.0, shortFrames, longKb / 1024.0, longFrames, growMb, ok ? "flat" : "GROWS");
    flat = flat && ok;
  }
  return flat ? 0 : 1;
}

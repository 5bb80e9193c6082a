#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/log.h"

int main(int argc, char** argv) {
  // ctest runs tests in parallel processes; each gets a temp folder of its own, so
  // default data paths (saved preferences, save files) never collide between them.
  std::string base = std::filesystem::temp_directory_path().string() + "/game-tests-XXXXXX";
  char* dir = mkdtemp(base.data());
  // Files a test leaves beside the working folder (the game's default data path) land
  // there too.
  std::error_code ec;
  const std::filesystem::path startFolder = std::filesystem::current_path(ec);
  if (dir) {
    setenv("TMPDIR", dir, 1);
    std::filesystem::current_path(dir, ec);
  }
  // Tests read what was logged; a normal run keeps no records.
  engine::Log::SetCapture(true);
  ::testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  if (dir) {
    std::filesystem::current_path(startFolder, ec);
    std::filesystem::remove_all(dir, ec);
  }
  return result;
}

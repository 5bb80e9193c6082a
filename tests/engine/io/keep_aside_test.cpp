#include "engine/io/keep_aside.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/exceptions.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(KeepAside, TakesTheFirstFreeNameAndNeverReplacesWhatHoldsOne) {
  test::TempDir dir;
  const std::string file = dir / "lang.dat";
  // A folder is no file to File::Exists, yet it holds the name all the same.
  test::WriteBytes(file + ".unreadable", "kept earlier");
  fs::create_directory(file + ".unreadable.1");
  fs::create_symlink(dir / "nowhere", file + ".unreadable.2");  // a dangling link holds it too
  test::WriteBytes(file, "broken");

  EXPECT_EQ(KeepUnreadableAside(file), file + ".unreadable.3");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(test::ReadBytes(file + ".unreadable.3"), "broken");
  EXPECT_EQ(test::ReadBytes(file + ".unreadable"), "kept earlier");
  EXPECT_TRUE(fs::is_directory(file + ".unreadable.1"));
  EXPECT_TRUE(fs::is_symlink(file + ".unreadable.2"));
}

TEST(KeepAside, WhenNoNameIsFreeOrTheMoveFailsTheFileStaysWhereItWas) {
  test::TempDir dir;
  const std::string file = dir / "prefs.txt";
  test::WriteBytes(file, "broken");
  for (int n = 0; n < 3; ++n) test::WriteBytes(file + ".corrupt-" + std::to_string(n), "older");
  auto name = [&](int n) { return file + ".corrupt-" + std::to_string(n); };
  EXPECT_THROW(KeepAside(file, name, 3), IOException);
  EXPECT_EQ(test::ReadBytes(file), "broken");
  for (int n = 0; n < 3; ++n) EXPECT_EQ(test::ReadBytes(name(n)), "older");

  // An aside name in a missing folder cannot be made: reported, not retried elsewhere.
  EXPECT_THROW(KeepAside(file, [&](int) { return dir / "missing/x"; }), IOException);
  EXPECT_EQ(test::ReadBytes(file), "broken");
  EXPECT_EQ(KeepAside(file, name, 4), name(3));
}

}  // namespace
}  // namespace engine

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/io/temp_dir.h"

namespace {

using engine::test::TempDir;

const std::string kSource = GAME_SOURCE_DIR;

std::string PlayProfileDemo(const TempDir& data) {
  std::vector<std::string> args = {
      "--data", data.str(), "--scene", "DesktopDemo", "--input", kSource + "/data/input/profile_demo.txt",
      "--seconds", "10", "--show-at", "2", "--show-at", "6",
      "--show", "Computer/DesktopCanvas/Profile/StartupScreen.activeSelf",
      "--show", "Computer/DesktopCanvas/Profile/LockScreen.activeSelf",
      "--show", "Computer/DesktopCanvas/Profile/UnlockedBadge.activeSelf",
      "--show", "Computer/DesktopCanvas/Profile:UserAccountSetup.firstName"};
  std::ostringstream out, err;
  EXPECT_EQ(app::RunPlay(args, out, err), 0) << err.str();
  return out.str();
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// First run: the profile is set up, then the startup and lock screens follow and the
// password unlocks. Second run over the same folder: the startup screen is up from the
// start, the lock screen by 6 s, and the password unlocks; the stored file holds no
// typed secret.
TEST(ProfileDemo, SetsUpAProfileThenASecondRunUnlocksWithItsPassword) {
  TempDir data;
  const std::string first = PlayProfileDemo(data);
  EXPECT_TRUE(Has(first, "t=2.000] show Computer/DesktopCanvas/Profile/StartupScreen.activeSelf = false")) << first;
  EXPECT_TRUE(Has(first, "t=10.000] show Computer/DesktopCanvas/Profile/UnlockedBadge.activeSelf = true")) << first;
  EXPECT_TRUE(Has(first, "t=10.000] show Computer/DesktopCanvas/Profile:UserAccountSetup.firstName = \"Ann\""))
      << first;

  std::ifstream prefs(data.str() + "/prefs.txt");
  std::stringstream stored;
  stored << prefs.rdbuf();
  EXPECT_TRUE(Has(stored.str(), "$argon2id$")) << stored.str();
  EXPECT_FALSE(Has(stored.str(), "abcd"));
  EXPECT_FALSE(Has(stored.str(), "blue"));

  const std::string second = PlayProfileDemo(data);
  EXPECT_TRUE(Has(second, "t=2.000] show Computer/DesktopCanvas/Profile/StartupScreen.activeSelf = true")) << second;
  EXPECT_TRUE(Has(second, "t=6.000] show Computer/DesktopCanvas/Profile/LockScreen.activeSelf = true")) << second;
  EXPECT_TRUE(Has(second, "t=6.000] show Computer/DesktopCanvas/Profile/UnlockedBadge.activeSelf = false")) << second;
  EXPECT_TRUE(Has(second, "t=10.000] show Computer/DesktopCanvas/Profile/UnlockedBadge.activeSelf = true")) << second;
  EXPECT_TRUE(Has(second, "t=10.000] show Computer/DesktopCanvas/Profile/LockScreen.activeSelf = false")) << second;
}

}  // namespace

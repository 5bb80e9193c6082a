/*
 * Checks the process-wide application settings: their defaults after a reset, the paths and
 * identity given to Configure, and the recording of opened URLs and quit requests. All of this is
 * static state, so the fixture resets it around each test and gives each one its own temporary
 * folder.
 */
#include "engine/io/application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/exceptions.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::Reset(); }
  // Reset here as well, so that nothing set by a test reaches tests of other fixtures in the same
  // program. It runs before the temporary folder member is destroyed.
  void TearDown() override { Application::Reset(); }
  test::TempDir dir;
};

TEST_F(ApplicationTest, DefaultsAfterReset) {
  // These calls move the settings away from their defaults first; otherwise a Reset that did
  // nothing would pass the checks below.
  Application::Configure({.persistentDataPath = dir.str(), .platform = RuntimePlatform::Android});
  Application::set_targetFrameRate(30);
  Application::set_runInBackground(true);
  Application::SetPlaying(true);
  Application::SetFocused(false);
  Application::OpenURL("https://example.com");
  Application::Quit(3);

  // The default folder lives under the temp folder; point that at ours to leave no trace.
  const char* oldTmp = std::getenv("TMPDIR");
  // Copied, because setenv may invalidate the pointer that getenv returned. Afterwards `oldTmp`
  // serves only to tell whether the variable was set.
  const std::string savedTmp = oldTmp ? oldTmp : "";
  ::setenv("TMPDIR", dir.str().c_str(), 1);
  Application::Reset();
  // Read while TMPDIR still points at the test folder. The variable is put back before the checks,
  // and removed if it was absent, since an empty value is not the same as none.
  const std::string defaultPath = Application::persistentDataPath();
  if (oldTmp) ::setenv("TMPDIR", savedTmp.c_str(), 1); else ::unsetenv("TMPDIR");

  EXPECT_EQ(defaultPath, dir / "engine-persistent/DefaultCompany/Game");
  EXPECT_TRUE(fs::is_directory(defaultPath));
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(Application::isEditor());
  EXPECT_FALSE(Application::isMobilePlatform());
  EXPECT_EQ(Application::targetFrameRate(), -1);
  EXPECT_FALSE(Application::runInBackground());
  EXPECT_FALSE(Application::isPlaying());
  EXPECT_TRUE(Application::isFocused());
  EXPECT_TRUE(Application::openedUrls().empty());
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(Application::quitExitCode(), 0);
  EXPECT_EQ(Application::version(), "1.0");
}

TEST_F(ApplicationTest, ConfigureSetsIdentityAndCreatesThePersistentFolder) {
  // None of the three levels exists yet, so Configure has to create the whole chain.
  const std::string nested = dir / "a/b/c";
  Application::Configure({.persistentDataPath = nested + "/",
                          .dataPath = dir / "data",
                          .version = "2.3.1",
                          .productName = "Night Shift",
                          .platform = RuntimePlatform::WindowsEditor});
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_EQ(Application::persistentDataPath(), nested);  // no trailing separator
  EXPECT_EQ(Application::dataPath(), dir / "data");
  // Not configured above: it follows from dataPath.
  EXPECT_EQ(Application::streamingAssetsPath(), dir / "data/StreamingAssets");
  EXPECT_EQ(Application::version(), "2.3.1");
  EXPECT_EQ(Application::productName(), "Night Shift");
  EXPECT_EQ(Application::platform(), RuntimePlatform::WindowsEditor);
  EXPECT_TRUE(Application::isEditor());
}

TEST_F(ApplicationTest, ConfigureFailsWhenAFileIsInTheWay) {
  // A plain file stands where a parent folder is needed, so "file/sub" cannot be created.
  test::WriteBytes(dir / "file", "x");
  EXPECT_THROW(Application::Configure({.persistentDataPath = dir / "file/sub"}), IOException);
}

TEST_F(ApplicationTest, OpenURLAndQuitAreRecordedAndQuitCallsTheHandler) {
  int calls = 0;
  Application::SetQuitHandler([&] {
    ++calls;
    EXPECT_TRUE(Application::quitRequested());  // visible to the handler already
  });
  Application::OpenURL("https://a.example");
  Application::OpenURL("mailto:b@example.com");
  Application::Quit(2);
  EXPECT_EQ(Application::openedUrls(),
            (std::vector<std::string>{"https://a.example", "mailto:b@example.com"}));
  EXPECT_TRUE(Application::quitRequested());
  EXPECT_EQ(Application::quitExitCode(), 2);
  EXPECT_EQ(calls, 1);

  // A new world must not call back into the old one.
  Application::Reset();
  // Reset dropped the handler, so the count stays at 1. Without an argument the exit code is 0,
  // not the earlier 2.
  Application::Quit();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Application::quitExitCode(), 0);
}

}  // namespace
}  // namespace engine

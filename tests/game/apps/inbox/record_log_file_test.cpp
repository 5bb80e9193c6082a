#include "game/apps/inbox/record_log_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"

namespace {

using namespace engine;
using game::RecordLogEntry;
using game::RecordLogFile;

class RecordLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationConfig c;
    c.persistentDataPath = dir / "persistent";
    c.dataPath = dir / "Game_Data";
    Application::Configure(c);
    Log::SetCapture(true);
    Log::Clear();
  }
  void TearDown() override { Application::Reset(); }
  // A fresh component in a fresh world, as after a restart.
  Ref<RecordLogFile> Start() {
    world.reset();
    world = std::make_unique<World>();
    Ref<RecordLogFile> log = GameObject::Create("Log")->AddComponent<RecordLogFile>();
    world->Step();
    return log;
  }
  std::string LogPath() const { return dir / "Game_Data/RecordLogs/record_log.txt"; }
  static size_t Errors() {
    size_t n = 0;
    for (const LogRecord& r : Log::records()) n += r.type == LogType::Error;
    return n;
  }

  test::TempDir dir;
  std::unique_ptr<World> world;
};

TEST_F(RecordLogTest, StartCreatesTheFolderAndTheInitialTextWhichHoldsNoRecord) {
  Ref<RecordLogFile> log = Start();
  EXPECT_EQ(log->logPath, LogPath());
  EXPECT_EQ(test::ReadBytes(LogPath()), RecordLogFile::InitialText());
  log->ReadAll();
  EXPECT_TRUE(log->records.empty());
}

// Values holding a line break, a backslash or a label read back unchanged after a restart,
// and cannot forge a record of their own.
TEST_F(RecordLogTest, AwkwardValuesSurviveAnAppendAndARestart) {
  const std::vector<RecordLogEntry> written = {
      {"two\nlines", "carriage\r\nreturn", "plain"},
      {"holds @third: a label", "@first: @second:", "back\\slash \\n not a break"},
      {"", "", ""},
  };
  Ref<RecordLogFile> log = Start();
  for (const RecordLogEntry& e : written) log->Append(e.first, e.second, e.third);

  log = Start();
  log->ReadAll();
  EXPECT_EQ(log->records, written);
  EXPECT_EQ(Errors(), 0u);
}

// ReadAll appends the whole file again on every call, and Clear leaves only the
// initial text, as the log has always worked.
TEST_F(RecordLogTest, ReadAllAppendsTheWholeFileEachTimeAndClearResetsIt) {
  Ref<RecordLogFile> log = Start();
  log->Append("a", "b", "c");
  log->ReadAll();
  log->ReadAll();
  EXPECT_EQ(log->records, (std::vector<RecordLogEntry>{{"a", "b", "c"}, {"a", "b", "c"}}));
  log->Clear();
  EXPECT_EQ(test::ReadBytes(LogPath()), RecordLogFile::InitialText());
  log->ReadAll();
  EXPECT_EQ(log->records.size(), 2u);
}

// Files written before escaping (no header): labels anywhere on a line, fields carried
// over, backslashes kept as written; an append then escapes only what comes after.
TEST_F(RecordLogTest, TheReaderTakesUnescapedFiles) {
  Ref<RecordLogFile> log = Start();
  test::WriteBytes(LogPath(),
                   "\xEF\xBB\xBF@first: one @first: x\n@second: C:\\new\n@third: 3\n"
                   "@first: and @third: on one line\n@third: again\nnoise\n");
  log->ReadAll();
  EXPECT_EQ(log->records, (std::vector<RecordLogEntry>{{"one x", "C:\\new", "3"},
                                                        {"and @third: on one line", "C:\\new", "again"}}));
  log->Append("new\nline", "b", "c");
  log->records.clear();
  log->ReadAll();
  ASSERT_EQ(log->records.size(), 3u);
  EXPECT_EQ(log->records[0].second, "C:\\new");
  EXPECT_EQ(log->records[2], (RecordLogEntry{"new\nline", "b", "c"}));
}

// A file that is too large or cannot be read is reported once and never rewritten.
TEST_F(RecordLogTest, AnUnusableFileIsReportedOnceAndLeftAsItIs) {
  Ref<RecordLogFile> log = Start();
  const std::string big(RecordLogFile::kMaxFileBytes + 1, 'x');
  test::WriteBytes(LogPath(), big);
  log->ReadAll();
  log->Append("a", "b", "c");
  EXPECT_TRUE(log->records.empty());
  EXPECT_EQ(test::ReadBytes(LogPath()).size(), big.size());
  EXPECT_EQ(Errors(), 1u);

  std::filesystem::remove(LogPath());
  std::filesystem::create_directory(LogPath());  // a folder where the file should be
  Log::Clear();
  Ref<RecordLogFile> second = Start();
  second->ReadAll();
  second->Append("a", "b", "c");
  EXPECT_TRUE(std::filesystem::is_directory(LogPath()));
  EXPECT_EQ(Errors(), 1u);
}

TEST_F(RecordLogTest, TheReaderKeepsLabelPrecedenceAndCarriesFieldsOver) {
  RecordLogEntry current{"old1", "old2", "old3"};
  std::vector<RecordLogEntry> out;
  RecordLogFile::ReadText(std::string(RecordLogFile::kHeader) + "\n@third: t1\n@second: s\\n2\n@third: t2\n", current,
                          out);
  EXPECT_EQ(out, (std::vector<RecordLogEntry>{{"old1", "old2", "t1"}, {"old1", "s\n2", "t2"}}));
  EXPECT_EQ(current, (RecordLogEntry{"old1", "s\n2", "t2"}));
}

}  // namespace

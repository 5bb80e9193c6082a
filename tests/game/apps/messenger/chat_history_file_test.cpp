// The chat log's file layer: escaping, the record format, the line reader and the file
// operations, without a messenger.
#include "game/apps/messenger/chat_history_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"
#include "engine/io/text_reader.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

using Words = ChatHistoryFile;

// Cuts text into lines with the same TextReader the engine offers for files, so Windows and Unix
// breaks are treated as they are there.
std::vector<std::string> Lines(const std::string& text) {
  TextReader reader = TextReader::FromText(text);
  std::vector<std::string> lines;
  while (auto line = reader.ReadLine()) lines.push_back(*line);
  return lines;
}

// Every record the reader closes, complete or not, with the damage it reported.
struct ReadResult {
  std::vector<ChatLogRecord> records;
  // Runs parallel to records: entry i tells whether record i had its lines in full when its time
  // line closed it.
  std::vector<bool> complete;
  size_t damage = 0;
  std::string firstDamage;
};

// Feeds the text to a fresh reader line by line, as a replay would, and collects what it closes.
ReadResult ReadAll(const std::string& text) {
  ChatLogReader reader;
  ReadResult out;
  for (const std::string& line : Lines(text)) {
    // A time line closes a record. It has to be copied out now, since the reader goes on to use
    // the same storage for the next one.
    if (reader.ReadLine(line) == ChatLogLine::Time) {
      out.records.push_back(reader.current());
      out.complete.push_back(reader.recordComplete());
    }
  }
  // Reports a record still open at the end of the text, so it has to come before the damage is
  // read out.
  reader.Finish();
  out.damage = reader.damageCount();
  out.firstDamage = reader.firstDamage();
  return out;
}

std::string Header() { return std::string(Words::kHeader) + "\n"; }

// A sent text message, the shape most tests need; conversation, message and time are what varies.
ChatLogRecord Sent(const std::string& conversation, const std::string& message, const std::string& time = "9:05") {
  return {conversation, Words::kTextKind, Words::kSentWord, message, time};
}

// Compares the five values a record holds in the file.
bool SameRecord(const ChatLogRecord& a, const ChatLogRecord& b) {
  return a.conversation == b.conversation && a.kind == b.kind && a.sender == b.sender && a.message == b.message &&
         a.time == b.time;
}

// ---- escaping and the record format ---------------------------------------------------

struct TextCase {
  const char* name;
  std::string text;
};

// Shared by the escaping test and the reader test, so a text added here is checked on its own and
// inside a whole file.
const std::vector<TextCase> kAwkwardTexts = {
    {"plain", "see you at nine"},
    {"empty", ""},
    {"line feed", "first line\nsecond line"},
    {"carriage return and pair", "a\rb\r\nc\n"},
    {"conversation label", std::string("hi\n") + Words::kConversationLabel + "Mallory"},
    {"every label", std::string(Words::kKindLabelLong) + Words::kSenderLabelLong + Words::kMessageLabelLong +
                        Words::kTimeLabelLong + Words::kConversationLabel},
    {"backslashes", "C:\\new\\tmp \\a \\\\ \\"},
    {"escape lookalikes", "\\n is not a line break, \\a not an at sign"},
    {"header text", std::string("\n") + Words::kHeader + "\n"},
    {"utf8", "caf\xC3\xA9 \xF0\x9F\x91\xBB mail@example.com"},
};

TEST(ChatLogFormat, EscapedValuesHoldNoLineBreakOrLabelAndComeBackUnchanged) {
  for (const TextCase& c : kAwkwardTexts) {
    SCOPED_TRACE(c.name);
    const std::string escaped = ChatHistoryFile::Escape(c.text);
    // A value has to stay on its one line, or its rest would be read as lines of their own.
    EXPECT_EQ(escaped.find_first_of("\r\n"), std::string::npos);
    // Labels are also recognised in the middle of a line, as the raw format shows further down.
    // With the label character gone from values, no message can imitate one.
    EXPECT_EQ(escaped.find(Words::kLabelChar), std::string::npos);
    // Starts as true, so the check below shows that a valid text does not set it to false.
    bool ok = true;
    EXPECT_EQ(ChatHistoryFile::Unescape(escaped, &ok), c.text);
    EXPECT_TRUE(ok);
  }
}

TEST(ChatLogFormat, UnknownEscapesAreKeptAsWrittenAndReported) {
  bool ok = true;
  // Two cases in one text: "\q" is not a known escape, and the last backslash has nothing after
  // it. Both stay in the result, so no character is lost.
  EXPECT_EQ(ChatHistoryFile::Unescape("a\\qb\\", &ok), "a\\qb\\");
  EXPECT_FALSE(ok);
}

TEST(ChatLogFormat, ARecordIsFiveLabelledLinesClosedByALineBreak) {
  const std::string record = ChatHistoryFile::FormatRecord(Sent("Mia", "hello", "10:30"));
  EXPECT_EQ(record, std::string("\n") + Words::kConversationLabel + "Mia\n" + Words::kKindLabelLong + "text\n" +
                        Words::kSenderLabelLong + "sent\n" + Words::kMessageLabelLong + "hello\n" +
                        Words::kTimeLabelLong + "10:30\n");
  // The fixed texts keep the format's structure.
  for (const char* label : {Words::kConversationLabel, Words::kKindLabel, Words::kSenderLabel, Words::kMessageLabel,
                            Words::kTimeLabel}) {
    // A label inside the header or the record end would make those fixed texts look like part of a
    // record.
    EXPECT_EQ(std::string(Words::kHeader).find(label), std::string::npos) << label;
    EXPECT_EQ(std::string(Words::kRecordEnd).find(label), std::string::npos) << label;
  }
  // The long labels are what a record is written with. Since each begins with its short form, a
  // check for the short form matches the written line as well.
  EXPECT_TRUE(std::string(Words::kKindLabelLong).starts_with(Words::kKindLabel));
  EXPECT_TRUE(std::string(Words::kSenderLabelLong).starts_with(Words::kSenderLabel));
  EXPECT_TRUE(std::string(Words::kMessageLabelLong).starts_with(Words::kMessageLabel));
  EXPECT_TRUE(std::string(Words::kTimeLabelLong).starts_with(Words::kTimeLabel));
}

// ---- the line reader ------------------------------------------------------------------

TEST(ChatLogReader, WrittenRecordsReadBackUnchangedWhateverTheyHold) {
  std::string file = Header();
  std::vector<ChatLogRecord> written;
  for (const TextCase& c : kAwkwardTexts) {
    // The awkward text goes into the time as well as the message, which shows that escaping is not
    // limited to the message. Senders alternate, starting with sent for index 0.
    written.push_back({std::string("Mia ") + c.name, Words::kTextKind,
                       written.size() % 2 ? Words::kReceivedWord : Words::kSentWord, c.text, "9:0" + c.text});
    file += ChatHistoryFile::FormatRecord(written.back());
  }
  ReadResult read = ReadAll(file);
  // Stops the test on a mismatch, because the loop indexes both lists.
  ASSERT_EQ(read.records.size(), written.size());
  for (size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(kAwkwardTexts[i].name);
    EXPECT_TRUE(read.complete[i]);
    EXPECT_TRUE(SameRecord(read.records[i], written[i]));
  }
  EXPECT_EQ(read.damage, 0u) << read.firstDamage;
}

TEST(ChatLogReader, AFileWithoutTheEscapedHeaderIsReadRawAsBefore) {
  // Written before escaping: backslashes are the player's own, and the label typed in the
  // second record's message reads as a conversation line, as the old format always did.
  const std::string old = std::string("# chat log\n") + "\n@chat: Mia\n@kind: text\n@from: sent\n@text: C:\\new\n@time: 9:05\n" +
                          "\n@chat: Mia\n@kind: text\n@from: sent\n@text: look @chat: Bob\n@time: 9:06\n";
  ReadResult read = ReadAll(old);
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_TRUE(read.complete[0]);
  EXPECT_TRUE(SameRecord(read.records[0], Sent("Mia", "C:\\new")));
  // The forged line leaves a record without its kind, sender and message lines: it is
  // reported and not offered for replay.
  EXPECT_EQ(read.records[1].conversation, "@text: look Bob");
  EXPECT_FALSE(read.complete[1]);
  EXPECT_EQ(read.damage, 2u);  // the record it cut, and its own
  EXPECT_EQ(read.firstDamage, "line 12: cut record");
}

TEST(ChatLogReader, TheHeaderLineSwitchesToEscapedValuesFromThereOn) {
  // The first record comes before the escaped header, the second after it, and both hold a
  // backslash and an "n" in the file. No break is added after the header because FormatRecord()
  // begins with one.
  const std::string file = std::string("\n@chat: Mia\n@kind: text\n@from: sent\n@text: a\\nb\n@time: 9:05\n") + "\n" +
                           Words::kHeader + ChatHistoryFile::FormatRecord(Sent("Mia", "a\nb"));
  ReadResult read = ReadAll(file);
  ASSERT_EQ(read.records.size(), 2u);
  // Same characters in the file, two results: kept as written before the header, turned into a
  // line break after it.
  EXPECT_EQ(read.records[0].message, "a\\nb");
  EXPECT_EQ(read.records[1].message, "a\nb");
  EXPECT_EQ(read.damage, 0u) << read.firstDamage;
}

TEST(ChatLogReader, DamageIsReportedOnceCountedAndTheGoodRecordsStillClose) {
  // A blank line and five labelled ones, so it adds six to the line numbers in the cases below.
  const std::string good = ChatHistoryFile::FormatRecord(Sent("Mia", "fine"));
  struct Case {
    const char* name;
    std::string file;
    // Counts the records fit for replay, which can be fewer than the records closed.
    size_t completeRecords;
    std::string firstDamage;
  };
  const std::vector<Case> cases = {
      {"a record cut before its time line", Header() + "\n@chat: Mia\n@kind: text\n@from: se" + good, 1,
       "line 6: cut record"},
      {"a record missing a middle line", Header() + "\n@chat: Mia\n@kind: text\n@text: hi\n@time: 9:00\n" + good, 1,
       "line 6: cut record"},
      {"a record cut at the end", Header() + good + "\n@chat: Mia\n@kind: te", 1, "line 10: cut record at the end"},
      {"an unknown label", Header() + "@mood: grim\n" + good, 1, "line 2: unknown label"},
      {"stray text", Header() + good + "garbage\n" + good, 2, "line 8: text outside a record"},
      {"an unknown escape", Header() + "\n@chat: Mia\n@kind: text\n@from: sent\n@text: a\\qb\n@time: 9:00\n", 1,
       "line 6: unknown escape sequence"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadResult read = ReadAll(c.file);
    size_t complete = 0;
    for (bool b : read.complete) complete += b;
    EXPECT_EQ(complete, c.completeRecords);
    EXPECT_GE(read.damage, 1u);
    // Compares the beginning only, so the report may go on with more detail.
    EXPECT_TRUE(read.firstDamage.starts_with(c.firstDamage)) << read.firstDamage;
  }
}

TEST(ChatLogReader, BlankLinesCommentsAndTheHeaderAreNotDamage) {
  // The second header at the end matters: one can turn up in the middle of a file, where appending
  // to an older log marks the start of escaping.
  ReadResult read = ReadAll(Header() + "\n\n  \n# a note\n" + ChatHistoryFile::FormatRecord(Sent("Mia", "x")) + Header());
  EXPECT_EQ(read.records.size(), 1u);
  EXPECT_EQ(read.damage, 0u) << read.firstDamage;
}

// ---- the file -------------------------------------------------------------------------

class ChatHistoryFileTest : public ::testing::Test {
 protected:
  // The world is not stepped in these tests, so the component's start-up does not run and the file
  // appears only when a test asks for it. The configuration has to be in place before the paths
  // are built.
  void SetUp() override {
    Configure(dir / "Night Shift_Data");
    log = GameObject::Create("Messenger")->AddComponent<ChatHistoryFile>();
    Log::Clear();
  }
  void TearDown() override { Application::Reset(); }

  // Also called in the middle of a test to move the data folder; paths built later follow the new
  // setting.
  void Configure(const std::string& dataPath) {
    ApplicationConfig c;
    c.persistentDataPath = dir / "persistent";
    c.dataPath = dataPath;
    c.productName = "Night Shift";
    Application::Configure(c);
  }
  // The default place, written out independently of the component. It does not follow a test that
  // changes the folder or file name.
  std::string LogPath() const { return dir / "ChatLogs/chat_history.txt"; }
  std::string Contents() const { return test::ReadBytes(LogPath()); }
  static size_t Count(LogType type) {
    size_t n = 0;
    for (auto& r : Log::records()) n += r.type == type;
    return n;
  }

  // Declared before the reference to the component, so the world outlives it when the members are
  // destroyed.
  test::TempDir dir;
  World world;
  Ref<ChatHistoryFile> log;
};

TEST_F(ChatHistoryFileTest, ThePathIsBuiltBesideTheDataFolder) {
  // The folder name may hold several levels, and EnsureFile() creates them. The extension brings
  // its own dot.
  log->folderName = "Logs/Chat";
  log->fileName = "history";
  log->extension = ".log";
  log->EnsureFile();
  EXPECT_EQ(log->path, dir / "Logs/Chat/history.log");
  EXPECT_EQ(Contents().size(), 0u);  // not at the default place
  EXPECT_EQ(test::ReadBytes(dir / "Logs/Chat/history.log"), Header());

  // A data folder not named after the product is not cut; the folder name follows it.
  Configure(dir / "data");
  log->folderName = "ChatLogs";
  EXPECT_EQ(ChatHistoryFile::LogRoot(), dir / "data");
  log->EnsureFile();
  // Root and folder name are joined without a separator. A cut root ends in a slash, but "data" is
  // not cut, so the names run together as "dataChatLogs".
  EXPECT_EQ(log->path, dir / "dataChatLogs/history.log");

  // Only the last folder is cut, and only when it is the data folder's whole name.
  struct Case {
    // A root that was cut keeps its trailing slash; one that was not is the data path unchanged.
    std::string dataPath, root;
  };
  // The first two have a similar or equal name higher up, where a search from the front would cut
  // too early. In the last two the product folder's name is only part of the folder's name, so
  // nothing is cut.
  for (const Case& c : {Case{dir / "Night Shift_Data_y/Night Shift_Data", dir / "Night Shift_Data_y/"},
                        Case{dir / "Night Shift_Data/x/Night Shift_Data", dir / "Night Shift_Data/x/"},
                        Case{dir / "Night Shift_Data_y", dir / "Night Shift_Data_y"},
                        Case{dir / "Old Night Shift_Data", dir / "Old Night Shift_Data"}}) {
    SCOPED_TRACE(c.dataPath);
    Configure(c.dataPath);
    EXPECT_EQ(ChatHistoryFile::LogRoot(), c.root);
  }
}

TEST_F(ChatHistoryFileTest, EnsureFileLeavesAnExistingFileAlone) {
  fs::create_directories(dir / "ChatLogs");
  // Has no header and ends in an unfinished line: EnsureFile() checks for the file and does not
  // repair its content.
  test::WriteBytes(LogPath(), "whatever was there\n@chat: x");
  log->EnsureFile();
  EXPECT_EQ(log->path, LogPath());
  EXPECT_EQ(Contents(), "whatever was there\n@chat: x");
}

TEST_F(ChatHistoryFileTest, AppendAddsOneRecordAfterTheHeaderEachTime) {
  log->EnsureFile();
  log->Append("Mia", Words::kTextKind, Words::kSentWord, "hi", "9:05");
  // The message holds a line break and a conversation label for Eve; the checks below show that
  // both stay inside Bob's record.
  log->Append("Bob", Words::kTextKind, Words::kReceivedWord, "two\nlines @chat: Eve", "9:06");
  EXPECT_EQ(Contents(), Header() + ChatHistoryFile::FormatRecord(Sent("Mia", "hi")) +
                            ChatHistoryFile::FormatRecord(
                                {"Bob", Words::kTextKind, Words::kReceivedWord, "two\nlines @chat: Eve", "9:06"}));
  ReadResult read = ReadAll(Contents());
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[1].message, "two\nlines @chat: Eve");
  EXPECT_EQ(read.records[1].conversation, "Bob");
}

TEST_F(ChatHistoryFileTest, AppendRecreatesAVanishedFileWithItsHeader) {
  log->EnsureFile();
  // Removes the folder too, so the append has to recreate both the folder and the file.
  fs::remove_all(dir / "ChatLogs");
  log->Append("Mia", Words::kTextKind, Words::kSentWord, "a@b", "9:05");
  EXPECT_EQ(Contents(), Header() + ChatHistoryFile::FormatRecord(Sent("Mia", "a@b")));
}

TEST_F(ChatHistoryFileTest, AppendToAnOlderUnescapedFileKeepsItAndMarksWhereEscapingStarts) {
  fs::create_directories(dir / "ChatLogs");
  // Ends without a line break, as the append must not continue the old time line.
  const std::string old = "# chat log\n\n@chat: Mia\n@kind: text\n@from: sent\n@text: C:\\new\n@time: 9:05";
  test::WriteBytes(LogPath(), old);
  log->EnsureFile();
  log->Append("Mia", Words::kTextKind, Words::kSentWord, "C:\\new\n@time", "9:06");
  log->Append("Mia", Words::kTextKind, Words::kSentWord, "again", "9:07");
  const std::string text = Contents();
  ASSERT_TRUE(text.starts_with(old));
  // First a break to end the old last line, then the header once. The second append finds escaping
  // already switched on and adds its record alone.
  EXPECT_EQ(text.substr(old.size()), "\n" + std::string(Words::kHeader) +
                                         ChatHistoryFile::FormatRecord(Sent("Mia", "C:\\new\n@time", "9:06")) +
                                         ChatHistoryFile::FormatRecord(Sent("Mia", "again", "9:07")));
  ReadResult read = ReadAll(text);
  ASSERT_EQ(read.records.size(), 3u);
  // The same file yields raw backslashes before the new header and unescaped text after it, with
  // nothing counted as damage.
  EXPECT_EQ(read.records[0].message, "C:\\new");
  EXPECT_EQ(read.records[1].message, "C:\\new\n@time");
  EXPECT_EQ(read.damage, 0u) << read.firstDamage;
}

TEST_F(ChatHistoryFileTest, FileFailuresAreLoggedAndLoseOnlyTheirRecord) {
  // Before the path is built.
  log->Append("Mia", Words::kTextKind, Words::kSentWord, "lost", "9:05");
  log->Clear();
  EXPECT_EQ(Count(LogType::Error), 2u);
  EXPECT_FALSE(fs::exists(LogPath()));

  // A folder where the file should be.
  fs::create_directories(LogPath());
  // Setting up the file throws, while the two calls below only log, so a failed write does not
  // interrupt the chat.
  EXPECT_THROW(log->EnsureFile(), IOException);
  Log::Clear();
  log->Append("Mia", Words::kTextKind, Words::kSentWord, "lost", "9:05");
  log->Clear();
  EXPECT_EQ(Count(LogType::Error), 2u);
  // The error names the file, which means the path was already set when EnsureFile() threw.
  EXPECT_TRUE(Log::Contains(LogType::Error, LogPath()));
  EXPECT_TRUE(fs::is_directory(LogPath()));
}

TEST_F(ChatHistoryFileTest, ClearLeavesTheHeaderAlone) {
  log->EnsureFile();
  log->Append("Mia", Words::kTextKind, Words::kSentWord, "hi", "9:05");
  log->Clear();
  EXPECT_EQ(Contents(), Header());
  // The header left by Clear() still announces escaping, so this append adds no second one.
  log->Append("Mia", Words::kTextKind, Words::kSentWord, "after", "9:06");
  EXPECT_EQ(Contents(), Header() + ChatHistoryFile::FormatRecord(Sent("Mia", "after", "9:06")));
}

}  // namespace

// The chat log with the messenger: what sends and replies append, and what the next start
// rebuilds from the file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/io/temp_dir.h"
#include "engine/io/text_reader.h"
#include "tests/game/apps/messenger/chat_history_file_fixture.h"

using namespace chatlogtest;
namespace fs = std::filesystem;

namespace {

using Words = ChatHistoryFile;

// The tests lean on this order and these sizes: index 2 is Eve, Mia as the first contact receives
// records of unknown contacts, and the histories hold two, two and one texts.
const std::vector<ContactSpec> kContacts = {
    {"Mia", {"are you there?", "yes"}, {}},
    {"Bob", {"hey", "hello"}, {}},
    {"Eve", {"who?"}, {}},
};

// Splits the file with the engine's own TextReader, so lines here are what that reader takes for
// lines.
std::vector<std::string> FileLines(const std::string& path) {
  TextReader reader = TextReader::FromText(test::ReadBytes(path));
  std::vector<std::string> lines;
  while (auto line = reader.ReadLine()) lines.push_back(*line);
  return lines;
}

// The text as UTF-16 with its byte-order mark.
std::string Utf16(const std::string& utf8, bool little) {
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  auto unit = [&](unsigned u) {
    // Splits the 16-bit unit into bytes; which goes first depends on the byte order. 'A' (0x0041)
    // becomes 41 00 in little-endian and 00 41 in big-endian.
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += little ? lo : hi;
    out += little ? hi : lo;
  };
  for (size_t i = 0; i < utf8.size();) {
    const Utf8Step step = DecodeUtf8(utf8, i);
    i += step.length;
    const unsigned c = static_cast<unsigned>(step.codePoint);
    if (c < 0x10000) {
      unit(c);
    } else {
      // Code points from 0x10000 up need a surrogate pair: ten high bits, then ten low bits.
      // U+1F47B leaves 0xF47B, whose parts 0x3D and 0x7B give the units D83D and DC7B.
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

// Counts since the last Log::Clear(), so a test that looks at one phase clears the log before it.
size_t Count(LogType type) {
  size_t n = 0;
  for (auto& r : Log::records()) n += r.type == type;
  return n;
}

// Gives each test its own temporary folder, so no log file is left over from another test. Rigs
// within one test share the folder, and that makes the second one a restart.
class ChatLogReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseDataFolder(dir.str());
    Log::Clear();
  }
  // The configuration is global; without the reset the next test would start with this test's data
  // folder.
  void TearDown() override { Application::Reset(); }

  std::string LogPath() const { return LogPathIn(dir.str()); }
  // Puts a log in place before a rig starts. The folder is made here because at that point no
  // start-up has created it.
  void WriteLog(const std::string& text) {
    fs::create_directories(fs::path(LogPath()).parent_path());
    test::WriteBytes(LogPath(), text);
  }
  // Takes the kind last so that it can default to text, then puts the values into the order
  // FormatRecord() expects.
  static std::string Record(const std::string& conversation, const std::string& sender, const std::string& message,
                            const std::string& time, const std::string& kind = Words::kTextKind) {
    return ChatHistoryFile::FormatRecord({conversation, kind, sender, message, time});
  }

  test::TempDir dir;
};

TEST_F(ChatLogReplayTest, TwoSendsAndAScriptedReplyAreLoggedAndRebuiltAfterTheHistory) {
  std::vector<ContactSpec> contacts = kContacts;
  ScriptedReplyStep step;
  step.stepName = "ask";
  step.expectedText = "where are you?";
  step.replyText = "at the mill";
  // Only Bob gets a script, so the message to Mia stays unanswered and three records are expected.
  contacts[1].replySteps = {step};

  {
    // The inner scope ends the first world before the second rig is built, so what the second
    // shows can only come from its specs and the file.
    MessengerRig first(contacts);
    first.Start();
    // The start alone creates the file, with the header and no record.
    EXPECT_EQ(test::ReadBytes(LogPath()), std::string(Words::kHeader) + "\n");
    first.Open("Mia");
    first.Send("hi Mia", "9:05");
    first.Open("Bob");
    first.Send("where are you?", "9:06");
    // Set before the reply arrives, since the reply takes the time text it finds, just as a send
    // does.
    first.screen->timeText = "9:07";
    // 30 steps of the rig's 0.1 s make 3 s, enough to get past the delay and the typing.
    first.world().Step(30);  // typing delay and duration, 2.5 s
    ASSERT_EQ(first.Bubbles("Bob").back(), (Bubble{false, "at the mill", "9:07"}));
  }

  const std::vector<std::string> lines = FileLines(LogPath());
  ASSERT_EQ(lines.size(), 1u + 3 * 6);  // the header, then a blank line and five per record
  EXPECT_EQ(lines[0], Words::kHeader);
  const std::vector<std::vector<std::string>> records = {
      {"Mia", "sent", "hi Mia", "9:05"}, {"Bob", "sent", "where are you?", "9:06"}, {"Bob", "received", "at the mill", "9:07"}};
  for (size_t r = 0; r < records.size(); ++r) {
    SCOPED_TRACE(r);
    // Skips the header and the six lines of each earlier record: the blank lines are at 1, 7 and
    // 13.
    const size_t at = 1 + r * 6;
    EXPECT_EQ(lines[at], "");
    EXPECT_EQ(lines[at + 1], Words::kConversationLabel + records[r][0]);
    EXPECT_EQ(lines[at + 2], Words::kKindLabelLong + std::string(Words::kTextKind));
    EXPECT_EQ(lines[at + 3], Words::kSenderLabelLong + records[r][1]);
    EXPECT_EQ(lines[at + 4], Words::kMessageLabelLong + records[r][2]);
    EXPECT_EQ(lines[at + 5], Words::kTimeLabelLong + records[r][3]);
  }
  const std::string written = test::ReadBytes(LogPath());

  MessengerRig second(contacts);
  second.Start();
  EXPECT_EQ(second.Bubbles("Mia"), (std::vector<Bubble>{{true, "are you there?", "8:00"},
                                                         {false, "yes", "8:01"},
                                                         {true, "hi Mia", "9:05"}}));
  EXPECT_EQ(second.Bubbles("Bob"), (std::vector<Bubble>{{true, "hey", "8:00"},
                                                         {false, "hello", "8:01"},
                                                         {true, "where are you?", "9:06"},
                                                         {false, "at the mill", "9:07"}}));
  // One bubble is Eve's history text, so no record of the others ended up with her.
  EXPECT_EQ(second.Bubbles("Eve").size(), 1u);
  // Entries ordered by their last replayed record; the untouched one keeps its place.
  EXPECT_EQ(second.EntryOrder(), (std::vector<std::string>{"Bob", "Mia", "Eve"}));
  EXPECT_EQ(second.Preview("Bob"), "at the mill");
  EXPECT_EQ(second.screen->timeText, "9:07");
  EXPECT_EQ(test::ReadBytes(LogPath()), written);  // reading writes nothing
  EXPECT_EQ(Count(LogType::Warning), 0u);
}

TEST_F(ChatLogReplayTest, PostedTextsAreLoggedAndVoiceAndNoticesAreNot) {
  {
    MessengerRig first(kContacts);
    first.Start();
    // The middle argument is the contact's index, and 2 is Eve. No conversation has been opened,
    // so the record's name has to come from that index.
    first.screen->PostIncomingText(nullptr, 2, "incoming", "9:10");
    first.screen->PostOutgoingText(nullptr, 2, "outgoing", "9:11");
    first.screen->PostNotice(nullptr, 2, "a notice");
  }
  EXPECT_EQ(test::ReadBytes(LogPath()), std::string(Words::kHeader) + "\n" + Record("Eve", "received", "incoming", "9:10") +
                                            Record("Eve", "sent", "outgoing", "9:11"));
  MessengerRig second(kContacts);
  second.Start();
  // The notice is missing after the restart because it was not in the file, while the two texts
  // return in the order they were posted.
  EXPECT_EQ(second.Bubbles("Eve"),
            (std::vector<Bubble>{{true, "who?", "8:00"}, {false, "incoming", "9:10"}, {true, "outgoing", "9:11"}}));
}

TEST_F(ChatLogReplayTest, LineBreaksAndLabelTextsSurviveARestartUnchanged) {
  // Three ways to upset a line-based format: a plain break, a text that would open a record for
  // Eve if written as it is, and a Windows break followed by a time label and backslashes that
  // look like escapes.
  const std::vector<std::string> texts = {
      "first line\nsecond line",
      std::string("ok\n") + Words::kConversationLabel + "Eve\n" + Words::kSenderLabelLong + "received",
      std::string("windows\r\nbreak and ") + Words::kTimeLabelLong + "23:59 and C:\\new\\a",
  };
  {
    MessengerRig first(kContacts);
    first.Start();
    first.Open("Mia");
    for (const std::string& t : texts) first.Send(t, "9:30");
  }
  MessengerRig second(kContacts);
  second.Start();
  std::vector<Bubble> expected = {{true, "are you there?", "8:00"}, {false, "yes", "8:01"}};
  // The texts must come back byte for byte, including the "\r" and the backslashes.
  for (const std::string& t : texts) expected.push_back({true, t, "9:30"});
  EXPECT_EQ(second.Bubbles("Mia"), expected);
  EXPECT_EQ(second.Bubbles("Eve").size(), 1u);  // nothing forged into another conversation
  EXPECT_EQ(second.EntryOrder().front(), "Mia");
  EXPECT_EQ(Count(LogType::Warning), 0u);
}

TEST_F(ChatLogReplayTest, AHeaderOnlyLogReplaysNothing) {
  MessengerRig rig(kContacts);
  rig.Start();
  EXPECT_EQ(rig.Bubbles("Mia").size(), 2u);
  EXPECT_EQ(rig.Preview("Mia"), "yes");
  EXPECT_EQ(rig.EntryOrder(), (std::vector<std::string>{"Mia", "Bob", "Eve"}));
  // The replay switches the messenger off while it rebuilds, and on again.
  rig.log->LoadAndReplay();
  EXPECT_TRUE(rig.screen->enabled());
  EXPECT_EQ(rig.Bubbles("Mia").size(), 2u);
}

TEST_F(ChatLogReplayTest, RecordsThatAreNotTextMessagesAreSkippedButSetTheTime) {
  // All four records are well formed. The second and third carry a sender or kind the replay does
  // not know, which makes them skipped, not damaged, so no warning is expected.
  WriteLog(std::string(Words::kHeader) + "\n" + Record("Bob", "sent", "kept", "9:00") +
           Record("Bob", "someone", "odd sender", "9:01") + Record("Bob", "sent", "odd kind", "9:02", "voice") +
           Record("Nobody", "received", "lost contact", "9:03"));
  MessengerRig rig(kContacts);
  rig.Start();
  // Two history texts and "kept"; the odd sender and the odd kind add nothing.
  EXPECT_EQ(rig.Bubbles("Bob").size(), 3u);
  EXPECT_EQ(rig.Bubbles("Bob").back(), (Bubble{true, "kept", "9:00"}));
  // A contact that no longer exists: its record goes to the first contact.
  EXPECT_EQ(rig.Bubbles("Mia").back(), (Bubble{false, "lost contact", "9:03"}));
  EXPECT_EQ(rig.screen->timeText, "9:03");
  EXPECT_EQ(Count(LogType::Warning), 0u);
}

TEST_F(ChatLogReplayTest, ADamagedLogReplaysWhatItCanWarnsOnceAndIsLeftAsItIs) {
  // Record() begins with a line break, which ends the cut "@from: sen" line, so the next record
  // starts cleanly. After it come invalid UTF-8 bytes, an unknown label and a record broken off at
  // the end of the file.
  const std::string damaged = std::string(Words::kHeader) + "\n" + Record("Mia", "sent", "before", "9:00") +
                              "\n@chat: Bob\n@kind: text\n@from: sen" +  // an append cut short
                              Record("Bob", "received", "caf\xC3\xA9 \xFF\xFE ok", "9:01") + "@mood: grim\n" +
                              Record("Eve", "sent", "after", "9:02") + "\n@chat: Eve\n@kind: text\n@fr";
  WriteLog(damaged);
  {
    MessengerRig rig(kContacts);
    rig.Start();
    EXPECT_EQ(rig.Bubbles("Mia").back(), (Bubble{true, "before", "9:00"}));
    // Three bubbles, not four: the cut record for Bob is dropped and the complete one after it is
    // kept.
    ASSERT_EQ(rig.Bubbles("Bob").size(), 3u);
    // Only the part before the invalid bytes is compared; what these turn into is left open here.
    EXPECT_TRUE(rig.Bubbles("Bob").back().text.starts_with("caf\xC3\xA9 "));
    EXPECT_EQ(rig.Bubbles("Eve").back(), (Bubble{true, "after", "9:02"}));
    EXPECT_EQ(Count(LogType::Warning), 1u);
    EXPECT_TRUE(Log::Contains(LogType::Warning, LogPath()));
    EXPECT_EQ(test::ReadBytes(LogPath()), damaged);

    // Logging goes on after the damage and the next start reads the new record too.
    rig.Open("Eve");
    rig.Send("later", "9:03");
  }
  // The append leaves the old bytes as they were and goes after the unfinished "@fr", which must
  // not swallow the new record.
  EXPECT_TRUE(test::ReadBytes(LogPath()).starts_with(damaged));
  Log::Clear();
  MessengerRig again(kContacts);
  again.Start();
  EXPECT_EQ(again.Bubbles("Eve").back(), (Bubble{true, "later", "9:03"}));
  // The damage is still in the file, so the second start warns again, once.
  EXPECT_EQ(Count(LogType::Warning), 1u);
}

TEST_F(ChatLogReplayTest, AnOlderUnescapedLogIsReplayedRaw) {
  // This header does not announce escaping, so the values are taken literally. Unescaped, "C:\new"
  // would turn into "C:", a line break and "ew".
  WriteLog("# chat log\n\n@chat: Bob\n@kind: text\n@from: received\n@text: C:\\new\n@time: 7:00\n");
  MessengerRig rig(kContacts);
  rig.Start();
  EXPECT_EQ(rig.Bubbles("Bob").back(), (Bubble{false, "C:\\new", "7:00"}));
  EXPECT_EQ(Count(LogType::Warning), 0u);
}

TEST_F(ChatLogReplayTest, AnUnreadableLogIsReportedAndTheMessengerStillStarts) {
  fs::create_directories(LogPath());  // a folder in the file's place
  MessengerRig rig(kContacts);
  rig.Start();
  EXPECT_EQ(rig.Bubbles("Mia").size(), 2u);
  EXPECT_TRUE(Log::Contains(LogType::Error, LogPath()));
  EXPECT_TRUE(fs::is_directory(LogPath()));
  // Cleared so that the count below covers this one replay and not the start-up.
  Log::Clear();
  rig.log->LoadAndReplay();
  EXPECT_EQ(Count(LogType::Error), 1u);
  // The replay switches the messenger off while it works; it has to be on again even when the file
  // cannot be read.
  EXPECT_TRUE(rig.screen->enabled());

  // Sends go on; only their records are lost.
  rig.Open("Mia");
  rig.Send("still here", "9:00");
  EXPECT_EQ(rig.Bubbles("Mia").back(), (Bubble{true, "still here", "9:00"}));
}

TEST_F(ChatLogReplayTest, TheStartUpFindsTheMessengerAndAReplayWithoutOneFailsAfterMakingTheFile) {
  MessengerRig rig(kContacts);
  rig.log->messenger = nullptr;
  rig.screen->chatLog = nullptr;  // its start-up would replay before the log's fills it in
  rig.Start();
  EXPECT_EQ(rig.log->messenger, rig.screen);

  // With the file gone, its return shows that LoadAndReplay() creates the file before it needs the
  // messenger.
  fs::remove(LogPath());
  rig.log->messenger = nullptr;
  // Called directly, the replay does not look for a messenger as the start-up does, so the null
  // reference surfaces here.
  EXPECT_THROW(rig.log->LoadAndReplay(), NullReferenceException);
  EXPECT_EQ(test::ReadBytes(LogPath()), std::string(Words::kHeader) + "\n");
}

// A log saved as UTF-16 by an editor: what the next start appends must not make the
// whole file unreadable. It becomes UTF-8 on its first append, old records and all.
TEST_F(ChatLogReplayTest, AUtf16LogKeepsItsOldRecordsAndTheNewOnesAcrossTwoRuns) {
  for (bool little : {true, false}) {
    for (bool escaped : {true, false}) {
      SCOPED_TRACE(std::string(little ? "LE" : "BE") + (escaped ? ", escaped" : ", older raw"));
      // The escaped variant ends its header with a Windows line break, which must still be
      // recognised as the header. The raw variant has no header at all. Both hold a two-byte and a
      // four-byte character, so the conversion has to handle surrogate pairs.
      const std::string old = escaped ? std::string(Words::kHeader) + "\r\n" +
                                            Record("Mia", "sent", "caf\xC3\xA9 \xF0\x9F\x91\xBB old", "9:00")
                                      : "\n@chat: Mia\n@kind: text\n@from: sent\n@text: caf\xC3\xA9 \xF0\x9F\x91\xBB old\n@time: 9:00\n";
      WriteLog(Utf16(old, little));
      const std::vector<Bubble> before = {{true, "are you there?", "8:00"},
                                          {false, "yes", "8:01"},
                                          {true, "caf\xC3\xA9 \xF0\x9F\x91\xBB old", "9:00"}};
      {
        MessengerRig first(kContacts);
        first.Start();
        EXPECT_EQ(first.Bubbles("Mia"), before);
        first.Open("Mia");
        first.Send("new one", "9:05");
        first.Send("and another", "9:06");
      }
      EXPECT_EQ(Count(LogType::Warning) + Count(LogType::Error), 0u);
      const std::string rewritten = test::ReadBytes(LogPath());
      // The UTF-8 text has to begin at the first byte: no byte-order mark in front, and no zero
      // bytes between the letters.
      EXPECT_TRUE(rewritten.starts_with(old.substr(0, 20))) << "not rewritten as UTF-8";

      MessengerRig second(kContacts);
      second.Start();
      std::vector<Bubble> after = before;
      after.push_back({true, "new one", "9:05"});
      after.push_back({true, "and another", "9:06"});
      EXPECT_EQ(second.Bubbles("Mia"), after);
      EXPECT_EQ(Count(LogType::Warning) + Count(LogType::Error), 0u);
      // SetUp() runs once for all four combinations, so messages are cleared by hand before the
      // next one, which also writes a new file over this one.
      Log::Clear();
    }
  }
}

// A damaged UTF-16 log is reported; it is neither rewritten nor appended to.
TEST_F(ChatLogReplayTest, ADamagedUtf16LogIsLeftAsItIs) {
  // After one good record come the bytes 3D D8, in little-endian the high surrogate D83D with no
  // partner, and then a single byte that is only half a unit.
  const std::string damaged = Utf16(Record("Mia", "sent", "kept", "9:00"), true) + "\x3D\xD8" + "\x41";
  WriteLog(damaged);
  MessengerRig rig(kContacts);
  rig.Start();
  EXPECT_EQ(rig.Bubbles("Mia").back(), (Bubble{true, "kept", "9:00"}));
  EXPECT_TRUE(Log::Contains(LogType::Warning, "invalid UTF-16"));
  rig.Open("Mia");
  rig.Send("not logged", "9:05");
  // The append refuses with an error, because converting a damaged file would lose what cannot be
  // decoded.
  EXPECT_TRUE(Log::Contains(LogType::Error, "UTF-16"));
  EXPECT_EQ(rig.Bubbles("Mia").back(), (Bubble{true, "not logged", "9:05"}));
  EXPECT_EQ(test::ReadBytes(LogPath()), damaged);
}

// A FIFO in the log's place would block the start for ever: it is refused at once.
TEST_F(ChatLogReplayTest, AFifoInTheLogsPlaceIsRefusedWithoutWaiting) {
  fs::create_directories(fs::path(LogPath()).parent_path());
  // mkfifo() does not create parent folders, hence the line above. A failure here has to stop the
  // test, as the rest would then run on an ordinary file.
  ASSERT_EQ(::mkfifo(LogPath().c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  MessengerRig rig(kContacts);
  rig.Start();
  rig.Open("Mia");
  rig.Send("still here", "9:00");
  // Opening a FIFO for reading normally waits for a writer, so a blocking open would hang in
  // Start() and not get here. The limit also catches an approach that gives up after a long wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(Count(LogType::Error), 2u);  // the replay and the append
  EXPECT_TRUE(Log::Contains(LogType::Error, LogPath()));
  EXPECT_TRUE(rig.screen->enabled());
  EXPECT_EQ(rig.Bubbles("Mia").back(), (Bubble{true, "still here", "9:00"}));
  // The FIFO is neither deleted nor replaced by a regular file.
  EXPECT_TRUE(fs::is_fifo(LogPath()));
}

}  // namespace

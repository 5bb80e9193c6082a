/*
 * Tests the key-value store PlayerPrefs through its file prefs.txt in a temporary folder. The
 * store, the Application paths and the Log are shared static state, so the fixture clears them
 * before a test and points the data path at its own folder. The round-trip tests set values, call
 * Save, drop the memory with Reload and read again, which forces a load from the file. Others
 * write the file by hand to check what a load accepts and how a refused file is reported and moved
 * aside.
 */
#include "engine/io/player_prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <limits>

#include <sys/stat.h>

#include "engine/core/log.h"
#include "engine/io/application.h"
#include "engine/io/text_reader.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// gtest builds a new fixture object for each test, so dir is a new folder each time. TearDown runs
// before dir is destroyed, so the static state is reset while the folder still exists.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  // PlayerPrefs is reset after the path is set, so the first read in a test loads from this test's
  // folder. The log is cleared because some tests assert that no error was written.
  void SetUp() override {
    Application::Reset();
    Application::Configure({.persistentDataPath = dir.str()});
    PlayerPrefs::Reset();
    Log::Clear();
  }
  void TearDown() override {
    PlayerPrefs::Reset();
    Application::Reset();
  }
  // Drops memory so the next read comes from the file.
  static void Reload() { PlayerPrefs::Reset(); }
  std::string prefsFile() const { return dir / "prefs.txt"; }
  std::vector<std::string> FileNames() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir.str())) names.push_back(e.path().filename());
    // directory_iterator promises no order, so the names are sorted to make the comparison stable.
    std::sort(names.begin(), names.end());
    return names;
  }
  bool LoggedError(const std::string& text) const { return Log::Contains(LogType::Error, text); }

  TempDir dir;
};

TEST_F(PlayerPrefsTest, IntsAndStringsRoundTripThroughTheFile) {
  const std::vector<std::pair<std::string, int>> ints = {
      {"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"minus one", -1}};
  // The s suffix on the control value keeps what follows its NUL; a plain literal would be cut off
  // there.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"empty", ""},
      {"newlines", "one\ntwo\r\nthree\r"},
      {"tabs", "\tleading and trailing\t"},
      {"unicode", "h\xC3\xA9llo \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\x83"},
      {"quotes", "say \"hi\" \\ back\\slash \\n not a newline"},
      {"control", "nul\0bell\x07 del\x7f"s},
      {"not utf-8", "\xFF\xFE half \xE6\x97"},
      {"", "empty key"},
      {"key with spaces = and \"quotes\"", "v"},
      {"key\nwith\nnewlines\tand tab", "v2"},
      {"\xE9\x8D\xB5 \xF0\x9F\x94\x91", "unicode key"},
  };
  // The prefix keeps integer keys apart from string keys, since a key holds one value and a later
  // SetString would replace the integer.
  for (auto& [k, v] : ints) PlayerPrefs::SetInt("i:" + k, v);
  for (auto& [k, v] : strings) PlayerPrefs::SetString(k, v);
  PlayerPrefs::Save();
  Reload();

  for (auto& [k, v] : ints) EXPECT_EQ(PlayerPrefs::GetInt("i:" + k), v) << k;
  for (auto& [k, v] : strings) {
    EXPECT_TRUE(PlayerPrefs::HasKey(k)) << k;
    // The default "missing" tells a stored empty string from an absent key.
    EXPECT_EQ(PlayerPrefs::GetString(k, "missing"), v) << k;
  }
  // One line per entry plus the header, and the file stays valid UTF-8 whatever the values.
  std::string bytes = ReadBytes(prefsFile());
  // 4 integers, 11 strings and the header give 16 newlines, so line breaks inside keys and values
  // must have been escaped.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
            static_cast<long>(1 + ints.size() + strings.size()));
  for (size_t i = 0; i < bytes.size();) {
    Utf8Step step = DecodeUtf8(bytes, i);
    ASSERT_TRUE(step.valid) << "invalid UTF-8 at byte " << i;
    i += step.length;
  }
}

TEST_F(PlayerPrefsTest, FloatsRoundTripBitExactly) {
  using L = std::numeric_limits<float>;
  // 0x007FFFFF has exponent 0 and all mantissa bits set, one step below the smallest normal. The
  // two hand-made NaNs check that payload and sign bits survive the text form.
  const std::vector<std::pair<std::string, float>> cases = {
      {"tenth", 0.1f},
      {"third", 1.0f / 3.0f},
      {"negative zero", -0.0f},
      {"smallest denormal", L::denorm_min()},
      {"largest denormal", std::bit_cast<float>(uint32_t{0x007FFFFF})},
      {"smallest normal", L::min()},
      {"max", L::max()},
      {"lowest", L::lowest()},
      {"inf", L::infinity()},
      {"-inf", -L::infinity()},
      {"quiet nan", L::quiet_NaN()},
      {"nan with payload", std::bit_cast<float>(uint32_t{0x7FC01234})},
      {"negative nan", std::bit_cast<float>(uint32_t{0xFFC00001})},
  };
  for (auto& [k, v] : cases) PlayerPrefs::SetFloat(k, v);
  PlayerPrefs::Save();
  Reload();
  // Bits are compared because a NaN never equals itself and -0.0 equals 0.0. The default 42 would
  // show up if a key had not been loaded.
  for (auto& [k, v] : cases)
    EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat(k, 42.0f)), std::bit_cast<uint32_t>(v))
        << k;
}

TEST_F(PlayerPrefsTest, EachKeyHoldsOneTypeAndOtherTypesReadAsTheDefault) {
  PlayerPrefs::SetInt("k", 5);
  EXPECT_EQ(PlayerPrefs::GetFloat("k"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("k", 2.5f), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetString("k"), "");

  // Setting another type replaces the value, and the new type survives a reload.
  PlayerPrefs::SetString("k", "text");
  PlayerPrefs::Save();
  Reload();
  // The stored text is not converted to a number: the default 7 comes back, as for an absent key.
  EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "text");

  EXPECT_FALSE(PlayerPrefs::HasKey("absent"));
  EXPECT_EQ(PlayerPrefs::GetInt("absent"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("absent", -3), -3);
  EXPECT_EQ(PlayerPrefs::GetFloat("absent", 1.5f), 1.5f);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllReachTheFile) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetFloat("b", 2);
  PlayerPrefs::SetString("c", "3");
  PlayerPrefs::Save();
  Reload();

  PlayerPrefs::DeleteKey("b");
  // Deleting an absent key must be harmless; the log check at the end would catch an error about
  // it.
  PlayerPrefs::DeleteKey("never there");
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  PlayerPrefs::Save();
  Reload();
  EXPECT_TRUE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_TRUE(PlayerPrefs::HasKey("c"));

  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  EXPECT_FALSE(LoggedError("PlayerPrefs"));
}

TEST_F(PlayerPrefsTest, TheFileIsWrittenOnlyOnSave) {
  PlayerPrefs::SetInt("a", 1);
  EXPECT_FALSE(fs::exists(prefsFile()));
  Reload();  // unsaved values are gone, as after a crash
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));

  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::Save();
  const std::string saved = ReadBytes(prefsFile());
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::DeleteKey("a");
  // Both changes are in memory only, so the file still has to match the bytes of the last Save.
  EXPECT_EQ(ReadBytes(prefsFile()), saved);

  PlayerPrefs::SaveIfDirty();
  EXPECT_NE(ReadBytes(prefsFile()), saved);

  // Clean state: SaveIfDirty must not write (the removed file stays removed).
  fs::remove(prefsFile());
  PlayerPrefs::SaveIfDirty();
  EXPECT_FALSE(fs::exists(prefsFile()));
}

TEST_F(PlayerPrefsTest, SaveLeavesNoTemporaryFileAndReplacesTheOldOne) {
  PlayerPrefs::SetString("a", "first");
  PlayerPrefs::Save();
  PlayerPrefs::SetString("a", "second");
  PlayerPrefs::Save();
  // Comparing the whole folder listing is what would reveal a leftover prefs.txt.tmp.
  EXPECT_EQ(FileNames(), std::vector<std::string>{"prefs.txt"});
  Reload();
  EXPECT_EQ(PlayerPrefs::GetString("a"), "second");
}

TEST_F(PlayerPrefsTest, AFailedSaveKeepsTheOldFileAndTheValuesInMemory) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::Save();
  const std::string saved = ReadBytes(prefsFile());
  // A folder where the temporary file should go makes the write fail, even as root.
  fs::create_directory(dir / "prefs.txt.tmp");

  PlayerPrefs::SetInt("a", 2);
  PlayerPrefs::Save();
  EXPECT_TRUE(LoggedError("PlayerPrefs: not saved"));
  EXPECT_EQ(ReadBytes(prefsFile()), saved);
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);

  // fs::remove deletes a directory only when it is empty, so this also relies on the failed save
  // having put nothing inside.
  fs::remove(dir / "prefs.txt.tmp");
  PlayerPrefs::SaveIfDirty();  // still dirty, so the quit path retries
  // After this reload the 2 can come only from the file, which shows that the retry wrote it.
  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

TEST_F(PlayerPrefsTest, ResetReloadsFromTheCurrentPersistentDataPath) {
  TempDir other;
  PlayerPrefs::SetInt("here", 1);
  PlayerPrefs::Save();

  Application::Configure({.persistentDataPath = other.str()});
  // Forgets the values loaded from the old folder, so the next read uses the path configured just
  // before.
  PlayerPrefs::Reset();
  EXPECT_FALSE(PlayerPrefs::HasKey("here"));

  Application::Configure({.persistentDataPath = dir.str()});
  PlayerPrefs::Reset();
  EXPECT_EQ(PlayerPrefs::GetInt("here"), 1);
}

// The byte-order mark stands in a literal of its own because the e of "engine" would otherwise
// extend the \xBF escape as a hex digit.
TEST_F(PlayerPrefsTest, HandEditedVariantsStillLoad) {
  // A byte-order mark, CRLF line ends and blank lines, as an editor might leave them.
  WriteBytes(prefsFile(),
             "\xEF\xBB\xBF" "engine-playerprefs 1\r\n"
             "i \"a\" -12\r\n"
             "\r\n"
             "f \"b\" 1.5\r\n"
             "s \"c\" \"x\\ty\"\r\n");
  EXPECT_EQ(PlayerPrefs::GetInt("a"), -12);
  EXPECT_EQ(PlayerPrefs::GetFloat("b"), 1.5f);
  // The file holds a backslash followed by t, which the loader turns into a tab.
  EXPECT_EQ(PlayerPrefs::GetString("c"), "x\ty");
  EXPECT_FALSE(LoggedError("PlayerPrefs"));
}

struct CorruptCase {
  const char* name;
  std::string bytes;
  int line;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class CorruptPrefsTest : public PlayerPrefsTest,
                         public ::testing::WithParamInterface<CorruptCase> {};

// The whole file is refused, not just its bad line: BadFloat, DuplicateKey and CutShort hold a
// valid entry for "a" before the damage, yet "a" must be absent.
TEST_P(CorruptPrefsTest, IsReportedKeptAsideAndReadAsEmpty) {
  const CorruptCase& c = GetParam();
  WriteBytes(prefsFile(), c.bytes);

  // This read triggers the load that reports the file and moves it aside, so it has to come before
  // the checks on the log and the folder.
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(LoggedError(prefsFile())) << "the message names the file";
  EXPECT_TRUE(LoggedError("line " + std::to_string(c.line)));
  EXPECT_FALSE(fs::exists(prefsFile()));
  EXPECT_EQ(ReadBytes(prefsFile() + ".corrupt-1"), c.bytes);

  // Life goes on: new values save and load normally, and the kept file is left alone.
  PlayerPrefs::SetInt("a", 9);
  PlayerPrefs::Save();
  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 9);
  EXPECT_EQ(ReadBytes(prefsFile() + ".corrupt-1"), c.bytes);
}

const std::string kHead = "engine-playerprefs 1\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptPrefsTest,
    ::testing::Values(
        CorruptCase{"Garbage", "\x00\x01garbage\n"s, 1},
        CorruptCase{"Empty", "", 1},
        CorruptCase{"FutureVersion", "engine-playerprefs 2\ni \"a\" 1\n", 1},
        CorruptCase{"BadInt", kHead + "i \"a\" 12x\n", 2},
        CorruptCase{"IntOverflow", kHead + "i \"a\" 99999999999\n", 2},
        CorruptCase{"BadFloat", kHead + "i \"a\" 1\nf \"b\" 1.5.2\n", 3},
        CorruptCase{"BareNan", kHead + "f \"a\" nan\n", 2},
        CorruptCase{"UnterminatedString", kHead + "s \"a\" \"open\n", 2},
        CorruptCase{"UnknownEscape", kHead + "s \"a\" \"\\q\"\n", 2},
        CorruptCase{"TrailingText", kHead + "s \"a\" \"v\" extra\n", 2},
        CorruptCase{"UnknownTag", kHead + "q \"a\" 1\n", 2},
        CorruptCase{"UnquotedKey", kHead + "i a 1\n", 2},
        CorruptCase{"DuplicateKey", kHead + "i \"a\" 1\ni \"a\" 2\n", 3},
        CorruptCase{"CutShort", kHead + "i \"a\" 1\ni \"b\" 2", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsTest, ASecondCorruptFileDoesNotReplaceTheFirstKeptOne) {
  const std::string first = "first broken file\n", second = "second broken file\n";
  WriteBytes(prefsFile(), first);
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  // Memory has to be dropped here, or the second file would not be read at all.
  Reload();
  WriteBytes(prefsFile(), second);
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));

  EXPECT_EQ(ReadBytes(prefsFile() + ".corrupt-1"), first);
  EXPECT_EQ(ReadBytes(prefsFile() + ".corrupt-2"), second);
  EXPECT_TRUE(LoggedError("prefs.txt.corrupt-2"));
}

TEST_F(PlayerPrefsTest, AFileThatIsNoRegularFileIsRefusedAtOnceAndNotSavedOver) {
  ASSERT_EQ(::mkfifo(prefsFile().c_str(), 0600), 0);
  // A plain read of a FIFO with no writer would never return.
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(LoggedError("not a regular file"));
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::Save();
  // Save must not rename a new file over the FIFO; the value stays unsaved and the log says so.
  EXPECT_TRUE(fs::is_fifo(prefsFile()));
  EXPECT_TRUE(LoggedError("not saved"));
}

TEST_F(PlayerPrefsTest, ReformatReadsAsALoadDoesAndWritesAsASaveDoes) {
  std::string saved, error;
  ASSERT_TRUE(PlayerPrefs::Reformat("\xEF\xBB\xBF" + kHead + "s \"b\" \"x\"\ni \"a\" 1\n", &saved, &error)) << error;
  // The byte-order mark is gone, and "a" now stands before "b", the reverse of the input.
  EXPECT_EQ(saved, kHead + "i \"a\" 1\ns \"b\" \"x\"\n");
  EXPECT_FALSE(PlayerPrefs::Reformat(kHead + "i \"a\" 12x\n", &saved, &error));
  EXPECT_EQ(error, "line 2: bad int value");
}

}  // namespace
}  // namespace engine

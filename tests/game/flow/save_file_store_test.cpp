/*
 * Checks how single values are saved under a key as one record file each, and how they are read
 * back. Saves and loads go through static current values, so many tests first fill those with odd
 * values and then see which ones a read resets. The fixture points the data path at a temporary
 * folder, where tests compare raw bytes, plant damaged files and block writes. Between them they
 * hold the store to a fixed byte format, to one warning for an unreadable file, and to keeping the
 * old content when a save fails.
 */
#include "game/flow/save_file_store.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <random>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/application.h"
#include "engine/io/temp_dir.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

class SaveFileStoreTest : public ::testing::Test {
 protected:
  // The store builds its paths from the persistent data path, so this has to be set before the
  // first save or load.
  void SetUp() override {
    ApplicationConfig c;
    c.persistentDataPath = dir.str();
    Application::Configure(c);
  }
  void TearDown() override { Application::Reset(); }

  // Builds the expected path independently of the store, so the first test can hold PathOf against
  // it.
  std::string FileOf(const std::string& key) const { return dir / (key + ".dat"); }
  int Warnings() const {
    int n = 0;
    for (auto& r : Log::records()) n += r.type == LogType::Warning;
    return n;
  }

  // Declared before the world and so destroyed after it.
  test::TempDir dir;
  World world;
};

// Fixtures lie in the source tree. Tests copy their bytes into the temporary folder and let the
// store work on the copy.
std::string Fixture(const std::string& name) { return std::string(GAME_SOURCE_DIR) + "/tests/fixtures/save_files/" + name; }

// Copies by range, so zero bytes inside a record survive; building the string from a plain pointer
// would stop at the first one.
std::string Str(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

TEST_F(SaveFileStoreTest, AnIntegerRecordIsTheFormatsBytesExactly) {
  SaveFileStore::SaveInt("score", 42);
  EXPECT_EQ(SaveFileStore::PathOf("score"), FileOf("score"));
  // The pieces with zero bytes need an explicit length, or they would end at the first zero. Some
  // literals are split after an escape because a following letter such as the f of floatValue is
  // itself a hex digit and would be read as part of it.
  const std::string expected = std::string("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00", 17) +
                               std::string("\x0c\x02\x00\x00\x00\x04Game", 10) +
                               std::string("\x05\x01\x00\x00\x00\x0eSaveFileRecord\x05\x00\x00\x00", 24) +
                               "\x08intValue\x0a" "floatValue\x0bstringValue\x0b" "fourthValue\x0a" "fifthValue" +
                               std::string("\x00\x00\x01\x02\x02\x08\x0b\x02\x00\x00\x00", 11) +
                               std::string("\x2a\x00\x00\x00\x00\x00\x00\x00\x0a\x0a\x0a\x0b", 12);
  EXPECT_EQ(test::ReadBytes(FileOf("score")), expected);
  // The temporary file a save goes through must be gone once the save is done.
  EXPECT_FALSE(fs::exists(FileOf("score") + ".tmp"));
}

// A record carries just the value of the kind it was saved as. Loading it as another kind gives
// that kind's default: 0, an empty string or an empty value.
TEST_F(SaveFileStoreTest, EachKindKeepsOnlyItsOwnMember) {
  SaveFileStore::SaveString("lang", "English");
  EXPECT_EQ(SaveFileStore::LoadString("lang"), "English");
  EXPECT_EQ(SaveFileStore::LoadFloat("lang"), 0.0f);
  EXPECT_EQ(SaveFileStore::LoadInt("lang"), 0);

  SaveFileStore::SaveFloat("look", 2.5f);
  EXPECT_EQ(SaveFileStore::LoadFloat("look"), 2.5f);
  // A null string member reads as empty.
  EXPECT_EQ(SaveFileStore::LoadString("look"), "");

  SaveFileStore::SaveFourth("boxed", SaveValue(int32_t{9}));
  SaveFileStore::SaveFifth("text", SaveValue(std::string("x")));
  EXPECT_EQ(SaveFileStore::LoadFourth("boxed"), SaveValue(int32_t{9}));
  EXPECT_EQ(SaveFileStore::LoadFifth("text"), SaveValue(std::string("x")));
  EXPECT_EQ(SaveFileStore::LoadFourth("text"), SaveValue());
}

TEST_F(SaveFileStoreTest, AMissingFileResetsAllButTheFifthValue) {
  // All five start away from their defaults, so a reset shows. The load below asks only for the
  // string but resets the int, the float and the fourth value as well; the fifth keeps its 3.
  SaveFileStore::currentInt = 5;
  SaveFileStore::currentFloat = 1.5f;
  SaveFileStore::currentString = "old";
  SaveFileStore::currentFourth = std::string("four");
  SaveFileStore::currentFifth = int32_t{3};
  EXPECT_EQ(SaveFileStore::LoadString("nothing-here"), "");
  EXPECT_EQ(SaveFileStore::currentInt, 0);
  EXPECT_EQ(SaveFileStore::currentFloat, 0.0f);
  EXPECT_EQ(SaveFileStore::currentFourth, SaveValue());
  EXPECT_EQ(SaveFileStore::currentFifth, SaveValue(int32_t{3}));
  // Looking for a missing key must not create its file.
  EXPECT_FALSE(fs::exists(FileOf("nothing-here")));
}

TEST_F(SaveFileStoreTest, AnUnknownKindWritesAnEmptyRecordAndReadsNothing) {
  SaveFileStore::currentInt = 5;
  SaveFileStore::currentString = "kept";
  // The kind differs from the real one in spelling, so no current value goes into the record, not
  // even the 5 set above. The file is written all the same, with an all-default record.
  SaveFileStore::Write("Int", "k");  // kinds are compared exactly
  EXPECT_EQ(test::ReadBytes(FileOf("k")), Str(SaveFileRecord{}.Serialize()));

  SaveFileStore::SaveInt("k2", 77);
  // The file holds 77 and memory 5, so a read that took over the value despite the unknown kind
  // would show.
  SaveFileStore::currentInt = 5;
  SaveFileStore::Read("bogus", "k2");
  EXPECT_EQ(SaveFileStore::currentInt, 5);
  EXPECT_EQ(SaveFileStore::currentString, "kept");
}

TEST_F(SaveFileStoreTest, GoldenFilesOfEarlierVersionsStayReadable) {
  struct Case {
    const char* file;
    std::function<void(const std::string& key)> check;
    std::function<void(SaveFileRecord&)> record;
  };
  const std::vector<Case> cases = {
      {"golden_int.dat", [](auto& k) { EXPECT_EQ(SaveFileStore::LoadInt(k), 20231); },
       [](auto& r) { r.intValue = 20231; }},
      {"golden_float.dat", [](auto& k) { EXPECT_EQ(SaveFileStore::LoadFloat(k), 0.75f); },
       [](auto& r) { r.floatValue = 0.75f; }},
      {"golden_string.dat", [](auto& k) { EXPECT_EQ(SaveFileStore::LoadString(k), "Fran\xc3\xa7" "ais"); },
       [](auto& r) { r.stringValue = "Fran\xc3\xa7" "ais"; }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string golden = test::ReadBytes(Fixture(c.file));
    // An empty fixture would make the comparisons below worthless, so the test stops here.
    ASSERT_FALSE(golden.empty());
    test::WriteBytes(FileOf("golden"), golden);
    c.check("golden");
    // Today's writer still writes those very bytes.
    SaveFileRecord r;
    c.record(r);
    EXPECT_EQ(Str(r.Serialize()), golden);
  }
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(SaveFileStoreTest, AnUnreadableFileReadsAsMissingWithOneWarningAndStays) {
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string noise(200, '\0');
  for (auto& ch : noise) ch = static_cast<char>(rng());
  // Has the right members under another class name, so the name alone must lead to refusal.
  nrbf::ClassSchema other = SaveFileRecord::Schema();
  other.className = "OtherRecord";
  SaveFileRecord full;
  full.intValue = 11;
  const std::string good = Str(full.Serialize());
  // The same opening 17 bytes that the byte test expects, used to build a file that begins
  // correctly but holds no record.
  const std::string header(good.data(), 17);

  // Each entry fails for a different reason. The last begins with a complete, valid record and is
  // refused for its size alone.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"truncated", good.substr(0, good.size() - 6)},
      {"random bytes", noise},
      {"empty", ""},
      {"another class", Str(nrbf::WriteObject(other, {int32_t{11}, 0.0f, std::monostate{}, std::monostate{},
                                                      std::monostate{}}))},
      {"a null root", header + "\x0a\x0b"},
      {"too large", good + std::string(SaveFileStore::kMaxFileBytes, '\0')},
  };
  for (auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    Log::Clear();
    test::WriteBytes(FileOf("bad"), bytes);
    SaveFileStore::currentInt = 4;
    SaveFileStore::currentString = "x";
    SaveFileStore::currentFifth = int32_t{1};
    EXPECT_EQ(SaveFileStore::LoadInt("bad"), 0);
    EXPECT_EQ(SaveFileStore::currentString, "");
    // An unreadable file follows the rule for a missing one: the fifth value isn't reset.
    EXPECT_EQ(SaveFileStore::currentFifth, SaveValue(int32_t{1}));
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(Log::Contains(LogType::Warning, FileOf("bad")));
    // Loading must not repair, shorten or delete the bad file.
    EXPECT_EQ(test::ReadBytes(FileOf("bad")), bytes);
  }
}

TEST_F(SaveFileStoreTest, AFailedWriteKeepsTheOldFile) {
  SaveFileStore::SaveInt("k", 1);
  // A directory where the temporary file goes makes the write fail before the rename.
  fs::create_directory(FileOf("k") + ".tmp");
  // The value 2 never replaces the old file, because the new content goes to the temporary name
  // first and is renamed only when complete.
  EXPECT_THROW(SaveFileStore::SaveInt("k", 2), IOException);
  fs::remove(FileOf("k") + ".tmp");
  EXPECT_EQ(SaveFileStore::LoadInt("k"), 1);

  SaveFileStore::SaveString("s", "kept");
  // One byte over the limit. The error comes before the old file is replaced, so "kept" is still
  // there.
  EXPECT_THROW(SaveFileStore::SaveString("s", std::string(SaveFileRecord::kMaxStringBytes + 1, 'x')),
               ArgumentException);
  EXPECT_EQ(SaveFileStore::LoadString("s"), "kept");

  // With the obstacle gone, the same key can be saved again, so a failed write leaves nothing
  // behind that blocks later ones.
  SaveFileStore::SaveInt("k", 3);
  EXPECT_EQ(SaveFileStore::LoadInt("k"), 3);
  EXPECT_FALSE(fs::exists(FileOf("k") + ".tmp"));
}

TEST_F(SaveFileStoreTest, AFileWithTheFullAssemblyNameReadsBackItsValue) {
  // As the platform's own serialiser writes it: "Game, Version=..., Culture=..., ...".
  test::WriteBytes(FileOf("full"), test::ReadBytes(Fixture("golden_full_library_name.dat")));
  // The literal is split because the a after the escape is a hex digit and would be taken into it.
  EXPECT_EQ(SaveFileStore::LoadString("full"), "Fran\xc3\xa7" "ais");
  EXPECT_EQ(Warnings(), 0);
  // Written back, it carries the simple name as every other file does.
  SaveFileStore::SaveString("full", "es");
  EXPECT_EQ(SaveFileStore::LoadString("full"), "es");
  // Saving writes a whole new record and doesn't carry over the long name found in the old file.
  EXPECT_EQ(test::ReadBytes(FileOf("full")).find("Version="), std::string::npos);
}

TEST_F(SaveFileStoreTest, EveryReadFailureIsOneWarningAndTheMissingFileValues) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
  };
  const std::vector<Case> cases = {
      {"a folder in the file's place", [](auto& p) { fs::create_directory(p); }},
      {"a FIFO, which a plain read waits on for ever", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a device with no size and no end", [](auto& p) { fs::create_symlink("/dev/zero", p); }},
      // Reading it from offset 0 fails with EIO, even as root: an honest read failure.
      {"a file whose read fails", [](auto& p) { fs::create_symlink("/proc/self/mem", p); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    // Clears what the previous case left. For a link this removes the link and not its target; on
    // the first pass there is nothing to remove.
    fs::remove(FileOf("bad"));
    c.make(FileOf("bad"));
    SaveFileStore::currentString = "x";
    SaveFileStore::currentInt = 4;
    // Read is called directly because its result tells an unreadable file from a missing one,
    // while the loaded values are the same for both.
    EXPECT_EQ(SaveFileStore::Read(SaveFileStore::kIntKind, "bad"), SaveFileStore::ReadResult::Unreadable);
    EXPECT_EQ(SaveFileStore::currentInt, 0);
    EXPECT_EQ(SaveFileStore::currentString, "");
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(Log::Contains(LogType::Warning, FileOf("bad")));
    // Looks at the entry itself without following links, so the link cases check that the link is
    // still there.
    EXPECT_TRUE(fs::exists(fs::symlink_status(FileOf("bad"))));
  }
  EXPECT_EQ(SaveFileStore::Read(SaveFileStore::kIntKind, "none"), SaveFileStore::ReadResult::Missing);
  SaveFileStore::SaveInt("k", 3);
  EXPECT_EQ(SaveFileStore::Read(SaveFileStore::kIntKind, "k"), SaveFileStore::ReadResult::Read);
}

TEST_F(SaveFileStoreTest, AStringThatIsNotUtf8IsRefusedBeforeTheFileIsTouched) {
  SaveFileStore::SaveString("s", "kept");
  // None of these is well-formed UTF-8. Both the plain string and a string inside the fourth value
  // must be refused.
  for (const char* bad : {"\xff", "caf\xe9", "\xed\xa0\x80", "\xc0\xaf"}) {
    EXPECT_THROW(SaveFileStore::SaveString("s", bad), ArgumentException);
    EXPECT_THROW(SaveFileStore::SaveFourth("s", SaveValue(std::string(bad))), ArgumentException);
  }
  EXPECT_EQ(SaveFileStore::LoadString("s"), "kept");
  EXPECT_FALSE(fs::exists(FileOf("s") + ".tmp"));
}

TEST_F(SaveFileStoreTest, SavingTheBytesTheFileHoldsLeavesItAlone) {
  // Returns the file's current inode number. It changes when another file is renamed into place
  // and stays when the file is left alone.
  auto inode = [&] {
    struct stat st {};
    EXPECT_EQ(::stat(FileOf("lang").c_str(), &st), 0);
    return st.st_ino;
  };
  SaveFileStore::SaveString("lang", "en");
  const auto first = inode();
  SaveFileStore::SaveString("lang", "en");
  EXPECT_EQ(inode(), first);  // a replacement would be a new file
  SaveFileStore::SaveString("lang", "es");
  // The old file still exists while its replacement is written, so the two can't share a number.
  EXPECT_NE(inode(), first);
  EXPECT_EQ(SaveFileStore::LoadString("lang"), "es");  // same size, other bytes
}

}  // namespace

// An unreadable file is moved aside and not overwritten, so its bytes can still be recovered after
// a new value is saved under the same key.
TEST_F(SaveFileStoreTest, AWriteOverAnUnreadableFileKeepsItsBytesAside) {
  const std::string junk = "not a record";
  test::WriteBytes(FileOf("look"), junk);
  EXPECT_EQ(SaveFileStore::LoadFloat("look"), 0.0f);
  SaveFileStore::SaveFloat("look", 3.0f);
  EXPECT_EQ(SaveFileStore::LoadFloat("look"), 3.0f);
  EXPECT_EQ(test::ReadBytes(FileOf("look") + ".unreadable"), junk);

  // A second bad file finds the first one's place taken and takes the next name.
  test::WriteBytes(FileOf("look"), "junk again");
  EXPECT_EQ(SaveFileStore::LoadFloat("look"), 0.0f);
  SaveFileStore::SaveFloat("look", 4.0f);
  EXPECT_EQ(test::ReadBytes(FileOf("look") + ".unreadable"), junk);
  // Names are taken in turn: .unreadable first, then .unreadable.1. The earlier copy is never
  // overwritten.
  EXPECT_EQ(test::ReadBytes(FileOf("look") + ".unreadable.1"), "junk again");

  // Once read well, a file is replaced in place with nothing more kept.
  SaveFileStore::SaveFloat("look", 5.0f);
  // The file now holds a valid record, so this save has nothing to put aside and the next free
  // name stays unused.
  EXPECT_FALSE(fs::exists(FileOf("look") + ".unreadable.2"));
  EXPECT_EQ(SaveFileStore::LoadFloat("look"), 5.0f);
}

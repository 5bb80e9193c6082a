/*
 * Checks path string handling, whole-file reading and writing, size-limited reading, copying and
 * moving, and folder listing with wildcards. Apart from the path cases, the tests work on real
 * files in a temporary folder. Where the exact bytes matter, they go through the separate
 * ReadBytes and WriteBytes helpers, so a mistake made alike by File's reader and writer cannot
 * cancel itself out. Failures are expected as IOException, and several tests also check that
 * nothing was changed by the failed call.
 */
#include "engine/io/file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "engine/core/exceptions.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// ---- Path: pure string cases, checked against .NET on Unix.

struct PathCase {
  const char* what;
  // A callable and not a finished result, so each Path call is made only when the loop reaches its
  // case.
  std::function<std::string()> run;
  std::string expected;
};

// A rooted later part discards what stands before it: "a", "b", "/c", "d" gives "/c/d". The
// extension starts at the last dot of the last segment, so "a.d/file" has none and ".bashrc" is
// nothing but extension. For ChangeExtension, an empty string keeps the dot ("b.") while nullopt
// removes it ("b").
TEST(PathTest, Table) {
  const std::vector<PathCase> cases = {
      {"combine two", [] { return Path::Combine("a", "b"); }, "a/b"},
      {"combine keeps one separator", [] { return Path::Combine("a/", "b"); }, "a/b"},
      {"combine rooted second part", [] { return Path::Combine("a", "/b"); }, "/b"},
      {"combine empty first", [] { return Path::Combine("", "b"); }, "b"},
      {"combine empty second", [] { return Path::Combine("a", ""); }, "a"},
      {"combine three", [] { return Path::Combine("/x", "y", "z.txt"); }, "/x/y/z.txt"},
      {"combine four, rooted third",
       [] { return Path::Combine("a", "b", "/c", "d"); }, "/c/d"},
      {"combine four, empty middle", [] { return Path::Combine("a", "", "c", "d"); }, "a/c/d"},
      {"file name", [] { return Path::GetFileName("/a/b/c.txt"); }, "c.txt"},
      {"file name of folder path", [] { return Path::GetFileName("/a/b/"); }, ""},
      {"file name bare", [] { return Path::GetFileName("c"); }, "c"},
      {"name without extension", [] { return Path::GetFileNameWithoutExtension("/a/b.c.txt"); },
       "b.c"},
      {"name without extension, dot file",
       [] { return Path::GetFileNameWithoutExtension("/a/.bashrc"); }, ""},
      {"name without extension, none",
       [] { return Path::GetFileNameWithoutExtension("a.d/file"); }, "file"},
      {"extension", [] { return Path::GetExtension("a/b.tar.gz"); }, ".gz"},
      {"extension of dot file", [] { return Path::GetExtension(".bashrc"); }, ".bashrc"},
      {"extension with trailing dot", [] { return Path::GetExtension("file."); }, ""},
      {"extension of dotted folder", [] { return Path::GetExtension("a.d/file"); }, ""},
      {"directory name", [] { return Path::GetDirectoryName("/a/b/c.txt"); }, "/a/b"},
      {"directory name, top level", [] { return Path::GetDirectoryName("/a"); }, "/"},
      {"directory name, root", [] { return Path::GetDirectoryName("/"); }, ""},
      {"directory name, bare", [] { return Path::GetDirectoryName("c.txt"); }, ""},
      {"directory name, trailing separator", [] { return Path::GetDirectoryName("a/b/"); }, "a/b"},
      {"directory name, doubled separators", [] { return Path::GetDirectoryName("a//b//c"); },
       "a/b"},
      {"change extension", [] { return Path::ChangeExtension("a/b.txt", ".png"); }, "a/b.png"},
      {"change extension, no dot given", [] { return Path::ChangeExtension("b.txt", "png"); },
       "b.png"},
      {"change extension, none before", [] { return Path::ChangeExtension("a.d/b", ".x"); },
       "a.d/b.x"},
      {"change extension to empty", [] { return Path::ChangeExtension("b.txt", ""); }, "b."},
      {"remove extension", [] { return Path::ChangeExtension("b.txt", std::nullopt); }, "b"},
      {"change extension of empty", [] { return Path::ChangeExtension("", ".x"); }, ""},
  };
  for (auto& c : cases) EXPECT_EQ(c.run(), c.expected) << c.what;
  EXPECT_EQ(Path::DirectorySeparatorChar, '/');
}

// ---- File

class FileTest : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(FileTest, TextBytesAndLinesRoundTrip) {
  // C3 A9 is one accented letter in UTF-8. A hex escape takes in all hex digits that follow it, so
  // it ends here only because 'l' is not one; a letter from a to f in that place would change the
  // string.
  const std::string text = "h\xC3\xA9llo\nworld";
  File::WriteAllText(dir / "t.txt", text);
  EXPECT_EQ(ReadBytes(dir / "t.txt"), text);  // no byte-order mark written
  EXPECT_EQ(File::ReadAllText(dir / "t.txt"), text);

  // Holds each byte value once, including zero, line breaks and bytes that are not valid UTF-8, so
  // a text conversion on the way would show.
  std::vector<uint8_t> bytes(256);
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
  File::WriteAllBytes(dir / "b.bin", bytes);
  EXPECT_EQ(File::ReadAllBytes(dir / "b.bin"), bytes);

  File::WriteAllLines(dir / "l.txt", {"one", "", "three"});
  // The last line gets its "\n" too, and reading back must not turn that into a fourth, empty
  // line. The empty line in the middle is kept.
  EXPECT_EQ(ReadBytes(dir / "l.txt"), "one\n\nthree\n");
  EXPECT_EQ(File::ReadAllLines(dir / "l.txt"), (std::vector<std::string>{"one", "", "three"}));

  File::AppendAllText(dir / "new.txt", "a");  // creates
  File::AppendAllText(dir / "new.txt", "b");
  EXPECT_EQ(File::ReadAllText(dir / "new.txt"), "ab");

  File::WriteAllText(dir / "new.txt", "");  // truncates
  EXPECT_EQ(File::ReadAllText(dir / "new.txt"), "");
}

TEST_F(FileTest, ReadingHonoursByteOrderMarks) {
  WriteBytes(dir / "bom8.txt", "\xEF\xBB\xBFhi\r\nthere");
  EXPECT_EQ(File::ReadAllText(dir / "bom8.txt"), "hi\r\nthere");
  // 3 bytes of mark, 2 for "hi", 2 for the line break and 5 for "there" make 12. Only the text
  // readers drop the mark, and ReadAllLines takes "\r\n" as one break.
  EXPECT_EQ(File::ReadAllBytes(dir / "bom8.txt").size(), 12u);  // bytes stay raw
  EXPECT_EQ(File::ReadAllLines(dir / "bom8.txt"), (std::vector<std::string>{"hi", "there"}));

  // The length is given because the literal contains zero bytes, at the first of which the string
  // would otherwise end. FF FE marks little-endian UTF-16; 68 00 is 'h' and E9 00 the accented
  // letter, which comes back as UTF-8 C3 A9.
  WriteBytes(dir / "bom16.txt", std::string("\xFF\xFEh\0\xE9\0", 6));
  EXPECT_EQ(File::ReadAllText(dir / "bom16.txt"), "h\xC3\xA9");
}

TEST_F(FileTest, FailuresThrowIOExceptionNamingThePath) {
  auto expectThrowNaming = [](const std::function<void()>& f, const std::string& path) {
    try {
      f();
      ADD_FAILURE() << "no exception for " << path;
    } catch (const IOException& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  };
  // Two kinds of absence: a missing file in an existing folder, and a path whose folder is missing
  // too. Delete treats them differently: the first is silently accepted, the second throws.
  const std::string missing = dir / "missing.txt", noFolder = dir / "no/such/file.txt";
  expectThrowNaming([&] { File::ReadAllText(missing); }, missing);
  expectThrowNaming([&] { File::ReadAllBytes(missing); }, missing);
  expectThrowNaming([&] { File::ReadAllLines(noFolder); }, noFolder);
  expectThrowNaming([&] { File::WriteAllText(noFolder, "x"); }, noFolder);
  expectThrowNaming([&] { File::ReadAllText(dir.str()); }, dir.str());  // a folder
  // Copy and Move take two paths; the message has to name the source, which is the one at fault.
  expectThrowNaming([&] { File::Copy(missing, dir / "c"); }, missing);
  expectThrowNaming([&] { File::Move(missing, dir / "c"); }, missing);
  expectThrowNaming([&] { File::Delete(noFolder); }, noFolder);
  EXPECT_NO_THROW(File::Delete(missing));  // as .NET: deleting nothing is fine
}

TEST_F(FileTest, BoundedReadTakesOnlyRegularFilesWithinTheKindsLimit) {
  WriteBytes(dir / "ok.txt", "\xEF\xBB\xBFshort");
  EXPECT_EQ(File::ReadAllText(dir / "ok.txt", FileKind::InputScript), "short");

  // One byte over the SaveRecord limit, the smallest size that must be refused. The same file is
  // read in full as an InputScript, so the limit depends on the kind passed in and not on the
  // file.
  const std::string big(MaxFileBytes(FileKind::SaveRecord) + 1, 'x');
  WriteBytes(dir / "big.dat", big);
  EXPECT_EQ(File::ReadAllBytes(dir / "big.dat", FileKind::InputScript).size(), big.size());

  const std::string fifo = dir / "fifo";
  // Nothing ever opens this FIFO for writing, so an ordinary blocking open for reading would hang
  // the test. ASSERT stops here if it cannot be made, since its case would then prove nothing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string path;
    FileKind kind;
    // A fragment of the message that tells the reasons apart, so a case cannot pass by failing for
    // the wrong one.
    const char* says;
  } cases[] = {
      {"larger than its limit", dir / "big.dat", FileKind::SaveRecord, "larger than"},
      {"a FIFO, which must not block", fifo, FileKind::InputScript, "not a regular file"},
      {"a device with no end", "/dev/zero", FileKind::InputScript, "not a regular file"},
      {"a folder", dir.str(), FileKind::ChatLog, "not a regular file"},
      {"missing", dir / "missing", FileKind::Preferences, "Could not find"},
  };
  for (const auto& c : cases) {
    try {
      File::ReadAllBytes(c.path, c.kind);
      ADD_FAILURE() << "read " << c.what;
    } catch (const IOException& e) {
      EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST_F(FileTest, CopyMoveDeleteAndExists) {
  File::WriteAllText(dir / "a", "A");
  File::WriteAllText(dir / "b", "B");
  EXPECT_TRUE(File::Exists(dir / "a"));
  EXPECT_FALSE(File::Exists(dir.str()));  // folders are not files
  EXPECT_FALSE(File::Exists(""));

  // Without the third argument an existing target is refused, and the next line shows that its
  // content survived.
  EXPECT_THROW(File::Copy(dir / "a", dir / "b"), IOException);
  EXPECT_EQ(File::ReadAllText(dir / "b"), "B");
  File::Copy(dir / "a", dir / "b", true);
  EXPECT_EQ(File::ReadAllText(dir / "b"), "A");
  File::Copy(dir / "a", dir / "a", true);  // onto itself must not truncate
  EXPECT_EQ(File::ReadAllText(dir / "a"), "A");

  // The copy left "A" in both files. With "B" back in place, the overwriting move at the end has
  // something to change.
  File::WriteAllText(dir / "b", "B");
  // A refused move must also leave the source where it was.
  EXPECT_THROW(File::Move(dir / "a", dir / "b"), IOException);
  EXPECT_TRUE(File::Exists(dir / "a"));
  File::Move(dir / "a", dir / "c");
  EXPECT_FALSE(File::Exists(dir / "a"));
  EXPECT_EQ(File::ReadAllText(dir / "c"), "A");
  File::Move(dir / "c", dir / "b", true);
  EXPECT_EQ(File::ReadAllText(dir / "b"), "A");

  File::Delete(dir / "b");
  EXPECT_FALSE(File::Exists(dir / "b"));
}

// ---- Directory

TEST_F(FileTest, DirectoryCreateListAndDelete) {
  const std::string root = dir / "r";
  Directory::CreateDirectory(root + "/sub/deeper");
  Directory::CreateDirectory(root + "/sub");  // existing is fine
  Directory::CreateDirectory(root + "/other");
  // "a.txt.bak" is there because a pattern has to cover the whole name: "*.txt" must not pick it
  // up. "sub/z.txt" separates a top-level listing from one of all folders.
  for (const char* name : {"b.txt", "a.txt", "c.png", "ab.txt", "a.txt.bak", "sub/z.txt"})
    File::WriteAllText(root + "/" + name, name);
  EXPECT_TRUE(Directory::Exists(root + "/sub/deeper"));
  EXPECT_FALSE(Directory::Exists(root + "/a.txt"));

  // Takes the names by value because it rewrites them into full paths, the form in which the
  // listings return them: "a.txt" becomes root + "/a.txt".
  auto in = [&](std::vector<std::string> names) {
    for (auto& n : names) n = root + "/" + n;
    return names;
  };
  EXPECT_EQ(Directory::GetFiles(root),
            in({"a.txt", "a.txt.bak", "ab.txt", "b.txt", "c.png"}));  // sorted, no folders
  EXPECT_EQ(Directory::GetFiles(root, "*.txt"), in({"a.txt", "ab.txt", "b.txt"}));
  EXPECT_EQ(Directory::GetFiles(root, "?.txt"), in({"a.txt", "b.txt"}));
  EXPECT_EQ(Directory::GetFiles(root, "*.txt", SearchOption::AllDirectories),
            in({"a.txt", "ab.txt", "b.txt", "sub/z.txt"}));
  EXPECT_EQ(Directory::GetDirectories(root), in({"other", "sub"}));
  EXPECT_EQ(Directory::GetDirectories(root, "*", SearchOption::AllDirectories),
            in({"other", "sub", "sub/deeper"}));
  EXPECT_THROW(Directory::GetFiles(root + "/missing"), IOException);

  File::WriteAllText(dir / "plain", "x");
  EXPECT_THROW(Directory::CreateDirectory(dir / "plain/sub"), IOException);

  // Without the second argument only an empty folder may be deleted, and the refusal must come
  // before any file is lost.
  EXPECT_THROW(Directory::Delete(root), IOException);  // not empty
  EXPECT_TRUE(File::Exists(root + "/a.txt"));
  Directory::Delete(root + "/other");
  EXPECT_FALSE(Directory::Exists(root + "/other"));
  Directory::Delete(root, true);
  EXPECT_FALSE(Directory::Exists(root));
  // Unlike File::Delete on a missing file, deleting a missing folder is an error.
  EXPECT_THROW(Directory::Delete(root), IOException);
}

TEST(WildcardTest, Table) {
  TempDir dir;
  struct Case {
    std::string pattern;
    std::vector<std::string> matches;
  };
  const std::vector<std::string> names = {"save1.dat", "save10.dat", "Save2.dat", "log",
                                          "\xC3\xA9.txt", "a.b.c"};
  for (auto& n : names) File::WriteAllText(dir / n, "");
  // Expected names stand in byte order, whatever order they were created in: capital 'S' (53 hex)
  // comes before the small letters, and the accented name (C3 hex) after them. "*.*" also matches
  // "log", which has no dot. A star may stand for nothing, so "l*o*g*" matches "log", while an
  // empty pattern matches no file at all.
  const std::vector<Case> cases = {
      {"*", {"Save2.dat", "a.b.c", "log", "save1.dat", "save10.dat", "\xC3\xA9.txt"}},
      {"*.*", {"Save2.dat", "a.b.c", "log", "save1.dat", "save10.dat", "\xC3\xA9.txt"}},
      {"save?.dat", {"save1.dat"}},  // case-sensitive, one character
      {"save*.dat", {"save1.dat", "save10.dat"}},
      {"?.txt", {"\xC3\xA9.txt"}},  // '?' is one character, not one byte
      {"*.c", {"a.b.c"}},
      {"*g", {"log"}},
      {"l*o*g*", {"log"}},
      {"nothing*", {}},
      {"", {}},
  };
  for (auto& c : cases) {
    std::vector<std::string> expected;
    for (auto& m : c.matches) expected.push_back(dir / m);
    EXPECT_EQ(Directory::GetFiles(dir.str(), c.pattern), expected) << "pattern " << c.pattern;
  }
}

}  // namespace
}  // namespace engine

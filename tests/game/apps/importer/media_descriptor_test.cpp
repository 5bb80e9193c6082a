/*
 * Checks how descriptor bytes turn into entries, which names a media folder accepts, and which
 * paths a folder scan or an item lookup gives back. The parsing tests pass one set of values
 * through the reader as both input and output, so a later descriptor starts from what an earlier
 * one left. The folder tests work on a real directory tree under the system's temporary directory,
 * built anew for each test and deleted after it. Refusals are checked by a word in the error or
 * report text as well as by the missing result, so a refusal for the wrong reason also fails.
 */
#include "game/apps/importer/media_descriptor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using game::DescriptorValues;
using game::MediaDescriptor;
using game::UserMediaFolder;
namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failed read
// the caller still gets whatever entries were built, so callers assert the count before they
// index.
std::vector<DescriptorValues> ReadAll(const std::vector<uint8_t>& bytes, DescriptorValues& current) {
  std::vector<DescriptorValues> entries;
  std::string error;
  EXPECT_TRUE(MediaDescriptor::Read(bytes, current, entries, error)) << error;
  return entries;
}

TEST(MediaDescriptorTest, FirstKeyDecidesAndEveryFileLineBuildsAnEntry) {
  DescriptorValues current;
  // "Text:" inside a title line stays part of the title; nothing is trimmed; a line
  // without a key is ignored; the second file line reuses the other values.
  const auto entries = ReadAll(Bytes("Title:My Song Text:x\r\nnoise\nText: by me\nImage:cover.png\n"
                                     "Kind:Songs\nFile:a.mp3\nFile:b.mp3"),
                               current);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (DescriptorValues{"My Song Text:x", " by me", "cover.png", "Songs", "a.mp3"}));
  EXPECT_EQ(entries[1].file, "b.mp3");
  EXPECT_EQ(entries[1].title, "My Song Text:x");
  // Values carry over into the next descriptor.
  const auto next = ReadAll(Bytes("Title:Other\nFile:c.mp3\n"), current);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0], (DescriptorValues{"Other", " by me", "cover.png", "Songs", "c.mp3"}));
}

// The key found at offset 2 of "TiTitle:tle:A" is cut out, which joins "Ti" and "tle:A" into
// "Title:A". That text looks like a key again but has to stay in the value.
TEST(MediaDescriptorTest, KeyRemovalDoesNotRescanWhatItJoined) {
  DescriptorValues current;
  const auto entries = ReadAll(Bytes("TiTitle:tle:A\nFile:x\n"), current);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].title, "Title:A");
}

TEST(MediaDescriptorTest, ByteOrderMarkSelectsUtf16) {
  const std::u16string text = u"Title:Läd\nFile:x.mp3\n";
  // FF FE marks little-endian text, so each unit is written low byte first: U+00E4 goes in as E4
  // 00 and must come out as the UTF-8 bytes C3 A4.
  std::vector<uint8_t> bytes{0xFF, 0xFE};
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  DescriptorValues current;
  const auto entries = ReadAll(bytes, current);
  ASSERT_EQ(entries.size(), 1u);
  // The literal is split because a hex escape takes in every hex digit that follows, and "d" is
  // one.
  EXPECT_EQ(entries[0].title, "L\xC3\xA4" "d");
}

TEST(MediaDescriptorTest, OversizedDescriptorIsRefusedWhole) {
  std::string text = "Title:Big\nFile:x\n";
  // Valid lines come first and spaces pad the text to one byte over the limit. A reader that
  // stopped at the limit would still build an entry, which the empty results below rule out.
  text.resize(MediaDescriptor::kMaxBytes + 1, ' ');
  DescriptorValues current;
  std::vector<DescriptorValues> entries;
  std::string error;
  EXPECT_FALSE(MediaDescriptor::Read(Bytes(text), current, entries, error));
  EXPECT_TRUE(entries.empty());
  EXPECT_TRUE(current.title.empty());
  EXPECT_NE(error.find("larger"), std::string::npos);
}

TEST(UserMediaFolderTest, NamesThatCouldLeaveTheFolderAreRejected) {
  struct Case {
    std::string name;
    bool ok;
  };
  // The length limit is inclusive: 256 characters pass and 257 do not. Two dots are refused even
  // inside a name, and the backslash and colon are refused although they are ordinary characters
  // in a POSIX file name.
  const std::vector<Case> cases = {
      {"My Song", true},      {"a.mp3", true},         {"..", false},       {"../Songs", false},
      {"../../x.mp3", false}, {"a/b", false},          {"a\\b", false},     {"C:x", false},
      {"", false},            {"tab\there", false},    {"x..y", false},     {std::string(256, 'a'), true},
      {std::string(257, 'a'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(!UserMediaFolder::RejectName(c.name).has_value(), c.ok) << c.name;
}

class MediaFolderTest : public ::testing::Test {
 protected:
  // The process id keeps test programs running at the same time apart, and the removal clears what
  // an earlier run with the same id may have left. The media path ends in a slash because the
  // tests build expected paths by plain concatenation.
  MediaFolderTest() {
    root = fs::temp_directory_path() / ("media_folder_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    media = (root / "UserMedia").string() + "/";
    fs::create_directories(media);
  }
  ~MediaFolderTest() override { fs::remove_all(root); }
  void Write(const std::string& relative, const std::string& text = "x") {
    const fs::path p = fs::path(media) / relative;
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a scan can look at it.
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path root;
  std::string media;
};

TEST_F(MediaFolderTest, ScanGivesEachItemFolderOnceAndReportsFoldersWithoutDescriptor) {
  Write("Songs/My Song/info.txt");
  Write("Songs/My Song/lyrics.txt");  // a second match must not build the item twice
  Write("Songs/A Song/INFO.TXT");     // the extension and name match without regard to case
  Write("Songs/Stray/notes.txt");
  Write("Songs/Quiet/readme.txt");    // the skipped name alone is no item and no report
  Write("Pictures/P/info.txt");
  const auto scan = UserMediaFolder::Scan(media, "info", ".txt");
  // Sorted by path, not in the order written above, so the result may not depend on the order in
  // which the file system lists a directory.
  const std::vector<std::string> expected = {media + "Pictures/P/info.txt", media + "Songs/A Song/INFO.TXT",
                                             media + "Songs/My Song/info.txt"};
  EXPECT_EQ(scan.descriptors, expected);
  ASSERT_EQ(scan.reports.size(), 1u);
  EXPECT_NE(scan.reports[0].find("Stray"), std::string::npos);
}

TEST_F(MediaFolderTest, ItemPathsStayInsideTheFolderEvenThroughLinks) {
  std::string error;
  fs::create_directories(root / "outside");
  Write("Songs/My Song/a.mp3");
  EXPECT_EQ(UserMediaFolder::ItemPath(media, "Songs", "My Song", "a.mp3", error), media + "Songs/My Song/a.mp3");
  EXPECT_FALSE(UserMediaFolder::ItemPath(media, "Songs", "../Songs", "a.mp3", error));
  EXPECT_NE(error.find("title"), std::string::npos);
  EXPECT_FALSE(UserMediaFolder::ItemPath(media, "Songs", "My Song", "../../x.mp3", error));
  EXPECT_NE(error.find("file name"), std::string::npos);
  // "Linked" breaks none of the name rules, so this refusal has to come from where the link leads,
  // not from how the name is spelled.
  fs::create_directory_symlink(root / "outside", fs::path(media) / "Songs" / "Linked");
  EXPECT_FALSE(UserMediaFolder::ItemPath(media, "Songs", "Linked", "a.mp3", error));
  EXPECT_NE(error.find("outside"), std::string::npos);
}

TEST_F(MediaFolderTest, MissingFolderIsAReportNotACrash) {
  const auto scan = UserMediaFolder::Scan(media + "nothing/", "info", ".txt");
  EXPECT_TRUE(scan.descriptors.empty());
  EXPECT_EQ(scan.reports.size(), 1u);
}

}  // namespace

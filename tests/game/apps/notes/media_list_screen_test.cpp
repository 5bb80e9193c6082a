/*
 * Checks that documents survive edits, deletions, reloads and restarts, and how the reader treats
 * damaged, oversized, headerless and UTF-16 files. The screen tests run a MediaListRig over a
 * folder of their own and compare the listed entries with the stored documents. A file written
 * before Start stands for an earlier session, and a second rig over the same folder is a restart.
 * Built-in records appear in the list but are left out of the file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "tests/game/apps/notes/media_list_fixture.h"
#include "tests/support/log_problems.h"

namespace medialisttest {
namespace {

namespace fs = std::filesystem;
using Docs = std::vector<MediaListDocument>;

class MediaListTest : public ::testing::Test {
 protected:
  // The folder carries the test's name, so tests do not share files. It is cleared beforehand too,
  // in case an interrupted run left something behind.
  void SetUp() override {
    folder = (fs::path(::testing::TempDir()) / ("media_list_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))).string();
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  // Lets a test write the file before a rig exists; it must match the rig's own path.
  std::string FilePath() const { return folder + "/MediaList/documents.txt"; }
  std::string folder;
};

TEST_F(MediaListTest, ANewDocumentIsWrittenAtTheNextSaveAndComesBackAfterARestart) {
  {
    MediaListRig rig(folder, {{"Shopping list", "Milk"}});
    rig.Start();
    // Starting without a file creates one that holds just the header line, and the built-in record
    // is not in it.
    EXPECT_EQ(ReadFileText(rig.path), std::string(MediaListFile::kHeader) + "\n");
    rig.screen->NewEntry();  // never edited
    rig.screen->NewEntry();
    EXPECT_EQ(rig.Stored(), Docs{});  // nothing written yet
    rig.Edit("Second", "two");
    // One save writes all documents still unsaved, so the untouched first one is stored too, with
    // its default title and body.
    EXPECT_EQ(rig.Stored(), (Docs{{MediaListScreen::kNewTitle, MediaListScreen::kNewBody}, {"Second", "two"}}));
  }
  // The first rig ended with its block, so this one knows the documents only from the file.
  MediaListRig rig(folder, {{"Shopping list", "Milk"}});
  rig.Start();
  EXPECT_EQ(rig.Listed(), (std::vector<std::string>{"Shopping list", MediaListScreen::kNewTitle, "Second"}));
  EXPECT_EQ(rig.screen->titleField->text(), "Second");  // the last read
  EXPECT_EQ(rig.screen->bodyField->text(), "two");
}

// Deleting A moves B and C up one place. An edit that still used B's old position would change C
// instead.
TEST_F(MediaListTest, AfterDeletingAFileDocumentAnEditChangesExactlyTheOneEdited) {
  WriteFileText(FilePath(), MediaListFile::Format({{"A", "a"}, {"B", "b"}, {"C", "c"}}, {}));
  MediaListRig rig(folder, {{"Built in", "x"}});
  rig.Start();
  rig.Click("A");
  rig.screen->deleteButton->onClick().Invoke();
  rig.Step();  // the deleted entry is gone for good
  // Deleting a document that came from the file rewrites the file at once, without waiting for a
  // save.
  EXPECT_EQ(rig.Stored(), (Docs{{"B", "b"}, {"C", "c"}}));
  rig.Click("B");
  rig.Edit("B2", "b2");
  EXPECT_EQ(rig.Stored(), (Docs{{"B2", "b2"}, {"C", "c"}}));
  EXPECT_EQ(rig.Listed(), (std::vector<std::string>{"Built in", "B2", "C"}));
  // A file document clicked again shows its texts as saved, not as first read (its
  // entry keeps the name it was built with).
  rig.Click("C");
  rig.Click("B");
  EXPECT_EQ(rig.screen->bodyField->text(), "b2");
}

// The deleted document was never on disk, so it must leave the list of documents waiting to be
// written, or the next save would bring it back.
TEST_F(MediaListTest, ADeletedNewDocumentIsNotWrittenByTheNextSave) {
  MediaListRig rig(folder);
  rig.Start();
  rig.screen->NewEntry();
  rig.screen->deleteButton->onClick().Invoke();
  EXPECT_EQ(rig.Listed(), std::vector<std::string>{});
  rig.screen->NewEntry();
  rig.Edit("Kept", "k");
  EXPECT_EQ(rig.Stored(), (Docs{{"Kept", "k"}}));
}

// A reload must take out the documents it read before. If it only added, two reloads and a save
// would store A and B three times each.
TEST_F(MediaListTest, TwoReloadsAndASaveLeaveEachDocumentOnce) {
  WriteFileText(FilePath(), MediaListFile::Format({{"A", "a"}, {"B", "b"}}, {}));
  MediaListRig rig(folder, {{"Built in", "x"}});
  rig.Start();
  rig.screen->Reload();
  rig.screen->Reload();
  // Still this frame, with the replaced entries pending destroy: the editor holds the
  // last document read, and saving changes that one.
  EXPECT_EQ(rig.screen->titleField->text(), "B");
  rig.Edit("B", "changed");
  EXPECT_EQ(rig.Stored(), (Docs{{"A", "a"}, {"B", "changed"}}));
  // The replaced entries are destroyed at the end of this frame, and the list still shows each
  // document once.
  rig.Step();
  EXPECT_EQ(rig.Listed(), (std::vector<std::string>{"Built in", "A", "B"}));
}

TEST_F(MediaListTest, LineBreaksMarkersAndBackslashesSurviveARestart) {
  // These texts would break a line-based format without escaping: markers inside a title or body,
  // both kinds of line break, and a backslash followed by n, which must not come back as a line
  // break.
  const Docs docs{{"Title with @title: inside", "first line\nsecond line"},
                  {"back\\slash @index: 3", "@body: \r\n\\n"}};
  {
    MediaListRig rig(folder);
    rig.Start();
    for (const auto& d : docs) {
      rig.screen->NewEntry();
      rig.Edit(d.title, d.body);
    }
  }
  MediaListRig rig(folder);
  rig.Start();
  EXPECT_EQ(rig.Stored(), docs);
  // Stored parses the file afresh; the shelf shows that the screen's own read at start gave the
  // same texts.
  EXPECT_EQ(rig.screen->shelf->records.size(), 2u);
  EXPECT_EQ(rig.screen->shelf->records[0]->title, docs[0].title);
  EXPECT_EQ(rig.screen->shelf->records[0]->body, docs[0].body);
}

TEST_F(MediaListTest, AShownAttachmentIsNeitherListedNorStored) {
  MediaListRig rig(folder, {{"Built in", "x"}});
  rig.Start();
  // AddEntry fills the editor without making a record, so the edit below has nothing to save to:
  // the shelf keeps its one record and the file its bare header.
  rig.screen->AddEntry("Attachment", "from the inbox");
  EXPECT_EQ(rig.screen->titleField->text(), "Attachment");
  rig.Edit("Attachment", "edited");
  EXPECT_EQ(rig.screen->shelf->records.size(), 1u);
  EXPECT_EQ(rig.Listed(), std::vector<std::string>{"Built in"});
  EXPECT_EQ(ReadFileText(rig.path), std::string(MediaListFile::kHeader) + "\n");
}

TEST_F(MediaListTest, AnUnescapedFileIsReadAsTheFormatAlwaysWas) {
  // No header line: markers anywhere in a line, two bodies after one title give two.
  WriteFileText(FilePath(), "Media list\n@index: 0\n@title: A\n@body: one\n@body: two\nstray\n");
  MediaListRig rig(folder);
  rig.Start();
  // Title A stays in force after its first body, so the second body makes another A. The stray
  // line is passed over without a logged problem.
  EXPECT_EQ(rig.Listed(), (std::vector<std::string>{"A", "A"}));
  EXPECT_EQ(testing_support::LogProblems(), "");
}

TEST_F(MediaListTest, ADamagedFileKeepsWhatReadsBeforeItAndIsMovedAsideBeforeTheNextSave) {
  // A sound first document, header included, in front of each kind of damage, so A must be read in
  // all cases.
  const std::string good = MediaListFile::Format({{"A", "a"}}, {});
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"bad index line", good + "@index: x\n@title: B\n@body: b\n"},
      {"bad UTF-8", good + "@index: 1\n@title: B\xC3\n@body: b\n"},
      {"cut block", good + "@index: 1\n@title: B\n@index: 2\n@title: C\n@body: c\n"},
      {"cut block at the end", good + "@index: 1\n@title: B\n"},
      {"title over 64 KiB", good + "@index: 1\n@title: " + std::string(MediaListFile::kMaxTextBytes + 1, 't') + "\n@body: b\n"},
      {"unknown marker", good + "@note: x\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test, so each case clears the folder itself; a copy left by
    // the last case would upset the numbering checked below.
    fs::remove_all(folder);
    WriteFileText(FilePath(), c.text);
    Log::Clear();
    MediaListRig rig(folder);
    rig.Start();
    // Reading stops at the damage. In the cut block case C is well formed, but it comes later and
    // is not listed.
    EXPECT_EQ(rig.Listed(), std::vector<std::string>{"A"});
    int warnings = 0;
    for (const auto& r : Log::records()) warnings += r.type == LogType::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(ReadFileText(FilePath()), c.text);  // reading changes nothing

    rig.screen->NewEntry();
    rig.Edit("New", "n");
    // The first save moves the damaged file aside byte for byte, so what could not be read is kept
    // when the new file is written.
    EXPECT_EQ(ReadFileText(FilePath() + ".corrupt-1"), c.text);
    EXPECT_EQ(rig.Stored(), (Docs{{"A", "a"}, {"New", "n"}}));
    rig.Edit("New", "again");  // moved aside once only
    EXPECT_FALSE(fs::exists(FilePath() + ".corrupt-2"));
  }
}

TEST_F(MediaListTest, AFileOverFourMebibytesIsReportedAndNotRead) {
  // The body alone has the full permitted size, so the header and markers push the file over it.
  WriteFileText(FilePath(), MediaListFile::Format({{"A", std::string(MediaListFile::kMaxFileBytes, 'a')}}, {}));
  MediaListRig rig(folder);
  rig.Start();
  EXPECT_EQ(rig.Listed(), std::vector<std::string>{});
  EXPECT_NE(testing_support::LogProblems().find("larger than 4 MiB"), std::string::npos);
  EXPECT_TRUE(rig.file->damaged());
}

TEST_F(MediaListTest, AnEditTooLongToReadBackIsRefusedAndTheDocumentKept) {
  MediaListRig rig(folder);
  rig.Start();
  rig.screen->NewEntry();
  rig.Edit("Kept", "k");
  // One byte over the limit. The edit is refused before it reaches the record, so memory and file
  // both keep the old body.
  rig.Edit("Kept", std::string(MediaListFile::kMaxTextBytes + 1, 'x'));
  EXPECT_EQ(rig.screen->shelf->records[0]->body, "k");
  EXPECT_EQ(rig.Stored(), (Docs{{"Kept", "k"}}));
  EXPECT_NE(testing_support::LogProblems().find("longer than 64 KiB"), std::string::npos);
}

TEST(MediaListReader, ReadsUtf16FilesByTheirMark) {
  // The literal is split before the e because a hex escape would otherwise take it in as another
  // digit.
  const std::string utf8 = MediaListFile::Format({{"Gr\xC3\xBC\xC3\x9F" "e", "b"}}, {});
  // 0xFF 0xFE is the byte order mark of little-endian UTF-16.
  std::vector<uint8_t> le{0xFF, 0xFE};
  for (unsigned char c : utf8) {
    // Every character here but the two below is ASCII.
    if (c == 0xC3) continue;
    // 0xC3 0xBC is U+00FC and 0xC3 0x9F is U+00DF, so the second byte gives the whole code unit.
    // It is written low byte first, followed by a zero high byte.
    const unsigned unit = c == 0xBC ? 0xFC : c == 0x9F ? 0xDF : c;
    le.push_back(static_cast<uint8_t>(unit));
    le.push_back(0);
  }
  const MediaListReading r = MediaListFile::Read(le);
  EXPECT_FALSE(r.damaged) << r.damage;
  EXPECT_EQ(r.documents, (Docs{{"Gr\xC3\xBC\xC3\x9F" "e", "b"}}));
  le.push_back(0x00);  // an odd trailing byte
  // UTF-16 units take two bytes, so an odd count means the last unit is cut off.
  EXPECT_TRUE(MediaListFile::Read(le).damaged);
}

}  // namespace
}  // namespace medialisttest

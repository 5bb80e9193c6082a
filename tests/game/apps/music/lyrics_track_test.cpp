/*
 * Checks lyrics from single stamps up to lines shown during playback. The first tests call
 * ParseLyricLine and ReadLyrics on bytes in memory. The LyricsTest ones write .lrc files into a
 * temporary folder, build a PlayerRig on top of it and start it, so the track finds the file by
 * song title. The application paths are process-wide, so they are set before a rig exists and
 * reset after the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/temp_dir.h"
#include "music_player_fixture.h"

namespace musictest {
namespace {

// Digits are taken from fixed places: in "[12:34.56]Hello", 12 is the minute and 34.56 the
// seconds. The character between seconds and hundredths is not checked, so a comma passes too.
// Signs, spaces and 0x are refused, although common number parsers accept some of them. With no
// closing bracket the stamp still counts and the whole line becomes the text.
TEST(LyricLine, StampsAreReadByPositionWhateverTheCulture) {
  struct Case {
    const char* line;
    bool ok;
    int minute;
    float seconds;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"[12:34.56]Hello", true, 2, 34.56f, "Hello"},
      {"[00:05.10]", true, 0, 5.1f, ""},
      {"[01:02.03 no closing marker", true, 1, 2.03f, "[01:02.03 no closing marker"},
      {"[00:01.00]a]b", true, 0, 1.0f, "a]b"},
      {"", false, 0, 0, ""},
      {"[1:2.3]a", false, 0, 0, ""},
      {"[00:05,10]comma as separator is fine: not read", true, 0, 5.1f, "comma as separator is fine: not read"},
      {"[0x:05.10]bad minute", false, 0, 0, ""},
      {"[00:-5.10]sign", false, 0, 0, ""},
      {"[00: 5.10]space", false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto parsed = ParseLyricLine(c.line);
    ASSERT_EQ(parsed.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(parsed->minute, c.minute);
    EXPECT_FLOAT_EQ(parsed->seconds, c.seconds);
    EXPECT_EQ(parsed->text, c.text);
  }
}

TEST(LyricLine, AFileSkipsUnreadableLinesAndStopsAtTheLineLimit) {
  // Holds a UTF-8 byte order mark, both kinds of line ending and a last line without one. The
  // empty line and the one with letters for digits make up the two skipped lines.
  const std::string utf8 = "\xEF\xBB\xBF[00:01.00]a\r\n\r\n[xx:yy.zz]b\n[00:02.00]c";
  const LyricsReadResult r = ReadLyrics(std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0].text, "a");
  EXPECT_EQ(r.lines[1].text, "c");
  EXPECT_EQ(r.skipped, 2u);

  // The same kind of stamp as UTF-16 little endian, recognised by the leading FF FE.
  const std::vector<uint8_t> utf16 = {0xFF, 0xFE, '[', 0, '0', 0, '0', 0, ':', 0, '0', 0, '3', 0,
                                      '.', 0, '0', 0, '0', 0, ']', 0, 'x', 0};
  const LyricsReadResult wide = ReadLyrics(utf16);
  ASSERT_EQ(wide.lines.size(), 1u);
  EXPECT_FLOAT_EQ(wide.lines[0].seconds, 3.0f);

  std::string many;
  // Five lines over the limit: the surplus is dropped and reported through truncated.
  for (size_t i = 0; i < LyricsTrack::kMaxLines + 5; ++i) many += "[00:01.00]x\n";
  const LyricsReadResult capped = ReadLyrics(std::span(reinterpret_cast<const uint8_t*>(many.data()), many.size()));
  EXPECT_EQ(capped.lines.size(), LyricsTrack::kMaxLines);
  EXPECT_TRUE(capped.truncated);
}

class LyricsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationConfig c;
    c.persistentDataPath = dir / "persistent";
    c.dataPath = dir / "Game_Data";
    c.productName = "Game";
    Application::Configure(c);
    // Lyrics lies beside Game_Data, not inside it, and the track looks for its files there.
    std::filesystem::create_directories(dir / "Lyrics");
  }
  void TearDown() override { Application::Reset(); }
  void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // Returns the texts in child order. Lines already marked for destruction can still hang under
  // the container, so they are left out.
  std::vector<std::string> Shown(PlayerRig& rig) const {
    std::vector<std::string> out;
    Ref<Transform> c = rig.lyrics->lineContainer;
    for (int i = 0; i < c->childCount(); ++i)
      if (!c->GetChild(i)->gameObject()->destroyPending())
        out.push_back(c->GetChild(i)->GetComponent<LyricLineFader>()->lineText->text());
    return out;
  }
  test::TempDir dir;
};

// The delay is the difference between whole times, minutes included: 63 - 58 = 5 s across the
// minute, and 70 - 10 = 60 s where the seconds are equal.
TEST_F(LyricsTest, TheGapToTheNextLineIgnoresMinutes) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    float delay;
  };
  for (const Case& c : {Case{"across a minute", "[00:58.00]a", "[01:03.00]b", 5.0f},
                        Case{"equal seconds a minute apart", "[00:10.00]a", "[01:10.00]b", 60.0f},
                        Case{"within a minute", "[00:03.00]a", "[00:07.50]b", 4.5f}}) {
    SCOPED_TRACE(c.name);
    PlayerRig rig;
    rig.Start();
    // The lines and the loaded flag are set by hand, so ScheduleNext is tested without a file or
    // playback.
    rig.lyrics->lines = {*ParseLyricLine(c.first), *ParseLyricLine(c.second), *ParseLyricLine("[02:00.00]end")};
    rig.lyrics->loaded = true;
    rig.lyrics->currentLine = 0;
    rig.lyrics->ScheduleNext();
    EXPECT_FLOAT_EQ(rig.lyrics->delay, c.delay);
  }
}

TEST_F(LyricsTest, LinesFollowPlaybackAndTheLastOnlyEndsTheOneBefore) {
  Write(dir / "Lyrics/Song.lrc", "[00:00.50]one\n[00:01.00]two\n[00:01.50]three\n[00:02.00]end\n");
  PlayerRig rig;
  rig.library->songs = {Song("Song", Clip("song", 5.0))};
  rig.Start();
  EXPECT_TRUE(rig.lyrics->loaded);
  rig.screen->Play();
  EXPECT_EQ(Shown(rig), (std::vector<std::string>{"one", "two"}));
  Ref<LyricLineFader> first;
  for (int i = 0; i < rig.lyrics->lineContainer->childCount() && !first; ++i)
    if (!rig.lyrics->lineContainer->GetChild(i)->gameObject()->destroyPending())
      first = rig.lyrics->lineContainer->GetChild(i)->GetComponent<LyricLineFader>();
  ASSERT_TRUE(first);
  ASSERT_EQ(first->lineText->text(), "one");
  // Switched on by hand so that the fade can be seen switching it off.
  first->lineText->set_enableAutoSizing(true);
  bool sizingStopped = false;
  bool endShown = false;
  // Thirty frames of 0.1 s are 3 s: past the last stamp at 2 s, yet inside the 5 s clip. The first
  // line may destroy itself on the way, hence the check of first in the loop.
  for (int frame = 0; frame < 30; ++frame) {
    rig.world.Step();
    for (const auto& t : Shown(rig)) endShown |= t == "end";
    if (first && !first->lineText->enableAutoSizing()) sizingStopped = true;
  }
  // Index 3 is the "end" entry: playback gets as far as it, but its text is never shown.
  EXPECT_EQ(rig.lyrics->currentLine, 3);
  EXPECT_FALSE(endShown);
  EXPECT_TRUE(sizingStopped) << "a fading line stops sizing its font";
  rig.world.Step(20);
  EXPECT_TRUE(Shown(rig).empty()) << "the last shown line fades out and destroys itself";
}

TEST_F(LyricsTest, ATitleThatLeavesTheFolderHasNoLyrics) {
  // This file does exist one level above Lyrics, so "../secret" has to be refused for its title
  // and not for want of a file.
  Write(dir / "secret.lrc", "[00:01.00]x\n[00:02.00]y\n");
  Write(dir / "Lyrics/ok.lrc", "[00:01.00]x\n[00:02.00]y\n");
  for (const char* title : {"../secret", "..", "a/b", "a\\b", "tab\there", "ok\n"}) {
    SCOPED_TRACE(title);
    PlayerRig rig;
    rig.Start();
    int missing = 0;
    rig.lyrics->onLyricsMissing.AddListener(std::function<void()>([&] { ++missing; }));
    rig.lyrics->Load(title);
    EXPECT_FALSE(rig.lyrics->loaded);
    EXPECT_EQ(missing, 1);
  }
  PlayerRig rig;
  rig.Start();
  // The plain title loads, which shows that the refusals above come from the titles and not from
  // the setup.
  rig.lyrics->Load("ok");
  EXPECT_TRUE(rig.lyrics->loaded);
}

TEST_F(LyricsTest, ABadFileIsReportedOnceAndTheSongChangeCompletes) {
  // Two unreadable lines, one empty and one without a stamp, must still give a single warning for
  // the file.
  Write(dir / "Lyrics/A.lrc", "[00:01.00]a\n\nbroken\n[00:02.00]b\n[00:03.00]end\n");
  {
    std::ofstream big(dir / "Lyrics/B.lrc", std::ios::binary);
    big << std::string(LyricsTrack::kMaxFileBytes + 1, 'x');
  }
  PlayerRig rig;
  rig.library->songs = {Song("A", Clip("a", 5.0)), Song("B", Clip("b", 5.0))};
  // Keeps the library order, so Next goes from A to B.
  rig.screen->sortByTitle = false;
  rig.Start();
  EXPECT_TRUE(rig.lyrics->loaded);
  EXPECT_EQ(rig.lyrics->lines.size(), 3u);
  int warnings = 0;
  for (const auto& r : Log::records()) warnings += r.type == LogType::Warning && r.text.find("A.lrc") != std::string::npos;
  EXPECT_EQ(warnings, 1);

  rig.screen->Next();
  EXPECT_EQ(rig.screen->currentIndex, 1);
  EXPECT_TRUE(rig.source->isPlaying());
  EXPECT_FALSE(rig.lyrics->loaded);
  EXPECT_TRUE(std::filesystem::exists(dir / "Lyrics/B.lrc")) << "a bad file is left as it is";
}

}  // namespace
}  // namespace musictest

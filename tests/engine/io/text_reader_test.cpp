/*
 * Checks how TextReader turns bytes into UTF-8 text. The table fixes which encoding a leading
 * byte-order mark selects, where lines end and how damaged input becomes U+FFFD. The single tests
 * cover reading by code point, the two factory functions and FirstEncodingDamage, which reports
 * the first bad byte instead of replacing it. Inputs with NUL bytes use the s literal suffix,
 * because a plain literal would end at the first NUL.
 */
#include "engine/io/text_reader.h"

#include <gtest/gtest.h>

#include "engine/core/exceptions.h"
#include "tests/engine/io/temp_dir.h"

namespace engine {
namespace {

using namespace std::string_literals;

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

struct LinesCase {
  const char* name;
  std::string bytes;
  // Expected lines are UTF-8 whatever the input encoding, without their terminators.
  std::vector<std::string> lines;
  TextEncoding encoding = TextEncoding::UTF8;
};
// Failure messages name the case instead of dumping its bytes.
void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class TextReaderLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(TextReaderLines, ReadLine) {
  const LinesCase& c = GetParam();
  TextReader r(Bytes(c.bytes));
  // Checked before anything is read, so the encoding must be settled by the constructor.
  EXPECT_EQ(r.currentEncoding(), c.encoding);
  std::vector<std::string> lines;
  while (auto line = r.ReadLine()) lines.push_back(*line);
  EXPECT_EQ(lines, c.lines);
  EXPECT_TRUE(r.EndOfStream());
  EXPECT_EQ(r.ReadLine(), std::nullopt);
}

// In UTF-16 the first needs a surrogate pair, D83C DF83, which decodes as 0x10000 + (0x3C << 10) +
// 0x383 = 0x1F383. The last is U+FFFD, the replacement character.
const std::string kPumpkin = "\xF0\x9F\x8E\x83", kE = "\xC3\xA9", kBad = "\xEF\xBF\xBD";

// A terminator ends a line and does not open another, so "a\nb\n" gives two lines and a lone
// newline gives one empty line. CRLF counts once, but LF followed by CR counts twice. In damaged
// UTF-8, E6 97 is a valid start cut short and yields one replacement, while each byte of C0 AF and
// ED A0 80 yields its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextReaderLines,
    ::testing::Values(
        LinesCase{"Empty", "", {}},
        LinesCase{"NoTerminator", "a", {"a"}},
        LinesCase{"LF", "a\nb\n", {"a", "b"}},
        LinesCase{"CR", "a\rb\r", {"a", "b"}},
        LinesCase{"CRLF", "a\r\nb\r\n", {"a", "b"}},
        LinesCase{"Mixed", "a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        LinesCase{"OnlyNewline", "\n", {""}},
        LinesCase{"BlankLines", "a\n\n\nb", {"a", "", "", "b"}},
        LinesCase{"CRThenCRLF", "a\r\r\nb", {"a", "", "b"}},
        LinesCase{"LFThenCR", "a\n\rb", {"a", "", "b"}},
        LinesCase{"Utf8Bom", "\xEF\xBB\xBFx\r\ny", {"x", "y"}},
        LinesCase{"Utf8BomOnly", "\xEF\xBB\xBF", {}},
        LinesCase{"Utf8MarkNotAtStart", "a\xEF\xBB\xBF", {"a\xEF\xBB\xBF"}},
        LinesCase{"Utf16LE", "\xFF\xFEh\0\xE9\0\r\0\n\0\x3C\xD8\x83\xDF"s,
                  {"h" + kE, kPumpkin}, TextEncoding::UTF16LE},
        LinesCase{"Utf16BE", "\xFE\xFF\0h\0\xE9\0\r\xD8\x3C\xDF\x83\0\n"s,
                  {"h" + kE, kPumpkin}, TextEncoding::UTF16BE},
        LinesCase{"Utf16BomOnly", "\xFF\xFE", {}, TextEncoding::UTF16LE},
        LinesCase{"Utf16OddByte", "\xFF\xFEh\0i"s, {"h" + kBad}, TextEncoding::UTF16LE},
        LinesCase{"Utf16LoneSurrogates", "\xFF\xFE\x3C\xD8x\0\x83\xDF"s, {kBad + "x" + kBad},
                  TextEncoding::UTF16LE},
        LinesCase{"Utf32LE", "\xFF\xFE\0\0h\0\0\0\xE9\0\0\0\n\0\0\0\x83\xF3\x01\0"s, {"h" + kE, kPumpkin},
                  TextEncoding::UTF32LE},
        LinesCase{"Utf32BE", "\0\0\xFE\xFF\0\0\0h\0\0\0\r\0\x01\xF3\x83"s, {"h", kPumpkin},
                  TextEncoding::UTF32BE},
        // A surrogate, a value past U+10FFFF and a partial last unit are each one U+FFFD.
        LinesCase{"Utf32Damage", "\xFF\xFE\0\0\x00\xD8\0\0x\0\0\0\0\0\x11\0y\0"s, {kBad + "x" + kBad + kBad},
                  TextEncoding::UTF32LE},
        // Too short for a UTF-32 mark: UTF-16 with one NUL.
        LinesCase{"Utf16NotUtf32", "\xFF\xFE\0"s, {kBad}, TextEncoding::UTF16LE},
        LinesCase{"InvalidUtf8", "a\xFF" "b\xC3", {"a" + kBad + "b" + kBad}},
        LinesCase{"TruncatedSequenceIsOneReplacement", "\xE6\x97z", {kBad + "z"}},
        LinesCase{"OverlongAndSurrogateBytes", "\xC0\xAF|\xED\xA0\x80",
                  {kBad + kBad + "|" + kBad + kBad + kBad}},
        LinesCase{"ValidUnicodeKept", "h" + kE + " " + kPumpkin, {"h" + kE + " " + kPumpkin}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextReaderTest, PeekReadAndReadToEnd) {
  TextReader r(Bytes("\xEF\xBB\xBF" "\xC3\xA9x\nrest\r\nend"));
  EXPECT_FALSE(r.EndOfStream());
  EXPECT_EQ(r.Peek(), 0xE9);  // code points, not bytes
  EXPECT_EQ(r.Peek(), 0xE9);  // peeking does not advance
  EXPECT_EQ(r.Read(), 0xE9);
  EXPECT_EQ(r.Read(), 'x');
  // Only the newline is left after x, so the result is an empty string and not nullopt, which
  // would mean the end.
  EXPECT_EQ(r.ReadLine(), "");  // what is left of the first line
  // Line ends are passed through as they are; the \r\n is not folded into \n.
  EXPECT_EQ(r.ReadToEnd(), "rest\r\nend");
  EXPECT_TRUE(r.EndOfStream());
  EXPECT_EQ(r.Peek(), -1);
  EXPECT_EQ(r.Read(), -1);
  EXPECT_EQ(r.ReadToEnd(), "");
}

TEST(TextReaderTest, FromFileAndFromText) {
  test::TempDir dir;
  test::WriteBytes(dir / "f.txt", "\xFE\xFF\0a\0\n\0b"s);
  TextReader f = TextReader::FromFile(dir / "f.txt");
  EXPECT_EQ(f.ReadToEnd(), "a\nb");
  EXPECT_THROW(TextReader::FromFile(dir / "missing.txt"), IOException);

  // Text is taken as already decoded: a leading mark is content.
  TextReader t = TextReader::FromText("\xEF\xBB\xBFz\r\n");
  EXPECT_EQ(t.ReadLine(), "\xEF\xBB\xBFz");
  EXPECT_TRUE(t.EndOfStream());
}

TEST(TextReaderTest, FirstEncodingDamageTellsTheMarkedEncoding) {
  // Offsets count raw bytes with the mark included: in the second case the mark and the letter
  // fill bytes 0 to 7, so the value 0x110000, past the last code point, is reported at 8.
  struct Case {
    std::string bytes;
    std::optional<std::string> damage;
  } cases[] = {
      {"\xFF\xFE\0\0a\0\0\0"s, std::nullopt},
      {"\xFF\xFE\0\0a\0\0\0\0\0\x11\0"s, "invalid UTF-32 at byte 8"},
      {"\0\0\xFE\xFF\0\0\xDC\0"s, "invalid UTF-32 at byte 4"},
      {"\0\0\xFE\xFF\0\0\0a\0"s, "invalid UTF-32 at byte 8"},
      {"\xFF\xFE" "a\0\0\xDC"s, "invalid UTF-16 at byte 4"},
      {"ok\xC3"s, "invalid UTF-8 at byte 2"},
  };
  for (const Case& c : cases) {
    const std::optional<EncodingDamage> d = FirstEncodingDamage(Bytes(c.bytes));
    EXPECT_EQ(d ? std::optional<std::string>(d->Describe()) : std::nullopt, c.damage);
  }
}

}  // namespace
}  // namespace engine

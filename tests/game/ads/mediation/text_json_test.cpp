/*
 * Checks the JSON reader and writer that the ad code uses. The first tests give Deserialize
 * well-formed and broken texts and compare the resulting value trees; the reader mostly answers
 * bad input with none or a partial value, and throws for a malformed unicode escape. Later tests
 * cover the dictionary, the writer's output for many C++ types, the round trip through both
 * directions, and input built to strain the parser, such as very deep nesting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "game/ads/mediation/text_json.h"

using namespace game;
using Kind = TextJsonValue::Kind;

namespace {

// Builds expected values through Set, so the entries keep the order in which they are listed here.
TextJsonDict Dict(std::initializer_list<std::pair<const char*, TextJsonValue>> entries) {
  TextJsonDict d;
  for (const auto& [k, v] : entries) d.Set(k, v);
  return d;
}

struct ReadCase {
  const char* name;
  std::string text;
  TextJsonValue expected;
};

TEST(TextJson, ReadsTolerantly) {
  // A number that cannot be parsed becomes zero, not none: "1.2.3" gives 0.0 and "12abc" the
  // integer 0. An integer too large for 64 bits becomes a double. An unclosed list or object is
  // none as a whole, but an unterminated text keeps what was read. Literals such as "a\xFF" "b"
  // are split because a hex escape would otherwise take in the b.
  const ReadCase cases[] = {
      {"integer", "123", int64_t{123}},
      {"double", "1.5", 1.5},
      {"negative integer", "-7", int64_t{-7}},
      {"exponent", "1e5", 100000.0},
      {"negative exponent", "2E-3", 0.002},
      {"beyond 64 bits", "18446744073709551616", 18446744073709551616.0},
      {"beyond the double range", "-1e400", -std::numeric_limits<double>::infinity()},
      {"two full stops", "1.2.3", 0.0},
      {"unparsable integer word", "12abc", int64_t{0}},
      {"no inf words", "-inf", int64_t{0}},
      {"capital True", "True", {}},
      {"capital True in a list", "[1, True]", {}},
      {"literals", "[true,false,null]", TextJsonList{true, false, {}}},
      {"repeated key", R"({"a":1,"a":2})", Dict({{"a", int64_t{2}}})},
      {"stray commas in an object", R"({,"a":1,})", Dict({{"a", int64_t{1}}})},
      {"stray commas in a list", "[1,,2,]", TextJsonList{int64_t{1}, int64_t{2}}},
      {"key without colon", R"({"a" 1})", {}},
      {"unclosed list", "[1, 2", {}},
      {"unclosed object", R"({"a":1)", {}},
      {"colon in a list", "[:]", TextJsonList{}},
      {"colons between items", "[1:2]", TextJsonList{int64_t{1}, int64_t{2}}},
      {"colon before a value", R"({"a"::1})", Dict({{"a", int64_t{1}}})},
      {"unicode escape", R"("\u0041")", "A"},
      {"unknown escape", R"("\q")", ""},
      {"standard escapes", R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
      {"escaped pair", R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {"lone high half", R"("\ud83dx")", "\xED\xA0\xBD" "x"},
      {"unterminated text", R"("abc)", "abc"},
      {"backslash at the end", "\"ab\\", "ab"},
      {"trailing values ignored", R"("abc" 5)", "abc"},
      {"raw UTF-8 kept", "\"h\xC3\xA9\"", "h\xC3\xA9"},
      {"ill-formed bytes", "\"a\xFF" "b\xE2\x82\"", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
      {"raw halves join", "\"\xED\xA0\xBD\xED\xB8\x80\"", "\xF0\x9F\x98\x80"},
      {"escaped half before a raw one", "\"\\ud83d\xED\xB8\x80\"", "\xF0\x9F\x98\x80"},
      // Keys are compared once made well-formed, as they will read back.
      {"keys equal once cleaned", "{\"a\xCB\":1,\"a\xBC\":2}", Dict({{"a\xEF\xBF\xBD", int64_t{2}}})},
      {"empty", "", {}},
      {"whitespace", "  \t\r\n ", {}},
  };
  for (const auto& c : cases) {
    const TextJsonValue got = TextJson::Deserialize(c.text);
    EXPECT_EQ(got, c.expected) << c.name << ": " << TextJson::Serialize(got);
  }
  // The cast selects the const char* overload; a null pointer reads as none.
  EXPECT_EQ(TextJson::Deserialize(static_cast<const char*>(nullptr)).kind(), Kind::None);
  EXPECT_EQ(TextJson::Deserialize("123").kind(), Kind::Integer);
  // The exponent makes this a double although its value, 100000, is whole.
  EXPECT_EQ(TextJson::Deserialize("1e5").kind(), Kind::Double);
}

TEST(TextJson, AMalformedUnicodeEscapeFailsTheRead) {
  // A unicode escape needs four hex digits. The failure ends the whole read even inside a list or
  // a key, unlike an unknown escape such as \q, which is just dropped.
  for (const char* text : {R"("\u12")", R"("\u12G4")", R"(["ok", "\uXYZW"])", R"({"\u00")"})
    EXPECT_THROW(TextJson::Deserialize(text), engine::FormatException) << text;
}

TEST(TextJson, DictionariesKeepInsertionOrderAndFindKeysAtAnySize) {
  TextJsonDict d;
  // The keys go in from k99 down to k0, so insertion order differs from sorted order and k50 lands
  // at index 49.
  for (int i = 0; i < 100; ++i) d.Set("k" + std::to_string(99 - i), int64_t{i});
  // Setting an existing key replaces its value without moving it or adding an entry, so the size
  // stays 100 and index 49 now holds "again".
  d.Set("k50", "again");  // keeps its place
  ASSERT_EQ(d.size(), 100u);
  EXPECT_EQ(d.begin()->first, "k99");
  EXPECT_EQ((d.begin() + 49)->second, TextJsonValue("again"));
  for (int i = 0; i < 100; ++i) ASSERT_NE(d.Find("k" + std::to_string(i)), nullptr) << i;
  EXPECT_EQ(d.Find("k100"), nullptr);
  // AsText does not convert; asking a number for its text is an error.
  EXPECT_THROW(TextJsonValue(int64_t{1}).AsText(), engine::InvalidCastException);
}

// Mood has a free ToString and Named a member one, so that both ways for the writer to find a text
// form are tried.
enum class Mood { Calm, Angry };
const char* ToString(Mood m) { return m == Mood::Calm ? "Calm" : "Angry"; }
struct Named {
  std::string ToString() const { return "named"; }
};

TEST(TextJson, WritesCompactEscapedText) {
  struct Case {
    const char* name;
    std::string got;
    std::string expected;
  };
  const double nan = std::nan("");
  // Doubles are written with 15 significant digits, as in 0.333333333333333, but the largest one
  // needs 17: rounded to 15 it would read back as infinity. NaN and infinities have no JSON form
  // and become null. Everything outside printable ASCII is escaped, while a slash is not.
  const Case cases[] = {
      {"escapes", TextJson::Serialize(std::string("\n\xC3\xA9")), R"("\n\u00e9")"},
      {"list", TextJson::Serialize(TextJsonList{{}, true, 1.5}), "[null,true,1.5]"},
      {"order", TextJson::Serialize(Dict({{"b", int64_t{1}}, {"a", "x"}})), R"({"b":1,"a":"x"})"},
      {"pair", TextJson::Serialize("\xF0\x9F\x98\x80"), R"("\ud83d\ude00")"},
      {"slash, quote, controls", TextJson::Serialize("/\"\\\x01\x7F\t"), R"("/\"\\\u0001\u007f\t")"},
      {"bad UTF-8", TextJson::Serialize("a\xFF" "b"), R"("a\ufffdb")"},
      {"third", TextJson::Serialize(1.0 / 3.0), "0.333333333333333"},
      {"float", TextJson::Serialize(0.1f), "0.1"},
      {"small", TextJson::Serialize(0.00001), "1E-05"},
      {"NaN", TextJson::Serialize(nan), "null"},
      {"largest double", TextJson::Serialize(std::numeric_limits<double>::max()), "1.7976931348623157E+308"},
      {"infinity", TextJson::Serialize(std::vector<float>{std::numeric_limits<float>::infinity()}), "[null]"},
      {"integers", TextJson::Serialize(std::vector<int>{-1, 0, 7}), "[-1,0,7]"},
      {"unsigned", TextJson::Serialize(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
      {"8-bit numbers", TextJson::Serialize(std::vector<int8_t>{-8, 9}), "[-8,9]"},
      {"characters", TextJson::Serialize(std::vector<char16_t>{u'x', u'\u00e9', 0xD800}), R"(["x","\u00e9","\ud800"])"},
      {"map keys", TextJson::Serialize(std::map<int, bool>{{2, true}, {1, false}}), R"({"1":false,"2":true})"},
      {"text forms", TextJson::Serialize(std::map<std::string, Mood>{{"m", Mood::Angry}}), R"({"m":"Angry"})"},
      {"member text", TextJson::Serialize(std::vector<Named>{Named{}}), R"(["named"])"},
      {"none", TextJson::Serialize(std::optional<int>()), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

// What the writer gives reads back as the same value; numbers to their 15 digits.
TEST(TextJson, WrittenTextReadsBackAsTheSameValue) {
  const double values[] = {0.1,        1.0 / 3.0, 1e-5, 2.5e-300, 1.5e300, 123456.789, -0.015625, 1e-310,
                           -std::numeric_limits<double>::max()};
  for (double d : values) {
    const TextJsonValue back = TextJson::Deserialize(TextJson::Serialize(d));
    ASSERT_EQ(back.kind(), Kind::Double) << d;
    // Rounding to 15 digits allows a small relative error, so the tolerance scales with the value.
    // For 1e-310 it underflows to zero, and that number must come back exactly.
    EXPECT_NEAR(back.AsDouble(), d, std::fabs(d) * 1e-14);
  }
  // The first three bytes encode a lone surrogate half, which must survive the round trip just
  // like the full pair after it.
  const std::string text = "\xED\xA0\x80 lone, \xF0\x9F\x98\x80 pair, \xE2\x82\xAC";
  const TextJsonValue doc = Dict({{"t", text}, {"l", TextJsonList{int64_t{-1}, 2.5, TextJsonDict{}}}});
  const std::string once = TextJson::Serialize(doc);
  EXPECT_EQ(TextJson::Deserialize(once), doc);
  // Writing the value that was read gives the same text again, so repeated round trips do not
  // drift.
  EXPECT_EQ(TextJson::Serialize(TextJson::Deserialize(once)), once);
}

TEST(TextJson, HostileInputEndsQuickly) {
  // Every ASCII text of one or two characters.
  for (int a = 0; a < 128; ++a)
    for (int b = -1; b < 128; ++b) {
      std::string t(1, static_cast<char>(a));
      // b at -1 stands for the text of one character.
      if (b >= 0) t += static_cast<char>(b);
      try {
        // Only FormatException is accepted; an exception of another type would fail the test.
        TextJson::Deserialize(t);
      } catch (const engine::FormatException&) {
      }
    }
  // Nesting beyond the bound reads as none there, without recursing into it.
  EXPECT_EQ(TextJson::Deserialize(std::string(100000, '[')).kind(), Kind::None);
  const int bound = TextJsonParser::kMaxDepth;
  // One bracket more than the bound: the outer lists up to the bound are built, and the list
  // beyond it is replaced by none, so the 1 inside is lost.
  const std::string deep = std::string(bound + 1, '[') + "1" + std::string(bound + 1, ']');
  const TextJsonValue v = TextJson::Deserialize(deep);
  const TextJsonValue* at = &v;
  for (int i = 0; i < bound; ++i) {
    ASSERT_EQ(at->kind(), Kind::List) << i;
    ASSERT_EQ(at->AsList().size(), 1u);
    at = &at->AsList()[0];
  }
  EXPECT_EQ(at->kind(), Kind::None);
  // The text after a skipped value still reads, brackets inside its texts ignored.
  const std::string after = std::string(bound, '[') + R"([ "]]" ], 5)" + std::string(bound, ']');
  const TextJsonValue w = TextJson::Deserialize(after);
  at = &w;
  // One step fewer than the bound ends at the innermost list that was kept, which holds none for
  // the skipped list and then the 5.
  for (int i = 0; i < bound - 1; ++i) at = &at->AsList()[0];
  EXPECT_EQ(*at, (TextJsonList{{}, int64_t{5}}));
}

}  // namespace

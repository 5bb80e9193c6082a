/*
 * Checks WriteObject and ReadObject against one hand-built byte stream and one five-member schema.
 * The writer must produce exactly those bytes, and the reader must take them back and refuse the
 * stream once it is cut short or one detail is changed. The refusal cases edit copies of the
 * stream at fixed offsets, so stream, offsets and schema have to change together. Refusals differ
 * by direction: the writer throws ArgumentException for bad values, the reader FormatException for
 * bad bytes.
 */
#include "engine/io/nrbf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/exceptions.h"

using namespace engine;
using namespace engine::nrbf;

namespace {

// The member order is also the order of the values handed to WriteObject and returned by
// ReadObject, so index 3 is the string s and index 4 the object o.
const ClassSchema& Schema() {
  static const ClassSchema s{"Lib",
                             "Rec",
                             {{"i", BinaryType::Primitive, PrimitiveType::Int32},
                              {"b", BinaryType::Primitive, PrimitiveType::Boolean},
                              {"d", BinaryType::Primitive, PrimitiveType::Double},
                              {"s", BinaryType::String},
                              {"o", BinaryType::Object}}};
  return s;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> b) {
  std::vector<uint8_t> v;
  for (int x : b) v.push_back(static_cast<uint8_t>(x));
  return v;
}

void Append(std::vector<uint8_t>& v, const std::vector<uint8_t>& more) { v.insert(v.end(), more.begin(), more.end()); }

// Floating-point values are compared by their bytes, because == would fail on a NaN that came back
// intact and pass a -0.0 that came back as 0.0. The index check has to come first, since std::get
// throws when b holds another type.
bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a)) return std::memcmp(f, &std::get<float>(b), 4) == 0;
  if (auto* d = std::get_if<double>(&a)) return std::memcmp(d, &std::get<double>(b), 8) == 0;
  return a == b;
}

// The stream of Schema() holding i = 7, b = true, d = 0.5, s = "hi", o = null, in the
// layout the runtime's serialiser uses.
std::vector<uint8_t> Reference() {
  // Header: record 0x00, root id 1, header id -1, major version 1 and minor version 0, the numbers
  // being four-byte little-endian integers.
  std::vector<uint8_t> v = Bytes({0x00, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0});
  Append(v, Bytes({0x0c, 2, 0, 0, 0, 3, 'L', 'i', 'b'}));
  // The object id 1 is the root id the header names; the member count 5 is followed by the
  // length-prefixed names.
  Append(v, Bytes({0x05, 1, 0, 0, 0, 3, 'R', 'e', 'c', 5, 0, 0, 0, 1, 'i', 1, 'b', 1, 'd', 1, 's', 1, 'o'}));
  // Only the three members of kind 0 have a primitive type: 8 for i, 1 for b and 6 for d. The
  // closing 2 refers back to the id of the library record.
  Append(v, Bytes({0, 0, 0, 1, 2, 8, 1, 6, 2, 0, 0, 0}));  // member kinds, primitive types, library
  Append(v, Bytes({7, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0xe0, 0x3f}));
  // The string is a record of its own, with id 3 and length 2; then 0x0a is the null for o and
  // 0x0b ends the message.
  Append(v, Bytes({0x06, 3, 0, 0, 0, 2, 'h', 'i', 0x0a, 0x0b}));
  return v;
}

TEST(Nrbf, WritesTheRuntimesLayoutAndReadsItBack) {
  std::vector<Value> values{int32_t{7}, true, 0.5, std::string("hi"), std::monostate{}};
  EXPECT_EQ(WriteObject(Schema(), values), Reference());
  auto back = ReadObject(Reference(), Schema());
  ASSERT_EQ(back.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) EXPECT_TRUE(SameValue(back[i], values[i])) << i;
}

TEST(Nrbf, RoundTripsEveryValueAnObjectMemberTakes) {
  const float nanBits = std::numeric_limits<float>::quiet_NaN();
  // The shifted integer needs more than 32 bits, and the 300-character string needs a two-byte
  // length, 0xAC 0x02, because one byte holds lengths only up to 127.
  std::vector<Value> objects{std::monostate{}, false,        int32_t{-5},         int64_t{1} << 40,
                             nanBits,          -0.0,         std::string(),       std::string("\xc3\xa9t\xc3\xa9"),
                             std::string(300, 'x')};
  for (auto& o : objects) {
    std::vector<Value> values{std::numeric_limits<int32_t>::min(), false, -1e300, std::monostate{}, o};
    auto back = ReadObject(WriteObject(Schema(), values), Schema());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_TRUE(SameValue(back[i], values[i])) << "member " << i;
  }
}

TEST(Nrbf, EveryTruncationIsRefused) {
  const auto full = Reference();
  // The longest cut, 83 of 84 bytes, lacks only the end marker, so a reader that stopped after the
  // last member would fail here.
  for (size_t n = 0; n < full.size(); ++n) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
    EXPECT_THROW(ReadObject(cut, Schema()), FormatException) << "length " << n;
  }
}

// Offsets into Reference().
constexpr size_t kLibName = 23, kClassName = 32, kKinds = 49, kLibRef = 57, kBool = 65;
// The five kinds and three primitive types fill 49 to 56, which puts the library reference at 57;
// after it come i at 61, b at 65, d at 66 and the string record at 74.
constexpr size_t kStringRecord = 74, kStringLen = 79, kNullRecord = 82;

TEST(Nrbf, RefusesEveryOtherStream) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> edit;
  };
  const std::vector<Case> cases = {
      {"no header", [](auto& v) { v[0] = 0x0c; }},
      {"major version 2", [](auto& v) { v[9] = 2; }},
      {"another library", [](auto& v) { v[kLibName] = 'X'; }},
      {"another class", [](auto& v) { v[kClassName] = 'X'; }},
      {"root id not the header's", [](auto& v) { v[1] = 9; }},
      {"a member of another kind", [](auto& v) { v[kKinds + 3] = 2; }},
      {"a primitive of another type", [](auto& v) { v[kKinds + 5] = 9; }},
      {"a class in another library", [](auto& v) { v[kLibRef] = 7; }},
      {"a Boolean of 2", [](auto& v) { v[kBool] = 2; }},
      {"a string id equal to the root's", [](auto& v) { v[kStringRecord + 1] = 1; }},
      {"a string longer than what is left", [](auto& v) { v[kStringLen] = 0x7f; }},
      {"a reference in place of the string",
       [](auto& v) {
         v[kStringRecord] = 0x09;  // MemberReference to id 3, which is never defined
         // Drops the length and both letters, which leaves a complete five-byte reference record
         // with no stray bytes behind it.
         v.erase(v.begin() + kStringLen, v.begin() + kStringLen + 3);
       }},
      {"a nested class in the object member", [](auto& v) { v[kNullRecord] = 0x05; }},
      {"a primitive in the string member",
       [](auto& v) {
         // Swaps the whole eight-byte string record for a typed Int32 of 1, so the records after
         // it still start where a reader expects them.
         v.erase(v.begin() + kStringRecord, v.begin() + kStringRecord + 8);
         const std::vector<uint8_t> prim{0x08, 8, 1, 0, 0, 0};
         v.insert(v.begin() + kStringRecord, prim.begin(), prim.end());
       }},
      {"an overlong string length",
       [](auto& v) {
         // 0x82 0x00 still decodes to 2 in seven-bit groups (2 + 0 * 128), so the needless second
         // byte is the only thing wrong.
         v[kStringLen] = 0x82;
         v.insert(v.begin() + kStringLen + 1, 0x00);
       }},
      {"bytes after the message end", [](auto& v) { v.push_back(0); }},
      {"no message end", [](auto& v) { v.back() = 0x0a; }},
  };
  for (auto& c : cases) {
    auto bytes = Reference();
    c.edit(bytes);
    EXPECT_THROW(ReadObject(bytes, Schema()), FormatException) << c.name;
  }
}

TEST(Nrbf, StringsPastTheLimitAreRefusedBothWays) {
  std::vector<Value> values{int32_t{0}, false, 0.0, std::string(11, 'x'), std::string("ok")};
  EXPECT_THROW(WriteObject(Schema(), values, {10}), ArgumentException);
  // Written without the small limit, so that the reader's own check is what refuses the 11
  // characters; a limit of exactly 11 lets them through.
  auto bytes = WriteObject(Schema(), values);
  EXPECT_THROW(ReadObject(bytes, Schema(), {10}), FormatException);
  EXPECT_NO_THROW(ReadObject(bytes, Schema(), {11}));
}

TEST(Nrbf, WriterRefusesValuesThatDoNotFitTheirMembers) {
  const std::vector<std::vector<Value>> bad = {
      {int32_t{0}, false, 0.0f, std::monostate{}, std::monostate{}},                   // float for a double
      {std::monostate{}, false, 0.0, std::monostate{}, std::monostate{}},              // null primitive
      {int32_t{0}, false, 0.0, int32_t{3}, std::monostate{}},                          // int for a string
      {int32_t{0}, false, 0.0, std::monostate{}},                                      // too few
  };
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_THROW(WriteObject(Schema(), bad[i]), ArgumentException) << i;
}

TEST(Nrbf, ALibraryIsKnownByItsSimpleNameBeforeAnyAssemblyDetails) {
  auto withLibrary = [](const std::string& name) {
    std::vector<uint8_t> v = Reference();
    v.erase(v.begin() + 22, v.begin() + 26);  // length 3 and "Lib"
    // A single length byte is enough only while the name stays under 128 bytes; the longest one
    // here has 58.
    std::vector<uint8_t> lib{static_cast<uint8_t>(name.size())};
    lib.insert(lib.end(), name.begin(), name.end());
    v.insert(v.begin() + 22, lib.begin(), lib.end());
    return v;
  };
  // Checks the helper itself: splicing the same name back in must give the same stream.
  ASSERT_EQ(withLibrary("Lib"), Reference());
  for (const char* ok : {"Lib, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null", "Lib,"}) {
    SCOPED_TRACE(ok);
    std::vector<Value> values;
    ASSERT_NO_THROW(values = ReadObject(withLibrary(ok), Schema()));
    EXPECT_EQ(values[3], Value(std::string("hi")));
  }
  // The text before the first comma has to match exactly; these give Lib2, lib, Li, an empty name
  // and a name with a leading space.
  for (const char* bad : {"Lib2, Version=1.0.0.0", "lib", "Li, b", ", Lib", " Lib, Version=1.0.0.0"})
    EXPECT_THROW(ReadObject(withLibrary(bad), Schema()), FormatException) << bad;
  // The writer keeps writing the simple name.
  EXPECT_EQ(WriteObject(Schema(), ReadObject(withLibrary("Lib, Version=1.0.0.0"), Schema())), Reference());
}

TEST(Nrbf, WriterRefusesStringsThatAreNotUtf8) {
  const std::vector<std::pair<const char*, std::string>> bad = {
      {"a lone continuation byte", "a\x80"},  {"a cut sequence", "\xe2\x82"},
      {"an overlong form", "\xc0\xaf"},       {"a surrogate", "\xed\xa0\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80"}, {"a byte never in UTF-8", "\xff"},
  };
  for (auto& [name, text] : bad) {
    SCOPED_TRACE(name);
    // The text goes in once as the String member and once as the Object member, since a check on
    // one alone would let the other through.
    EXPECT_THROW(WriteObject(Schema(), {int32_t{0}, false, 0.0, text, std::monostate{}}), ArgumentException);
    EXPECT_THROW(WriteObject(Schema(), {int32_t{0}, false, 0.0, std::monostate{}, text}), ArgumentException);
  }
  // The literal is split after \xa7 because the a of "ais" would otherwise be read as another hex
  // digit.
  const std::string good = "Fran\xc3\xa7" "ais \xe6\x97\xa5 \xf0\x9f\x8e\x83";
  EXPECT_NO_THROW(WriteObject(Schema(), {int32_t{0}, false, 0.0, good, good}));
}

}  // namespace

// The name entry's case-blind match over the whole of Unicode's simple case mapping.
#include "game/flow/name_entry_list.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using game::EqualsOrdinalIgnoreCase;

TEST(NameEntry, CaseMappingCoversEveryScriptAndMalformedBytesMatchOnlyThemselves) {
  const std::vector<std::tuple<std::string, std::string, bool>> cases = {
      {"\xd2\x90\xd0\xb0\xd0\xbd\xd0\xbd\xd0\xb0", "\xd2\x91\xd0\x90\xd0\x9d\xd0\x9d\xd0\x90", true},  // Ґанна, Cyrillic beyond U+045F
      {"\xd4\xb1\xd5\xb7\xd5\xb8\xd5\xbf", "\xd5\xa1\xd5\x87\xd5\x88\xd5\x8f", true},  // Armenian
      {"\xc7\x84" "emal", "\xc7\x86" "EMAL", true},                // Latin Extended-B digraph
      {"\xe1\xb8\x8e" "ara", "\xe1\xb8\x8f" "ARA", true},          // Latin Extended Additional
      {"\xf0\x90\x90\x80" "x", "\xf0\x90\x90\xa8" "X", true},      // Deseret, four bytes
      {"\xc3\x9f", "\xe1\xba\x9e", false},                         // ß has no one-to-one capital
      {"Sam\xff", "SAM\xff", true},                                // the same stray byte
      {"Sam\xff", "SAM\xfe", false},
      {"Sam\xff", "Sam\xc3\xbf", false},                           // a stray byte is not ÿ
      {"Sam\xe2\x82", "SAM\xe2\x82", true},                        // a cut sequence, both sides
      {"Sam\xe2\x82", "Sam", false},
  };
  for (const auto& [a, b, equal] : cases) {
    EXPECT_EQ(EqualsOrdinalIgnoreCase(a, b), equal) << a << " / " << b;
    EXPECT_EQ(EqualsOrdinalIgnoreCase(b, a), equal) << b << " / " << a;
  }
}

}  // namespace

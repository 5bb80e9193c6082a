/*
 * Checks the small records that ad events carry and the map built from an impression record. The
 * record tests set fields or extras, call ToDictionary and compare the entries as an ordered list
 * of text pairs, so both the choice of fields and their order are covered. That map is what gets
 * serialised to JSON, which is why a fresh record must give "{}".
 */
#include "game/ads/mediation/ad_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/exceptions.h"
#include "game/ads/mediation/text_json.h"

using game::AdErrorRecord;
using game::AdImpressionRecord;
using game::AdInfoRecord;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Flattens the map into a vector, whose comparison depends on order, and turns each value into
// text so that one expected type serves all fields. AsText accepts text values only, so this also
// shows that numbers are stored as texts.
Pairs Entries(const game::TextJsonDict& d) {
  Pairs out;
  for (const auto& [k, v] : d) out.emplace_back(k, v.AsText());
  return out;
}

TEST(AdRecords, TextFormsJoinTheFieldsWithOneSeparator) {
  EXPECT_EQ(AdErrorRecord(7, "m").ToString(), "7 | m");
  EXPECT_EQ(AdInfoRecord("n", "d", 3).ToString(), "n | d | 3");
  AdErrorRecord e(-1, "");
  EXPECT_EQ(e.Code(), e.ErrorCode());
}

TEST(AdImpressionRecord, AFreshRecordIsAnEmptyMapAndSerialisesAsAnEmptyObject) {
  AdImpressionRecord r;
  EXPECT_TRUE(r.ToDictionary().empty());
  EXPECT_EQ(game::TextJson::Serialize(game::TextJsonValue(r.ToDictionary())), "{}");
}

TEST(AdImpressionRecord, FieldsAreIncludedByTheirOwnRules) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; each one works on
    // the record passed in.
    void (*set)(AdImpressionRecord&);
    Pairs expected;
  };
  // Each field has its own test for being present. The flag counts only when it is 0 or 1, and the
  // value only when it is above zero, which NaN is not. Empty and absent texts are left out. The
  // plain numbers are kept once set, even at 0 or -2, and 1LL << 40 shows that the big number is
  // wider than 32 bits.
  const Case cases[] = {
      {"flag 0", [](AdImpressionRecord& r) { r.flag = 0; }, {{"flag", "0"}}},
      {"flag 1", [](AdImpressionRecord& r) { r.flag = 1; }, {{"flag", "1"}}},
      {"flag 2", [](AdImpressionRecord& r) { r.flag = 2; }, {}},
      {"flag -1", [](AdImpressionRecord& r) { r.flag = -1; }, {}},
      {"value 0", [](AdImpressionRecord& r) { r.value = 0; }, {}},
      {"value -1", [](AdImpressionRecord& r) { r.value = -1; }, {}},
      {"value NaN", [](AdImpressionRecord& r) { r.value = std::numeric_limits<double>::quiet_NaN(); }, {}},
      {"value 0.25", [](AdImpressionRecord& r) { r.value = 0.25; }, {{"value", "0.25"}}},
      {"empty texts", [](AdImpressionRecord& r) { r.textA = ""; r.textB = std::nullopt; }, {}},
      {"numbers", [](AdImpressionRecord& r) { r.numberA = 0; r.numberB = -2; r.bigNumber = 1LL << 40; },
       {{"numberA", "0"}, {"numberB", "-2"}, {"bigNumber", "1099511627776"}}},
      {"extras only", [](AdImpressionRecord& r) { r.AddExtra("b", "2"); r.AddExtra("a", "1"); }, {{"b", "2"}, {"a", "1"}}},
  };
  for (const Case& c : cases) {
    AdImpressionRecord r;
    c.set(r);
    EXPECT_EQ(Entries(r.ToDictionary()), c.expected) << c.what;
  }
}

TEST(AdImpressionRecord, KeysComeInTheFixedOrderAndAFieldBeatsAnExtraOfItsKey) {
  AdImpressionRecord r;
  r.AddExtra("z", "extra");
  r.AddExtra("numberA", "from extra");
  r.value = 1.5;
  r.textB = "tb";
  r.bigNumber = 9;
  r.flag = 1;
  r.numberB = 4;
  r.textA = "ta";
  r.numberA = 3;
  // The fields were assigned in a different order from the one expected, so the order comes from
  // ToDictionary. The extra stored under "numberA" loses to the field's 3, and the remaining extra
  // follows after all fields.
  EXPECT_EQ(Entries(r.ToDictionary()), (Pairs{{"numberA", "3"},
                                              {"textA", "ta"},
                                              {"numberB", "4"},
                                              {"flag", "1"},
                                              {"bigNumber", "9"},
                                              {"textB", "tb"},
                                              {"value", "1.5"},
                                              {"z", "extra"}}));
}

TEST(AdImpressionRecord, ARepeatedExtraKeyIsAnArgumentErrorAndKeepsTheFirst) {
  AdImpressionRecord r;
  r.AddExtra("k", "1");
  // A second add under the same key throws instead of overwriting, and the record stays usable
  // with "1" under "k".
  EXPECT_THROW(r.AddExtra("k", "2"), engine::ArgumentException);
  r.AddExtra("K", "3");  // keys are case-sensitive
  EXPECT_EQ(Entries(r.ToDictionary()), (Pairs{{"k", "1"}, {"K", "3"}}));
}

TEST(AdRecords, ValueTextIsTheRuntimesTextConversion) {
  using game::TextJsonValue;
  // Booleans get a capital letter here, unlike the lower-case words of JSON.
  EXPECT_EQ(game::ValueText(TextJsonValue(true)), "True");
  EXPECT_EQ(game::ValueText(TextJsonValue(false)), "False");
  EXPECT_EQ(game::ValueText(TextJsonValue(int64_t{-12})), "-12");
  EXPECT_EQ(game::ValueText(TextJsonValue(7.5)), "7.5");
  EXPECT_EQ(game::ValueText(TextJsonValue("t")), "t");
  // A value of kind none has no text form, so the conversion throws rather than giving an empty
  // text.
  EXPECT_THROW(game::ValueText(TextJsonValue()), engine::NullReferenceException);
}

}  // namespace

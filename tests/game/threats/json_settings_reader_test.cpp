// The nested settings reader: two texts read through the JSON utility, any fault in either
// giving the default record and one warning.
#include "game/threats/json_settings_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

using game::JsonSettingsReader;
using game::JsonSettingsRecord;

// Adds one for each warning recorded since the log was last cleared, whoever wrote it, so a stray
// warning from elsewhere would also fail the checks.
int Warnings() {
  int n = 0;
  for (const auto& r : engine::Log::records()) n += r.type == engine::LogType::Warning;
  return n;
}

class JsonSettingsReaderTest : public ::testing::Test {
 protected:
  engine::World world;
};

TEST_F(JsonSettingsReaderTest, TheNestedTextFillsAllSixInnerFields) {
  // The outer text carries both forms. The name from settingsJson must win over the "ignored" one
  // in settings, and its quotes are escaped because it is a string inside the outer text.
  const auto r = JsonSettingsReader::Read(
      R"({"version": 3, "settings": {"name": "ignored"}, "settingsJson": )"
      R"("{\"name\":\"lamp\",\"count\":4,\"value\":0.5,\"enabled\":true,\"scale\":2.5,\"label\":\"hall\"}"})");
  EXPECT_EQ(r.version, 3);
  EXPECT_EQ(r.settings.name, "lamp");
  EXPECT_EQ(r.settings.count, 4);
  EXPECT_FLOAT_EQ(r.settings.value, 0.5f);
  EXPECT_TRUE(r.settings.enabled);
  EXPECT_FLOAT_EQ(r.settings.scale, 2.5f);
  EXPECT_EQ(r.settings.label, "hall");
  EXPECT_EQ(Warnings(), 0);

  // Without nested text the inner record is the one the outer text gave.
  const auto inlined = JsonSettingsReader::Read(R"({"settings": {"count": 2}})");
  EXPECT_EQ(inlined.settings.count, 2);
  // A key the text leaves out keeps its default, here a scale of 1.
  EXPECT_FLOAT_EQ(inlined.settings.scale, 1.0f);
}

TEST_F(JsonSettingsReaderTest, FaultyTextGivesTheDefaultsAndOneWarning) {
  // Dropping the last five characters of this text cuts it off inside the nested string, which
  // leaves both the string and the outer object unclosed.
  const std::string good = R"({"version": 3, "settingsJson": "{\"count\": 4}"})";
  const std::string deep = "{\"settingsJson\": \"" + std::string(40, '[') + "\"}";
  // The binary case gives its length of 3 because its first byte is zero and would otherwise end
  // the string at once.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"truncated", good.substr(0, good.size() - 5)},
      {"1 MB", R"({"version": 3, "settingsJson": ")" + std::string(1 << 20, ' ') + "\"}"},
      {"a wrong kind at a known key", R"({"version": "three"})"},
      {"a wrong kind in the nested text", R"({"version": 3, "settingsJson": "{\"enabled\": \"yes\"}"})"},
      {"malformed nested text", R"({"version": 3, "settingsJson": "{\"count\": "})"},
      {"deep nesting", std::string(100, '[') + std::string(100, ']')},
      {"deep nested text", deep},
      {"not an object", "[1, 2, 3]"},
      {"binary", std::string("\x00\xff{", 3)},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    engine::Log::Clear();
    // The whole record is compared, so a fault in the nested text must also undo the version of 3
    // that the outer text had given correctly.
    EXPECT_EQ(JsonSettingsReader::Read(text), JsonSettingsRecord{});
    EXPECT_EQ(Warnings(), 1);
  }
}

}  // namespace

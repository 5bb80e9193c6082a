/*
 * Checks how a record is read whose settings are JSON text inside JSON text, two levels deep.
 * Fixture wraps an inner text into a settings text and that into a record, so a case can break one
 * level and leave the others intact. Reading is all or nothing: one unusable level gives a default
 * record and a single logged error. The log is shared by the process, so it is cleared before its
 * entries are counted.
 */
#include "game/items/json_record_reader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"

namespace {

using game::JsonInnerSettings;
using game::JsonRecord;
using game::JsonRecordReader;
using Json = nlohmann::json;

// 0.5 and 2.0 are exact in a float, so the record can be compared with ==.
const Json kInner = {{"name", "lamp"}, {"count", 3}, {"value", 0.5}, {"enabled", true}, {"scale", 2.0}, {"label", "hall"}};

// The record's text with `settingsText` holding a settings record whose own nested text is
// `innerText`.
std::string Fixture(const std::string& innerText) {
  // innerText goes in as a plain string and is not parsed here, so broken text reaches the reader
  // unchanged.
  const Json settings = {{"version", 2}, {"settingsJson", innerText}};
  return Json{{"id", 7}, {"title", "radio"}, {"settingsText", settings.dump()}}.dump();
}

// Counts warnings as well, so a count of 0 also rules those out.
int Errors() {
  int n = 0;
  for (const auto& r : engine::Log::records()) n += r.type == engine::LogType::Error || r.type == engine::LogType::Warning;
  return n;
}

TEST(JsonRecordReader, ReadsTheSixInnerFieldsThreeLevelsDown) {
  engine::Log::Clear();
  const JsonRecord r = JsonRecordReader::Read(Fixture(kInner.dump()));
  EXPECT_EQ(r.id, 7);
  EXPECT_EQ(r.title, "radio");
  EXPECT_EQ(r.settings.version, 2);
  const JsonInnerSettings& s = r.settings.settings;
  EXPECT_EQ(s, (JsonInnerSettings{"lamp", 3, 0.5f, true, 2.0f, "hall"}));
  EXPECT_EQ(Errors(), 0);
}

TEST(JsonRecordReader, UnusableTextAtAnyLevelGivesTheDefaultsAndOneError) {
  // Balanced and well formed, so only its depth of 40 can make it fail.
  const std::string deep = std::string(40, '[') + std::string(40, ']');
  // In the oversized case the title alone fills kMaxTextBytes, and the key, quotes and braces push
  // the record past the bound.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"malformed inner text", Fixture(R"({"name": "lamp", "count": )")},
      {"inner field of the wrong kind", Fixture(R"({"count": "three"})")},
      {"malformed settings text", Json{{"id", 7}, {"settingsText", "{\"version\": "}}.dump()},
      {"malformed record", R"({"id": 7, )"},
      {"record that is no object", "[1, 2]"},
      {"record over the size bound", Json{{"title", std::string(JsonRecordReader::kMaxTextBytes, 'x')}}.dump()},
      {"record nested too deeply", R"({"title": "a", "x": )" + deep + "}"},
      {"inner text nested too deeply", Fixture(R"({"name": )" + deep + "}")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::Clear();
    // Even a valid outer id of 7 is dropped when a deeper level fails.
    EXPECT_EQ(JsonRecordReader::Read(c.text), JsonRecord{});
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(engine::Log::Contains(engine::LogType::Error, "Record JSON is unusable"));
  }
}

TEST(JsonRecordReader, AnEmptyNestedTextKeepsTheSettingsTheRecordGave) {
  // Neither text field is present here; both levels are given as objects, and their values must
  // survive.
  const Json record = {{"id", 1}, {"settings", {{"version", 4}, {"settings", {{"count", 9}}}}}};
  const JsonRecord r = JsonRecordReader::Read(record.dump());
  EXPECT_EQ(r.settings.version, 4);
  EXPECT_EQ(r.settings.settings.count, 9);
}

}  // namespace

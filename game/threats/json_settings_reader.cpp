/*
 * Parses a settings text in two passes: first the outer record, then, when its settingsJson is not
 * empty, the inner record from that string, which replaces whatever the outer text put in
 * settings. TryRead does the work and turns a standard exception into false plus a reason, while
 * Read wraps it and logs that reason. CheckBounds runs ahead of each parse.
 */
#include "game/threats/json_settings_reader.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/data/json_utility.h"

namespace game {

void JsonInnerSettings::Declare(engine::Declaration<JsonInnerSettings>& d) {
  using S = JsonInnerSettings;
  d.Field("name", &S::name)
      .Field("count", &S::count)
      .Field("value", &S::value)
      .Field("enabled", &S::enabled)
      .Field("scale", &S::scale)
      .Field("label", &S::label);
}

void JsonSettingsRecord::Declare(engine::Declaration<JsonSettingsRecord>& d) {
  d.Field("settings", &JsonSettingsRecord::settings)
      .Field("version", &JsonSettingsRecord::version)
      .Field("settingsJson", &JsonSettingsRecord::settingsJson);
}

// Both texts pass the same bounds before anything parses them.
void JsonSettingsReader::CheckBounds(std::string_view text, const char* which) {
  // Exactly 65536 bytes still pass and 65537 throw. Size goes first, so the depth scan only walks
  // a text of bounded length.
  if (text.size() > kMaxTextBytes)
    throw engine::ArgumentException(std::string(which) + " is " + std::to_string(text.size()) + " bytes, over the " +
                                    std::to_string(kMaxTextBytes) + "-byte bound");
  if (engine::JsonUtility::NestingDepth(text) > kMaxDepth)
    throw engine::ArgumentException(std::string(which) + " nests deeper than " + std::to_string(kMaxDepth) +
                                    " levels");
}

bool JsonSettingsReader::TryRead(std::string_view text, JsonSettingsRecord& out, std::string& why) {
  try {
    CheckBounds(text, "the settings text");
    auto outer = engine::JsonUtility::FromJson<JsonSettingsRecord>(text);
    if (!outer.settingsJson.empty()) {
      // To the outer parse this was just a string value, so it gets its own check before being
      // parsed in turn.
      CheckBounds(outer.settingsJson, "the nested settings text");
      outer.settings = engine::JsonUtility::FromJson<JsonInnerSettings>(outer.settingsJson);
    }
    // Assigned only after both parses succeed, so a bad inner text cannot leave a half-filled
    // record behind.
    out = std::move(outer);
    return true;
  } catch (const std::exception& e) {
    why = e.what();
    out = JsonSettingsRecord{};
    return false;
  }
}

JsonSettingsRecord JsonSettingsReader::Read(std::string_view text) {
  JsonSettingsRecord record;
  std::string why;
  if (!TryRead(text, record, why))
    engine::Debug::LogWarning("Settings JSON is unusable, the defaults apply: " + why);
  return record;
}

}  // namespace game

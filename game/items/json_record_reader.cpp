/*
 * Reads a record in two passes: the outer object is mapped through the declared fields, then a
 * settingsText that is not empty is parsed by the nested reader into settings.
 */
#include "game/items/json_record_reader.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/data/json_utility.h"

namespace game {

void JsonRecord::Declare(engine::Declaration<JsonRecord>& d) {
  d.Field("settings", &JsonRecord::settings)
      .Field("id", &JsonRecord::id)
      .Field("title", &JsonRecord::title)
      .Field("settingsText", &JsonRecord::settingsText);
}

JsonRecord JsonRecordReader::Read(std::string_view text) {
  std::string why;
  try {
    JsonSettingsReader::CheckBounds(text, "the record text");
    auto record = engine::JsonUtility::FromJson<JsonRecord>(text);
    // An empty settingsText skips the second parse and leaves settings as the outer object gave
    // it.
    if (record.settingsText.empty() || JsonSettingsReader::TryRead(record.settingsText, record.settings, why))
      return record;
  } catch (const std::exception& e) {
    why = e.what();
  }
  engine::Debug::LogError("Record JSON is unusable, the defaults apply: " + why);
  return JsonRecord{};
}

}  // namespace game

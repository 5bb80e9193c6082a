#pragma once
// A record whose nested text holds the nested settings reader's whole outer record, so
// the text nests three levels deep: record, settings record, inner settings. Read never
// throws: text over the bounds, malformed or misfitting at any level logs one error and
// gives the default record.
#include <string>
#include <string_view>

#include "game/threats/json_settings_reader.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

struct JsonRecord {
  JsonSettingsRecord settings;
  int id = 0;
  std::string title;
  std::string settingsText;  // read into `settings` when not empty

  bool operator==(const JsonRecord&) const = default;
  static void Declare(engine::Declaration<JsonRecord>& d);
};

class JsonRecordReader {
 public:
  static constexpr size_t kMaxTextBytes = JsonSettingsReader::kMaxTextBytes;
  static constexpr int kMaxDepth = JsonSettingsReader::kMaxDepth;

  static JsonRecord Read(std::string_view text);
};

}  // namespace game

#pragma once
// Nested JSON settings in scene data: an outer record whose `settingsJson` text holds the
// inner record, read in two steps through the engine's JSON utility. Read never throws:
// text over kMaxTextBytes or nested deeper than kMaxDepth, malformed JSON, a wrong kind
// at a known key or an unknown key logs one warning and gives the default record.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {
template <class C>
class Declaration;
}

namespace game {

// The six settings of the nested text.
struct JsonInnerSettings {
  std::string name;
  int count = 0;
  float value = 0.0f;
  bool enabled = false;
  float scale = 1.0f;
  std::string label;

  bool operator==(const JsonInnerSettings&) const = default;
  static void Declare(engine::Declaration<JsonInnerSettings>& d);
};

// The outer record: the inner record, a further value, and the inner record's JSON text.
// An empty `settingsJson` leaves `settings` as the outer text gave it.
struct JsonSettingsRecord {
  JsonInnerSettings settings;
  int version = 0;
  std::string settingsJson;

  bool operator==(const JsonSettingsRecord&) const = default;
  static void Declare(engine::Declaration<JsonSettingsRecord>& d);
};

class JsonSettingsReader {
 public:
  static constexpr size_t kMaxTextBytes = 64 * 1024;
  static constexpr int kMaxDepth = 16;

  static JsonSettingsRecord Read(std::string_view text);
  // Read without the warning: false, with the reason in `why`, when the text is unusable
  // (`out` is then the default record).
  static bool TryRead(std::string_view text, JsonSettingsRecord& out, std::string& why);
  // Throws ArgumentException, naming `which` text, when it is over either bound.
  static void CheckBounds(std::string_view text, const char* which);
};

}  // namespace game

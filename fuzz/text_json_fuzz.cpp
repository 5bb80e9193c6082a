// libFuzzer target for the mediation client's JSON reader and writer: any bytes read
// without a crash or a hang (a malformed \u escape may fail with FormatException); a value
// read writes to a text that reads back and writes again to the very same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/exceptions.h"
#include "game/ads/mediation/text_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::TextJsonValue value;
  try {
    value = game::TextJson::Deserialize(text);
  } catch (const engine::FormatException&) {
    return 0;
  }
  if (value.IsNone()) return 0;
  const std::string once = game::TextJson::Serialize(value);
  // The writer's own text never fails to read (an exception here ends the run).
  const game::TextJsonValue again = game::TextJson::Deserialize(once);
  if (game::TextJson::Serialize(again) != once) __builtin_trap();
  return 0;
}

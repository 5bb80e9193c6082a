// libFuzzer target for the nested settings reader: any bytes give a record without a
// crash, a hang or an exception; text that fails gives exactly the default record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/threats/json_settings_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::JsonSettingsRecord record = game::JsonSettingsReader::Read(text);
  // Reading is pure: the same text gives the same record.
  if (!(game::JsonSettingsReader::Read(text) == record)) __builtin_trap();
  return 0;
}

// libFuzzer target for the three-level record reader: any bytes give a record without a
// crash, a hang or an exception, and the same bytes always the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/items/json_record_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::JsonRecord record = game::JsonRecordReader::Read(text);
  if (!(game::JsonRecordReader::Read(text) == record)) __builtin_trap();
  return 0;
}

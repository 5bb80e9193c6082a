// libFuzzer target for the save-file reader: any bytes either read as a record or are
// refused with FormatException; a record that reads writes back to bytes that read the
// same. Anything else (a crash, a sanitizer report, a leak) is a finding.
#include <cstddef>
#include <cstdint>

#include "engine/core/exceptions.h"
#include "game/flow/save_file_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const game::SaveFileRecord record = game::SaveFileRecord::Deserialize({data, size});
    const std::vector<uint8_t> bytes = record.Serialize();
    if (game::SaveFileRecord::Deserialize(bytes).Serialize() != bytes) __builtin_trap();
  } catch (const engine::FormatException&) {
  }
  return 0;
}

// libFuzzer target for the save-file reader: any bytes either read as a record or are
// refused with FormatException; a record that reads writes back to bytes that read the
// same, unless it holds a string that is not UTF-8, which the writer refuses. Anything
// else (a crash, a sanitizer report, a leak) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/exceptions.h"
#include "engine/io/text_reader.h"
#include "game/flow/save_file_record.h"

namespace {

bool Utf8(const game::SaveValue& v) {
  const std::string* s = std::get_if<std::string>(&v);
  return !s || engine::IsValidUtf8(*s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::SaveFileRecord record;
  try {
    record = game::SaveFileRecord::Deserialize({data, size});
  } catch (const engine::FormatException&) {
    return 0;
  }
  const bool utf8 = (!record.stringValue || engine::IsValidUtf8(*record.stringValue)) &&
                    Utf8(record.fourthValue) && Utf8(record.fifthValue);
  try {
    const std::vector<uint8_t> bytes = record.Serialize();
    if (!utf8 || game::SaveFileRecord::Deserialize(bytes).Serialize() != bytes) __builtin_trap();
  } catch (const engine::ArgumentException&) {
    if (utf8) __builtin_trap();
  }
  return 0;
}

// libFuzzer target for the record log reader: any text reads without fault, and every
// record the writer makes of the fields read comes back as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "game/apps/inbox/record_log_file.h"
#include "game/apps/messenger/chat_history_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = game::ChatHistoryFile::AsUtf8(std::span<const uint8_t>(data, size));
  game::RecordLogEntry current;
  std::vector<game::RecordLogEntry> records;
  game::RecordLogFile::ReadText(text, current, records);

  std::string written = game::RecordLogFile::InitialText();
  for (const game::RecordLogEntry& r : records) written += game::RecordLogFile::FormatRecord(r.first, r.second, r.third);
  game::RecordLogEntry again;
  std::vector<game::RecordLogEntry> back;
  game::RecordLogFile::ReadText(written, again, back);
  if (back != records) std::abort();
  return 0;
}

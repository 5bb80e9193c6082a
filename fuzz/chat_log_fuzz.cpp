// libFuzzer target for the chat log reader: any bytes read to the end without a crash;
// a record read back from its own written form is the same record; and the UTF-8 text a
// log is rewritten as reads as the same lines the original did.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/apps/messenger/chat_history_file.h"

namespace {

using game::ChatHistoryFile;
using game::ChatLogLine;
using game::ChatLogReader;
using game::ChatLogRecord;

struct Line {
  ChatLogLine kind;
  ChatLogRecord record;
  bool complete;
};

bool Same(const ChatLogRecord& a, const ChatLogRecord& b) {
  return a.conversation == b.conversation && a.kind == b.kind && a.sender == b.sender && a.message == b.message &&
         a.time == b.time;
}

std::vector<Line> ReadLines(std::vector<uint8_t> bytes, size_t* damage = nullptr) {
  ChatLogReader reader;
  std::vector<Line> lines;
  reader.ReadFile(std::move(bytes), [&](ChatLogLine kind) {
    lines.push_back({kind, reader.current(), reader.recordComplete()});
  });
  if (damage) *damage = reader.damageCount();
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> input(data, data + size);
  const std::vector<Line> lines = ReadLines(input);

  const std::string text = ChatHistoryFile::AsUtf8(input);
  const std::vector<Line> again = ReadLines(std::vector<uint8_t>(text.begin(), text.end()));
  if (again.size() != lines.size()) __builtin_trap();
  for (size_t i = 0; i < lines.size(); ++i)
    if (again[i].kind != lines[i].kind || !Same(again[i].record, lines[i].record) ||
        again[i].complete != lines[i].complete)
      __builtin_trap();

  for (const Line& line : lines) {
    if (line.kind != ChatLogLine::Time) continue;
    const std::string written = std::string(ChatHistoryFile::kHeader) + "\n" + ChatHistoryFile::FormatRecord(line.record);
    size_t damage = 0;
    const std::vector<Line> back = ReadLines(std::vector<uint8_t>(written.begin(), written.end()), &damage);
    if (damage != 0 || back.empty() || back.back().kind != ChatLogLine::Time || !back.back().complete ||
        !Same(back.back().record, line.record))
      __builtin_trap();
  }
  return 0;
}

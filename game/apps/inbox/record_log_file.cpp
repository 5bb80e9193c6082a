/*
 * Keeps a text log of three-field records by reading and rewriting the whole file. Append loads
 * the current text, adds one escaped record and replaces the file, while ReadAll parses the text
 * into `records`. Both read through ReadBytes, which enforces the size limit, and a failed read
 * ends the operation before anything is written. Operations that need the path compose it on first
 * use, so they also work before Start.
 */
#include "game/apps/inbox/record_log_file.h"

#include <filesystem>
#include <system_error>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/io/application.h"
#include "engine/io/file.h"
#include "engine/io/text_reader.h"
#include "game/apps/messenger/chat_history_file.h"

namespace game {

using engine::Debug;
using engine::File;

namespace {

// The search resumes where the text was cut, since what followed has moved there. The label must
// not be empty, or the loop would never end.
void RemoveAll(std::string& line, std::string_view label) {
  for (size_t at = line.find(label); at != std::string::npos; at = line.find(label, at)) line.erase(at, label.size());
}

}  // namespace

void RecordLogEntry::Declare(engine::Declaration<RecordLogEntry>& d) {
  d.Field("first", &RecordLogEntry::first).Field("second", &RecordLogEntry::second).Field("third", &RecordLogEntry::third);
}

void RecordLogFile::Declare(engine::Declaration<RecordLogFile>& d) {
  d.Field("folderName", &RecordLogFile::folderName)
      .Field("fileName", &RecordLogFile::fileName)
      .Field("extension", &RecordLogFile::extension)
      .Field("logPath", &RecordLogFile::logPath)
      .Field("currentFirst", &RecordLogFile::currentFirst)
      .Field("currentSecond", &RecordLogFile::currentSecond)
      .Field("currentThird", &RecordLogFile::currentThird)
      .Field("records", &RecordLogFile::records)
      .Method("EnsureFile", &RecordLogFile::EnsureFile)
      .Method("ReadAll", &RecordLogFile::ReadAll)
      .Method("Clear", &RecordLogFile::Clear);
}

ENGINE_REGISTER(RecordLogFile)

std::string RecordLogFile::InitialText() { return std::string(kHeader) + "\n"; }

// The values a, b and c give "\n@first: a\n@second: b\n@third: c\n". The leading break ends an
// unfinished last line, and the blank line it makes between records is skipped by ReadText.
std::string RecordLogFile::FormatRecord(std::string_view a, std::string_view b, std::string_view c) {
  return kWriter1 + ChatHistoryFile::Escape(a) + kWriter2 + ChatHistoryFile::Escape(b) + kWriter3 +
         ChatHistoryFile::Escape(c) + kWriter4;
}

void RecordLogFile::ReadText(std::string_view text, RecordLogEntry& current, std::vector<RecordLogEntry>& out) {
  engine::TextReader reader = engine::TextReader::FromText(text);
  bool escaped = false;
  // The label is removed before unescaping; the other way round, a value that contains label text
  // would lose it. `escaped` is captured by reference, so the header affects the lines after it.
  auto value = [&escaped](std::string line, std::string_view label) {
    RemoveAll(line, label);
    return escaped ? ChatHistoryFile::Unescape(line) : line;
  };
  while (std::optional<std::string> line = reader.ReadLine()) {
    if (line->find(kFirstLabel) != std::string::npos) {
      current.first = value(std::move(*line), kFirstLabel);
    } else if (line->find(kSecondLabel) != std::string::npos) {
      // Only a third-label line completes a record, and fields are not reset afterwards. After the
      // record 1, 2, 3, a lone third line with 4 yields 1, 2, 4.
      current.second = value(std::move(*line), kSecondLabel);
    } else if (line->find(kThirdLabel) != std::string::npos) {
      current.third = value(std::move(*line), kThirdLabel);
      out.push_back(current);
    } else if (*line == kHeader) {
      escaped = true;
    }
  }
}

// Composes the path anew from its parts, replacing any stored one. The bytes read are thrown away:
// the read only makes an unusable file show up in the log early.
void RecordLogFile::Start() {
  ComposePath();
  EnsureFile();
  std::vector<uint8_t> ignored;
  ReadBytes(ignored);
}

void RecordLogFile::ComposePath() {
  logPath = engine::Application::dataPath() + kSeparator + folderName + kSeparator + fileName + extension;
}

void RecordLogFile::Report(const std::string& what) {
  // One message per run of failures: the flag stays set until ReadBytes succeeds again.
  if (reported_) return;
  reported_ = true;
  Debug::LogError("Record log '" + logPath + "': " + what + "; the file is left as it is.", this);
}

void RecordLogFile::EnsureFile() {
  if (logPath.empty()) ComposePath();
  // An existing file is never touched here, whatever it contains.
  if (File::Exists(logPath)) return;
  try {
    const std::string folder = engine::Path::GetDirectoryName(logPath);
    if (!folder.empty()) engine::Directory::CreateDirectory(folder);
  } catch (const engine::IOException& e) {
    Report(e.what());
    return;
  }
  Write(InitialText());
}

bool RecordLogFile::Write(const std::string& text) {
  try {
    File::ReplaceAtomically(logPath, text.data(), text.size());
    return true;
  } catch (const engine::IOException& e) {
    Report(e.what());
    return false;
  }
}

bool RecordLogFile::ReadBytes(std::vector<uint8_t>& bytes) {
  // The size is looked at first so a huge file is never read whole; the bounded read
  // below still counts what it gets.
  std::error_code ec;
  const auto size = std::filesystem::file_size(logPath, ec);
  // If the size cannot be determined, this check is passed over and the read below reports the
  // problem. The shift turns bytes into MiB: 4194304 >> 20 is 4.
  if (!ec && size > kMaxFileBytes) {
    Report("larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    return false;
  }
  try {
    bytes = File::ReadAllBytes(logPath, engine::FileKind::ChatLog);
  } catch (const engine::IOException& e) {
    Report(e.what());
    return false;
  }
  // Covers a file that grew after the size check or whose size was unknown. `bytes` is already
  // filled here, so callers must go by the return value.
  if (bytes.size() > kMaxFileBytes) {
    Report("larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
    return false;
  }
  reported_ = false;
  return true;
}

void RecordLogFile::Append(const std::string& a, const std::string& b, const std::string& c) {
  if (logPath.empty()) ComposePath();
  std::string text;
  if (File::Exists(logPath)) {
    std::vector<uint8_t> bytes;
    // Stopping here protects the file: writing on without its text would replace the old records
    // with just the new one.
    if (!ReadBytes(bytes)) return;
    text = ChatHistoryFile::AsUtf8(bytes);
    // Escaped values in a file written before escaping need the header above them.
    bool escaped = false;
    engine::TextReader lines = engine::TextReader::FromText(text);
    while (std::optional<std::string> line = lines.ReadLine())
      if (*line == kHeader) escaped = true;
    // The header gets a line of its own, because FormatRecord starts with a line break. Records
    // above it are still read without unescaping.
    if (!escaped) text += "\n" + std::string(kHeader);
  } else {
    text = InitialText();
  }
  Write(text + FormatRecord(a, b, c));
}

void RecordLogFile::ReadAll() {
  EnsureFile();
  std::vector<uint8_t> bytes;
  if (!ReadBytes(bytes)) return;
  // Parsing starts from the fields left by the previous read and stores them back afterwards, so
  // values carry over between calls as they do between records.
  RecordLogEntry current{currentFirst, currentSecond, currentThird};
  ReadText(ChatHistoryFile::AsUtf8(bytes), current, records);
  currentFirst = std::move(current.first);
  currentSecond = std::move(current.second);
  currentThird = std::move(current.third);
}

// Resets only the file; `records` and the current fields keep what was read before.
void RecordLogFile::Clear() {
  if (logPath.empty()) ComposePath();
  Write(InitialText());
}

}  // namespace game

#pragma once
// A text log of three-field records under the game's data folder: created with a fixed
// initial text, appended to, read back into a list and reset. Nothing in the game calls
// it; scene data may bind its operations that take no arguments.
//
// Values are escaped on write (backslash, line breaks and the labels' character '@', as
// the chat log does), so a value can neither cut its record nor forge another. The reader
// unescapes from the line that equals the header on, so files written before escaping
// read as they always did. Every write replaces the file atomically; a file that cannot
// be read (or is larger than kMaxFileBytes) is reported once and left as it is.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

struct RecordLogEntry {
  std::string first;
  std::string second;
  std::string third;

  bool operator==(const RecordLogEntry&) const = default;
  static void Declare(engine::Declaration<RecordLogEntry>& d);
};

class RecordLogFile : public engine::MonoBehaviour {
  ENGINE_OBJECT(RecordLogFile, engine::MonoBehaviour)

 public:
  static constexpr size_t kMaxFileBytes = size_t(4) << 20;
  static constexpr const char* kSeparator = "/";
  static constexpr const char* kHeader = "# Record log, escaped values";
  static constexpr const char* kFirstLabel = "@first: ";
  static constexpr const char* kSecondLabel = "@second: ";
  static constexpr const char* kThirdLabel = "@third: ";
  // Writer texts 1 to 4; 1 to 3 end with the labels, so a record reads back as one.
  static constexpr const char* kWriter1 = "\n@first: ";
  static constexpr const char* kWriter2 = "\n@second: ";
  static constexpr const char* kWriter3 = "\n@third: ";
  static constexpr const char* kWriter4 = "\n";

  std::string folderName = "RecordLogs";
  std::string fileName = "record_log";
  std::string extension = ".txt";
  std::string logPath;
  std::string currentFirst;
  std::string currentSecond;
  std::string currentThird;
  std::vector<RecordLogEntry> records;

  void Start() override;
  void EnsureFile();
  void Append(const std::string& a, const std::string& b, const std::string& c);
  // Appends the records of the whole file to `records` (never emptied first).
  void ReadAll();
  void Clear();

  // The file's whole content when new or reset.
  static std::string InitialText();
  // The seven parts of one appended record, values escaped.
  static std::string FormatRecord(std::string_view a, std::string_view b, std::string_view c);
  // Reads decoded text line by line: `current` carries the fields over from record to
  // record, each third-label line appends a record to `out`.
  static void ReadText(std::string_view text, RecordLogEntry& current, std::vector<RecordLogEntry>& out);

  static void Declare(engine::Declaration<RecordLogFile>& d);

 private:
  void ComposePath();
  // The file's bytes, or false (reported once) when it cannot be used.
  bool ReadBytes(std::vector<uint8_t>& bytes);
  bool Write(const std::string& text);
  void Report(const std::string& what);
  bool reported_ = false;
};

}  // namespace game

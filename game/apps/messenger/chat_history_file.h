#pragma once
// The messenger's chat log: one five-line record per posted text message, appended to a
// text file next to the game's data folder and replayed into the conversations at start.
//
// Values are escaped on write (backslash, line feed, carriage return and the label
// character '@'), so neither a line break nor a label typed into a message can cut a
// record or forge another one. A file is read escaped from the line that equals the
// header on; files written before escaping existed carry no such line and are read raw.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/data/declare.h"
#include "engine/io/text_reader.h"

namespace game {

class MessengerScreen;

// One record's five fields, as read or to be written.
struct ChatLogRecord {
  std::string conversation;
  std::string kind;
  std::string sender;
  std::string message;
  std::string time;
};

// What one line of the log was read as.
enum class ChatLogLine { Skipped, Header, Conversation, Kind, Sender, Message, Time };

// The line reader of the log, apart from any messenger so it can be driven line by line.
// Fields are kept across records as the format has always done, but a record that lacks
// one of its lines is reported as damaged and not offered for replay.
class ChatLogReader {
 public:
  // Reads one line (without its terminator) and stores its value in current().
  ChatLogLine ReadLine(std::string_view line);
  // After a Time line: whether the record that closed had all five lines.
  bool recordComplete() const { return recordComplete_; }
  // Call once at the end of the input; a record left open there is a cut record.
  void Finish();
  // Marks damage found outside the line reader (bad UTF-8 in the file).
  void NoteDamage(const std::string& what);
  // A whole file: its encoding checked (bad UTF-8 or UTF-16 is damage), decoded by its
  // byte-order mark, every line read and handed on, then Finish. Returns the encoding.
  engine::TextEncoding ReadFile(std::vector<uint8_t> bytes, const std::function<void(ChatLogLine)>& onLine);

  const ChatLogRecord& current() const { return current_; }
  bool escaped() const { return escaped_; }
  size_t lineNumber() const { return lineNumber_; }
  size_t damageCount() const { return damageCount_; }
  // The first damage found, with its line number; empty when there is none.
  const std::string& firstDamage() const { return firstDamage_; }

 private:
  void Damage(const std::string& what);

  ChatLogRecord current_;
  unsigned seen_ = 0;  // bit per line of the open record
  bool recordComplete_ = false;
  bool escaped_ = false;
  size_t lineNumber_ = 0;
  size_t damageCount_ = 0;
  std::string firstDamage_;
};

class ChatHistoryFile : public engine::MonoBehaviour {
  ENGINE_OBJECT(ChatHistoryFile, engine::MonoBehaviour)

 public:
  // The three words the messenger passes to Append.
  static constexpr const char* kTextKind = "text";
  static constexpr const char* kSentWord = "sent";
  static constexpr const char* kReceivedWord = "received";

  // The file's fixed texts. Every label holds the label character, which no escaped value
  // does; each long label begins with its short form.
  static constexpr const char* kHeader = "# Messenger chat log, escaped values";
  static constexpr const char* kConversationLabel = "@chat: ";
  static constexpr const char* kKindLabel = "@kind";
  static constexpr const char* kKindLabelLong = "@kind: ";
  static constexpr const char* kSenderLabel = "@from";
  static constexpr const char* kSenderLabelLong = "@from: ";
  static constexpr const char* kMessageLabel = "@text";
  static constexpr const char* kMessageLabelLong = "@text: ";
  static constexpr const char* kTimeLabel = "@time";
  static constexpr const char* kTimeLabelLong = "@time: ";
  static constexpr char kLabelChar = '@';
  // Closes every record; holds no label.
  static constexpr const char* kRecordEnd = "\n";
  static constexpr const char* kDataFolderSuffix = "_Data";
  static constexpr const char* kPathSeparator = "/";

  engine::Ref<MessengerScreen> messenger;
  std::string folderName = "ChatLogs";
  std::string fileName = "chat_history";
  std::string extension = ".txt";
  std::string path;
  std::string readConversation;
  std::string readKind;
  std::string readSender;
  std::string readText;
  std::string readTime;

  void Start() override;

  // Builds `path`; a missing file is created with the header only.
  void EnsureFile();
  // Rebuilds every logged text message in its conversation; never writes the file.
  void LoadAndReplay();
  // One record, one open-append-close.
  void Append(const std::string& conversation, const std::string& kind,
              const std::string& sender, const std::string& message, const std::string& time);
  // The header alone becomes the whole file.
  void Clear();

  // The log's folder root: the data path without its last folder when that is named
  // "<product><suffix>", so the folder that holds the data folder, with its separator.
  static std::string LogRoot();
  // A file's text as UTF-8 bytes that read back as the same lines, its encoding decoded
  // by its mark (given back through `encoding`).
  static std::string AsUtf8(std::span<const uint8_t> bytes, engine::TextEncoding* encoding = nullptr);
  // The eleven parts of one record, values escaped.
  static std::string FormatRecord(const ChatLogRecord& record);
  static std::string Escape(std::string_view value);
  // Unknown escapes stay as written; `ok` (when given) turns false on one.
  static std::string Unescape(std::string_view value, bool* ok = nullptr);

  static void Declare(engine::Declaration<ChatHistoryFile>& d);

 private:
  enum class FileMode { Unknown, Raw, Escaped };
  // Whether the file at `path` ends in escaped values; learnt when it is made, read or
  // first appended to.
  FileMode mode_ = FileMode::Unknown;
  // Whether that file is UTF-8; a UTF-16 one is rewritten as UTF-8 by its first append.
  bool utf8_ = true;
};

}  // namespace game

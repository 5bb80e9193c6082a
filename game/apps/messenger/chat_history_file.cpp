/*
 * Writes messages to a text file as labelled lines and turns those lines back into replayed
 * messages. ChatLogReader is a state machine fed one line at a time; LoadAndReplay runs it over
 * the file and hands complete records to the screen, while Append formats one record and adds it
 * at the end. `mode_` and `utf8_` carry what was learnt about the file from one call to the next,
 * so that Append reads the file only when it has to. `path` must be built, as EnsureFile does,
 * before Append or Clear will act.
 */
#include "game/apps/messenger/chat_history_file.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/io/application.h"
#include "engine/io/file.h"
#include "engine/io/text_reader.h"
#include "game/apps/messenger/messenger_screen.h"

namespace game {

using engine::Debug;
using engine::Directory;
using engine::File;
using engine::IOException;
using engine::Path;

namespace {

// One bit for each of a record's five lines; kSeenAll is 31, all five set. A further label would
// need its own bit and a larger shift here, or records would no longer compare as complete.
enum : unsigned {
  kSeenConversation = 1u << 0,
  kSeenKind = 1u << 1,
  kSeenSender = 1u << 2,
  kSeenMessage = 1u << 3,
  kSeenTime = 1u << 4,
  kSeenAll = (1u << 5) - 1,
};

// Copies the text between the matches in a single pass, so text joined by a removal is not
// searched again: taking "ab" out of "aabb" leaves "ab".
void RemoveAll(std::string& s, std::string_view what) {
  // An empty text is found at every position without moving `from` on, so the loop below would not
  // end.
  if (what.empty()) return;
  std::string out;
  out.reserve(s.size());
  size_t from = 0;
  for (size_t at; (at = s.find(what, from)) != std::string::npos; from = at + what.size())
    out.append(s, from, at - from);
  // `from` is still 0 only when nothing was found, and the string then stays untouched.
  if (from == 0) return;
  out.append(s, from, std::string::npos);
  s = std::move(out);
}

bool Contains(std::string_view line, std::string_view label) {
  return line.find(label) != std::string_view::npos;
}

bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The header and any other line starting with '#' are notes, not records.
bool IsComment(std::string_view line) { return !line.empty() && line.front() == '#'; }

// What is wrong with the file's encoding (its mark decides which), or nothing.
std::optional<std::string> EncodingDamage(const std::vector<uint8_t>& bytes) {
  if (std::optional<engine::EncodingDamage> bad = engine::FirstEncodingDamage(bytes)) return bad->Describe();
  return std::nullopt;
}

// Looks at every line, not just the first, because Append puts the header in the middle of a file
// that began without escaping.
bool HasHeaderLine(std::string_view text) {
  engine::TextReader reader = engine::TextReader::FromText(text);
  while (std::optional<std::string> line = reader.ReadLine())
    if (*line == ChatHistoryFile::kHeader) return true;
  return false;
}

std::string FileError(const std::string& path, const std::exception& e) {
  return "Chat log '" + path + "': " + e.what();
}

}  // namespace

// ---- reader ---------------------------------------------------------------------------

void ChatLogReader::Damage(const std::string& what) {
  // Every problem is counted, but only the first is described.
  if (damageCount_++ == 0) firstDamage_ = "line " + std::to_string(lineNumber_) + ": " + what;
}

// Encoding damage is noted before any line is read, so it has no line number to give.
void ChatLogReader::NoteDamage(const std::string& what) {
  if (damageCount_++ == 0) firstDamage_ = what;
}

// A label line stores its value and sets its bit in `seen_`; a Conversation line opens a record
// and a Time line closes it. Other lines leave an open record open.
ChatLogLine ChatLogReader::ReadLine(std::string_view line) {
  ++lineNumber_;
  // Holds for the line just read only, so a caller must ask right after a Time line.
  recordComplete_ = false;

  // A line is recognised by the short label but has the long one cut out. "@kind:text", without
  // the space, therefore counts as a Kind line and keeps its label in the value.
  struct Label {
    const char* recognise;
    const char* strip;
    ChatLogLine kind;
    unsigned bit;
    std::string ChatLogRecord::*field;
  };
  // Tested in this order; the first label the line holds decides.
  static const Label kLabels[] = {
      {ChatHistoryFile::kConversationLabel, ChatHistoryFile::kConversationLabel,
       ChatLogLine::Conversation, kSeenConversation, &ChatLogRecord::conversation},
      {ChatHistoryFile::kKindLabel, ChatHistoryFile::kKindLabelLong, ChatLogLine::Kind, kSeenKind,
       &ChatLogRecord::kind},
      {ChatHistoryFile::kSenderLabel, ChatHistoryFile::kSenderLabelLong, ChatLogLine::Sender,
       kSeenSender, &ChatLogRecord::sender},
      {ChatHistoryFile::kMessageLabel, ChatHistoryFile::kMessageLabelLong, ChatLogLine::Message,
       kSeenMessage, &ChatLogRecord::message},
      {ChatHistoryFile::kTimeLabel, ChatHistoryFile::kTimeLabelLong, ChatLogLine::Time, kSeenTime,
       &ChatLogRecord::time},
  };

  for (const Label& label : kLabels) {
    // The label may stand anywhere in the line. An escaped value holds no '@', so in an escaped
    // record only the label that was written as one can match.
    if (!Contains(line, label.recognise)) continue;
    std::string value(line);
    RemoveAll(value, label.strip);
    // Unescaping must follow the removal of the label. A message "@text: hi" is stored as "@text:
    // \atext: hi"; unescaped first, it would hold the label twice and lose the typed one as well.
    if (escaped_) {
      bool ok = true;
      value = ChatHistoryFile::Unescape(value, &ok);
      if (!ok) Damage("unknown escape sequence");
    }
    current_.*label.field = std::move(value);

    // Bits still set here belong to a record that never reached its Time line. They are reported
    // and then dropped, so they cannot help to complete the new record.
    if (label.kind == ChatLogLine::Conversation && seen_ != 0) Damage("cut record");
    if (label.kind == ChatLogLine::Conversation) seen_ = 0;
    // A repeated Kind, Sender or Message line replaces the value and sets the same bit again,
    // which is not counted as damage.
    seen_ |= label.bit;
    if (label.kind == ChatLogLine::Time) {
      // A record without its Kind line arrives here with 1 + 4 + 8 + 16 = 29 instead of 31 and is
      // reported as cut.
      recordComplete_ = seen_ == kSeenAll;
      if (!recordComplete_) Damage("cut record");
      seen_ = 0;
    }
    return label.kind;
  }

  if (line == ChatHistoryFile::kHeader) {
    // Nothing in the reader turns this off again, so a second header changes nothing.
    escaped_ = true;
    return ChatLogLine::Header;
  }
  // Before escaping, a message's line break left its tail on a line of its own, so only
  // an escaped file can tell a stray line from a message's tail.
  if (escaped_ && !IsBlank(line) && !IsComment(line)) {
    Damage(line.front() == ChatHistoryFile::kLabelChar ? "unknown label" : "text outside a record");
  }
  return ChatLogLine::Skipped;
}

void ChatLogReader::Finish() {
  if (seen_ != 0) Damage("cut record at the end of the file");
  // Cleared so that a second call does not report the same record twice.
  seen_ = 0;
}

engine::TextEncoding ChatLogReader::ReadFile(std::vector<uint8_t> bytes,
                                             const std::function<void(ChatLogLine)>& onLine) {
  // Damage is only noted here; the lines are still decoded and read, so the intact records can be
  // replayed.
  if (std::optional<std::string> bad = EncodingDamage(bytes)) NoteDamage(*bad);
  engine::TextReader text(bytes);
  bytes = {};  // the decoded copy is all the lines need
  while (std::optional<std::string> line = text.ReadLine()) onLine(ReadLine(*line));
  Finish();
  return text.currentEncoding();
}

// ---- file -----------------------------------------------------------------------------

std::string ChatHistoryFile::Escape(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      // The backslash is doubled so that typed text and real breaks stay apart: a typed backslash
      // and "n" become "\\n", while a line feed becomes "\n".
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case kLabelChar: out += "\\a"; break;
      default: out += c;
    }
  }
  return out;
}

// Reverses Escape from left to right, taking two characters for each known escape. `ok` is only
// ever set to false, so the caller must set it to true first.
std::string ChatHistoryFile::Unescape(std::string_view value, bool* ok) {
  if (value.find('\\') == std::string_view::npos) return std::string(value);
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash at the very end has no partner; the '\0' sends it to the default case, which
    // keeps it and reports it.
    char next = i + 1 < value.size() ? value[i + 1] : '\0';
    switch (next) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 'a': out += kLabelChar; break;
      default:
        // Kept as written, so nothing typed is lost.
        out += c;
        if (ok) *ok = false;
        // Skips the extra step below, so the character after the backslash is read on its own in
        // the next round.
        continue;
    }
    ++i;
  }
  return out;
}

// The order of the lines matters to the reader: Conversation must come first because it opens the
// record, and Time last because it closes it.
std::string ChatHistoryFile::FormatRecord(const ChatLogRecord& r) {
  std::string out;
  // The 64 covers 35 bytes of labels, 6 line breaks and the short kind and sender words; it is
  // only a hint, and escapes may make the text longer.
  out.reserve(64 + r.conversation.size() + r.message.size() + r.time.size());
  // Starts a fresh line even if the file's last line has no terminator. After a finished record
  // this gives a blank line, which the reader skips.
  out += "\n";
  out += kConversationLabel;
  out += Escape(r.conversation);
  out += "\n";
  out += kKindLabelLong;
  out += Escape(r.kind);
  out += "\n";
  out += kSenderLabelLong;
  out += Escape(r.sender);
  out += "\n";
  out += kMessageLabelLong;
  out += Escape(r.message);
  out += "\n";
  out += kTimeLabelLong;
  out += Escape(r.time);
  out += kRecordEnd;
  return out;
}

std::string ChatHistoryFile::AsUtf8(std::span<const uint8_t> bytes, engine::TextEncoding* encoding) {
  engine::TextReader reader(bytes);
  // This tells the encoding of the source bytes; the text returned is UTF-8 either way.
  if (encoding) *encoding = reader.currentEncoding();
  std::string text = reader.ReadToEnd();
  // A text that itself begins with U+FEFF keeps it: a reader takes the first as the mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.insert(0, "\xEF\xBB\xBF");
  return text;
}

std::string ChatHistoryFile::LogRoot() {
  // Only the data folder itself is cut: the same text elsewhere in the path (a parent
  // folder named like it, say) must not move the log out of the folders it names.
  std::string root = engine::Application::dataPath();
  const std::string dataFolder = engine::Application::productName() + kDataFolderSuffix;
  const size_t cut = root.size() >= dataFolder.size() ? root.size() - dataFolder.size() : std::string::npos;
  // With the product "Chat", "/games/Chat_Data" is cut at 7 and gives "/games/".
  // "/games/MyChat_Data" also ends in "Chat_Data", but the character before the cut is 'y', not
  // '/', so it stays whole.
  if (cut != std::string::npos && root.ends_with(dataFolder) && (cut == 0 || root[cut - 1] == '/'))
    root.erase(cut);
  return root;
}

void ChatHistoryFile::Start() {
  // A messenger that was already set is kept. LoadAndReplay dereferences this, so it must be set
  // by then.
  if (!messenger) messenger = GetComponent<MessengerScreen>();
}

void ChatHistoryFile::EnsureFile() {
  std::string built = LogRoot() + folderName + kPathSeparator + fileName + extension;
  // What was learnt belongs to the old path; Unknown makes the next Append read the new file
  // before adding to it.
  if (built != path) mode_ = FileMode::Unknown;
  path = std::move(built);
  // An existing file is not looked into here; its mode is learnt by LoadAndReplay or the first
  // Append.
  if (File::Exists(path)) return;
  const std::string folder = Path::GetDirectoryName(path);
  if (!folder.empty()) Directory::CreateDirectory(folder);
  File::WriteAllText(path, std::string(kHeader) + "\n");
  mode_ = FileMode::Escaped;
  utf8_ = true;
}

void ChatHistoryFile::LoadAndReplay() {
  // An unusable log must not cost the messenger its start-up: it is reported and read as
  // missing, and whatever file is there stays as it is.
  std::vector<uint8_t> bytes;
  bool readable = true;
  try {
    EnsureFile();
  } catch (const IOException& e) {
    Debug::LogError(FileError(path, e) + "; nothing replayed.", this);
    readable = false;
  }

  MessengerScreen& screen = *messenger;
  // The screen stays disabled while messages are replayed into it; both ways out below enable it
  // again.
  screen.set_enabled(false);
  if (readable) {
    try {
      bytes = File::ReadAllBytes(path, engine::FileKind::ChatLog);
    } catch (const IOException& e) {
      Debug::LogError(FileError(path, e) + "; nothing replayed.", this);
      readable = false;
    }
  }
  if (!readable) {
    screen.set_enabled(true);
    return;
  }

  ChatLogReader reader;
  const std::string textKind = kTextKind, sent = kSentWord, received = kReceivedWord;
  // The callback runs after each line has been stored, so `current()` and `recordComplete()`
  // already describe that line.
  const engine::TextEncoding encoding = reader.ReadFile(std::move(bytes), [&](ChatLogLine kind) {
    const ChatLogRecord& r = reader.current();
    switch (kind) {
      case ChatLogLine::Conversation: readConversation = r.conversation; break;
      case ChatLogLine::Kind: readKind = r.kind; break;
      case ChatLogLine::Sender: readSender = r.sender; break;
      case ChatLogLine::Message: readText = r.message; break;
      case ChatLogLine::Time: {
        readTime = r.time;
        // Set before the test below, so the screen takes this time even from a record that is not
        // replayed.
        screen.timeText = readTime;
        // Incomplete records and kinds other than "text" stop here; a sender word that is neither
        // "sent" nor "received" is passed over as well.
        if (!reader.recordComplete() || readKind != textKind) break;
        if (readSender == sent)
          screen.ReplayMessage(readConversation, readText, readTime, true);
        else if (readSender == received)
          screen.ReplayMessage(readConversation, readText, readTime, false);
        break;
      }
      case ChatLogLine::Header:
      case ChatLogLine::Skipped: break;
    }
  });
  // Kept for Append: a UTF-8 file needs no second reading, while any other encoding makes the next
  // append read and rewrite it.
  utf8_ = encoding == engine::TextEncoding::UTF8;
  mode_ = reader.escaped() ? FileMode::Escaped : FileMode::Raw;

  if (reader.damageCount() > 0) {
    Debug::LogWarning("Chat log '" + path + "' is damaged (" + std::to_string(reader.damageCount()) +
                          " problem(s), first at " + reader.firstDamage() +
                          "); the readable records were replayed and the file is left as it is.",
                      this);
  }
  screen.set_enabled(true);
}

void ChatHistoryFile::Append(const std::string& conversation, const std::string& kind,
                             const std::string& sender, const std::string& message,
                             const std::string& time) {
  if (path.empty()) {
    Debug::LogError("Chat log: a message was posted before the log's path was built; it is not logged.",
                    this);
    return;
  }
  // A failing log loses this record only; the send that logs it goes on.
  try {
    std::string out;
    // The whole file again, as UTF-8, when this append must rewrite it.
    std::optional<std::string> rewrite;
    // The file may have gone since it was loaded. The header then goes into `out` ahead of the
    // record, and both are written by the one append at the end.
    if (!File::Exists(path)) {
      const std::string folder = Path::GetDirectoryName(path);
      if (!folder.empty()) Directory::CreateDirectory(folder);
      out = std::string(kHeader) + "\n";
      mode_ = FileMode::Escaped;
      utf8_ = true;
    } else if (mode_ == FileMode::Unknown || !utf8_) {
      const std::vector<uint8_t> bytes = File::ReadAllBytes(path, engine::FileKind::ChatLog);
      engine::TextEncoding encoding = engine::TextEncoding::UTF8;
      std::string text = AsUtf8(bytes, &encoding);
      utf8_ = encoding == engine::TextEncoding::UTF8;
      // Judged on the decoded text, so the header is found in a UTF-16 file too.
      mode_ = HasHeaderLine(text) ? FileMode::Escaped : FileMode::Raw;
      if (!utf8_) {
        // UTF-8 appended to a UTF-16 file would make the whole file unreadable; it is
        // rewritten once as UTF-8, unless that would change what it holds.
        if (std::optional<std::string> bad = EncodingDamage(bytes)) {
          Debug::LogError("Chat log '" + path + "' is UTF-16 with " + *bad +
                              "; it is left as it is and the message is not logged.",
                          this);
          return;
        }
        rewrite = std::move(text);
      }
    }
    if (mode_ == FileMode::Raw) {
      // An older file without escaping: the header line switches the reader to escaped
      // values for everything after it, and nothing before it changes.
      out += "\n";
      // No line break is added here: the one that begins the record ends this line, and the header
      // must have a line to itself to be recognised.
      out += kHeader;
      mode_ = FileMode::Escaped;
    }
    out += FormatRecord({conversation, kind, sender, message, time});
    if (rewrite) {
      *rewrite += out;
      // The old text and the new record go out together, so a single replacement both converts the
      // file and logs the message.
      File::ReplaceAtomically(path, rewrite->data(), rewrite->size());
      // Set only once the replacement has succeeded. Had it thrown, `utf8_` would still be false
      // and the next append would read the file again and learn both values anew.
      utf8_ = true;
    } else {
      File::AppendAllText(path, out);
    }
  } catch (const IOException& e) {
    Debug::LogError(FileError(path, e) + "; the message is not logged.", this);
  }
}

void ChatHistoryFile::Clear() {
  if (path.empty()) {
    Debug::LogError("Chat log: cleared before the log's path was built; nothing changed.", this);
    return;
  }
  try {
    const std::string folder = Path::GetDirectoryName(path);
    // Clearing also works when the folder is gone; it is made again before the file is written.
    if (!folder.empty()) Directory::CreateDirectory(folder);
    const std::string header = std::string(kHeader) + "\n";
    File::ReplaceAtomically(path, header.data(), header.size());
    // Both values change only after the write, so a failed clear leaves them describing the old
    // log.
    mode_ = FileMode::Escaped;
    utf8_ = true;
  } catch (const IOException& e) {
    Debug::LogError(FileError(path, e) + "; the log is not cleared.", this);
  }
}

// `mode_` and `utf8_` are left out; they are worked out from the file at run time.
void ChatHistoryFile::Declare(engine::Declaration<ChatHistoryFile>& d) {
  d.Field("messenger", &ChatHistoryFile::messenger)
      .Field("folderName", &ChatHistoryFile::folderName)
      .Field("fileName", &ChatHistoryFile::fileName)
      .Field("extension", &ChatHistoryFile::extension)
      .Field("path", &ChatHistoryFile::path)
      .Field("readConversation", &ChatHistoryFile::readConversation)
      .Field("readKind", &ChatHistoryFile::readKind)
      .Field("readSender", &ChatHistoryFile::readSender)
      .Field("readText", &ChatHistoryFile::readText)
      .Field("readTime", &ChatHistoryFile::readTime)
      .Method("EnsureFile", &ChatHistoryFile::EnsureFile)
      .Method("LoadAndReplay", &ChatHistoryFile::LoadAndReplay)
      .Method("Clear", &ChatHistoryFile::Clear);
}

ENGINE_REGISTER(ChatHistoryFile)

}  // namespace game

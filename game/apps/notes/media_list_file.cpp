/*
 * Turns the bytes of the media list file into documents for the screen, and the screen's saved
 * records back into that file. Load makes sure the file exists, has Read decode it and hands each
 * document to the screen; Read feeds a LineReader line by line, and the reader fills the result it
 * was given. Save goes the other way through TooLong and Format, with the limits that reading
 * applies, so nothing is written that would be refused for its size. Both directions share
 * damaged_: Load sets it, and Save uses it to decide whether the old file moves aside first.
 */
#include "game/apps/notes/media_list_file.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/data/declare.h"
#include "engine/io/file.h"
#include "engine/io/keep_aside.h"
#include "engine/io/text_reader.h"
#include "game/apps/messenger/chat_history_file.h"
#include "game/apps/notes/media_list_screen.h"

namespace game {

using engine::Debug;
using engine::File;
using engine::IOException;

namespace {

constexpr char kMarkerChar = '@';

// Works in one pass from left to right, so a marker that only forms once an inner copy is cut out
// stays: "@in@index: dex: 5" becomes "@index: 5". When nothing matches, from is still 0 and s is
// left untouched.
void RemoveAll(std::string& s, std::string_view what) {
  std::string out;
  size_t from = 0;
  for (size_t at; (at = s.find(what, from)) != std::string::npos; from = at + what.size()) out.append(s, from, at - from);
  if (from == 0) return;
  out.append(s, from, std::string::npos);
  s = std::move(out);
}

// An empty line counts as blank too; Escaped relies on that before it looks at the first
// character.
bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// Reads lines one at a time; stops for good at the first damage.
class LineReader {
 public:
  explicit LineReader(MediaListReading& out) : out_(out) {}

  bool Line(std::string_view line) {
    ++lineNumber_;
    // The header may come after raw lines: documents already read stay, and only the lines after
    // it are read as escaped. A second header line is skipped as a '#' line.
    if (!escaped_ && line == MediaListFile::kHeader) {
      escaped_ = true;
      return true;
    }
    return escaped_ ? Escaped(line) : Raw(line);
  }

  void Finish() {
    // Only Escaped moves expect_ away from Index, so a raw file is never reported as cut here.
    if (!out_.damaged && expect_ != Expect::Index) Damage("cut block at the end of the file");
  }

  void Damage(const std::string& what) {
    // The first damage wins; later calls leave its message and line number alone.
    if (out_.damaged) return;
    out_.damaged = true;
    out_.damage = "line " + std::to_string(lineNumber_) + ": " + what;
  }

 private:
  enum class Expect { Index, Title, Body };

  // The whole text must be one int: "12" and "-1" pass, while "", "12 " and a number beyond int
  // fail. The value itself is dropped, so documents keep the order of their blocks, whatever their
  // indices say.
  static bool ParseIndex(std::string_view text) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size();
  }

  // The limit is inclusive and counts the bytes of the unescaped value: 65536 pass, 65537 are
  // damage.
  bool Text(std::string& value, const char* what) {
    if (value.size() <= MediaListFile::kMaxTextBytes) return true;
    Damage(std::string(what) + " longer than 64 KiB");
    return false;
  }

  bool Add(std::string body) {
    if (!Text(body, "body")) return false;
    // title_ is copied, not moved, so in a raw file a second body line without a new title gets
    // the same title again.
    out_.documents.push_back({title_, std::move(body)});
    return true;
  }

  // The format as it always was: a marker anywhere in the line, every copy removed.
  bool Raw(std::string_view line) {
    std::string value(line);
    // The markers are tried in the order index, title, body, so a raw line that holds several
    // counts as the first of these. A line without a marker is ignored.
    if (value.find(MediaListFile::kIndexMarker) != std::string::npos) {
      RemoveAll(value, MediaListFile::kIndexMarker);
      if (ParseIndex(value)) return true;
      Damage("bad index line");
      return false;
    }
    if (value.find(MediaListFile::kTitleMarker) != std::string::npos) {
      RemoveAll(value, MediaListFile::kTitleMarker);
      title_ = std::move(value);
      return Text(title_, "title");
    }
    if (value.find(MediaListFile::kBodyMarker) != std::string::npos) {
      RemoveAll(value, MediaListFile::kBodyMarker);
      return Add(std::move(value));
    }
    return true;
  }

  // No value holds the marker character, so a marker opens its line and blocks are whole.
  bool Escaped(std::string_view line) {
    // The blank test must come first, since front() on an empty view is undefined.
    if (IsBlank(line) || line.front() == '#') return true;
    struct Marker {
      const char* text;
      Expect expect;
    };
    static const Marker kMarkers[] = {{MediaListFile::kIndexMarker, Expect::Index},
                                      {MediaListFile::kTitleMarker, Expect::Title},
                                      {MediaListFile::kBodyMarker, Expect::Body}};
    for (const Marker& m : kMarkers) {
      if (!line.starts_with(m.text)) continue;
      // Blocks must run index, title, body. After "@index: 0", a body line finds Title expected
      // and ends the reading, so no document takes over the title of the one before.
      if (m.expect != expect_) {
        Damage("cut block");
        return false;
      }
      const std::string_view rest = line.substr(std::string_view(m.text).size());
      if (m.expect == Expect::Index) {
        if (!ParseIndex(rest)) {
          Damage("bad index line");
          return false;
        }
        expect_ = Expect::Title;
        return true;
      }
      bool ok = true;
      std::string value = ChatHistoryFile::Unescape(rest, &ok);
      if (!ok) {
        Damage("unknown escape sequence");
        return false;
      }
      if (m.expect == Expect::Title) {
        title_ = std::move(value);
        expect_ = Expect::Body;
        return Text(title_, "title");
      }
      // The block is complete before its length is checked; if Add refuses the body, the damage is
      // already recorded and Line returns false.
      expect_ = Expect::Index;
      return Add(std::move(value));
    }
    // Reached when no known marker opens the line: "@foo" is an unknown marker, "foo" is text
    // outside a block.
    Damage(line.find(kMarkerChar) != std::string_view::npos ? "unknown marker" : "text outside a block");
    return false;
  }

  MediaListReading& out_;
  bool escaped_ = false;
  Expect expect_ = Expect::Index;
  size_t lineNumber_ = 0;
  std::string title_;
};

std::string FileError(const std::string& path, const std::exception& e) {
  return "Media list '" + path + "': " + e.what();
}

}  // namespace

MediaListReading MediaListFile::Read(std::span<const uint8_t> bytes) {
  MediaListReading out;
  LineReader reader(out);
  if (bytes.size() > kMaxFileBytes) {
    reader.Damage("the file is larger than 4 MiB; nothing was read");
    return out;
  }
  // Only what comes before bad bytes is read, up to the last whole line there.
  const std::optional<engine::EncodingDamage> bad = engine::FirstEncodingDamage(bytes);
  std::string text = engine::TextReader(bad ? bytes.first(bad->offset) : bytes).ReadToEnd();
  if (bad) {
    // The line holding the bad bytes is dropped with them: "a\nb\ncd" before the damage is cut to
    // "a\nb\n". With no line break at all, nothing is left to read.
    const size_t end = text.find_last_of("\r\n");
    text.resize(end == std::string::npos ? 0 : end + 1);
  }
  engine::TextReader lines = engine::TextReader::FromText(text);
  bool going = true;
  while (going) {
    std::optional<std::string> line = lines.ReadLine();
    if (!line) break;
    going = reader.Line(*line);
  }
  // Reported after the lines, so damage found in an earlier line keeps its own message.
  if (bad) reader.Damage(bad->Describe());
  if (going) reader.Finish();
  return out;
}

std::string MediaListFile::Format(const std::vector<MediaListDocument>& documents, const std::vector<int>& indices) {
  std::string out = std::string(kHeader) + "\n";
  for (size_t i = 0; i < documents.size(); ++i) {
    out += kIndexMarker;
    // The number written is the one the caller passes, which for Save is the position in the
    // shelf; with indices {0, 2} the second block gets "@index: 2". A document without an entry in
    // indices gets its own position.
    out += std::to_string(i < indices.size() ? indices[i] : static_cast<int>(i));
    out += "\n";
    out += kTitleMarker;
    out += ChatHistoryFile::Escape(documents[i].title);
    out += "\n";
    out += kBodyMarker;
    out += ChatHistoryFile::Escape(documents[i].body);
    out += "\n";
  }
  return out;
}

// Uses the same limit as LineReader::Text. The title is checked first, so it is the one named when
// both are too long; why stays untouched when both fit.
bool MediaListFile::TooLong(const MediaListDocument& d, std::string* why) {
  const char* what = d.title.size() > kMaxTextBytes ? "title" : d.body.size() > kMaxTextBytes ? "body" : nullptr;
  if (what && why) *why = std::string("its ") + what + " is longer than 64 KiB";
  return what != nullptr;
}

void MediaListFile::Start() { TakeScreen(); }

// The screen starts first when it sits before this component, and loads through it.
void MediaListFile::TakeScreen() {
  if (!screen) screen = GetComponent<MediaListScreen>();
}

std::string MediaListFile::ComposedPath() const {
  // With the default fields the part after the root is "MediaList/documents.txt". No separator is
  // put between the root and folderName.
  return ChatHistoryFile::LogRoot() + folderName + kPathSeparator + fileName + extension;
}

void MediaListFile::EnsureFile() {
  path = ComposedPath();
  if (File::Exists(path)) return;
  const std::string folder = engine::Path::GetDirectoryName(path);
  if (!folder.empty()) engine::Directory::CreateDirectory(folder);
  // With the header in place the new file reads as escaped, with no documents and no damage.
  const std::string header = std::string(kHeader) + "\n";
  File::ReplaceAtomically(path, header.data(), header.size());
}

void MediaListFile::Load() {
  namespace fs = std::filesystem;
  std::vector<uint8_t> bytes;
  MediaListReading reading;
  try {
    EnsureFile();
    std::error_code ec;
    // Anything but a regular file, such as a directory, is turned into an IOException, so the
    // catch below treats it like a failed read.
    const auto status = fs::status(path, ec);
    if (ec || !fs::is_regular_file(status)) throw IOException("'" + path + "' is not a regular file");
    const auto size = fs::file_size(path, ec);
    // Checked before the bytes are brought into memory. If the size can't be had, Read still
    // applies the same limit.
    if (!ec && size > kMaxFileBytes) {
      reading.damaged = true;
      reading.damage = "the file is larger than 4 MiB; nothing was read";
    } else {
      bytes = File::ReadAllBytes(path);
      reading = Read(bytes);
    }
  } catch (const IOException& e) {
    // Read as missing; kept aside before a save could replace it.
    reading.damaged = true;
    reading.damage = e.what();
  }
  // Follows the latest reading, so loading a sound file clears an earlier mark.
  damaged_ = reading.damaged;
  TakeScreen();
  if (damaged_)
    Debug::LogWarning("Media list '" + path + "' is damaged (" + reading.damage +
                          "); the documents before the damage were read, and the file is kept as it is "
                          "until the next save moves it aside.",
                      this);
  for (size_t i = 0; i < reading.documents.size(); ++i) {
    recordIndex = static_cast<int>(i);
    readTitle = reading.documents[i].title;
    readBody = reading.documents[i].body;
    // Adding a document also clicks its entry, so the last one read ends up selected.
    screen->AddFromFile(readTitle, readBody);
  }
}

bool MediaListFile::Save() {
  TakeScreen();
  if (!screen || !screen->shelf) {
    Debug::LogError("Media list: saved without a screen and its documents; nothing written.", this);
    return false;
  }
  // The path is still empty when EnsureFile has not run yet.
  if (path.empty()) path = ComposedPath();
  std::vector<MediaListDocument> documents;
  std::vector<int> indices;
  const MediaRecordList& records = screen->shelf->records;
  for (size_t i = 0; i < records.size(); ++i) {
    // A deleted document leaves at the next list build; writing it would bring it back.
    if (!records[i]->saved || records[i]->deleted) continue;
    documents.push_back({records[i]->title, records[i]->body});
    indices.push_back(static_cast<int>(i));
    std::string why;
    // One text over the limit stops the whole save before the file is touched; written out, it
    // would read as damage and cut off the documents after it.
    if (TooLong(documents.back(), &why)) {
      Debug::LogError(FileError(path, IOException("document " + std::to_string(i) + ": " + why)) +
                          "; nothing written.",
                      this);
      return false;
    }
  }
  const std::string text = Format(documents, indices);
  // Measured on the formatted text, because markers and escapes add to the size of the documents.
  if (text.size() > kMaxFileBytes) {
    Debug::LogError("Media list '" + path + "': the documents come to more than 4 MiB; nothing written.", this);
    return false;
  }
  try {
    if (damaged_ && File::Exists(path)) {
      // The first name tried for n = 0 ends in ".corrupt-1". If moving the file fails with an
      // IOException, the catch leaves damaged_ set, so the next save tries again and nothing is
      // replaced.
      const std::string aside =
          engine::KeepAside(path, [&](int n) { return path + ".corrupt-" + std::to_string(n + 1); }, 9999);
      Debug::LogWarning("Media list '" + path + "': the damaged file is kept as '" + aside + "'.", this);
    }
    // Cleared only once the damaged file is out of the way or no longer exists, and before the
    // write, so a failed write does not cause a second move.
    damaged_ = false;
    const std::string folder = engine::Path::GetDirectoryName(path);
    if (!folder.empty()) engine::Directory::CreateDirectory(folder);
    File::ReplaceAtomically(path, text.data(), text.size());
    return true;
  } catch (const IOException& e) {
    Debug::LogError(FileError(path, e) + "; nothing written.", this);
    return false;
  }
}

void MediaListFile::Declare(engine::Declaration<MediaListFile>& d) {
  d.Field("screen", &MediaListFile::screen)
      .Field("folderName", &MediaListFile::folderName)
      .Field("fileName", &MediaListFile::fileName)
      .Field("extension", &MediaListFile::extension)
      .Field("path", &MediaListFile::path)
      .Field("recordIndex", &MediaListFile::recordIndex)
      .Field("readTitle", &MediaListFile::readTitle)
      .Field("readBody", &MediaListFile::readBody)
      .Method("EnsureFile", &MediaListFile::EnsureFile)
      .Method("Load", &MediaListFile::Load);
}

ENGINE_REGISTER(MediaListFile)

}  // namespace game

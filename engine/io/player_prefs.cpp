/*
 * Keeps one in-memory map of typed preference values and moves it between memory and a text file.
 * Public calls that read or change values go through Loaded(), which reads and parses the file on
 * first use. Changes stay in the map until Save turns it into text and replaces the file. Parsing
 * is all or nothing: a bad file is moved aside and the map starts empty. If the file can be
 * neither read nor moved aside, the state records a reason and Save refuses to write, so the
 * user's data is not overwritten.
 */
#include "engine/io/player_prefs.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <variant>

#include "engine/core/exceptions.h"
#include "engine/core/log.h"
#include "engine/io/application.h"
#include "engine/io/file.h"
#include "engine/io/keep_aside.h"
#include "engine/io/text_reader.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr std::string_view kHeader = "engine-playerprefs 1";

using Value = std::variant<int, float, std::string>;

struct PrefsState {
  // Set at the start of a load, even one that then fails, so a bad file is tried and logged once
  // rather than on each access.
  bool loaded = false;
  std::string path;  // the file loaded from, and saved to
  std::map<std::string, Value> values;
  // True while the map may differ from the file. A successful save clears it; a failed one leaves
  // it set, so a later SaveIfDirty tries again.
  bool dirty = false;
  // Set when an unreadable file could not be moved aside: saving would destroy it.
  std::string saveBlockedReason;
};

// Returns the state without loading it. Being a function-local static, it is built on first call,
// so use during static initialisation is fine.
PrefsState& S() {
  static PrefsState s;
  return s;
}

// ---- writing

void AppendHex(std::string& out, unsigned byte) {
  static const char* digits = "0123456789abcdef";
  out += "\\x";
  // The argument must be below 256, or the high digit would index past the table. 0x1F becomes
  // \x1f.
  out += digits[byte >> 4];
  out += digits[byte & 15];
}

// The inverse of LineParser::Quoted. Line breaks have to be escaped because Parse cuts the text at
// raw '\n' before it looks at quotes.
void AppendQuoted(std::string& out, std::string_view s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '\\': out += "\\\\"; ++i; continue;
      case '"': out += "\\\""; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      default: break;
    }
    // 0x7F and the low control bytes are valid one-byte UTF-8, so the decoder below would let them
    // through.
    if (c < 0x20 || c == 0x7F) {
      AppendHex(out, c);
      ++i;
      continue;
    }
    // Keep the file valid UTF-8: stray bytes are escaped, real characters kept as they are.
    Utf8Step step = DecodeUtf8(s, i);
    if (!step.valid) {
      // Escapes one byte and retries at the next instead of skipping step.length, so nothing is
      // lost: E2 82 41 becomes \xe2\x82A.
      AppendHex(out, c);
      ++i;
      continue;
    }
    out.append(s.substr(i, step.length));
    i += step.length;
  }
  out += '"';
}

std::string FormatFloat(float v) {
  if (std::isnan(v)) {
    // Decimal text cannot carry a NaN's sign and payload; the bits can.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, std::bit_cast<uint32_t>(v), 16);
    std::string hex(buf, r.ptr);
    // ParseFloat demands exactly eight digits. The bits 0x7FC00000 are written as nan:7fc00000.
    return "nan:" + std::string(8 - hex.size(), '0') + hex;
  }
  char buf[64];
  // Shortest text that reads back to the same bits, denormals and -0 included.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(buf, r.ptr);
}

// The map iterates in key order, so equal contents give identical bytes. An int 5 under hp becomes
// the line: i "hp" 5
std::string Serialise(const std::map<std::string, Value>& values) {
  std::string out(kHeader);
  out += '\n';
  for (auto& [key, value] : values) {
    // Picks the tag by the variant's index: 0 int, 1 float, 2 string. Reordering the alternatives
    // of Value without this literal would write wrong tags.
    out += "ifs"[value.index()];
    out += ' ';
    AppendQuoted(out, key);
    out += ' ';
    if (auto* i = std::get_if<int>(&value)) {
      out += std::to_string(*i);
    } else if (auto* f = std::get_if<float>(&value)) {
      out += FormatFloat(*f);
    } else {
      AppendQuoted(out, std::get<std::string>(value));
    }
    out += '\n';
  }
  return out;
}

// ---- reading

struct ParseError {
  size_t line;
  std::string reason;
};

// A forward-only cursor over one line. It holds a view, so the line's text must outlive it, and
// pos_ never passes the end.
class LineParser {
 public:
  explicit LineParser(std::string_view s) : s_(s) {}

  // On success error is left untouched. An empty pair of quotes gives an empty string, which is a
  // present result and not a failure. Unescaped control bytes are accepted, though the writer
  // escapes them.
  std::optional<std::string> Quoted(std::string& error) {
    if (!Eat('"')) return Fail(error, "expected '\"'");
    std::string out;
    while (true) {
      if (pos_ >= s_.size()) return Fail(error, "unterminated quoted text");
      char c = s_[pos_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) return Fail(error, "unterminated escape");
      char e = s_[pos_++];
      switch (e) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'x': {
          unsigned byte = 0;
          if (pos_ + 2 > s_.size()) return Fail(error, "short \\x escape");
          auto r = std::from_chars(s_.data() + pos_, s_.data() + pos_ + 2, byte, 16);
          // from_chars stops quietly at the first non-hex character: \x4g would read as 4.
          // Comparing the end pointer insists on both digits.
          if (r.ec != std::errc() || r.ptr != s_.data() + pos_ + 2)
            return Fail(error, "bad \\x escape");
          out += static_cast<char>(byte);
          pos_ += 2;
          break;
        }
        default: return Fail(error, std::string("unknown escape \\") + e);
      }
    }
  }

  // The rest of the line as one token.
  std::string_view Rest() {
    // Spaces are kept, so a trailing space after a number makes the number parsers reject the
    // line.
    std::string_view r = s_.substr(pos_);
    pos_ = s_.size();
    return r;
  }

  bool Eat(char c) {
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool AtEnd() const { return pos_ == s_.size(); }

 private:
  // Returning nullopt_t lets Quoted record the reason and fail in one return statement.
  static std::nullopt_t Fail(std::string& error, std::string reason) {
    error = std::move(reason);
    return std::nullopt;
  }
  std::string_view s_;
  size_t pos_ = 0;
};

std::optional<int> ParseInt(std::string_view t) {
  int v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole token must be consumed, so 12x fails. from_chars also rejects a leading space or
  // plus sign, and 2147483648 fails as out of range.
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(std::string_view t) {
  if (t.starts_with("nan:")) {
    std::string_view hex = t.substr(4);
    uint32_t bits = 0;
    auto r = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    if (hex.size() != 8 || r.ec != std::errc() || r.ptr != hex.data() + hex.size())
      return std::nullopt;
    float f = std::bit_cast<float>(bits);
    // The nan: form is for NaNs alone. nan:3f800000 holds the bits of 1.0 and is refused.
    if (!std::isnan(f)) return std::nullopt;
    return f;
  }
  float v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // Plain "nan" would lose its bits; the writer never produces it.
  if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || std::isnan(v))
    return std::nullopt;
  return v;
}

// Parses the whole file or reports the first bad line; never a partial result.
std::variant<std::map<std::string, Value>, ParseError> Parse(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // an editor's mark
  std::map<std::string, Value> values;
  size_t lineNo = 0, pos = 0;
  while (pos < text.size()) {
    ++lineNo;
    size_t nl = text.find('\n', pos);
    // Without this check a cut file could load wrong data: a final entry of 125 truncated to 12
    // would still parse as a number.
    if (nl == std::string_view::npos)
      return ParseError{lineNo, "the last line has no line end (the file looks cut short)"};
    std::string_view line = text.substr(pos, nl - pos);
    // Advances before the early continues below, which would otherwise loop on the same line.
    pos = nl + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);  // raw CR is always escaped
    if (lineNo == 1) {
      if (line != kHeader)
        return ParseError{lineNo, "expected the header \"" + std::string(kHeader) + "\""};
      continue;
    }
    // Blank lines are skipped but still counted, so reported line numbers match an editor's.
    if (line.empty()) continue;
    const char tag = line[0];
    if ((tag != 'i' && tag != 'f' && tag != 's') || line.size() < 2 || line[1] != ' ')
      return ParseError{lineNo, "expected an entry starting with i, f or s and a space"};
    LineParser q(line.substr(2));
    std::string error;
    auto key = q.Quoted(error);
    if (!key) return ParseError{lineNo, "key: " + error};
    if (!q.Eat(' ')) return ParseError{lineNo, "expected a space after the key"};
    Value value;
    if (tag == 's') {
      auto v = q.Quoted(error);
      if (!v) return ParseError{lineNo, "value: " + error};
      if (!q.AtEnd()) return ParseError{lineNo, "unexpected text after the value"};
      value = std::move(*v);
    } else if (tag == 'i') {
      auto v = ParseInt(q.Rest());
      if (!v) return ParseError{lineNo, "bad int value"};
      value = *v;
    } else {
      auto v = ParseFloat(q.Rest());
      if (!v) return ParseError{lineNo, "bad float value"};
      value = *v;
    }
    // Keys are compared after unescaping and without regard to type, so "A" and "\x41" clash, as
    // do an int and a float of one name.
    if (!values.emplace(std::move(*key), std::move(value)).second)
      return ParseError{lineNo, "duplicate key"};
  }
  // Also reached when the text holds nothing but the byte-order mark.
  if (lineNo == 0) return ParseError{1, "the file is empty (no header)"};
  return values;
}

// Moves a bad file to the first free "<name>.corrupt-N". Returns the new path, or empty
// when it could not be moved.
std::string MoveAside(const std::string& path) {
  try {
    return KeepAside(path, [&](int n) { return path + ".corrupt-" + std::to_string(n + 1); }, 9999);
  } catch (const IOException&) {
    return "";
  }
}

void Load(PrefsState& s) {
  s = PrefsState{};
  s.loaded = true;
  try {
    s.path = PlayerPrefs::filePath();
  } catch (const std::exception& e) {
    s.saveBlockedReason = e.what();
    Debug::LogError(std::string("PlayerPrefs: no persistent data folder: ") + e.what());
    return;
  }
  std::error_code ec;
  // A missing file is the normal first run: empty values, saving allowed. If the existence check
  // itself fails, ec is set and control goes on to the read, which reports the problem and blocks
  // saving.
  if (!fs::exists(s.path, ec) && !ec) return;
  std::vector<uint8_t> bytes;
  try {
    bytes = File::ReadAllBytes(s.path, FileKind::Preferences);
  } catch (const std::exception& e) {
    s.saveBlockedReason = "'" + s.path + "' could not be read";
    Debug::LogError("PlayerPrefs: cannot read '" + s.path + "': " + e.what() +
                    "; using empty preferences and not saving over it.");
    return;
  }
  auto parsed = Parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (auto* values = std::get_if<0>(&parsed)) {
    // Loading leaves dirty false, so a session that only reads preferences does not rewrite the
    // file at quit.
    s.values = std::move(*values);
    return;
  }
  const ParseError& err = std::get<ParseError>(parsed);
  std::string where = "PlayerPrefs: cannot parse '" + s.path + "' at line " +
                      std::to_string(err.line) + ": " + err.reason + "; ";
  // After a successful move saveBlockedReason stays empty, so the next save creates a new file at
  // the original path.
  std::string aside = MoveAside(s.path);
  if (aside.empty()) {
    s.saveBlockedReason = "'" + s.path + "' is corrupt and could not be moved aside";
    Debug::LogError(where + "it could not be moved aside, so preferences are empty and will "
                            "not be saved over it.");
  } else {
    Debug::LogError(where + "kept it as '" + aside + "' and started with empty preferences.");
  }
}

PrefsState& Loaded() {
  auto& s = S();
  if (!s.loaded) Load(s);
  return s;
}

// Matches the stored type exactly, with no conversion: an int 3 read as a float gives the default.
// It uses find, since operator[] would insert the missing key.
template <class T>
T GetTyped(const std::string& key, T defaultValue) {
  auto& values = Loaded().values;
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return defaultValue;
}

void Set(const std::string& key, Value value) {
  auto& s = Loaded();
  s.values[key] = std::move(value);
  // Marked even when the new value equals the old one.
  s.dirty = true;
}

// A crash while saving leaves either the old file or the new one.
bool WriteAtomically(const std::string& path, std::string_view data, std::string& error) {
  std::error_code ec;
  // The error code is ignored on purpose of control flow: if the folder is still missing, the
  // replacement below is what reports failure.
  fs::create_directories(fs::path(path).parent_path(), ec);
  try {
    File::ReplaceAtomically(path, data.data(), data.size());
  } catch (const IOException& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace

// True for a value of any type, so a key can exist while GetInt still returns its default.
bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) != 0; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  return GetTyped<int>(key, defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return GetTyped<float>(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return GetTyped<std::string>(key, defaultValue);
}

// The argument's type selects the variant alternative, and with it the tag written to the file.
void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

void PlayerPrefs::DeleteKey(const std::string& key) {
  auto& s = Loaded();
  // Deleting an absent key causes no write, whereas DeleteAll marks the state dirty even when it
  // was already empty.
  if (s.values.erase(key)) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
  auto& s = Loaded();
  s.values.clear();
  s.dirty = true;
}

// Writes whether or not anything changed, and loads first if nothing has been accessed yet.
void PlayerPrefs::Save() {
  auto& s = Loaded();
  if (!s.saveBlockedReason.empty()) {
    Debug::LogError("PlayerPrefs: not saved: " + s.saveBlockedReason + ".");
    return;
  }
  std::string error;
  if (WriteAtomically(s.path, Serialise(s.values), error)) {
    s.dirty = false;
  } else {
    Debug::LogError("PlayerPrefs: not saved: " + error + ".");
  }
}

void PlayerPrefs::SaveIfDirty() {
  // Uses S() rather than Loaded(), so quitting without having touched preferences does not read
  // the file.
  auto& s = S();
  if (s.loaded && s.dirty) Save();
}

void PlayerPrefs::Reset() { S() = PrefsState{}; }

// Works on the given text alone and leaves the shared state untouched. It writes only one of the
// two outputs: saved on success, error on failure.
bool PlayerPrefs::Reformat(std::string_view fileText, std::string* saved, std::string* error) {
  auto parsed = Parse(fileText);
  if (auto* values = std::get_if<0>(&parsed)) {
    *saved = Serialise(*values);
    return true;
  }
  const ParseError& err = std::get<ParseError>(parsed);
  *error = "line " + std::to_string(err.line) + ": " + err.reason;
  return false;
}

// Computed afresh on each call, while a load stores its result. A changed data folder therefore
// affects saves only after Reset.
std::string PlayerPrefs::filePath() {
  return Path::Combine(Application::persistentDataPath(), kFileName);
}

}  // namespace engine

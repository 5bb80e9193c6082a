/*
 * Turns input script text into a list of timed events, stopping at the first bad line with a
 * ParseError that names file and line. ParseInputScript cuts the text into lines, LineParser
 * splits each into tokens and converts them, and the kind word picks the branch that checks the
 * token count and fills the event. Words that are not built in go to a registry of line kinds,
 * whose own parse function fills the event. That registry is shared by the whole process, so a
 * kind must be registered before a script using it is parsed.
 */
#include "engine/input/input_script.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "engine/io/file.h"

namespace engine {

namespace {

constexpr size_t kEchoBytes = 40;

// Must list the same words as the branches in ParseInputScript. A built-in word left out here
// could be registered, yet its parser would not be reached, because the branches are tried first.
const std::vector<std::string_view>& BuiltInKinds() {
  static const std::vector<std::string_view> kinds{"key",   "axis",  "button", "mouse", "scroll",
                                                   "type",  "click", "touch",  "accel", "mic"};
  return kinds;
}

// A function-local static, so kinds can be registered from other files' static initialisers in any
// order. Map nodes don't move, so a pointer from FindInputScriptLineKind survives later
// registrations.
std::map<std::string, InputScriptLineKind, std::less<>>& LineKinds() {
  static std::map<std::string, InputScriptLineKind, std::less<>> kinds;
  return kinds;
}

struct Token {
  std::string text;
  // Keeps a quoted "down" from being read as the keyword, and marks quoted text that looks like a
  // number.
  bool quoted = false;
};

class LineParser {
 public:
  LineParser(const std::string& file, int line) : file_(file), line_(line) {}

  // Being noreturn lets the converters below end in Fail without returning a value.
  [[noreturn]] void Fail(const std::string& message) const { throw ParseError(file_, line_, message); }

  // Splits on blanks; quotes group, '#' after a blank starts a comment.
  std::vector<Token> Split(std::string_view s) const {
    std::vector<Token> out;
    size_t i = 0;
    while (true) {
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
      // Checked only where a token would start, so a#b stays one word.
      if (i >= s.size() || s[i] == '#') break;
      Token t;
      if (s[i] == '"') {
        t.quoted = true;
        ++i;
        bool closed = false;
        while (i < s.size()) {
          char c = s[i++];
          if (c == '"') {
            closed = true;
            break;
          }
          if (c != '\\') {
            t.text += c;
            continue;
          }
          // A backslash as the last character leaves `closed` false and is reported as an
          // unterminated quote.
          if (i >= s.size()) break;
          switch (char e = s[i++]) {
            case '"': t.text += '"'; break;
            case '\\': t.text += '\\'; break;
            case 'n': t.text += '\n'; break;
            case 't': t.text += '\t'; break;
            default: Fail(std::string("unknown escape \\") + e + " in quoted text");
          }
        }
        if (!closed) Fail("unterminated quote");
        // Rejects "a"b instead of splitting it into two tokens.
        if (i < s.size() && s[i] != ' ' && s[i] != '\t') Fail("expected a blank after the closing quote");
      } else {
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') {
          if (s[i] == '"') Fail("a quote inside a word; quote the whole name");
          t.text += s[i++];
        }
      }
      out.push_back(std::move(t));
    }
    return out;
  }

  // The whole token must be a finite number: 1.5x fails because parsing stops before the x, and
  // inf fails the isfinite test. from_chars ignores the locale, so the decimal mark is always a
  // point.
  double Number(const Token& t, const char* what) const {
    double v = 0;
    const char* b = t.text.data();
    const char* e = b + t.text.size();
    auto [p, ec] = std::from_chars(b, e, v);
    if (t.quoted || t.text.empty() || ec != std::errc() || p != e || !std::isfinite(v))
      Fail(std::string("bad ") + what + " '" + EchoInput(t.text) + "'");
    return v;
  }

  float Float(const Token& t, const char* what) const {
    double v = Number(t, what);
    // Tested while still a double, since converting an out-of-range value to float is undefined.
    // For example 1e39 is a valid double but too large for a float.
    if (std::fabs(v) > std::numeric_limits<float>::max())
      Fail(std::string(what) + " out of range '" + EchoInput(t.text) + "'");
    return static_cast<float>(v);
  }

  bool DownUp(const Token& t, const std::string& kind) const {
    if (!t.quoted && t.text == "down") return true;
    if (!t.quoted && t.text == "up") return false;
    Fail("expected 'down' or 'up' after '" + kind + "', got '" + EchoInput(t.text) + "'");
  }

  KeyCode Key(const Token& t) const {
    KeyCode k = KeyCode::None;
    // KeyCode names are tried first; a result of None falls through to the input names.
    if (ParseKeyCode(t.text, &k) && k != KeyCode::None) return k;
    if (KeyCodeFromInputName(t.text, &k)) return k;
    Fail("unknown key '" + EchoInput(t.text) + "'");
  }

  int MouseButton(const Token& t) const {
    if (t.text == "left") return 0;
    if (t.text == "right") return 1;
    if (t.text == "middle") return 2;
    if (t.text.size() == 1 && t.text[0] >= '0' && t.text[0] <= '6') return t.text[0] - '0';
    Fail("bad mouse button '" + EchoInput(t.text) + "' (0 to 6, left, right or middle)");
  }

 private:
  // A reference, so the file name must outlive the parser.
  const std::string& file_;
  int line_;
};

// The count includes the time and the kind word, so a key line needs 4. With takesName the error
// hints at quoting: 1.0 axis Mouse X 0.5 has 5 tokens where 4 are expected, usually because of an
// unquoted space.
void Expect(const LineParser& p, const std::vector<Token>& tokens, size_t count, const std::string& usage,
            bool takesName = false) {
  if (tokens.size() < count) p.Fail("incomplete event; expected '<time> " + usage + "'");
  if (tokens.size() > count)
    p.Fail("unexpected '" + EchoInput(tokens[count].text) + "' after the event" +
           (takesName ? "; quote names that contain spaces" : ""));
}

}  // namespace

std::vector<InputEvent> ParseInputScript(std::string_view text, const std::string& fileName) {
  std::vector<InputEvent> events;
  // A UTF-8 byte order mark would otherwise stick to the first token and spoil its time.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  double last = 0.0;
  int lineNo = 0;
  size_t pos = 0;
  // With <= a last line without a newline is still read; pos then becomes size + 1 and ends the
  // loop. Text ending in a newline gives one more empty line, which is skipped.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // Accepts CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    LineParser p(fileName, lineNo);
    std::vector<Token> t = p.Split(line);
    if (t.empty()) continue;
    InputEvent e;
    e.file = fileName;
    e.line = lineNo;
    e.time = p.Number(t[0], "time");
    if (e.time < 0) p.Fail("negative time '" + EchoInput(t[0].text) + "'");
    // Equal times are allowed and keep script order. InputService::OnInput relies on times not
    // going back, since it walks the list with a single index.
    if (e.time < last) p.Fail("time " + EchoInput(t[0].text) + " is before the previous event's");
    last = e.time;
    if (t.size() < 2) p.Fail("missing event after the time");
    const std::string& kind = t[1].text;
    if (t[1].quoted) p.Fail("unknown event kind \"" + EchoInput(kind) + "\"");

    if (kind == "key") {
      Expect(p, t, 4, "key down|up <KeyCode>");
      e.kind = InputEventKind::Key;
      e.down = p.DownUp(t[2], kind);
      e.key = p.Key(t[3]);
    } else if (kind == "axis") {
      Expect(p, t, 4, "axis <name> <value>", true);
      e.kind = InputEventKind::Axis;
      e.name = t[2].text;
      e.x = p.Float(t[3], "axis value");
    } else if (kind == "button") {
      Expect(p, t, 4, "button down|up <name>", true);
      e.kind = InputEventKind::Button;
      e.down = p.DownUp(t[2], kind);
      e.name = t[3].text;
    } else if (kind == "mouse") {
      // The move form is told apart before any count check, because it takes 5 tokens and the
      // button form 4.
      if (t.size() >= 3 && !t[2].quoted && t[2].text == "move") {
        Expect(p, t, 5, "mouse move <x> <y>");
        e.kind = InputEventKind::MouseMove;
        e.x = p.Float(t[3], "x");
        e.y = p.Float(t[4], "y");
      } else {
        if (t.size() < 3) p.Fail("incomplete event; expected '<time> mouse move|down|up ...'");
        if (t[2].text != "down" && t[2].text != "up")
          p.Fail("expected 'move', 'down' or 'up' after 'mouse', got '" + EchoInput(t[2].text) + "'");
        Expect(p, t, 4, "mouse down|up <button>");
        e.kind = InputEventKind::MouseButton;
        e.down = p.DownUp(t[2], kind);
        e.mouseButton = p.MouseButton(t[3]);
      }
    } else if (kind == "scroll") {
      Expect(p, t, 4, "scroll <dx> <dy>");
      e.kind = InputEventKind::Scroll;
      e.x = p.Float(t[2], "dx");
      e.y = p.Float(t[3], "dy");
    } else if (kind == "type") {
      Expect(p, t, 3, "type \"<text>\"");
      e.kind = InputEventKind::Type;
      e.text = t[2].text;
    } else if (kind == "click") {
      Expect(p, t, 3, "click <object path>", true);
      // A quoted "" is a real token, so the count check alone lets an empty path through.
      if (t[2].text.empty()) p.Fail("empty object path");
      e.kind = InputEventKind::Click;
      e.name = t[2].text;
    } else if (kind == "touch") {
      if (t.size() < 3) p.Fail("incomplete event; expected '<time> touch down|move|up|cancel <finger> ...'");
      const std::string& phase = t[2].text;
      e.kind = InputEventKind::Touch;
      if (phase == "down" || phase == "move") {
        Expect(p, t, 6, "touch " + phase + " <finger> <x> <y>");
        e.down = true;
        e.moved = phase == "move";
        e.x = p.Float(t[4], "x");
        e.y = p.Float(t[5], "y");
      } else if (phase == "up" || phase == "cancel") {
        Expect(p, t, 4, "touch " + phase + " <finger>");
        // `down` stays false here, which is how InputService::Queue knows to end the touch.
        e.canceled = phase == "cancel";
      } else {
        p.Fail("expected 'down', 'move', 'up' or 'cancel' after 'touch', got '" + EchoInput(phase) + "'");
      }
      // Both forms above guarantee a fourth token. The finger is read as a number and must be
      // whole and within 0 to 1000, so 2.5 fails and the cast to int is exact.
      double finger = p.Number(t[3], "finger");
      if (finger < 0 || finger > 1000 || finger != std::floor(finger)) p.Fail("bad finger '" + EchoInput(t[3].text) + "'");
      e.finger = static_cast<int>(finger);
    } else if (kind == "accel") {
      Expect(p, t, 5, "accel <x> <y> <z>");
      e.kind = InputEventKind::Accel;
      e.x = p.Float(t[2], "x");
      e.y = p.Float(t[3], "y");
      e.z = p.Float(t[4], "z");
    } else if (kind == "mic") {
      Expect(p, t, 4, "mic <device> <level>", true);
      if (t[2].text.empty()) p.Fail("empty microphone name");
      e.kind = InputEventKind::Mic;
      e.name = t[2].text;
      e.x = p.Float(t[3], "microphone level");
      if (e.x < 0) p.Fail("negative microphone level '" + EchoInput(t[3].text) + "'");
    } else if (const InputScriptLineKind* service = FindInputScriptLineKind(kind)) {
      e.kind = InputEventKind::Service;
      e.service = kind;
      std::vector<std::string> words;
      // Skips the time and the kind word. The quoted flags are not passed on, so a service sees
      // plain text.
      for (size_t i = 2; i < t.size(); ++i) words.push_back(t[i].text);
      std::string error;
      // The event already carries its time, file and line when the service's parser gets it.
      if (!service->parse(words, e, &error)) p.Fail(error);
    } else {
      p.Fail("unknown event kind '" + EchoInput(kind) + "'");
    }
    events.push_back(std::move(e));
  }
  return events;
}

std::vector<InputEvent> LoadInputScript(const std::string& path) {
  // The path doubles as the file name in error messages.
  return ParseInputScript(File::ReadAllText(path, FileKind::InputScript), path);
}

void RegisterInputScriptLineKind(const std::string& word, InputScriptLineKind kind) {
  for (std::string_view builtIn : BuiltInKinds())
    if (word == builtIn) throw std::logic_error("input script line kind '" + word + "' is built in");
  // emplace leaves an existing entry alone, so a duplicate throws and the first registration stays
  // in force.
  if (word.empty() || !LineKinds().emplace(word, std::move(kind)).second)
    throw std::logic_error("input script line kind '" + word + "' is taken");
}

const InputScriptLineKind* FindInputScriptLineKind(const std::string& word) {
  auto it = LineKinds().find(word);
  return it == LineKinds().end() ? nullptr : &it->second;
}

std::string EchoInput(std::string_view text) {
  // The dots take 3 bytes, so cutting a text of up to 43 bytes would save nothing; a 44-byte ASCII
  // text becomes 40 bytes plus the dots.
  if (text.size() <= kEchoBytes + 3) return std::string(text);
  // Cut before a UTF-8 continuation byte, never inside a character.
  size_t cut = kEchoBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

}  // namespace engine

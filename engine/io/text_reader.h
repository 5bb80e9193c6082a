#pragma once
// A StreamReader-like reader over decoded text. The whole input is decoded to UTF-8 up
// front: inputs are small game files, and it keeps line reading trivial.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class TextEncoding { UTF8, UTF16LE, UTF16BE, UTF32LE, UTF32BE };

// One step of UTF-8 decoding. An invalid sequence reports the length of its maximal
// ill-formed prefix, so a decoder replaces it with one U+FFFD as .NET does.
struct Utf8Step {
  char32_t codePoint = 0;
  size_t length = 0;
  bool valid = false;
};
Utf8Step DecodeUtf8(std::string_view s, size_t i);
// Well-formed UTF-8 only: no overlong forms, surrogates or code points past U+10FFFF.
bool IsValidUtf8(std::string_view s);
void AppendUtf8(std::string& out, char32_t codePoint);

// Where a file's bytes first break their encoding, as its mark decides it (UTF-32 or UTF-16,
// LE or BE, else UTF-8 with or without its mark): an unpaired surrogate, a code point past
// U+10FFFF, a trailing partial unit or an ill-formed UTF-8 sequence. Nothing when the
// bytes are well formed.
struct EncodingDamage {
  size_t offset = 0;
  bool utf16 = false;
  bool utf32 = false;
  // "invalid UTF-32 at byte N", "invalid UTF-16 at byte N" or "invalid UTF-8 at byte N".
  std::string Describe() const;
};
std::optional<EncodingDamage> FirstEncodingDamage(std::span<const uint8_t> bytes);

class TextReader {
 public:
  // Detects a byte-order mark (UTF-8, UTF-16 LE/BE, UTF-32 LE/BE; FF FE 00 00 is UTF-32 LE,
  // as the runtime reads it); without one the bytes are UTF-8. Invalid sequences become
  // U+FFFD.
  explicit TextReader(std::span<const uint8_t> bytes);
  // Throws IOException when the file cannot be read.
  static TextReader FromFile(const std::string& path);
  // Already-decoded text, like .NET's StringReader: no mark detection.
  static TextReader FromText(std::string_view utf8);

  // A line without its terminator (LF, CR or CRLF); nullopt at the end.
  std::optional<std::string> ReadLine();
  std::string ReadToEnd();
  // The next code point, or -1 at the end.
  int Peek() const;
  int Read();
  bool EndOfStream() const { return pos_ >= text_.size(); }
  TextEncoding currentEncoding() const { return encoding_; }

 private:
  TextReader() = default;
  std::string text_;
  size_t pos_ = 0;
  TextEncoding encoding_ = TextEncoding::UTF8;
};

}  // namespace engine

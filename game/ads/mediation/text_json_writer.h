#pragma once
// Writes values as compact JSON text. Besides the read value type it takes the other
// number kinds, characters, any list or dictionary (keys by their text form) and any
// value with a text form (a ToString member or free function), written as a text.
// Texts are UTF-8 and escaped per UTF-16 unit; NaN and the infinities become null.
#include <concepts>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/io/text_reader.h"
#include "engine/math/float_format.h"
#include "game/ads/mediation/text_json_value.h"

namespace game {

namespace text_json_detail {

template <class T>
concept StringLike = std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<T, std::nullptr_t>;
template <class T>
concept CharKind = std::is_same_v<T, char> || std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
                   std::is_same_v<T, char32_t> || std::is_same_v<T, wchar_t>;
template <class T>
concept NumberKind = std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !CharKind<T>;
template <class T>
concept MapLike = std::ranges::range<T> && requires {
  typename T::key_type;
  typename T::mapped_type;
};
template <class T>
concept MemberText = requires(const T& v) {
  { v.ToString() } -> std::convertible_to<std::string_view>;
};
template <class T>
concept FreeText = requires(const T& v) {
  { ToString(v) } -> std::convertible_to<std::string_view>;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

}  // namespace text_json_detail

class TextJsonWriter {
 public:
  const std::string& text() const { return out_; }
  std::string Take() { return std::move(out_); }

  void WriteValue(const TextJsonValue& value);
  void WriteString(std::string_view utf8);
  void WriteObject(const TextJsonDict& dict);
  void WriteArray(const TextJsonList& list);
  void WriteNull() { out_ += "null"; }
  void WriteBool(bool v) { out_ += v ? "true" : "false"; }
  void WriteScalar(int64_t v);
  void WriteScalar(uint64_t v);
  void WriteScalar(double v);  // 15 significant digits
  void WriteScalar(float v);   // 7 significant digits
  // One character: a UTF-16 unit (char16_t), a code point (char32_t) or a byte.
  void WriteChar(char32_t c);

  // Any value the writer takes, in the order of the runtime's type tests.
  template <class T>
  void Write(const T& v);

  // The text form of a dictionary key.
  template <class K>
  static std::string KeyText(const K& key);

 private:
  void WriteNumber(double v, int digits);
  std::string out_;
};

template <class T>
void TextJsonWriter::Write(const T& v) {
  using namespace text_json_detail;
  if constexpr (std::is_same_v<T, TextJsonValue>) {
    WriteValue(v);
  } else if constexpr (std::is_same_v<T, TextJsonDict>) {
    WriteObject(v);
  } else if constexpr (std::is_same_v<T, TextJsonList>) {
    WriteArray(v);
  } else if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, std::monostate> ||
                       std::is_same_v<T, std::nullopt_t>) {
    WriteNull();
  } else if constexpr (IsOptional<T>::value) {
    if (v) Write(*v);
    else WriteNull();
  } else if constexpr (std::is_pointer_v<T> && !StringLike<T>) {
    if (v) Write(*v);
    else WriteNull();
  } else if constexpr (StringLike<T>) {
    if constexpr (std::is_pointer_v<T>) {
      if (!v) return WriteNull();
    }
    WriteString(std::string_view(v));
  } else if constexpr (std::is_same_v<T, bool>) {
    WriteBool(v);
  } else if constexpr (MapLike<T>) {
    out_ += '{';
    bool first = true;
    for (const auto& [key, value] : v) {
      if (!first) out_ += ',';
      first = false;
      WriteString(KeyText(key));
      out_ += ':';
      Write(value);
    }
    out_ += '}';
  } else if constexpr (std::ranges::range<T>) {
    out_ += '[';
    bool first = true;
    for (const auto& e : v) {
      if (!first) out_ += ',';
      first = false;
      Write(e);
    }
    out_ += ']';
  } else if constexpr (CharKind<T>) {
    if constexpr (std::is_same_v<T, char> || std::is_same_v<T, char8_t>) {
      // A lone byte is a character only when it is ASCII.
      const auto b = static_cast<unsigned char>(v);
      WriteChar(b < 0x80 ? b : 0xFFFD);
    } else {
      WriteChar(static_cast<char32_t>(v));
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if constexpr (std::is_same_v<T, float>) WriteScalar(v);
    else WriteScalar(static_cast<double>(v));
  } else if constexpr (NumberKind<T>) {
    if constexpr (std::is_signed_v<T>) WriteScalar(static_cast<int64_t>(v));
    else WriteScalar(static_cast<uint64_t>(v));
  } else if constexpr (MemberText<T>) {
    WriteString(std::string_view(v.ToString()));
  } else if constexpr (FreeText<T>) {
    WriteString(std::string_view(ToString(v)));
  } else {
    static_assert(sizeof(T) == 0, "TextJsonWriter: the value has no JSON form and no text form");
  }
}

template <class K>
std::string TextJsonWriter::KeyText(const K& key) {
  using namespace text_json_detail;
  if constexpr (StringLike<K>) {
    return std::string(std::string_view(key));
  } else if constexpr (std::is_same_v<K, bool>) {
    return key ? "True" : "False";  // the runtime's text of a bool
  } else if constexpr (CharKind<K>) {
    std::string t;
    engine::AppendUtf8(t, static_cast<char32_t>(key));
    return t;
  } else if constexpr (std::is_floating_point_v<K>) {
    // A key is a text form, so NaN stays "NaN" here.
    if constexpr (std::is_same_v<K, float>) return engine::FormatGeneral(key);
    else return engine::FormatGeneral(static_cast<double>(key));
  } else if constexpr (NumberKind<K>) {
    return std::to_string(key);
  } else if constexpr (MemberText<K>) {
    return std::string(std::string_view(key.ToString()));
  } else if constexpr (FreeText<K>) {
    return std::string(std::string_view(ToString(key)));
  } else {
    static_assert(sizeof(K) == 0, "TextJsonWriter: a dictionary key needs a text form");
  }
}

}  // namespace game

#pragma once
// The values JSON text reads into: none, bool, 64-bit integer, double, UTF-8 text, list,
// and a dictionary of text keys that keeps its insertion order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace game {

class TextJsonValue;
using TextJsonList = std::vector<TextJsonValue>;

class TextJsonDict {
 public:
  using Entry = std::pair<std::string, TextJsonValue>;

  TextJsonDict() = default;
  TextJsonDict(const TextJsonDict& o);
  TextJsonDict& operator=(const TextJsonDict& o);
  TextJsonDict(TextJsonDict&& o) noexcept;
  TextJsonDict& operator=(TextJsonDict&& o) noexcept;
  ~TextJsonDict();

  // A key already present keeps its place and takes the new value.
  void Set(std::string key, TextJsonValue value);
  const TextJsonValue* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  size_t size() const;
  bool empty() const;
  std::vector<Entry>::const_iterator begin() const;
  std::vector<Entry>::const_iterator end() const;
  bool operator==(const TextJsonDict& o) const;

 private:
  static constexpr size_t kLinearLimit = 8;  // below this a scan beats hashing
  long Index(std::string_view key) const;
  void Rehash(size_t slots);
  void IndexEntry(size_t entry);

  std::vector<Entry> entries_;
  // Open addressing over entry positions (position + 1; 0 is an empty slot), only for
  // the larger dictionaries; held apart so that every value stays small.
  std::unique_ptr<std::vector<uint32_t>> slots_;
};

class TextJsonValue {
 public:
  enum class Kind { None, Bool, Integer, Double, Text, List, Dict };

  TextJsonValue() = default;
  TextJsonValue(std::nullptr_t) {}  // NOLINT: none, as the runtime's null
  TextJsonValue(bool v) : v_(v) {}  // NOLINT
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
             (std::is_signed_v<T> || sizeof(T) < sizeof(int64_t)))
  TextJsonValue(T v) : v_(static_cast<int64_t>(v)) {}  // NOLINT
  TextJsonValue(double v) : v_(v) {}  // NOLINT
  TextJsonValue(const char* v) : v_(std::string(v)) {}  // NOLINT
  TextJsonValue(std::string_view v) : v_(std::string(v)) {}  // NOLINT
  TextJsonValue(std::string v) : v_(std::move(v)) {}  // NOLINT
  TextJsonValue(TextJsonList v) : v_(std::move(v)) {}  // NOLINT
  TextJsonValue(TextJsonDict v) : v_(std::move(v)) {}  // NOLINT

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool IsNone() const { return kind() == Kind::None; }
  // The value as its kind; another kind is the runtime's invalid cast.
  bool AsBool() const;
  int64_t AsInteger() const;
  double AsDouble() const;
  const std::string& AsText() const;
  const TextJsonList& AsList() const;
  TextJsonList& AsList();
  const TextJsonDict& AsDict() const;
  TextJsonDict& AsDict();

  bool operator==(const TextJsonValue& o) const { return v_ == o.v_; }

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, TextJsonList, TextJsonDict> v_;
};

const char* ToString(TextJsonValue::Kind kind);

// Here, where the value type is complete.
inline size_t TextJsonDict::size() const { return entries_.size(); }
inline bool TextJsonDict::empty() const { return entries_.empty(); }
inline std::vector<TextJsonDict::Entry>::const_iterator TextJsonDict::begin() const { return entries_.begin(); }
inline std::vector<TextJsonDict::Entry>::const_iterator TextJsonDict::end() const { return entries_.end(); }

}  // namespace game

#pragma once
// Records exchanged with the native side of the ad-mediation client, and the text form
// of a read JSON value that builds them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/ads/mediation/text_json_value.h"

namespace game {

inline constexpr std::string_view kAdRecordSeparator = " | ";

// The runtime's text conversion of a value: a text itself, numbers in decimal or the
// general format, bools as "True"/"False", containers by their type name. None has no
// text form: a null reference.
std::string ValueText(const TextJsonValue& value);
// The entry under a key; a missing key is the runtime's KeyNotFoundException.
const TextJsonValue& RequiredEntry(const TextJsonDict& dict, std::string_view key);
[[noreturn]] void ThrowNullReference();

class AdErrorRecord {
 public:
  static constexpr std::string_view kCodeKey = "code";
  static constexpr std::string_view kMessageKey = "message";

  AdErrorRecord(int32_t code, std::string message) : message(std::move(message)), code(code) {}
  int32_t Code() const { return code; }
  int32_t ErrorCode() const { return code; }
  const std::string& Message() const { return message; }
  std::string ToString() const;

  std::string message;
  int32_t code;
};

class AdInfoRecord {
 public:
  // Both sources share the name key; a callback message and the info query's reply each
  // have their own detail and amount keys.
  static constexpr std::string_view kNameKey = "name";
  static constexpr std::string_view kDetailKey = "detail";
  static constexpr std::string_view kAmountKey = "amount";
  static constexpr std::string_view kReplyDetailKey = "description";
  static constexpr std::string_view kReplyAmountKey = "quantity";

  AdInfoRecord(std::string name, std::string detail, int32_t amount)
      : detail(std::move(detail)), amount(amount), name(std::move(name)) {}
  const std::string& Detail() const { return detail; }
  int32_t Amount() const { return amount; }
  const std::string& Name() const { return name; }
  std::string ToString() const;
  bool operator==(const AdInfoRecord&) const = default;

  std::string detail;
  int32_t amount;
  std::string name;
};

class AdImpressionRecord {
 public:
  static constexpr std::string_view kNumberAKey = "numberA";
  static constexpr std::string_view kTextAKey = "textA";
  static constexpr std::string_view kNumberBKey = "numberB";
  static constexpr std::string_view kFlagKey = "flag";
  static constexpr std::string_view kBigNumberKey = "bigNumber";
  static constexpr std::string_view kValueKey = "value";
  static constexpr std::string_view kTextBKey = "textB";

  int32_t numberA = -1;
  std::optional<std::string> textA;
  int32_t numberB = -1;
  int32_t flag = -1;
  int64_t bigNumber = -1;
  double value = 0;
  std::optional<std::string> textB;
  std::vector<std::pair<std::string, std::string>> extras;  // in insertion order

  // A key already present is the map's duplicate-key ArgumentException.
  void AddExtra(std::string key, std::string text);
  // Key to text: the set fields, then the extras; the first text of a key wins.
  TextJsonDict ToDictionary() const;
};

}  // namespace game

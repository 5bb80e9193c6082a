/*
 * Turns values read from JSON and ad records into text, throwing the runtime's exceptions where no
 * text exists. The bridge chains RequiredEntry into ValueText to read a reply, so an absent key
 * and a null entry fail differently. An impression record collects its extras first and is then
 * flattened into a dictionary of texts that leaves out unset fields.
 */
#include "game/ads/mediation/ad_records.h"

#include <cmath>

#include "engine/core/exceptions.h"
#include "engine/math/float_format.h"

namespace game {

void ThrowNullReference() {
  throw engine::NullReferenceException("Object reference not set to an instance of an object.");
}

const TextJsonValue& RequiredEntry(const TextJsonDict& dict, std::string_view key) {
  const TextJsonValue* v = dict.Find(key);
  if (!v) throw engine::KeyNotFoundException("The given key '" + std::string(key) + "' was not present in the dictionary.");
  return *v;
}

std::string ValueText(const TextJsonValue& value) {
  switch (value.kind()) {
    case TextJsonValue::Kind::None: ThrowNullReference();
    case TextJsonValue::Kind::Bool: return value.AsBool() ? "True" : "False";
    case TextJsonValue::Kind::Integer: return std::to_string(value.AsInteger());
    case TextJsonValue::Kind::Double: return engine::FormatGeneral(value.AsDouble());
    case TextJsonValue::Kind::Text: return value.AsText();
    case TextJsonValue::Kind::List: return "System.Collections.Generic.List`1[System.Object]";
    case TextJsonValue::Kind::Dict: return "System.Collections.Generic.Dictionary`2[System.String,System.Object]";
  }
  return {};
}

std::string AdErrorRecord::ToString() const {
  return std::to_string(code) + std::string(kAdRecordSeparator) + message;
}

// Name "coins", detail "gold" and amount 5 give "coins | gold | 5".
std::string AdInfoRecord::ToString() const {
  const std::string sep(kAdRecordSeparator);
  return name + sep + detail + sep + std::to_string(amount);
}

// The scan runs before the append, so a duplicate key throws with extras unchanged.
void AdImpressionRecord::AddExtra(std::string key, std::string text) {
  for (const auto& [k, v] : extras)
    if (k == key) throw engine::ArgumentException("An item with the same key has already been added. Key: " + key);
  extras.emplace_back(std::move(key), std::move(text));
}

TextJsonDict AdImpressionRecord::ToDictionary() const {
  TextJsonDict out;
  auto put = [&out](std::string_view key, std::string text) {
    // First text wins because fields are put before extras: an extra keyed "value" loses to a
    // positive value but appears when value is 0.
    if (!out.Contains(key)) out.Set(std::string(key), TextJsonValue(std::move(text)));
  };
  auto present = [](const std::optional<std::string>& t) { return t && !t->empty(); };
  if (numberA != -1) put(kNumberAKey, std::to_string(numberA));
  if (present(textA)) put(kTextAKey, *textA);
  if (numberB != -1) put(kNumberBKey, std::to_string(numberB));
  // Unlike the numbers, where only -1 means unset, a flag of 2 is left out too.
  if (flag == 0 || flag == 1) put(kFlagKey, std::to_string(flag));
  if (bigNumber != -1) put(kBigNumberKey, std::to_string(bigNumber));
  if (present(textB)) put(kTextBKey, *textB);
  if (value > 0) put(kValueKey, engine::FormatGeneral(value));  // NaN compares false
  for (const auto& [k, v] : extras) put(k, v);
  return out;
}

}  // namespace game

/*
 * Implements checked access to a JSON value and the insertion-ordered dictionary it can hold.
 * Entries stay in one vector in the order their keys were first set; past eight of them, a hash
 * table of positions is built beside it. Set and Find both go through Index, which scans or probes
 * depending on whether that table exists. Single entries can't be removed, so positions stay valid
 * and probe chains have no gaps.
 */
#include "game/ads/mediation/text_json_value.h"

#include <functional>

#include "engine/core/exceptions.h"

namespace game {

const char* ToString(TextJsonValue::Kind kind) {
  switch (kind) {
    case TextJsonValue::Kind::None: return "none";
    case TextJsonValue::Kind::Bool: return "bool";
    case TextJsonValue::Kind::Integer: return "integer";
    case TextJsonValue::Kind::Double: return "double";
    case TextJsonValue::Kind::Text: return "text";
    case TextJsonValue::Kind::List: return "list";
    case TextJsonValue::Kind::Dict: return "dictionary";
  }
  return "?";
}

namespace {

// T is const for the const accessors, so the const is stripped to name the variant's alternative;
// `have` serves only the error message.
template <class T, class V>
T& Get(V& v, TextJsonValue::Kind have, const char* want) {
  if (auto* p = std::get_if<std::remove_const_t<T>>(&v)) return *p;
  throw engine::InvalidCastException(std::string("Specified cast is not valid: a JSON ") + ToString(have) +
                                     " is not a " + want + ".");
}

}  // namespace

bool TextJsonValue::AsBool() const { return Get<const bool>(v_, kind(), "bool"); }
int64_t TextJsonValue::AsInteger() const { return Get<const int64_t>(v_, kind(), "integer"); }
double TextJsonValue::AsDouble() const { return Get<const double>(v_, kind(), "double"); }
const std::string& TextJsonValue::AsText() const { return Get<const std::string>(v_, kind(), "text"); }
const TextJsonList& TextJsonValue::AsList() const { return Get<const TextJsonList>(v_, kind(), "list"); }
TextJsonList& TextJsonValue::AsList() { return Get<TextJsonList>(v_, kind(), "list"); }
const TextJsonDict& TextJsonValue::AsDict() const { return Get<const TextJsonDict>(v_, kind(), "dictionary"); }
TextJsonDict& TextJsonValue::AsDict() { return Get<TextJsonDict>(v_, kind(), "dictionary"); }

// ---- dictionary -------------------------------------------------------------------------

TextJsonDict::TextJsonDict(const TextJsonDict& o)
    : entries_(o.entries_), slots_(o.slots_ ? std::make_unique<std::vector<uint32_t>>(*o.slots_) : nullptr) {}

TextJsonDict& TextJsonDict::operator=(const TextJsonDict& o) {
  // The copy is finished before the old entries go, so a failed copy changes nothing and a
  // dictionary can be assigned from one nested inside it.
  if (this != &o) *this = TextJsonDict(o);
  return *this;
}

TextJsonDict::TextJsonDict(TextJsonDict&& o) noexcept = default;
TextJsonDict& TextJsonDict::operator=(TextJsonDict&& o) noexcept = default;
TextJsonDict::~TextJsonDict() = default;

long TextJsonDict::Index(std::string_view key) const {
  if (!slots_) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].first == key) return static_cast<long>(i);
    return -1;
  }
  const std::vector<uint32_t>& slots = *slots_;
  // The mask works only for a power of two: tables start at 64 slots and double.
  const size_t mask = slots.size() - 1;
  // The probe ends because Set keeps at least half the slots empty.
  for (size_t s = std::hash<std::string_view>{}(key)&mask;; s = (s + 1) & mask) {
    const uint32_t slot = slots[s];
    if (slot == 0) return -1;
    if (entries_[slot - 1].first == key) return static_cast<long>(slot - 1);
  }
}

void TextJsonDict::IndexEntry(size_t entry) {
  std::vector<uint32_t>& slots = *slots_;
  const size_t mask = slots.size() - 1;
  size_t s = std::hash<std::string_view>{}(entries_[entry].first) & mask;
  while (slots[s] != 0) s = (s + 1) & mask;
  // Entry 0 is stored as 1, since 0 marks an empty slot.
  slots[s] = static_cast<uint32_t>(entry + 1);
}

void TextJsonDict::Rehash(size_t slots) {
  if (!slots_) slots_ = std::make_unique<std::vector<uint32_t>>();
  slots_->assign(slots, 0);
  for (size_t i = 0; i < entries_.size(); ++i) IndexEntry(i);
}

void TextJsonDict::Set(std::string key, TextJsonValue value) {
  const long at = Index(key);
  if (at >= 0) {
    entries_[static_cast<size_t>(at)].second = std::move(value);
    return;
  }
  // The entry goes in before indexing, because IndexEntry and Rehash read the key from entries_.
  entries_.emplace_back(std::move(key), std::move(value));
  if (!slots_) {
    // The ninth key builds the table with 64 slots; the 33rd makes 66 > 64 and doubles it to 128.
    if (entries_.size() > kLinearLimit) Rehash(64);
  } else if (entries_.size() * 2 > slots_->size()) {
    Rehash(slots_->size() * 2);  // at most half full keeps probes short
  } else {
    IndexEntry(entries_.size() - 1);
  }
}

const TextJsonValue* TextJsonDict::Find(std::string_view key) const {
  const long at = Index(key);
  // The pointer leads into entries_, so adding a new key may invalidate it.
  return at < 0 ? nullptr : &entries_[static_cast<size_t>(at)].second;
}

// Order counts: the same pairs inserted in a different order compare unequal.
bool TextJsonDict::operator==(const TextJsonDict& o) const { return entries_ == o.entries_; }

}  // namespace game

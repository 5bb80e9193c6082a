/*
 * Turns a text message from the native side into a typed event. RaiseByIndex picks the Raise
 * instance for a callback, Raise finds the matching event and stops if it has no subscribers, and
 * Decode parses the text by the callback's kind and invokes the handlers. The two record parsers
 * take either a parsed dictionary or JSON text, so whole messages and nested parts share one path.
 * Arguments are parsed before the handlers are invoked, so a parsing exception reaches the caller
 * with no handler run.
 */
#include "game/ads/mediation/ad_events_hub.h"

#include <algorithm>
#include <cctype>

#include "engine/core/convert.h"
#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/data/declare.h"
#include "game/ads/mediation/text_json.h"

namespace game {

namespace {

TextJsonValue MessageValue(const std::optional<std::string>& message) {
  return message ? TextJsonValue(*message) : TextJsonValue();
}

// The result points into v, so callers keep the parsed value in a local for as long as they use
// the dictionary.
const TextJsonDict* AsDict(const TextJsonValue& v) {
  return v.kind() == TextJsonValue::Kind::Dict ? &v.AsDict() : nullptr;
}

// Entries 0 and 1 of a two-part message; what is not a list of two is the runtime's
// null reference or index failure.
std::pair<const TextJsonValue*, const TextJsonValue*> TwoParts(const TextJsonValue& read) {
  if (read.kind() != TextJsonValue::Kind::List) ThrowNullReference();
  const TextJsonList& list = read.AsList();
  if (list.size() < 2)
    throw engine::ArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of the collection.");
  // These pointers are valid only while read lives. Entries after the second are ignored.
  return {&list[0], &list[1]};
}

template <AdHubKind K, class Event>
void Decode(const Event& event, const std::optional<std::string>& message) {
  if constexpr (K == AdHubKind::Plain) {
    event.Invoke();
  } else if constexpr (K == AdHubKind::Text) {
    event.Invoke(message);
  } else if constexpr (K == AdHubKind::Flag) {
    // The match is exact: "True" or an absent message gives false. The TextFlag branch lowers the
    // case first, so there "True" counts as true.
    event.Invoke(message && *message == "true");
  } else if constexpr (K == AdHubKind::Error) {
    event.Invoke(AdEventsHub::ParseErrorRecord(MessageValue(message)));
  } else if constexpr (K == AdHubKind::Info) {
    event.Invoke(AdEventsHub::ParseInfoRecord(MessageValue(message)));
  } else if constexpr (K == AdHubKind::Dictionary) {
    TextJsonValue read = message ? TextJson::Deserialize(*message) : TextJsonValue();
    const TextJsonDict* dict = AsDict(read);
    // Handlers still run when the message is absent or not a dictionary; they receive an empty
    // optional.
    event.Invoke(dict ? std::optional<TextJsonDict>(*dict) : std::nullopt);
  } else {
    // Two-part kinds raise nothing for an absent or empty message, whereas the kinds above still
    // invoke their handlers.
    if (!message || message->empty()) return;
    TextJsonValue read = TextJson::Deserialize(*message);
    auto [first, second] = TwoParts(read);
    if constexpr (K == AdHubKind::TextFlag) {
      std::string word = ValueText(*second);
      std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
      event.Invoke(ValueText(*first), word == "true");
    } else if constexpr (K == AdHubKind::TextInfo) {
      std::string text = ValueText(*first);
      event.Invoke(text, AdEventsHub::ParseInfoRecord(*second));
    } else {
      AdErrorRecord record = AdEventsHub::ParseErrorRecord(*second);
      event.Invoke(ValueText(*first), record);
    }
  }
}

}  // namespace

template <int K>
void AdEventsHub::Raise(const std::optional<std::string>& message) {
  // Callback 3 raises event 6, for example, and EventType<6> halves the index back to 3 to find
  // the same kind.
  const auto& event = Event<2 * K>();
  // No subscriber, nothing decoded: an ill-formed message then fails nothing.
  if (event.empty()) return;
  Decode<kAdHubCallbacks[K].kind>(event, message);
}

bool AdEventsHub::RaiseByIndex(int k, const std::optional<std::string>& message) {
  using Raiser = void (*)(const std::optional<std::string>&);
  // A template argument cannot be chosen at run time, so this compile-time table holds one Raise
  // instance per callback, in the order of kAdHubCallbacks.
  static constexpr auto raisers = []<size_t... K>(std::index_sequence<K...>) {
    return std::array<Raiser, sizeof...(K)>{&AdEventsHub::Raise<static_cast<int>(K)>...};
  }(std::make_index_sequence<kAdHubCallbackCount>());
  // Indexes -1 and 42 are both refused here. A true result means only that k was valid, not that
  // anyone was subscribed.
  if (k < 0 || k >= kAdHubCallbackCount) return false;
  raisers[static_cast<size_t>(k)](message);
  return true;
}

AdErrorRecord AdEventsHub::ParseErrorRecord(const TextJsonValue& value) {
  // Owns the parsed tree when value is text; it is declared at function level so that dict stays
  // valid for the reads below.
  TextJsonValue read;
  const TextJsonDict* dict = AsDict(value);
  if (!dict && value.kind() == TextJsonValue::Kind::Text && !value.AsText().empty()) {
    read = TextJson::Deserialize(value.AsText());
    dict = AsDict(read);
  }
  if (!dict || dict->empty()) return AdErrorRecord(-1, "");
  // The code goes through its text form, so it may arrive as a number or as numeric text.
  int32_t code = engine::Convert::ToInt32(ValueText(RequiredEntry(*dict, AdErrorRecord::kCodeKey)));
  return AdErrorRecord(code, ValueText(RequiredEntry(*dict, AdErrorRecord::kMessageKey)));
}

std::optional<AdInfoRecord> AdEventsHub::ParseInfoRecord(const TextJsonValue& value) {
  TextJsonValue read;
  const TextJsonDict* dict = AsDict(value);
  // Unlike in ParseErrorRecord, an empty text is also passed to Deserialize.
  if (!dict && value.kind() == TextJsonValue::Kind::Text) {
    read = TextJson::Deserialize(value.AsText());
    dict = AsDict(read);
  }
  if (!dict || dict->empty()) return std::nullopt;
  // Separate locals fix the order of the reads as amount, detail, name; C++ leaves the evaluation
  // order of constructor arguments unspecified.
  int32_t amount = engine::Convert::ToInt32(ValueText(RequiredEntry(*dict, AdInfoRecord::kAmountKey)));
  std::string detail = ValueText(RequiredEntry(*dict, AdInfoRecord::kDetailKey));
  std::string name = ValueText(RequiredEntry(*dict, AdInfoRecord::kNameKey));
  return AdInfoRecord(std::move(name), std::move(detail), amount);
}

void AdEventsHub::Awake() {
  gameObject()->set_name(kListenerName);
  engine::Object::DontDestroyOnLoad(gameObject());
}

void AdEventsHub::Declare(engine::Declaration<AdEventsHub>& d) {
  // Expands to one Method call per table row, so a new row is registered without a change here.
  // Passing name.data() as a C string works because the names are views of whole, null-terminated
  // literals.
  [&]<size_t... K>(std::index_sequence<K...>) {
    (d.Method(kAdHubCallbacks[K].name.data(), &AdEventsHub::Callback<static_cast<int>(K)>), ...);
  }(std::make_index_sequence<kAdHubCallbackCount>());
}
ENGINE_REGISTER(AdEventsHub)

}  // namespace game

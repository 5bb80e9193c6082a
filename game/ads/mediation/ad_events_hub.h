#pragma once
// The receiving end of the ad-mediation client: the native side sends a message (method
// name, one text) to the object named kListenerName, and each of the 42 callbacks decodes
// it into the arguments of its event and raises it. Events come in pairs; callback k
// raises event 2k only, event 2k+1 takes subscriptions and is never raised. Handler lists
// are class-level, lock-free and outlive scene loads.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/atomic_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/type_info.h"
#include "game/ads/mediation/ad_records.h"
#include "game/ads/mediation/text_json_value.h"

namespace engine {
template <class C>
class Declaration;
}

namespace game {

enum class AdHubKind { Plain, Error, Info, Flag, Text, TextFlag, TextInfo, TextError, Dictionary };

template <AdHubKind K>
struct AdHubSignature;
template <> struct AdHubSignature<AdHubKind::Plain> { using Event = engine::AtomicEvent<>; };
template <> struct AdHubSignature<AdHubKind::Error> { using Event = engine::AtomicEvent<const AdErrorRecord&>; };
template <> struct AdHubSignature<AdHubKind::Info> { using Event = engine::AtomicEvent<const std::optional<AdInfoRecord>&>; };
template <> struct AdHubSignature<AdHubKind::Flag> { using Event = engine::AtomicEvent<bool>; };
template <> struct AdHubSignature<AdHubKind::Text> { using Event = engine::AtomicEvent<const std::optional<std::string>&>; };
template <> struct AdHubSignature<AdHubKind::TextFlag> { using Event = engine::AtomicEvent<const std::string&, bool>; };
template <> struct AdHubSignature<AdHubKind::TextInfo> {
  using Event = engine::AtomicEvent<const std::string&, const std::optional<AdInfoRecord>&>;
};
template <> struct AdHubSignature<AdHubKind::TextError> {
  using Event = engine::AtomicEvent<const std::string&, const AdErrorRecord&>;
};
template <> struct AdHubSignature<AdHubKind::Dictionary> { using Event = engine::AtomicEvent<const std::optional<TextJsonDict>&>; };

struct AdHubCallback {
  std::string_view name;  // the method name the native side sends
  AdHubKind kind;
};

inline constexpr int kAdHubCallbackCount = 42;
inline constexpr int kAdHubEventCount = 2 * kAdHubCallbackCount;

// clang-format off
inline constexpr std::array<AdHubCallback, kAdHubCallbackCount> kAdHubCallbacks = {{
  {"OnInitFailed", AdHubKind::Error},          {"OnInitialized", AdHubKind::Plain},
  {"OnConsentShown", AdHubKind::Plain},        {"OnConsentDismissed", AdHubKind::Plain},
  {"OnConsentUpdated", AdHubKind::Plain},      {"OnUnitLoaded", AdHubKind::Info},
  {"OnUnitRefreshed", AdHubKind::Info},        {"OnTrackingChanged", AdHubKind::Flag},
  {"OnUnitReady", AdHubKind::TextFlag},        {"OnUnitRequested", AdHubKind::Text},
  {"OnUnitExpired", AdHubKind::Text},          {"OnUnitPaid", AdHubKind::TextInfo},
  {"OnUnitShowFailed", AdHubKind::TextError},  {"OnUnitRevenue", AdHubKind::TextInfo},
  {"OnBannerLoaded", AdHubKind::Plain},        {"OnBannerFailed", AdHubKind::Error},
  {"OnBannerClicked", AdHubKind::Plain},       {"OnBannerOpened", AdHubKind::Plain},
  {"OnBannerClosed", AdHubKind::Plain},        {"OnBannerShowFailed", AdHubKind::Error},
  {"OnBannerShown", AdHubKind::Plain},         {"OnPlacementLoaded", AdHubKind::Text},
  {"OnPlacementFailed", AdHubKind::TextError}, {"OnPlacementClicked", AdHubKind::Text},
  {"OnPlacementOpened", AdHubKind::Text},      {"OnPlacementClosed", AdHubKind::Text},
  {"OnPlacementShowFailed", AdHubKind::TextError}, {"OnPlacementShown", AdHubKind::Text},
  {"OnFullLoaded", AdHubKind::Plain},          {"OnFullOpened", AdHubKind::Plain},
  {"OnFullFailed", AdHubKind::Error},          {"OnFullClosed", AdHubKind::Plain},
  {"OnFullShowFailed", AdHubKind::Error},      {"OnRemoteConfig", AdHubKind::Dictionary},
  {"OnAudioChanged", AdHubKind::Flag},         {"OnRewardStarted", AdHubKind::Plain},
  {"OnRewardFailed", AdHubKind::Error},        {"OnRewardOpened", AdHubKind::Plain},
  {"OnRewardClosed", AdHubKind::Plain},        {"OnRewardClicked", AdHubKind::Plain},
  {"OnRewardShown", AdHubKind::Plain},         {"OnRewardGranted", AdHubKind::Text},
}};
// clang-format on

class AdEventsHub : public engine::MonoBehaviour {
  ENGINE_OBJECT(AdEventsHub, engine::MonoBehaviour)

 public:
  static constexpr const char* kListenerName = "AdMediationListener";

  template <int E>
  using EventType = typename AdHubSignature<kAdHubCallbacks[E / 2].kind>::Event;

  // Event E's class-level handler list (0 <= E < 84).
  template <int E>
    requires(E >= 0 && E < kAdHubEventCount)
  static EventType<E>& Event() {
    static EventType<E> event;
    return event;
  }
  template <int E>
  static void Subscribe(typename EventType<E>::Handler handler) { Event<E>().Add(std::move(handler)); }
  template <int E>
  static void Unsubscribe(const typename EventType<E>::Handler& handler) { Event<E>().Remove(handler); }

  // Callback K, as the native side reaches it by name.
  template <int K>
  void Callback(std::optional<std::string> message) { RaiseByIndex(K, message); }
  // Callback k by its table index, as a message would reach it; false for no such k.
  static bool RaiseByIndex(int k, const std::optional<std::string>& message);

  // Never null: a message without usable details gives code -1 and an empty message.
  static AdErrorRecord ParseErrorRecord(const TextJsonValue& value);
  static std::optional<AdInfoRecord> ParseInfoRecord(const TextJsonValue& value);

  // The first start-up message: the object takes the listener name, then survives loads.
  void Awake() override;
  static void Declare(engine::Declaration<AdEventsHub>& d);

 private:
  template <int K>
  static void Raise(const std::optional<std::string>& message);
};

}  // namespace game

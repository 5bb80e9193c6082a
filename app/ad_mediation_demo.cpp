/*
 * Subscribes one component to a set of hub events and, at start, sends a handful of requests
 * through the ad facade. The calls go out through a native class registered here, whose reply
 * function answers in place of a device. Results come back the other way: the hub raises an event,
 * the matching handler adds one to eventsSeen and logs a line. Subscriptions last from OnEnable to
 * OnDisable, so events raised outside that span are not counted.
 */
#include "app/ad_mediation_demo.h"

#include "engine/core/log.h"
#include "engine/platform/android_java.h"
#include "game/ads/mediation/ad_service_facade.h"
#include "game/ads/mediation/text_json.h"

namespace app {

using namespace engine;
using game::AdEventsHub;

// Declared by name so that eventsSeen can be reached as a field of the component, for example to
// print the count when a run ends.
void AdMediationDemo::Declare(Declaration<AdMediationDemo>& d) { d.Field("eventsSeen", &AdMediationDemo::eventsSeen); }
ENGINE_REGISTER(AdMediationDemo)

// One place lists the subscriptions, so enable and disable cannot drift apart.
template <class F>
void AdMediationDemo::Each(F&& f) {
  // The template argument of Delegate has to match the payload of the event with that number; a
  // handler with another signature needs both changed together.
  f(AdEventsHub::Event<0>(), Delegate<const game::AdErrorRecord&>(this, &AdMediationDemo::OnInitFailed));
  f(AdEventsHub::Event<2>(), Delegate<>(this, &AdMediationDemo::OnInitialized));
  f(AdEventsHub::Event<10>(), Delegate<const std::optional<game::AdInfoRecord>&>(this, &AdMediationDemo::OnUnitLoaded));
  f(AdEventsHub::Event<14>(), Delegate<bool>(this, &AdMediationDemo::OnTrackingChanged));
  f(AdEventsHub::Event<16>(), Delegate<const std::string&, bool>(this, &AdMediationDemo::OnUnitReady));
  f(AdEventsHub::Event<24>(),
    Delegate<const std::string&, const game::AdErrorRecord&>(this, &AdMediationDemo::OnUnitShowFailed));
  f(AdEventsHub::Event<66>(),
    Delegate<const std::optional<game::TextJsonDict>&>(this, &AdMediationDemo::OnRemoteConfig));
  f(AdEventsHub::Event<82>(), Delegate<const std::optional<std::string>&>(this, &AdMediationDemo::OnRewardGranted));
}

void AdMediationDemo::OnEnable() {
  // The generic lambda is instantiated once per payload type, which is why Each takes a callable
  // rather than looping over a list: the events have different types.
  Each([](auto& event, auto handler) { event.Add(handler); });
}

void AdMediationDemo::OnDisable() {
  // Each builds new delegates here, so Remove receives an equal one and not the very object given
  // to Add. The match rests on the same object and the same method.
  Each([](auto& event, const auto& handler) { event.Remove(handler); });
}

// The native class is registered before the first use of the facade, so that calls made by
// Initialize and the later requests already have a client to reach.
void AdMediationDemo::Start() {
  // No device here: a native client that answers the info query and accepts the rest.
  AndroidJavaClass::RegisterClass(std::string(game::kAdNativeClassName), std::string(game::kAdNativeGetter), [] {
    // Being static, the client is created on the first call of the getter, and later calls return
    // that same object.
    static auto client = std::make_shared<AndroidJavaObject>(
        std::string(game::kAdNativeClassName), [](const JavaCall& call) -> JavaReply {
          // Tested before the call form, so this method gets its text whatever form the call has.
          // The quantity is a JSON string, "3", not a number.
          if (call.method == "getAdInfo")
            return std::optional<std::string>(R"({"name":"banner","description":"demo unit","quantity":"3"})");
          // Other calls that expect a bool are told true; the rest get an empty reply.
          if (call.form == JavaCallForm::Bool) return true;
          return {};
        });
    return client;
  });
  auto& ads = game::AdServiceFacade::Instance();
  ads.Initialize(game::TextJsonValue("demo-app-key"));
  ads.SetSwitch(true);
  ads.SetChoice(std::string("standard"));
  ads.RequestUnit(game::AdUnitKind::KindA, 5);
  // Logs only when an info record came back; with no record the line is skipped and the requests
  // go on.
  if (auto info = ads.GetAdInfo(game::TextJsonValue("banner"))) Debug::Log("ad info: " + info->ToString(), this);
  game::AdImpressionRecord impression;
  impression.numberA = 2;
  impression.value = 0.25;
  ads.SubmitImpression(impression);
}

void AdMediationDemo::OnInitFailed(const game::AdErrorRecord& error) {
  ++eventsSeen;
  Debug::Log("init failed: " + error.ToString(), this);
}
void AdMediationDemo::OnInitialized() {
  ++eventsSeen;
  Debug::Log("initialised", this);
}
void AdMediationDemo::OnUnitLoaded(const std::optional<game::AdInfoRecord>& info) {
  ++eventsSeen;
  // The event may carry no record, so the text falls back to "no details" instead of reading an
  // empty optional.
  Debug::Log("unit loaded: " + (info ? info->ToString() : std::string("no details")), this);
}
void AdMediationDemo::OnTrackingChanged(bool on) {
  ++eventsSeen;
  Debug::Log(std::string("tracking ") + (on ? "on" : "off"), this);
}
void AdMediationDemo::OnUnitReady(const std::string& unit, bool ready) {
  ++eventsSeen;
  Debug::Log("unit " + unit + (ready ? " ready" : " not ready"), this);
}
void AdMediationDemo::OnUnitShowFailed(const std::string& unit, const game::AdErrorRecord& error) {
  ++eventsSeen;
  Debug::Log("unit " + unit + " failed to show: " + error.ToString(), this);
}
void AdMediationDemo::OnRemoteConfig(const std::optional<game::TextJsonDict>& config) {
  ++eventsSeen;
  // The dictionary is wrapped in a value first because Serialize is given a TextJsonValue; an
  // absent config prints "none".
  Debug::Log("remote config: " + (config ? game::TextJson::Serialize(game::TextJsonValue(*config)) : std::string("none")),
             this);
}
void AdMediationDemo::OnRewardGranted(const std::optional<std::string>& reward) {
  ++eventsSeen;
  Debug::Log("reward: " + reward.value_or("<none>"), this);
}

}  // namespace app

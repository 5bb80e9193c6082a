// libFuzzer target for the ad events hub: the input is a native message sent to every
// callback with every event subscribed. Only the runtime's failures may leave a callback,
// and no failure changes a handler list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/exceptions.h"
#include "game/ads/mediation/ad_events_hub.h"

namespace {

using game::AdEventsHub;

int key;

template <size_t... E>
void SubscribeAll(std::index_sequence<E...>) {
  (AdEventsHub::Event<static_cast<int>(E)>().Add(typename AdEventsHub::EventType<static_cast<int>(E)>::Handler(
       [](auto&&...) {}, &key, static_cast<int>(E))),
   ...);
}

template <size_t... E>
bool OneHandlerEach(std::index_sequence<E...>) {
  return ((AdEventsHub::Event<static_cast<int>(E)>().count() == 1) && ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool subscribed = (SubscribeAll(std::make_index_sequence<game::kAdHubEventCount>()), true);
  (void)subscribed;
  const std::optional<std::string> message(std::in_place, reinterpret_cast<const char*>(data), size);
  for (int k = 0; k < game::kAdHubCallbackCount; ++k) {
    try {
      AdEventsHub::RaiseByIndex(k, message);
    } catch (const engine::Exception&) {
      // the runtime's failure: the engine logs it and goes on
    }
  }
  if (!OneHandlerEach(std::make_index_sequence<game::kAdHubEventCount>())) std::abort();
  return 0;
}

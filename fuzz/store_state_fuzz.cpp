// libFuzzer target for the store client's achievement-state file: any text either reads
// as states or is refused with a reason and no states; states read write back (as the
// client stores them) to a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/platform/steam_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, bool> states;
  std::string why;
  if (!engine::ParseAchievementStates(text, &states, &why)) {
    if (why.empty() || !states.empty()) __builtin_trap();
    return 0;
  }
  nlohmann::json doc = {{"achievements", nlohmann::json::object()}};
  for (auto& [id, on] : states) doc["achievements"][id] = on;
  std::map<std::string, bool> again;
  if (!engine::ParseAchievementStates(doc.dump(2) + "\n", &again, &why) || again != states) __builtin_trap();
  return 0;
}

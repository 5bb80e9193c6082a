#pragma once
// Unlocking and reading achievements by identifier. Nothing the game does may hang on the
// store client: without a running client each call is a no-op with one warning.
#include <string>

namespace game {

class SteamAchievements {
 public:
  static constexpr const char* kLogPrefix = "Steam achievement ";
  static constexpr const char* kUnlockedSuffix = " unlocked";
  static constexpr const char* kStateSeparator = ": ";

  // Unlocks and stores it at once, then logs the identifier.
  static void Unlock(const std::string& id);
  // Logs whether it is unlocked ("True" or "False").
  static void LogState(const std::string& id);
};

}  // namespace game

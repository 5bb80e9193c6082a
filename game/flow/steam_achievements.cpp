/*
 * Unlocks Steam achievements and logs their state. Both methods first ask ClientRunning, so
 * without a running client they warn and leave Steam untouched.
 */
#include "game/flow/steam_achievements.h"

#include "engine/core/log.h"
#include "engine/platform/steam_client.h"

namespace game {

namespace {

// The last argument completes the warning, as in "achievement X not read."
bool ClientRunning(const std::string& id, const char* what) {
  if (engine::SteamClient::IsValid()) return true;
  engine::Debug::LogWarning(std::string("Steam client not running: achievement ") + id + " not " + what + ".");
  return false;
}

}  // namespace

void SteamAchievements::Unlock(const std::string& id) {
  if (!ClientRunning(id, "unlocked")) return;
  // A refused unlock is only logged, and the return keeps the success line from following the
  // warning.
  if (!engine::Achievement(id).Trigger(/*apply=*/true)) {
    engine::Debug::LogWarning(kLogPrefix + id + " could not be unlocked.");
    return;
  }
  engine::Debug::Log(kLogPrefix + id + kUnlockedSuffix);
}

void SteamAchievements::LogState(const std::string& id) {
  if (!ClientRunning(id, "read")) return;
  const bool state = engine::Achievement(id).State();
  engine::Debug::Log(kLogPrefix + id + kStateSeparator + (state ? "True" : "False"));
}

}  // namespace game

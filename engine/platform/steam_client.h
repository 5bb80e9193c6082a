#pragma once
// The store client kit, as the game calls it: start the client with the game's
// application id, pump its callbacks once a frame, shut it down, read the signed-in
// player's persona name, and unlock or read achievements.
//
// This stand-in keeps the achievement states of each application id in a file of the
// persistent data folder, so they survive a restart:
//   <persistentDataPath>/steam_<appId>_achievements.json   {"achievements": {"ID": true}}
// The file is replaced whole (temporary file, then rename). An unreadable one is
// reported, read as empty and kept: before it would be replaced it is moved aside to
// "<file>.unreadable" (or ".unreadable.1", ...).
//
// As with the kit, Init throws when the client cannot start; the calls that need a
// running client (Name, Achievement::State, Trigger, Clear) throw InvalidOperationException
// while it is not running; RunCallbacks and Shutdown then do nothing.
// Everything here starts over with each world.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/exceptions.h"

namespace engine {

// What Init raises when the client cannot start.
class SteamException : public Exception {
 public:
  explicit SteamException(const std::string& message) : Exception("SteamException", message) {}
};

class SteamClient {
 public:
  // Throws SteamException when the client is not available (see SteamClientStandIn)
  // or the id is 0, InvalidOperationException when it already runs.
  static void Init(uint32_t appid, bool asyncCallbacks = true);
  // Delivers the callbacks posted since the last call, on the calling thread.
  static void RunCallbacks();
  static void Shutdown();
  static bool IsValid();
  static uint32_t AppId();
  // The signed-in player's persona name.
  static std::string Name();
};

// An achievement by its identifier, as the kit's value type.
class Achievement {
 public:
  explicit Achievement(std::string identifier) : identifier_(std::move(identifier)) {}
  const std::string& Identifier() const { return identifier_; }
  // True once unlocked.
  bool State() const;
  // Unlocks it; with `apply` the states are stored at once, otherwise with the next
  // stored change. False for an empty identifier or when the states could not be
  // stored (logged as an error; the unlock is kept and stored with the next change).
  bool Trigger(bool apply = true);
  // Locks it again and stores the states.
  bool Clear();

 private:
  std::string identifier_;
};

// The game's store settings, from the project settings file <data root>/project/store.json:
//   { "steamAppId": 480 }
class SteamSettings {
 public:
  // Read on every call; throws DataError for a missing or malformed file or an id that
  // is not a number from 1 to 4294967295.
  static uint32_t AppId();
};

// The text of a states file as identifier -> unlocked; false, with the reason in `why`
// and `out` empty, for anything that is not exactly that form.
bool ParseAchievementStates(std::string_view text, std::map<std::string, bool>* out, std::string* why);

// Test hooks of the stand-in; they are cleared with each world.
class SteamClientStandIn {
 public:
  // While `reason` is not empty, every Init throws SteamException with it, as when the
  // store client is not running.
  static void SetInitFailure(const std::string& reason);
  static void SetPersonaName(const std::string& name);
  // Queued for the next RunCallbacks while the client runs.
  static void Post(std::function<void()> callback);
  static int initCalls();
  // Only the calls made while the client ran.
  static int runCallbacksCalls();
  static int shutdownCalls();
  static bool asyncCallbacks();
  // Where the states of `appId` are kept.
  static std::string StatePath(uint32_t appId);
};

}  // namespace engine
